/*
 * Shows a modal box and returns the answer of the button pressed, trying in turn a scripted
 * answer, a box drawn over an open dialog, SDL's system box, a drawn box on its own, and finally a
 * line on standard error. That last route returns the box's escape answer. Each call counts itself
 * and records its caption, text and style for MessageBoxCount and LastMessageBox before anything
 * is shown.
 */
#include "plat_msgbox.h"
#include "plat_dialog.h"
#include "plat_env.h"

#include <SDL.h>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

namespace {
int g_count = 0;
MsgBoxRecord g_last;

// The answer Escape gives is the cancelling or negative button of each set, and OK for a box with
// only OK or an unknown button code.
int DefaultAnswer(int buttons) {
    switch (buttons) {
    case MSGBOX_RETRYCANCEL:
        return ANSWER_CANCEL;
    case MSGBOX_YESNO:
        return ANSWER_NO;
    case MSGBOX_YESNOCANCEL:
        return ANSWER_CANCEL;
    case MSGBOX_OKCANCEL:
        return ANSWER_CANCEL;
    default:
        return ANSWER_OK;
    }
}

// A scripted word gives its answer only when the box has that button; otherwise the escape answer
// comes back, so "yes" on an OK/Cancel box gives Cancel and an unknown word acts like Escape.
int ScriptedAnswer(const std::string& a, int buttons) {
    if (a == "ok")
        return buttons == MSGBOX_OK || buttons == MSGBOX_OKCANCEL ? ANSWER_OK : DefaultAnswer(buttons);
    if (a == "cancel")
        return buttons == MSGBOX_OKCANCEL || buttons == MSGBOX_RETRYCANCEL || buttons == MSGBOX_YESNOCANCEL
                   ? ANSWER_CANCEL
                   : DefaultAnswer(buttons);
    if (a == "retry") return buttons == MSGBOX_RETRYCANCEL ? ANSWER_RETRY : DefaultAnswer(buttons);
    bool yesNo = buttons == MSGBOX_YESNO || buttons == MSGBOX_YESNOCANCEL;
    if (a == "yes") return yesNo ? ANSWER_YES : DefaultAnswer(buttons);
    if (a == "no") return yesNo ? ANSWER_NO : DefaultAnswer(buttons);
    return DefaultAnswer(buttons);
}
} // namespace

int MessageBox(const char* caption, const char* text, int style) {
    ++g_count;
    // The low four bits choose the buttons and the next four the icon, so style 0x34 is a Yes/No
    // box with the warning icon.
    int buttons = style & 0x0f;
    int icon = style & 0xf0;
    const Hooks& h = GetHooks();
    const char* cap = caption ? caption : "";
    const char* txt = text ? text : "";
    g_last = {cap, txt, style};
    // With a scripted answer set, or the null video backend, no box appears; an empty script word
    // there yields the escape answer.
    if (!h.msgbox.empty() || h.videoNull) {
        std::fprintf(stderr, "[%s] %s\n", cap, txt);
        return ScriptedAnswer(h.msgbox, buttons);
    }
    // Button ids are the answer values themselves, so the id SDL reports is returned as it stands;
    // three is the most any set needs.
    SDL_MessageBoxButtonData data[3];
    int n = 0;
    switch (buttons) {
    case MSGBOX_OKCANCEL:
        data[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_OK, "OK"};
        data[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_CANCEL, "Cancel"};
        break;
    case MSGBOX_RETRYCANCEL:
        data[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_RETRY, "Retry"};
        data[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_CANCEL, "Cancel"};
        break;
    case MSGBOX_YESNO:
        data[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "Yes"};
        data[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_NO, "No"};
        break;
    case MSGBOX_YESNOCANCEL:
        data[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "Yes"};
        data[n++] = {0, ANSWER_NO, "No"};
        data[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_CANCEL, "Cancel"};
        break;
    default:
        data[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                     ANSWER_OK, "OK"};
        break;
    }
    // The same buttons, for a box drawn by the dialogs.
    std::vector<DlgButton> drawn;
    for (int i = 0; i < n; ++i)
        drawn.push_back({data[i].buttonid, data[i].text});
    int escape = DefaultAnswer(buttons);
    // Over an open dialog the box is drawn in its window, above it.
    if (DialogWindowOpen()) return DialogMessageBox(cap, txt, drawn, escape);
    SDL_MessageBoxData box{};
    // Only the warning icon changes SDL's box; the information icon and no icon both show an
    // information box.
    box.flags = icon == MSGBOX_ICONWARNING ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    box.title = cap;
    box.message = txt;
    box.numbuttons = n;
    box.buttons = data;
    int pressed = -1;
    // A failed call, or a box closed without a button, leaves pressed negative and falls through
    // to the drawn box.
    if (SDL_ShowMessageBox(&box, &pressed) == 0 && pressed >= 0) return pressed;
    // SDL's box needs a helper program some systems lack: draw our own.
    pressed = DialogMessageBox(cap, txt, drawn, escape);
    if (pressed >= 0) return pressed;
    // No display to show it on: say it where a person will see it.
    std::fprintf(stderr, "[%s] %s\n", cap, txt);
    return escape;
}

int MessageBoxCount() {
    return g_count;
}
const MsgBoxRecord& LastMessageBox() {
    return g_last;
}

} // namespace plat
