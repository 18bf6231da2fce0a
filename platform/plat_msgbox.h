// Modal message boxes. Under DRUSK_MSGBOX the box is answered at once and its
// caption and text go to standard error.
#pragma once

namespace plat {

enum MsgBoxButtons { MSGBOX_OK = 0, MSGBOX_OKCANCEL = 1, MSGBOX_RETRYCANCEL = 5, MSGBOX_YESNO = 4 };
enum MsgBoxAnswer { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_RETRY = 4, ANSWER_YES = 6, ANSWER_NO = 7 };

// Shows a box and returns the button pressed.
int MessageBox(const char* caption, const char* text, int buttons);

// How many boxes were shown (tests).
int MessageBoxCount();

} // namespace plat
