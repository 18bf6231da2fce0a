// The null graphics backend: no window, no pixels drawn by primitives, but
// textures, clears, render targets and presents are kept in memory so tests
// can read them back. Since nothing draws into it, the back buffer is always
// one colour, its last clear's: clears and presents keep just that colour
// (headless runs pay no pixel work a frame), and the front-buffer read makes
// the image. DRUSK_DEVICE_FAULTS makes parts of it fail on purpose:
//   nogfx        no graphics system (probe fails)
//   nomode       the desktop mode cannot be read
//   nodevice     device creation fails
//   no32         32-bit display formats are refused at device creation (and
//                the adapter says it has no fullscreen 32-bit mode)
//   nowindowed   the adapter cannot render in a window
//   noadapter    the adapter has no usable fullscreen mode at all
//   notexfmt     no texture format is accepted
//   rejectfmt=N  texture format N is refused (may repeat)
//   lose=N       the device is lost at the N-th device test (1-based); the
//                next test reports it resettable
//   resetfail=N  the next N resets fail
//   notex        texture creation fails
//   rtfail=N     the first N render-target textures fail
//   lockfail=N   the N-th vertex lock fails
//   maxtex=N     the device's largest texture is N a side (16384 otherwise)
#include "plat_env.h"
#include "plat_gfx_backend.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace plat {

namespace {

struct Faults {
    bool noGfx = false, noMode = false, noDevice = false, no32 = false, noWindowed = false, noAdapter = false,
         noTexFmt = false, noTex = false;
    int renderTargetFailures = 0;
    std::set<int> rejectFormats;
    int loseAt = 0;
    int resetFailures = 0;
    int lockFailAt = 0;
    int maxTextureSize = 16384;
};

Faults ParseFaults(const std::string& list) {
    Faults f;
    std::stringstream ss(list);
    std::string tok;
    while (std::getline(ss, tok, ',')) {
        std::string key = tok, val;
        size_t eq = tok.find('=');
        if (eq != std::string::npos) {
            key = tok.substr(0, eq);
            val = tok.substr(eq + 1);
        }
        int n = static_cast<int>(std::strtol(val.c_str(), nullptr, 0));
        if (key == "nogfx")
            f.noGfx = true;
        else if (key == "nomode")
            f.noMode = true;
        else if (key == "nodevice")
            f.noDevice = true;
        else if (key == "no32")
            f.no32 = true;
        else if (key == "nowindowed")
            f.noWindowed = true;
        else if (key == "noadapter")
            f.noAdapter = true;
        else if (key == "notexfmt")
            f.noTexFmt = true;
        else if (key == "notex")
            f.noTex = true;
        else if (key == "rtfail")
            f.renderTargetFailures = n;
        else if (key == "rejectfmt")
            f.rejectFormats.insert(n);
        else if (key == "lose")
            f.loseAt = n;
        else if (key == "resetfail")
            f.resetFailures = n;
        else if (key == "lockfail")
            f.lockFailAt = n;
        else if (key == "maxtex")
            f.maxTextureSize = n;
    }
    return f;
}

class NullGfx : public GfxBackend {
  public:
    NullGfx() : faults_(ParseFaults(GetHooks().deviceFaults)) {}

    bool Probe() override { return !faults_.noGfx; }
    bool DesktopFormat(int* format) override {
        if (faults_.noMode) return false;
        if (format) *format = FMT_X8R8G8B8;
        return true;
    }
    int AdapterCount() override { return 1; }
    bool AdapterInfo(int, GfxAdapterInfo* info) override {
        info->description = "Null display adapter";
        info->windowed = !faults_.noWindowed;
        info->fullscreen16 = !faults_.noAdapter;
        info->fullscreen32 = !faults_.noAdapter && !faults_.no32;
        return true;
    }
    bool CheckTextureFormat(int textureFormat, int) override {
        if (faults_.noTexFmt) return false;
        if (faults_.rejectFormats.count(textureFormat)) return false;
        return textureFormat != FMT_UNKNOWN;
    }
    bool CreateDevice(const GfxPresentParams& p) override {
        if (faults_.noDevice) return false;
        if (faults_.no32 && p.format == FMT_X8R8G8B8 && !p.windowed) return false;
        Allocate(p);
        tests_ = 0;
        lostState_ = 0;
        return true;
    }
    void ReleaseDevice() override {}
    GfxDeviceState TestDevice() override {
        ++tests_;
        if (lostState_ == 0 && faults_.loseAt > 0 && tests_ == faults_.loseAt) {
            lostState_ = 1;
            return GFX_DEVICE_LOST;
        }
        if (lostState_ == 1) {
            return GFX_DEVICE_RESETTABLE;
        }
        return GFX_DEVICE_OK;
    }
    bool ResetDevice(const GfxPresentParams& p) override {
        if (faults_.resetFailures > 0) {
            --faults_.resetFailures;
            return false;
        }
        Allocate(p);
        lostState_ = 0;
        return true;
    }
    int MaxTextureSize() override { return faults_.maxTextureSize; }
    bool CreateTexture(GfxTexture* tex) override {
        if (faults_.noTex) return false;
        if (tex->renderTarget && faults_.renderTargetFailures > 0) {
            --faults_.renderTargetFailures;
            return false;
        }
        tex->pixels.assign(static_cast<size_t>(tex->width) * tex->height,
                           tex->renderTarget ? 0xFF000000u : 0u);
        return true;
    }
    void ReleaseTexture(GfxTexture* tex) override { tex->pixels.clear(); }
    bool WriteTexture(GfxTexture* tex, const uint32_t* argb) override {
        size_t n = static_cast<size_t>(tex->width) * tex->height;
        tex->pixels.assign(argb, argb + n);
        if (tex->renderTarget)
            for (auto& px : tex->pixels)
                px |= 0xFF000000u;
        return true;
    }
    bool ReadTexture(const GfxTexture* tex, std::vector<uint32_t>& argb) override {
        argb = tex->pixels;
        return true;
    }
    bool SetRenderTarget(GfxTexture*) override { return true; }
    bool Clear(uint32_t argb) override {
        GfxTexture* t = GfxShared().target;
        if (t) {
            for (auto& px : t->pixels)
                px = argb | 0xFF000000u;
        } else {
            back_ = argb | 0xFF000000u; // display formats have no alpha
        }
        return true;
    }
    bool Draw(GfxPrimitive, const ScreenVertex*, int) override { return true; }
    bool LockVertices() override {
        ++locks_;
        return !(faults_.lockFailAt > 0 && locks_ == faults_.lockFailAt);
    }
    bool Present() override {
        front_ = back_;
        return true;
    }
    bool ReadFrontBuffer(std::vector<uint32_t>& argb, int* width, int* height) override {
        argb.assign(static_cast<size_t>(width_) * height_, front_);
        if (width) *width = width_;
        if (height) *height = height_;
        return true;
    }

  private:
    void Allocate(const GfxPresentParams& p) {
        width_ = p.width;
        height_ = p.height;
        back_ = front_ = 0xFF000000u;
    }

    Faults faults_;
    int tests_ = 0;
    int lostState_ = 0;
    int locks_ = 0;
    int width_ = 0, height_ = 0;
    uint32_t back_ = 0xFF000000u, front_ = 0xFF000000u; // ARGB of every pixel
};

} // namespace

GfxBackend* CreateNullGfxBackend() {
    return new NullGfx();
}

} // namespace plat
