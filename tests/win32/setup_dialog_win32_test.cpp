// The setup dialog as Windows runs it: template 106 with its dialog procedure, driven from a
// second thread through the same messages a mouse click and the keyboard produce.
#include "platform/win32/win32_internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace vesk::platform {
namespace {

// What the driving thread saw while the dialog was open.
struct Seen {
    bool found = false;
    LRESULT initial1024x768 = -1, initialFullscreen = -1;
    int centreOffsetX = 1000, centreOffsetY = 1000;  // dialog centre minus desktop centre, px
    bool openAfterEnterAndEscape = false;
};

// Polled for up to a minute: the dialog shows at once on an idle machine, later on a busy one.
HWND waitForDialog() {
    for (const DWORD startMs = GetTickCount(); GetTickCount() - startMs < 60000;) {
        // Only this process's dialog: another program may show one of the same name.
        HWND dialog = FindWindowA(MAKEINTRESOURCEA(32770), " Vesk");
        DWORD owner = 0;
        if (dialog) GetWindowThreadProcessId(dialog, &owner);
        if (dialog && owner == GetCurrentProcessId() && IsWindowVisible(dialog)) return dialog;
        Sleep(10);
    }
    return nullptr;
}

// Posted: the dialog's own thread takes the clicks and commands in the order they were given.
void click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Shows the dialog on this thread while `act` drives it from another.
SetupOutcome runDriven(const std::function<void(HWND)>& act, SetupControls* controls, Seen* seen) {
    std::thread driver([&] {
        HWND dialog = waitForDialog();
        if (!dialog) return;
        seen->found = true;
        seen->initial1024x768 = SendDlgItemMessageA(dialog, 1013, BM_GETSTATE, 0, 0);
        seen->initialFullscreen = SendDlgItemMessageA(dialog, 1008, BM_GETSTATE, 0, 0);
        RECT desktop{}, own{};
        GetWindowRect(GetDesktopWindow(), &desktop);
        GetWindowRect(dialog, &own);
        seen->centreOffsetX = (own.left + own.right) / 2 - desktop.right / 2;
        seen->centreOffsetY = (own.top + own.bottom) / 2 - desktop.bottom / 2;
        act(dialog);
    });
    SetupOutcome outcome = runSetupDialog(controls);
    driver.join();
    return outcome;
}

TEST(Win32SetupDialog, ButtonsAndCloseRequestsEndItWithTheirOutcome) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        SetupOutcome outcome;
        SetupControls controls;  // what Run reported; untouched otherwise
    };
    const SetupControls untouched{false, false, false, false};
    const Case cases[] = {
        {"Run untouched", [](HWND d) { click(d, 1006); }, SetupOutcome::Run, {true, false, false, false}},
        {"1280x1024 then Run", [](HWND d) { click(d, 1014), click(d, 1006); }, SetupOutcome::Run,
         {false, true, false, false}},
        {"1080p, Fullscreen, then Run", [](HWND d) { click(d, 1015), click(d, 1008), click(d, 1006); },
         SetupOutcome::Run, {false, false, true, true}},
        {"Fullscreen twice is off again", [](HWND d) { click(d, 1008), click(d, 1008), click(d, 1006); },
         SetupOutcome::Run, {true, false, false, false}},
        {"Quit", [](HWND d) { click(d, 1015), click(d, 1007); }, SetupOutcome::Quit, untouched},
        {"close request", [](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); }, SetupOutcome::Quit, untouched},
        // Run read while the clicked radio button still holds the focus: its state is "checked and
        // focused", which does not count as chosen, so no resolution is reported.
        {"Run while a radio button has the focus",
         [](HWND d) {
             click(d, 1014);
             PostMessageA(d, WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, 1006)));
         },
         SetupOutcome::Run, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupControls controls = untouched;
        Seen seen;
        SetupOutcome outcome = runDriven(c.act, &controls, &seen);
        ASSERT_TRUE(seen.found) << "the dialog never appeared";
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(controls.res1024x768, c.controls.res1024x768);
        EXPECT_EQ(controls.res1280x1024, c.controls.res1280x1024);
        EXPECT_EQ(controls.res1080p, c.controls.res1080p);
        EXPECT_EQ(controls.fullscreen, c.controls.fullscreen);
        EXPECT_EQ(seen.initial1024x768, BST_CHECKED);
        EXPECT_EQ(seen.initialFullscreen, BST_UNCHECKED);
        EXPECT_LE(std::abs(seen.centreOffsetX), 1);
        EXPECT_LE(std::abs(seen.centreOffsetY), 1);
    }
}

TEST(Win32SetupDialog, EnterAndEscapeDoNothing) {
    SetupControls controls;
    Seen seen;
    SetupOutcome outcome = runDriven(
        [&](HWND d) {
            // The dialog manager turns Enter and Escape into these two commands.
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            SendMessageA(d, WM_KEYDOWN, VK_RETURN, 0);
            SendMessageA(d, WM_KEYDOWN, VK_ESCAPE, 0);
            Sleep(100);
            seen.openAfterEnterAndEscape = IsWindow(d) && IsWindowVisible(d);
            click(d, 1006);
        },
        &controls, &seen);
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.openAfterEnterAndEscape);
    EXPECT_EQ(outcome, SetupOutcome::Run);
    EXPECT_TRUE(controls.res1024x768);
}

}  // namespace
}  // namespace vesk::platform
