// An example mod: a square spinning under the game cursor until player 1
// presses fire. The speed is the console variable "spinner_speed" (turns per
// second, 1 when new).
#include "core/modapi.h"

namespace {

const VMOD_Info kInfo = {"Spinner", "Torvash developers", 1.0f, VMOD_API_VERSION};

class SpinnerMod final : public VMOD_Mod {
  public:
    void Init() override {
        speed_ = host->GetVar("spinner_speed");
        angle_ = 0.0f;
        elapsedMs_ = 0;
        showGameCursor = 1;
        host->ConsolePrintf("spinner: started\n");
    }
    void Shutdown() override { host->ConsolePrintf("spinner: stopped after %d ms\n", elapsedMs_); }
    bool Frame(int dtMs) override {
        elapsedMs_ += dtMs;
        float turns = speed_ && speed_->value ? *speed_->value : 1.0f;
        angle_ += turns * 6.2831853f * static_cast<float>(dtMs) / 1000.0f;
        host->Clear(0.0f, 0.0f, 0.2f, 1.0f);
        float x = host->GetInputAxis(VMOD_AXIS_CURSOR_X);
        float y = host->GetInputAxis(VMOD_AXIS_CURSOR_Y);
        host->BindTexture(-1);
        host->SetColor(1.0f, 0.5f, 0.0f, 1.0f);
        host->DrawQuadRotated(x - 32.0f, y - 32.0f, 64.0f, 64.0f, angle_);
        host->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        host->DrawTextF(16.0f, 16.0f, "Spinner: %d ms, press %s to leave", elapsedMs_,
                        host->GetKeyName(host->controls[4][0]));
        return !host->IsInputDown(host->controls[4][0]);
    }

  private:
    VMOD_VarView* speed_ = nullptr;
    float angle_ = 0.0f;
    int elapsedMs_ = 0;
};

SpinnerMod s_mod;

} // namespace

VMOD_EXPORT const VMOD_Info* VMOD_GetInfo(void) {
    return &kInfo;
}

VMOD_EXPORT VMOD_Mod* VMOD_GetMod(void) {
    return &s_mod;
}
