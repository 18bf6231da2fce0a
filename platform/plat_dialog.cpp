#include "plat_dialog.h"

#include "plat_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstring>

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
    case DLG_BITMAP:
        draw->AddRectFilled(screen, {screen.x + size.x, screen.y + size.y}, IM_COL32(40, 48, 64, 255));
        break;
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
        ImGui::BeginDisabled(!top);
        ImGui::Begin(name.c_str(), i == 0 ? nullptr : &open, flags);
        for (DlgControl& c : d.controls)
            if (DrawControl(c, origin, ev)) used = true;
        if (top && !used) {
            if (!open) {
                *ev = {DLG_EV_CLOSE, DLG_NO_ID, -1};
                used = true;
            } else if (ImGui::IsWindowFocused() && !ImGui::IsAnyItemActive() &&
                       (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                        ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false))) {
                // Enter presses the default button.
                for (const DlgControl& c : d.controls) {
                    if (c.kind == DLG_DEFBUTTON && c.visible && c.enabled) {
                        *ev = {DLG_EV_COMMAND, c.id, -1};
                        used = true;
                        break;
                    }
                }
            }
        }
        ImGui::End();
        ImGui::EndDisabled();
    }
    return used;
}

} // namespace

bool DialogRunWindow(std::vector<Dialog>& stack, const std::function<void(const DlgEvent&)>& handle) {
    if (stack.empty()) return true;
    if (!InitSdlVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ImVec2 first = DialogPixels(stack[0]);
    int width = static_cast<int>(first.x + 0.5f), height = static_cast<int>(first.y + 0.5f);
    SDL_Window* window =
        SDL_CreateWindow(stack[0].caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);
    Uint32 windowId = SDL_GetWindowID(window);

    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::StyleColorsClassic();
    bool ready = ImGui_ImplSDL2_InitForOpenGL(window, gl);
    bool glReady = ready && ImGui_ImplOpenGL3_Init("#version 330 core");

    size_t focusedTop = 0;
    while (glReady && !stack.empty()) {
        DlgEvent ev;
        bool have = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                                       e.window.windowID == windowId)) {
                ev = {DLG_EV_QUIT, DLG_NO_ID, -1};
                have = true;
            }
        }
        int wantW, wantH;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        WindowSizeFor(stack, &wantW, &wantH);
        DlgEvent drawn;
        if (DrawDialogs(stack, focusedTop, &drawn) && !have) {
            ev = drawn;
            have = true;
        }
        focusedTop = stack.size();
        ImGui::Render();
        int fbw, fbh;
        SDL_GL_GetDrawableSize(window, &fbw, &fbh);
        glViewport(0, 0, fbw, fbh);
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window);
        if (wantW != width || wantH != height) {
            width = wantW;
            height = wantH;
            SDL_SetWindowSize(window, width, height);
        }
        if (have) handle(ev);
        SDL_Delay(10);
    }

    if (glReady) ImGui_ImplOpenGL3_Shutdown();
    if (ready) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    // What the window left behind is no business of the next one.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return glReady;
}

} // namespace plat
