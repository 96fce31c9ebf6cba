// The setup dialog on Windows: template 106 of the resource script, shown modally with no owner.
// The dialog procedure reads the controls when Run is pressed and reports them as SetupControls.
#include "win32_internal.h"
#include "platform/platform.h"
#include "resource_ids.h"

namespace vesk::platform {
namespace {

// What the open dialog reports back to runSetupDialog; the dialog is modal, so one at a time.
struct DialogResult {
    SetupControls controls;
    bool runPressed = false;
};
DialogResult* openDialog = nullptr;

// "Chosen" is the checked state alone: a focus or pushed bit besides makes it not count.
bool countsAsChosen(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETSTATE, 0, 0) == BST_CHECKED; }

void centreOnDesktop(HWND dialog) {
    HWND desktop = GetDesktopWindow();
    if (!desktop) return;
    RECT desktopRect{}, dialogRect{};
    GetWindowRect(desktop, &desktopRect);
    GetWindowRect(dialog, &dialogRect);
    // Both halves are integer divisions, truncated toward zero.
    int x = desktopRect.right / 2 - (dialogRect.right - dialogRect.left) / 2;
    int y = desktopRect.bottom / 2 - (dialogRect.bottom - dialogRect.top) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE);
}

INT_PTR CALLBACK setupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        centreOnDesktop(dialog);
        ShowWindow(dialog, SW_SHOW);
        SetActiveWindow(dialog);
        SetForegroundWindow(dialog);
        SetFocus(dialog);
        SendDlgItemMessageA(dialog, VESK_ID_1024X768, BM_SETCHECK, BST_CHECKED, 0);
        break;
    case WM_COMMAND:
        // Only the two buttons act: Enter and Escape send IDOK and IDCANCEL, which are ignored.
        if (LOWORD(wParam) == VESK_ID_RUN) {
            SetupControls& c = openDialog->controls;
            c.res1280x1024 = countsAsChosen(dialog, VESK_ID_1280X1024);
            c.res1024x768 = countsAsChosen(dialog, VESK_ID_1024X768);
            c.res1080p = countsAsChosen(dialog, VESK_ID_1080P);
            c.fullscreen = countsAsChosen(dialog, VESK_ID_FULLSCREEN);
            openDialog->runPressed = true;
            EndDialog(dialog, 0);
        } else if (LOWORD(wParam) == VESK_ID_QUIT) {
            openDialog->runPressed = false;
            SendMessageA(dialog, WM_CLOSE, 0, 0);
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        break;
    case WM_DESTROY:
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

SetupOutcome runSetupDialog(SetupControls* controls) {
    DialogResult result;
    openDialog = &result;
    INT_PTR ended = DialogBoxParamA(ownModule(), MAKEINTRESOURCEA(VESK_SETUP_DIALOG), nullptr, setupDialogProc, 0);
    openDialog = nullptr;
    if (ended == -1) return SetupOutcome::NotShown;
    if (!result.runPressed) return SetupOutcome::Quit;
    *controls = result.controls;
    return SetupOutcome::Run;
}

}  // namespace vesk::platform
