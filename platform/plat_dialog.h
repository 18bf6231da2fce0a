// Modal dialogs: a plain model of controls with ids (laid out in dialog
// units), which the engine's handlers change, and a window that shows the
// open dialogs with Dear ImGui in their own SDL window and OpenGL context.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plat {

enum DlgKind {
    DLG_BITMAP,
    DLG_CHECKBOX,
    DLG_BUTTON,
    DLG_DEFBUTTON, // pressed by Enter too
    DLG_GROUP,
    DLG_LABEL,
    DLG_COMBO,   // drop-down list
    DLG_PASSWORD // one-line edit box showing no text
};

constexpr int DLG_NO_ID = -1;
constexpr int DLG_EDIT_MAX = 255; // characters an edit box holds

struct DlgControl {
    int id = DLG_NO_ID;
    DlgKind kind = DLG_LABEL;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0; // w, h 0: sized from the text
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> items; // DLG_COMBO entries
    std::string image;              // DLG_BITMAP: an image file; a plain panel when unreadable
    int selection = -1;             // DLG_COMBO: -1 when none
};

struct Dialog {
    int resource = 0;
    std::string caption;
    int width = 0, height = 0; // dialog units
    std::vector<DlgControl> controls;

    DlgControl* Find(int id);
    const DlgControl* Find(int id) const;
};

// What the person did, handed to the owner of the dialogs.
enum DlgEventKind {
    DLG_EV_COMMAND, // button pressed or check box clicked
    DLG_EV_SELECT,  // drop-down list entry chosen
    DLG_EV_CLOSE,   // the dialog's close box
    DLG_EV_QUIT     // the window was closed
};

struct DlgEvent {
    DlgEventKind kind = DLG_EV_COMMAND;
    int id = DLG_NO_ID;
    int entry = -1;
};

// A message box's button: its text and the answer it gives.
struct DlgButton {
    int answer;
    std::string text;
};
constexpr int DLG_MESSAGE_BOX = -2; // the resource number of message boxes

// A message box as a dialog: the text over a row of buttons, the first the
// default one, each with its answer as its id; sized to the text.
Dialog MakeMessageBoxDialog(const std::string& caption, const std::string& text,
                            const std::vector<DlgButton>& buttons);

// Shows a message box drawn by the dialogs themselves: over the dialog on
// top while a dialog window is open, else in a window of its own. Returns
// the answer of the button pressed, escapeAnswer when it was closed, or -1
// when no window could be made.
int DialogMessageBox(const std::string& caption, const std::string& text,
                     const std::vector<DlgButton>& buttons, int escapeAnswer);
// The control's text, and every entry of a list, shows whole inside it
// (controls sized from their text always fit).
bool DialogControlFits(const DlgControl& c);
// A dialog window is open (its boxes belong in it).
bool DialogWindowOpen();

// Screen pixels per dialog unit, sized for ImGui's built-in font (7 pixels
// a character): the longest list entries must show whole beside the arrow.
constexpr float DLG_UNIT_X = 2.25f;
constexpr float DLG_UNIT_Y = 2.0f;

// Shows `stack` (the bottom dialog owns the window; the top one takes the
// input) until it is empty. Each action goes to `handle`, which changes the
// stack; text typed into edit boxes goes straight into their controls. The
// window and its context are gone when this returns. False when no window
// could be made (the stack is then as it was).
bool DialogRunWindow(std::vector<Dialog>& stack, const std::function<void(const DlgEvent&)>& handle);

} // namespace plat
