// Modal message boxes. Under DRUSK_MSGBOX the box is answered at once and its
// caption and text go to standard error.
#pragma once
#include <string>

namespace plat {

enum MsgBoxButtons {
    MSGBOX_OK = 0,
    MSGBOX_OKCANCEL = 1,
    MSGBOX_YESNOCANCEL = 3,
    MSGBOX_YESNO = 4,
    MSGBOX_RETRYCANCEL = 5
};
// Icons, added to the buttons.
constexpr int MSGBOX_ICONWARNING = 0x30;
constexpr int MSGBOX_ICONINFORMATION = 0x40;
enum MsgBoxAnswer { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_RETRY = 4, ANSWER_YES = 6, ANSWER_NO = 7 };

// Shows a box and returns the button pressed. `buttons` is a MsgBoxButtons
// value, optionally with a MsgBoxIcon added.
int MessageBox(const char* caption, const char* text, int style);

// How many boxes were shown (tests).
int MessageBoxCount();

// The last box shown (tests).
struct MsgBoxRecord {
    std::string caption, text;
    int style = 0;
};
const MsgBoxRecord& LastMessageBox();

} // namespace plat
