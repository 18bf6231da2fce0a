// An example mod: a square spinning under the game cursor until player 1
// presses fire. The speed is the console variable "spinner_speed" (turns per
// second, 1 when new). Its picture is mods\spinner.tga; without that file
// the square shows whatever texture the program last bound.
#include "core/modapi.h"

namespace {

const VMOD_Info kInfo = {"Spinner", "Torvash developers", 1.0f, VMOD_API_VERSION};

class SpinnerMod final : public VMOD_Mod {
  public:
    void Init() override {
        speed_ = host->GetVar("spinner_speed");
        texture_ = host->LoadTexture("spinner.tga");
        angle_ = 0.0f;
        elapsedMs_ = 0;
        fireReleased_ = false;
        showGameCursor = 1;
        host->ConsolePrintf("spinner: started\n");
    }
    void Shutdown() override {
        if (texture_ >= 0) host->FreeTexture(texture_);
        host->ConsolePrintf("spinner: stopped after %d ms\n", elapsedMs_);
    }
    bool Frame(int dtMs) override {
        elapsedMs_ += dtMs;
        float turns = speed_ && speed_->value ? *speed_->value : 1.0f;
        angle_ += turns * 6.2831853f * static_cast<float>(dtMs) / 1000.0f;
        host->Clear(0.0f, 0.0f, 0.2f, 1.0f);
        float x = host->GetInputAxis(VMOD_AXIS_CURSOR_X);
        float y = host->GetInputAxis(VMOD_AXIS_CURSOR_Y);
        host->BindTexture(texture_);
        host->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        host->SetColor(1.0f, 0.5f, 0.0f, 1.0f);
        host->DrawQuadRotated(x - 32.0f, y - 32.0f, 64.0f, 64.0f, angle_);
        host->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        host->DrawTextF(16.0f, 16.0f, "Spinner: %d ms, press %s to leave", elapsedMs_,
                        host->GetKeyName(host->controls[4][0]));
        // Only a fresh press leaves: the click that launched the mod may still be held.
        bool fire = host->IsInputDown(host->controls[4][0]);
        bool leave = fire && fireReleased_;
        fireReleased_ |= !fire;
        return !leave;
    }

  private:
    VMOD_VarView* speed_ = nullptr;
    int texture_ = -1;
    float angle_ = 0.0f;
    int elapsedMs_ = 0;
    bool fireReleased_ = false;
};

SpinnerMod s_mod;

} // namespace

VMOD_EXPORT const VMOD_Info* VMOD_GetInfo(void) {
    return &kInfo;
}

VMOD_EXPORT VMOD_Mod* VMOD_GetMod(void) {
    return &s_mod;
}
