// The module source: installing callbacks, the in-memory file's reads and seeks, and the calling order
// a load drives.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "music_test_support.h"

namespace vesk {
namespace {

// Exercises the in-memory resource file and the callback table through which a load reads it.
// InMemoryFile registers a byte vector, opens a handle on it, and on destruction closes the handle
// and withdraws the bytes. Both the registered bytes and the installed source are global, so a
// test that loads a module first installs the source it needs. The last tests swap in a table with
// a gap and then one that logs its calls.
struct InMemoryFile {
    explicit InMemoryFile(std::vector<uint8_t> content) : bytes(std::move(content)) {
        // Takes the member's data, since the parameter has already been moved from.
        setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        handle = openResourceFile("XM");
    }
    ~InMemoryFile() {
        closeResourceFile(handle);
        setResourceBytes(nullptr, 0);
    }
    int32_t position() const { return tellResourceFile(handle); }
    std::vector<uint8_t> bytes;
    void* handle;
};

TEST(ResourceFile, ReadsStopAtTheEndAndCopyNothingPastIt) {
    InMemoryFile file({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    std::array<uint8_t, 17> destination{};
    // The marker byte differs from all file bytes, so a write beyond the tenth would be seen.
    destination.fill(0xEE);
    EXPECT_EQ(readResourceFile(destination.data(), 17, file.handle), 10);
    EXPECT_EQ(file.position(), 10);
    EXPECT_EQ(destination[9], 10);
    EXPECT_EQ(destination[10], 0xEE) << "nothing is written past the copied bytes";
    EXPECT_EQ(readResourceFile(destination.data(), 17, file.handle), 0);
    EXPECT_EQ(readResourceFile(destination.data(), -5, file.handle), 0) << "a negative count copies nothing";
    seekResourceFile(file.handle, 4, 0);
    // Position 4 plus INT32_MAX does not fit in 32 bits, so the count has to be limited by the 6
    // remaining bytes without forming that sum in an int32_t.
    EXPECT_EQ(readResourceFile(destination.data(), INT32_MAX, file.handle), 6) << "a huge count reads the rest";
    EXPECT_EQ(file.position(), 10);
}

TEST(ResourceFile, SeeksByOriginAndStaysInsideTheFile) {
    struct Case {
        int32_t startPosition;
        int32_t offset;
        uint8_t origin;
        int32_t expected;
    };
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. In the last
    // case 2 + INT32_MAX exceeds 32 bits and must still end at 10, not wrap to a negative
    // position.
    const Case cases[] = {
        {3, 0, 2, 10},   // end + 0
        {3, -4, 2, 6},   // end − 4
        {0, 25, 0, 10},  // past the size: held at the size
        {2, 5, 0, 5},    // absolute
        {2, 5, 1, 7},    // relative
        {8, 5, 1, 10},   // relative past the end
        {4, 1, 3, 4},    // unknown origin: unchanged
        {4, 1, 200, 4},
        {2, -5, 1, 0},   // before the start: held at 0
        {2, INT32_MAX, 1, 10},
    };
    for (const Case& c : cases) {
        InMemoryFile file(std::vector<uint8_t>(10, 0));
        seekResourceFile(file.handle, c.startPosition, 0);
        EXPECT_EQ(seekResourceFile(file.handle, c.offset, c.origin), file.handle);
        EXPECT_EQ(file.position(), c.expected)
            << "from " << c.startPosition << " offset " << c.offset << " origin " << int{c.origin};
    }
}

TEST(ResourceFile, MissingResourceReadsAsEmptyAndFailsTheLoad) {
    setResourceBytes(nullptr, 0);
    void* handle = openResourceFile("XM");
    ASSERT_NE(handle, nullptr) << "a missing resource still opens";
    std::array<uint8_t, 4> destination{};
    EXPECT_EQ(readResourceFile(destination.data(), 4, handle), 0);
    closeResourceFile(handle);

    installResourceFileSource();
    std::string reason;
    // The open succeeds with zero bytes, so the refusal comes from the header check and its reason
    // names the format.
    Module* module = createModule("XM", &reason);
    EXPECT_EQ(module, nullptr);
    EXPECT_NE(reason.find("not an XM file"), std::string::npos) << reason;
}

TEST(ModuleSource, OneNullCallbackClearsAllFive) {
    installResourceFileSource();
    ASSERT_TRUE(moduleSourceInstalled());
    // A table with a gap is dropped whole; otherwise a load could open a handle and then have no
    // way to read from it.
    setModuleSource(openResourceFile, closeResourceFile, nullptr, seekResourceFile, tellResourceFile);
    EXPECT_FALSE(moduleSourceInstalled());
    const ModuleSource& source = moduleSource();
    EXPECT_EQ(source.open, nullptr);
    EXPECT_EQ(source.close, nullptr);
    EXPECT_EQ(source.seek, nullptr);
    EXPECT_EQ(source.tell, nullptr);

    ModuleStream stream("XM");
    // The 9s show that a read without a source leaves the destination untouched as well as
    // returning 0.
    std::array<uint8_t, 4> destination{9, 9, 9, 9};
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(stream.read(destination.data(), 4), 0);
    EXPECT_EQ(stream.tell(), 0);
    EXPECT_EQ(destination[0], 9);
    EXPECT_EQ(createModule("XM"), nullptr) << "no source, no module";
}

// A source that records its calls, serving the bytes of the in-memory file.
struct CallLog {
    std::vector<std::string> calls;
    bool refuseOpen = false;
};
// The callbacks receive no context of their own, so the log they write to is global and is
// replaced before each load.
CallLog callLog;

void* loggedOpen(const char* type) {
    // Logged before the refusal is decided, so a refused open still appears in the list.
    callLog.calls.push_back(std::string("open ") + type);
    return callLog.refuseOpen ? nullptr : openResourceFile(type);
}
int loggedClose(void* handle) {
    callLog.calls.push_back("close");
    return closeResourceFile(handle);
}

TEST(ModuleSource, ALoadOpensOnceWithXmAndClosesOnceWhateverTheOutcome) {
    // Read, seek and tell go straight to the in-memory file, which keeps the log down to opens and
    // closes.
    setModuleSource(loggedOpen, loggedClose, readResourceFile, seekResourceFile, tellResourceFile);
    const std::vector<uint8_t> good = xmw::writeXm(test::basicSong());
    std::vector<uint8_t> bad = good;
    // Damages the first header byte, so the load fails after the handle has been opened.
    bad[0] = 'X';
    for (const std::vector<uint8_t>* bytes : std::array<const std::vector<uint8_t>*, 2>{&good, &bad}) {
        callLog = CallLog{};
        setResourceBytes(bytes->data(), static_cast<int32_t>(bytes->size()));
        Module* module = createModule("XM");
        EXPECT_EQ(module != nullptr, bytes == &good);
        destroyModule(module);
        // Checked after destroyModule, so a second close during destruction would show up too. For
        // the refused file that call receives null.
        EXPECT_EQ(callLog.calls, (std::vector<std::string>{"open XM", "close"}));
    }
    callLog = CallLog{};
    callLog.refuseOpen = true;
    std::string reason;
    EXPECT_EQ(createModule("XM", &reason), nullptr);
    EXPECT_EQ(callLog.calls, (std::vector<std::string>{"open XM"})) << "no handle, nothing to close";
    EXPECT_FALSE(reason.empty());
    setResourceBytes(nullptr, 0);
    // Replaces the logging callbacks, so later loads do not go through callLog.
    installResourceFileSource();
}

}  // namespace
}  // namespace vesk
