#include "plat_dialog.h"

#include "plat_fs.h"
#include "plat_image.h"
#include "plat_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

namespace plat {

DlgControl* Dialog::Find(int id) {
    for (DlgControl& c : controls)
        if (c.id == id && id != DLG_NO_ID) return &c;
    return nullptr;
}

const DlgControl* Dialog::Find(int id) const {
    return const_cast<Dialog*>(this)->Find(id);
}

namespace {

// The bottom dialog fills the window (whose title bar is its caption); the
// ones above it are ImGui windows with a title bar and a close box.
ImVec2 DialogPixels(const Dialog& d) {
    return {d.width * DLG_UNIT_X, d.height * DLG_UNIT_Y};
}

void WindowSizeFor(const std::vector<Dialog>& stack, int* w, int* h) {
    float fw = 0, fh = 0;
    for (size_t i = 0; i < stack.size(); ++i) {
        ImVec2 p = DialogPixels(stack[i]);
        if (i > 0) p.y += ImGui::GetFrameHeight();
        fw = std::max(fw, p.x);
        fh = std::max(fh, p.y);
    }
    *w = static_cast<int>(fw + 0.5f);
    *h = static_cast<int>(fh + 0.5f);
}

std::string Label(const DlgControl& c) {
    return c.text + "##" + std::to_string(c.id);
}

// Images of bitmap controls, as textures of the open window's context;
// 0 stands for an image that could not be read.
std::map<std::string, unsigned> g_images;

unsigned DialogImageTexture(const std::string& path) {
    auto found = g_images.find(path);
    if (found != g_images.end()) return found->second;
    unsigned texture = 0;
    std::vector<uint8_t> bytes;
    Image img;
    if (ReadWholeFile(path.c_str(), bytes) && ImageDecode(bytes.data(), bytes.size(), img, nullptr, 4096)) {
        std::vector<uint8_t> rgba(img.argb.size() * 4);
        for (size_t i = 0; i < img.argb.size(); ++i) {
            uint32_t p = img.argb[i];
            rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
            rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
            rgba[i * 4 + 2] = static_cast<uint8_t>(p);
            rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
        }
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        texture = t;
    }
    g_images[path] = texture;
    return texture;
}

void FreeDialogImages() {
    for (const auto& [path, texture] : g_images) {
        GLuint t = texture;
        if (t) glDeleteTextures(1, &t);
    }
    g_images.clear();
}

// Draws one control at `origin` (screen position of dialog unit 0,0 in
// window coordinates). Returns true with `ev` filled when it was used.
bool DrawControl(DlgControl& c, ImVec2 origin, DlgEvent* ev) {
    if (!c.visible) return false;
    ImVec2 pos{origin.x + c.x * DLG_UNIT_X, origin.y + c.y * DLG_UNIT_Y};
    ImVec2 size{c.w * DLG_UNIT_X, c.h * DLG_UNIT_Y};
    ImVec2 screen{ImGui::GetWindowPos().x + pos.x, ImGui::GetWindowPos().y + pos.y};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    bool used = false;
    ImGui::BeginDisabled(!c.enabled);
    ImGui::SetCursorPos(pos);
    switch (c.kind) {
    case DLG_BITMAP: {
        ImVec2 end{screen.x + size.x, screen.y + size.y};
        unsigned texture = c.image.empty() ? 0 : DialogImageTexture(c.image);
        if (texture)
            draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), screen, end);
        else
            draw->AddRectFilled(screen, end, IM_COL32(40, 48, 64, 255));
        break;
    }
    case DLG_CHECKBOX: {
        bool v = c.checked;
        if (ImGui::Checkbox(Label(c).c_str(), &v)) *ev = {DLG_EV_COMMAND, c.id, -1}, used = true;
        break;
    }
    case DLG_BUTTON:
    case DLG_DEFBUTTON:
        if (ImGui::Button(Label(c).c_str(), size)) *ev = {DLG_EV_COMMAND, c.id, -1}, used = true;
        break;
    case DLG_GROUP: {
        float half = ImGui::GetTextLineHeight() / 2;
        draw->AddRect({screen.x, screen.y + half}, {screen.x + size.x, screen.y + size.y},
                      ImGui::GetColorU32(ImGuiCol_Border));
        ImVec2 t{screen.x + 6, screen.y};
        ImVec2 ts = ImGui::CalcTextSize(c.text.c_str());
        draw->AddRectFilled({t.x - 2, t.y}, {t.x + ts.x + 2, t.y + ts.y},
                            ImGui::GetColorU32(ImGuiCol_WindowBg));
        draw->AddText(t, ImGui::GetColorU32(ImGuiCol_Text), c.text.c_str());
        break;
    }
    case DLG_LABEL:
        if (c.w > 0) {
            ImGui::PushTextWrapPos(pos.x + size.x);
            ImGui::TextWrapped("%s", c.text.c_str());
            ImGui::PopTextWrapPos();
        } else {
            ImGui::TextUnformatted(c.text.c_str());
        }
        break;
    case DLG_COMBO: {
        ImGui::SetNextItemWidth(size.x);
        bool has = c.selection >= 0 && c.selection < static_cast<int>(c.items.size());
        std::string id = "##" + std::to_string(c.id);
        if (ImGui::BeginCombo(id.c_str(), has ? c.items[c.selection].c_str() : "")) {
            for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
                std::string item = c.items[i] + "##" + std::to_string(i);
                if (ImGui::Selectable(item.c_str(), i == c.selection))
                    *ev = {DLG_EV_SELECT, c.id, i}, used = true;
            }
            ImGui::EndCombo();
        }
        break;
    }
    case DLG_PASSWORD: {
        char buf[DLG_EDIT_MAX + 1];
        std::memset(buf, 0, sizeof buf);
        std::memcpy(buf, c.text.data(), std::min<size_t>(c.text.size(), DLG_EDIT_MAX));
        ImGui::SetNextItemWidth(size.x);
        std::string id = "##" + std::to_string(c.id);
        if (ImGui::InputText(id.c_str(), buf, sizeof buf, ImGuiInputTextFlags_Password)) c.text = buf;
        std::memset(buf, 0, sizeof buf);
        break;
    }
    }
    ImGui::EndDisabled();
    return used;
}

// Draws the stack; the top dialog alone takes input. Returns true with `ev`
// filled when the person did something.
bool DrawDialogs(std::vector<Dialog>& stack, size_t focusedTop, DlgEvent* ev) {
    bool used = false;
    ImGuiViewport* vp = ImGui::GetMainViewport();
    for (size_t i = 0; i < stack.size(); ++i) {
        Dialog& d = stack[i];
        bool top = i + 1 == stack.size();
        std::string name = d.caption + "##dlg" + std::to_string(d.resource);
        ImVec2 px = DialogPixels(d);
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
        bool open = true;
        ImVec2 origin{0, 0};
        if (i == 0) {
            flags |= ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBringToFrontOnFocus;
            ImGui::SetNextWindowPos(vp->Pos);
            ImGui::SetNextWindowSize(vp->Size);
        } else {
            origin.y = ImGui::GetFrameHeight();
            ImVec2 size{px.x, px.y + origin.y};
            ImGui::SetNextWindowPos(
                {vp->Pos.x + (vp->Size.x - size.x) / 2, vp->Pos.y + (vp->Size.y - size.y) / 2});
            ImGui::SetNextWindowSize(size);
        }
        if (top && focusedTop != stack.size()) ImGui::SetNextWindowFocus();
        // Dialogs under the top one take no input; their controls look
        // disabled, but their backgrounds stay whole and hide what is below.
        if (!top) flags |= ImGuiWindowFlags_NoInputs;
        ImGui::Begin(name.c_str(), i == 0 ? nullptr : &open, flags);
        ImGui::BeginDisabled(!top);
        for (DlgControl& c : d.controls)
            if (DrawControl(c, origin, ev)) used = true;
        if (top && !used) {
            if (!open) {
                *ev = {DLG_EV_CLOSE, DLG_NO_ID, -1};
                used = true;
            } else if (ImGui::IsWindowFocused() &&
                       (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false))) {
                // Enter presses the default button, in an edit box too.
                for (const DlgControl& c : d.controls) {
                    if (c.kind == DLG_DEFBUTTON && c.visible && c.enabled) {
                        *ev = {DLG_EV_COMMAND, c.id, -1};
                        used = true;
                        break;
                    }
                }
            }
        }
        ImGui::EndDisabled();
        ImGui::End();
    }
    return used;
}

} // namespace

namespace {

// The dialog window open now, if any: a message box asked for meanwhile is
// shown in it, above the dialog that asked.
struct WindowRun {
    SDL_Window* window = nullptr;
    Uint32 windowId = 0;
    int width = 0, height = 0;
    std::vector<Dialog>* stack = nullptr;
    std::deque<SDL_Event> pending; // read, not yet handed to ImGui
    size_t focusedTop = 0;
    int idleFrames = 0;
    std::string title;
};
WindowRun* g_run = nullptr;

bool IsRelease(const SDL_Event& e, int* key) {
    if (e.type == SDL_KEYUP) return *key = e.key.keysym.scancode, true;
    if (e.type == SDL_MOUSEBUTTONUP) return *key = 1000 + e.button.button, true;
    return false;
}

bool IsPress(const SDL_Event& e, int* key) {
    if (e.type == SDL_KEYDOWN) return *key = e.key.keysym.scancode, true;
    if (e.type == SDL_MOUSEBUTTONDOWN) return *key = 1000 + e.button.button, true;
    return false;
}

// Hands this frame's events to ImGui. ImGui reads keys as held or not once a
// frame, so a key's release waits for the next frame when its press came in
// this one: a quick tap of Return is still a press. Returns true when the
// window was closed.
bool FeedEvents(WindowRun& run) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        run.pending.push_back(e);
    // Nothing happening: wait for the person instead of drawing again, with
    // a redraw twice a second for the edit box's caret.
    if (run.pending.empty() && run.idleFrames >= 2 && SDL_WaitEventTimeout(&e, 500)) {
        run.pending.push_back(e);
        while (SDL_PollEvent(&e))
            run.pending.push_back(e);
    }
    bool quit = false;
    std::vector<int> pressed;
    int fed = 0;
    while (!run.pending.empty()) {
        const SDL_Event& next = run.pending.front();
        int key = 0;
        if (IsRelease(next, &key) && std::find(pressed.begin(), pressed.end(), key) != pressed.end()) break;
        if (IsPress(next, &key)) pressed.push_back(key);
        ImGui_ImplSDL2_ProcessEvent(&next);
        if (next.type == SDL_QUIT ||
            (next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_CLOSE &&
             next.window.windowID == run.windowId))
            quit = true;
        run.pending.pop_front();
        ++fed;
    }
    run.idleFrames = fed > 0 || !run.pending.empty() ? 0 : run.idleFrames + 1;
    return quit;
}

// One frame of the window: input, drawing and at most one action.
bool RunFrame(WindowRun& run, DlgEvent* ev) {
    std::vector<Dialog>& stack = *run.stack;
    bool have = false;
    if (FeedEvents(run)) {
        *ev = {DLG_EV_QUIT, DLG_NO_ID, -1};
        have = true;
    }
    int wantW, wantH;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    WindowSizeFor(stack, &wantW, &wantH);
    DlgEvent drawn;
    if (DrawDialogs(stack, run.focusedTop, &drawn) && !have) {
        *ev = drawn;
        have = true;
    }
    run.focusedTop = stack.size();
    ImGui::Render();
    int fbw, fbh;
    SDL_GL_GetDrawableSize(run.window, &fbw, &fbh);
    glViewport(0, 0, fbw, fbh);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(run.window);
    if (wantW != run.width || wantH != run.height) {
        run.width = wantW;
        run.height = wantH;
        SDL_SetWindowSize(run.window, run.width, run.height);
    }
    // The title bar names the dialog on top, as a dialog of its own would.
    if (!stack.empty() && stack.back().caption != run.title) {
        run.title = stack.back().caption;
        SDL_SetWindowTitle(run.window, run.title.c_str());
    }
    return have;
}

} // namespace

bool DialogRunWindow(std::vector<Dialog>& stack, const std::function<void(const DlgEvent&)>& handle) {
    if (stack.empty()) return true;
    if (!InitSdlVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A box shown while the game runs hands the game its context back.
    SDL_Window* callerWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext callerContext = SDL_GL_GetCurrentContext();
    ImGuiContext* callerImGui = ImGui::GetCurrentContext();
    ImVec2 first = DialogPixels(stack[0]);
    WindowRun run;
    run.stack = &stack;
    run.width = static_cast<int>(first.x + 0.5f);
    run.height = static_cast<int>(first.y + 0.5f);
    run.title = stack[0].caption;
    run.window = SDL_CreateWindow(run.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  run.width, run.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = run.window ? SDL_GL_CreateContext(run.window) : nullptr;
    if (!gl) {
        if (run.window) SDL_DestroyWindow(run.window);
        if (callerContext) SDL_GL_MakeCurrent(callerWindow, callerContext);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(run.window, gl);
    SDL_GL_SetSwapInterval(1);
    run.windowId = SDL_GetWindowID(run.window);

    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::StyleColorsClassic();
    // A dialog hides what lies under it.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    bool ready = ImGui_ImplSDL2_InitForOpenGL(run.window, gl);
    bool glReady = ready && ImGui_ImplOpenGL3_Init("#version 330 core");

    WindowRun* outer = g_run;
    g_run = &run;
    std::map<std::string, unsigned> outerImages = std::move(g_images);
    g_images.clear();
    while (glReady && !stack.empty()) {
        DlgEvent ev;
        if (RunFrame(run, &ev)) handle(ev);
    }
    g_run = outer;

    FreeDialogImages();
    g_images = std::move(outerImages);
    if (glReady) ImGui_ImplOpenGL3_Shutdown();
    if (ready) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    SDL_GL_MakeCurrent(run.window, nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(run.window);
    if (callerContext) SDL_GL_MakeCurrent(callerWindow, callerContext);
    ImGui::SetCurrentContext(callerImGui);
    // What the window left behind is no business of the next one.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return glReady;
}

bool DialogControlFits(const DlgControl& c) {
    // ImGui's built-in font and default frame: 7 pixels a character, 4 of
    // padding at each side, and a square arrow button as high as the frame.
    const float charW = 7, pad = 4, arrow = 13 + 2 * 3;
    const float width = c.w * DLG_UNIT_X;
    if (c.w <= 0) return true;
    auto textW = [&](const std::string& t) { return static_cast<float>(t.size()) * charW; };
    switch (c.kind) {
    case DLG_BUTTON:
    case DLG_DEFBUTTON:
        return textW(c.text) + 2 * pad <= width;
    case DLG_COMBO:
        for (const std::string& item : c.items)
            if (textW(item) + 2 * pad + arrow > width) return false;
        return true;
    default:
        return true;
    }
}

bool DialogWindowOpen() {
    return g_run != nullptr;
}

Dialog MakeMessageBoxDialog(const std::string& caption, const std::string& text,
                            const std::vector<DlgButton>& buttons) {
    // Sized for the text in ImGui's built-in font (7 x 13 pixels a character).
    int lines = 1, column = 0, widest = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            column = 0;
        } else {
            widest = std::max(widest, ++column);
        }
    }
    const int margin = 7, buttonW = 50, buttonH = 14, gap = 5;
    int textW = static_cast<int>(widest * 7 / DLG_UNIT_X) + 1;
    int textH = static_cast<int>(lines * 13 / DLG_UNIT_Y) + 1;
    int rowW = static_cast<int>(buttons.size()) * (buttonW + gap) - gap;
    Dialog d;
    d.resource = DLG_MESSAGE_BOX;
    d.caption = caption;
    d.width = std::max(textW, rowW) + 2 * margin;
    d.height = margin + textH + 2 * margin + buttonH;
    DlgControl label;
    label.kind = DLG_LABEL;
    label.text = text;
    label.x = margin;
    label.y = margin;
    d.controls.push_back(label);
    int x = (d.width - rowW) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        DlgControl b;
        b.id = buttons[i].answer;
        b.kind = i == 0 ? DLG_DEFBUTTON : DLG_BUTTON;
        b.text = buttons[i].text;
        b.x = x;
        b.y = d.height - margin - buttonH;
        b.w = buttonW;
        b.h = buttonH;
        d.controls.push_back(b);
        x += buttonW + gap;
    }
    return d;
}

int DialogMessageBox(const std::string& caption, const std::string& text,
                     const std::vector<DlgButton>& buttons, int escapeAnswer) {
    int answer = -1;
    auto handle = [&](const DlgEvent& ev) {
        if (ev.kind == DLG_EV_COMMAND)
            answer = ev.id;
        else
            answer = escapeAnswer;
    };
    Dialog box = MakeMessageBoxDialog(caption, text, buttons);
    if (g_run) {
        // Over the dialog that asked, in its window, until answered.
        std::vector<Dialog>& stack = *g_run->stack;
        stack.push_back(box);
        size_t depth = stack.size();
        while (answer < 0) {
            DlgEvent ev;
            if (!RunFrame(*g_run, &ev)) continue;
            handle(ev);
            // Closing the window answers the box; the dialog below sees it too.
            if (ev.kind == DLG_EV_QUIT) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                g_run->pending.push_front(quit);
            }
        }
        if (stack.size() >= depth) stack.erase(stack.begin() + static_cast<long>(depth) - 1);
        return answer;
    }
    std::vector<Dialog> stack{box};
    if (!DialogRunWindow(stack, [&](const DlgEvent& ev) {
            handle(ev);
            stack.clear();
        }))
        return -1;
    return answer;
}

} // namespace plat
