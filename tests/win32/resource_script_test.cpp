// The resource script as the executable carries it: dialog template 106 read back byte by byte
// and compared with its layout table, the song (143, "XM") and the icon (32512).
#include "platform/win32/win32_internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk::platform {
namespace {

// A reader over the template's bytes that cannot run past the end; a short read fails the test.
class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint16_t word() {
        if (!take(2)) return 0;
        return static_cast<uint16_t>(data_[at_ - 2] | data_[at_ - 1] << 8);
    }
    uint32_t dword() {
        uint32_t low = word();
        return low | static_cast<uint32_t>(word()) << 16;
    }
    int16_t coordinate() { return static_cast<int16_t>(word()); }
    uint8_t byte() { return take(1) ? data_[at_ - 1] : 0; }
    // A zero-terminated UTF-16 string, narrowed (the template's texts are plain ASCII).
    std::string text() {
        std::string s;
        for (uint16_t c = word(); c != 0 && ok_; c = word()) s += static_cast<char>(c);
        return s;
    }
    // "Ordinal or string": 0 is none, 0xFFFF an ordinal, anything else a string.
    std::string ordinalOrText() {
        uint16_t first = word();
        if (first == 0) return "";
        if (first == 0xFFFF) return "#" + std::to_string(word());
        at_ -= 2;
        return text();
    }
    void alignToDword() { at_ = (at_ + 3) & ~size_t{3}; }
    bool ok() const { return ok_; }

private:
    bool take(size_t n) {
        if (at_ + n > size_) ok_ = false;
        if (!ok_) return false;
        at_ += n;
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

struct Control {
    uint32_t style;
    int16_t x, y, width, height;
    int32_t id;
    std::string text;
};

TEST(ResourceScript, SetupDialogTemplateMatchesItsLayout) {
    Resource dialog = findResource(106, MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(dialog.data, nullptr);
    TemplateReader in(dialog.data, dialog.size);

    EXPECT_EQ(in.word(), 1);        // extended template, version 1
    EXPECT_EQ(in.word(), 0xFFFF);   // its signature
    EXPECT_EQ(in.dword(), 0u);      // help id
    EXPECT_EQ(in.dword(), static_cast<uint32_t>(WS_EX_TOOLWINDOW));
    uint32_t style = in.dword();
    EXPECT_EQ(style, static_cast<uint32_t>(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK |
                                           DS_SETFOREGROUND));
    EXPECT_EQ(style & WS_SYSMENU, 0u) << "no system menu, so no close box";
    uint16_t controlCount = in.word();
    EXPECT_EQ(in.coordinate(), 0);
    EXPECT_EQ(in.coordinate(), 0);
    EXPECT_EQ(in.coordinate(), 138);
    EXPECT_EQ(in.coordinate(), 70);
    EXPECT_EQ(in.ordinalOrText(), "");  // no menu
    EXPECT_EQ(in.ordinalOrText(), "");  // the standard dialog class
    EXPECT_EQ(in.text(), " Vesk");
    EXPECT_EQ(in.word(), 8);            // points
    EXPECT_EQ(in.word(), 0);            // weight
    EXPECT_EQ(in.byte(), 0);            // not italic
    EXPECT_EQ(in.byte(), 1);            // character set
    EXPECT_EQ(in.text(), "MS Sans Serif");

    constexpr uint32_t kButton = WS_CHILD | WS_VISIBLE | BS_FLAT;
    const std::vector<Control> expected{
        {kButton | BS_GROUPBOX, 6, 7, 65, 51, -1, "Resolution"},
        {kButton | BS_AUTOCHECKBOX, 74, 12, 48, 10, 1008, "Fullscreen"},
        {kButton | BS_AUTORADIOBUTTON | WS_GROUP, 13, 19, 47, 10, 1013, "1024x768"},
        {kButton | BS_AUTORADIOBUTTON, 12, 32, 51, 10, 1014, "1280x1024"},
        {kButton | BS_AUTORADIOBUTTON, 12, 45, 36, 10, 1015, "1080p"},
        {kButton | BS_PUSHBUTTON, 73, 25, 52, 15, 1006, "Run"},
        {kButton | BS_PUSHBUTTON, 73, 43, 51, 15, 1007, "Quit"},
    };
    ASSERT_EQ(controlCount, expected.size());
    for (const Control& want : expected) {
        SCOPED_TRACE(want.text);
        in.alignToDword();
        EXPECT_EQ(in.dword(), 0u);  // help id
        EXPECT_EQ(in.dword(), 0u);  // extended style
        uint32_t controlStyle = in.dword();
        EXPECT_EQ(controlStyle, want.style);
        EXPECT_EQ(controlStyle & WS_TABSTOP, 0u);
        EXPECT_EQ(in.coordinate(), want.x);
        EXPECT_EQ(in.coordinate(), want.y);
        EXPECT_EQ(in.coordinate(), want.width);
        EXPECT_EQ(in.coordinate(), want.height);
        EXPECT_EQ(static_cast<int32_t>(in.dword()), want.id);
        EXPECT_EQ(in.ordinalOrText(), "#128");  // the predefined button class
        EXPECT_EQ(in.ordinalOrText(), want.text);
        EXPECT_EQ(in.word(), 0);  // no creation data
    }
    EXPECT_TRUE(in.ok()) << "the template ended early";
}

TEST(ResourceScript, SongAndIconAreCarriedAndMissingOnesAreEmpty) {
    Resource song = findResource(143, "XM");
    EXPECT_NE(song.data, nullptr);
    EXPECT_GT(song.size, 0u);

    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(32512));
    EXPECT_NE(icon, nullptr);
    EXPECT_NE(findResource(32512, MAKEINTRESOURCEA(14)).data, nullptr);  // RT_GROUP_ICON

    for (auto [id, type] : {std::pair{143, "MOD"}, std::pair{144, "XM"}, std::pair{106, "XM"}}) {
        Resource missing = findResource(id, type);
        EXPECT_EQ(missing.data, nullptr) << id << " " << type;
        EXPECT_EQ(missing.size, 0u) << id << " " << type;
    }
}

}  // namespace
}  // namespace vesk::platform
