// The OpenGL 3.3 core backend through SDL2. It keeps the behaviour of the
// fixed-function device the engine was written for:
// - pre-transformed vertices address pixel centres at whole coordinates, so
//   positions move by half a pixel on their way to clip space, scaled by the
//   current target's size;
// - every target (back buffer, render textures) is stored top row first,
//   like uploaded images, and the one flip happens at present;
// - render targets and the back buffer have no alpha channel (alpha reads 1);
// - the two texture stages' combine operations run in the fragment shader;
//   an unbound stage samples opaque white; the alpha test is applied there;
// - filters belong to the stage (sampler objects), addressing wraps;
// - no vsync; the gamma ramp is applied at present, and the front-buffer
//   read gives the last presented frame before gamma.
// A GL context is not lost, so the device never reports loss.
//
// Speed, on software rasterisers above all: each common stage set-up gets
// its own program, built from the general shader with the set-up as
// constants, so the compiler drops every branch not taken; vertices stream
// through one buffer, appended to without a wait and orphaned when full;
// the vertex array stays bound; a long frame is flushed every few thousand
// vertices, so rasterising overlaps submitting; present skips the gamma
// lookups while the ramp is the identity, and the presented frame is kept
// for the front read by trading the back and front images when the next
// frame starts with a clear (copied as before when it does not).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "plat_gfx_backend.h"
#include "plat_window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace plat {

namespace {

const char* kDrawVS = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform vec2 uTargetSize;
out vec4 vColor;
out vec2 vUV;
void main() {
    float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;
    vec2 ndc = (aPos.xy + vec2(0.5)) / uTargetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);
    vColor = aColor.zyxw; // bytes in memory: blue, green, red, alpha
    vUV = aUV;
}
)";

// The stage set-up: uniforms in the general program, constants (given in
// front of this text) in a program made for one set-up.
const char* kDrawFS = R"(
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
#ifndef FIXED_SETUP
uniform bool uHasTex0;
uniform bool uHasTex1;
uniform ivec3 uColorOp[2]; // op, arg1, arg2
uniform ivec3 uAlphaOp[2];
uniform bool uAlphaTest;
#endif
uniform vec4 uFactor;
uniform float uAlphaRef;

const int OP_DISABLE = 1;
const int OP_SELECTARG1 = 2;
const int OP_SELECTARG2 = 3;
const int OP_MODULATE = 4;
const int OP_ADD = 7;
const int OP_DOT3 = 24;

vec4 Arg(int a, vec4 tex, vec4 cur) {
    if (a == 0) return vColor;
    if (a == 1) return cur;
    if (a == 2) return tex;
    return uFactor;
}

vec4 Combine(int op, vec4 a1, vec4 a2, vec4 cur) {
    if (op == OP_SELECTARG1) return a1;
    if (op == OP_SELECTARG2) return a2;
    if (op == OP_MODULATE) return a1 * a2;
    if (op == OP_ADD) return clamp(a1 + a2, 0.0, 1.0);
    if (op == OP_DOT3) {
        float d = clamp(dot(a1.rgb * 2.0 - 1.0, a2.rgb * 2.0 - 1.0), 0.0, 1.0);
        return vec4(d);
    }
    return cur;
}

void main() {
    vec4 cur = vColor;
    for (int s = 0; s < 2; ++s) {
        ivec3 c = uColorOp[s];
        if (c.x == OP_DISABLE) break;
        vec4 tex = vec4(1.0);
        if (s == 0 && uHasTex0) tex = texture(uTex0, vUV);
        if (s == 1 && uHasTex1) tex = texture(uTex1, vUV);
        vec3 rgb = Combine(c.x, Arg(c.y, tex, cur), Arg(c.z, tex, cur), cur).rgb;
        ivec3 a = uAlphaOp[s];
        float alpha = cur.a;
        if (a.x != OP_DISABLE) alpha = Combine(a.x, Arg(a.y, tex, cur), Arg(a.z, tex, cur), cur).a;
        cur = vec4(rgb, alpha);
    }
    if (uAlphaTest && cur.a < uAlphaRef) discard;
    fragColor = cur;
}
)";

// A full-window rectangle (a strip of two triangles, which software
// rasterisers copy fastest) showing the front image flipped, through the
// gamma ramp.
const char* kPresentVS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 2 - 1), float(gl_VertexID & 2) - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
    vUV = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
}
)";

const char* kPresentFS = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uImage;
uniform sampler2D uGamma; // 256 x 1, one channel per colour
void main() {
    vec3 c = texture(uImage, vUV).rgb;
    ivec3 i = ivec3(clamp(c * 255.0 + 0.5, 0.0, 255.0));
    fragColor = vec4(texelFetch(uGamma, ivec2(i.r, 0), 0).r, texelFetch(uGamma, ivec2(i.g, 0), 0).g,
                     texelFetch(uGamma, ivec2(i.b, 0), 0).b, 1.0);
}
)";

// The picture keeps its shape in a window of another: black bars around
// the largest centred rectangle, which becomes the viewport.
void LetterboxViewport(int drawableW, int drawableH, int pictureW, int pictureH) {
    ViewRect r = LetterboxRect(drawableW, drawableH, pictureW, pictureH);
    glViewport(0, 0, drawableW, drawableH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(r.x, drawableH - r.y - r.h, r.w, r.h); // GL counts rows from the bottom
}

// The same while the ramp is the identity.
const char* kPresentPlainFS = R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uImage;
void main() {
    fragColor = vec4(texture(uImage, vUV).rgb, 1.0);
}
)";

// The stage states a draw program depends on. Stages past the first
// disabled one, and the texture of a disabled stage, do not count.
struct StageSetup {
    int32_t colorOp[2][3] = {};
    int32_t alphaOp[2][3] = {};
    bool hasTex[2] = {};
    bool alphaTest = false;

    bool operator==(const StageSetup& o) const {
        return std::memcmp(colorOp, o.colorOp, sizeof(colorOp)) == 0 &&
               std::memcmp(alphaOp, o.alphaOp, sizeof(alphaOp)) == 0 && hasTex[0] == o.hasTex[0] &&
               hasTex[1] == o.hasTex[1] && alphaTest == o.alphaTest;
    }
};

// The text fixing one set-up in the draw shader.
std::string SetupConstants(const StageSetup& k) {
    char buf[512];
    std::snprintf(buf, sizeof(buf),
                  "#version 330 core\n#define FIXED_SETUP 1\n"
                  "const bool uHasTex0 = %s;\nconst bool uHasTex1 = %s;\n"
                  "const ivec3 uColorOp[2] = ivec3[2](ivec3(%d, %d, %d), ivec3(%d, %d, %d));\n"
                  "const ivec3 uAlphaOp[2] = ivec3[2](ivec3(%d, %d, %d), ivec3(%d, %d, %d));\n"
                  "const bool uAlphaTest = %s;\n",
                  k.hasTex[0] ? "true" : "false", k.hasTex[1] ? "true" : "false", k.colorOp[0][0],
                  k.colorOp[0][1], k.colorOp[0][2], k.colorOp[1][0], k.colorOp[1][1], k.colorOp[1][2],
                  k.alphaOp[0][0], k.alphaOp[0][1], k.alphaOp[0][2], k.alphaOp[1][0], k.alphaOp[1][1],
                  k.alphaOp[1][2], k.alphaTest ? "true" : "false");
    return buf;
}

GLuint Compile(GLenum type, const char* src, const char* prefix = "") {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {prefix, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        SDL_Log("shader: %s", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* fsPrefix = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, fsPrefix);
    GLuint p = 0;
    if (v && f) {
        p = glCreateProgram();
        glAttachShader(p, v);
        glAttachShader(p, f);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(p);
            p = 0;
        }
    }
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return p;
}

GLenum BlendFactor(uint32_t f) {
    switch (f) {
    case BLEND_ZERO:
        return GL_ZERO;
    case BLEND_ONE:
        return GL_ONE;
    case BLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    default:
        return GL_ONE;
    }
}

GLint Filter(uint32_t f) {
    return f == TEXF_LINEAR || f == TEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST;
}

bool HasAlpha(int format) {
    return !(format == FMT_X8R8G8B8 || format == FMT_R8G8B8 || format == FMT_R5G6B5 ||
             format == FMT_X1R5G5B5);
}

struct DrawProgram {
    StageSetup setup;
    GLuint program = 0;
    GLint uTargetSize = -1, uFactor = -1, uAlphaRef = -1;
    // The general program's set-up.
    GLint uHasTex0 = -1, uHasTex1 = -1, uColorOp = -1, uAlphaOp = -1, uAlphaTest = -1;
};

// A colour image with its framebuffer: the back buffer, the front copy and
// every render texture.
bool MakeTarget(GLuint* tex, GLuint* fbo, int w, int h) {
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    return ok;
}

void FreeTarget(GLuint* tex, GLuint* fbo) {
    if (*fbo) glDeleteFramebuffers(1, fbo);
    if (*tex) glDeleteTextures(1, tex);
    *fbo = 0;
    *tex = 0;
}

class GlGfx : public GfxBackend {
  public:
    ~GlGfx() override { ReleaseDevice(); }

    bool Probe() override {
        // Kept initialised: the window comes next.
        if (!videoInit_) videoInit_ = InitSdlVideo();
        return videoInit_;
    }

    bool DesktopFormat(int* format) override {
        if (!InitSdlVideo()) return false;
        SDL_DisplayMode mode;
        bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
        if (ok && format) {
            int bits = SDL_BITSPERPIXEL(mode.format);
            *format = bits == 16 ? FMT_R5G6B5 : bits == 15 ? FMT_X1R5G5B5 : FMT_X8R8G8B8;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return ok;
    }

    // One adapter: whatever display SDL drives. It always renders in a
    // window and converts 16- and 32-bit modes alike.
    int AdapterCount() override { return 1; }
    bool AdapterInfo(int, GfxAdapterInfo* info) override {
        info->description = "OpenGL display";
        info->windowed = true;
        info->fullscreen16 = true;
        info->fullscreen32 = true;
        return true;
    }

    bool CheckTextureFormat(int textureFormat, int) override {
        switch (textureFormat) {
        case FMT_A8R8G8B8:
        case FMT_X8R8G8B8:
        case FMT_R8G8B8:
        case FMT_R5G6B5:
        case FMT_X1R5G5B5:
        case FMT_A1R5G5B5:
        case FMT_A4R4G4B4:
        case FMT_DXT3:
            return true;
        default:
            return false;
        }
    }

    bool CreateDevice(const GfxPresentParams& p) override {
        ReleaseDevice();
        window_ = static_cast<SDL_Window*>(NativeWindowHandle());
        if (!window_) return false;
        ctx_ = SDL_GL_CreateContext(window_);
        if (!ctx_) {
            window_ = nullptr;
            return false;
        }
        SDL_GL_MakeCurrent(window_, ctx_);
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        if (major * 10 + minor < 33 || !Build(p)) {
            ReleaseDevice();
            return false;
        }
        SDL_GL_SetSwapInterval(0);
        return true;
    }

    void ReleaseDevice() override {
        if (!ctx_) return;
        if (Current()) {
            FreeTarget(&backTex_, &backFbo_);
            FreeTarget(&frontTex_, &frontFbo_);
            if (gammaTex_) glDeleteTextures(1, &gammaTex_);
            if (samplers_[0]) glDeleteSamplers(2, samplers_);
            if (vbo_) glDeleteBuffers(1, &vbo_);
            if (ibo_) glDeleteBuffers(1, &ibo_);
            if (vao_) glDeleteVertexArrays(1, &vao_);
            if (general_.program) glDeleteProgram(general_.program);
            for (int i = 0; i < fixedCount_; ++i)
                if (fixed_[i].program) glDeleteProgram(fixed_[i].program);
            if (presentProgram_) glDeleteProgram(presentProgram_);
            if (presentPlainProgram_) glDeleteProgram(presentPlainProgram_);
        }
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(ctx_);
        ctx_ = nullptr;
        window_ = nullptr;
        backTex_ = backFbo_ = frontTex_ = frontFbo_ = gammaTex_ = 0;
        samplers_[0] = samplers_[1] = 0;
        vbo_ = ibo_ = vao_ = presentProgram_ = presentPlainProgram_ = 0;
        general_ = DrawProgram();
        for (DrawProgram& d : fixed_)
            d = DrawProgram();
        fixedCount_ = 0;
        indexQuads_ = 0;
        streamBytes_ = streamOffset_ = 0;
        presentedInBack_ = false;
    }

    GfxDeviceState TestDevice() override { return GFX_DEVICE_OK; }

    bool ResetDevice(const GfxPresentParams& p) override {
        if (!Current()) return false;
        if (p.width == width_ && p.height == height_) return true;
        FreeTarget(&backTex_, &backFbo_);
        FreeTarget(&frontTex_, &frontFbo_);
        width_ = p.width;
        height_ = p.height;
        presentedInBack_ = false;
        return MakeTarget(&backTex_, &backFbo_, width_, height_) &&
               MakeTarget(&frontTex_, &frontFbo_, width_, height_);
    }

    int MaxTextureSize() override {
        GLint most = 0;
        if (Current()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
        return most;
    }

    bool CreateTexture(GfxTexture* tex) override {
        if (!Current()) return false;
        if (tex->renderTarget) {
            GLuint t = 0, f = 0;
            bool ok = MakeTarget(&t, &f, tex->width, tex->height);
            tex->glTexture = t;
            tex->glFramebuffer = f;
            if (!ok) FreeTarget(&tex->glTexture, &tex->glFramebuffer);
            return ok;
        }
        // Allocated before the GL name, so running out of memory leaks nothing.
        std::vector<uint32_t> zero(static_cast<size_t>(tex->width) * tex->height, 0u);
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, HasAlpha(tex->format) ? GL_RGBA8 : GL_RGB8, tex->width, tex->height, 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, zero.data());
        tex->glTexture = t;
        return glGetError() == GL_NO_ERROR;
    }

    void ReleaseTexture(GfxTexture* tex) override {
        if (Current()) FreeTarget(&tex->glTexture, &tex->glFramebuffer);
        tex->glTexture = tex->glFramebuffer = 0;
    }

    bool WriteTexture(GfxTexture* tex, const uint32_t* argb) override {
        if (!Current() || !tex->glTexture) return false;
        glBindTexture(GL_TEXTURE_2D, tex->glTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width, tex->height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        argb);
        return glGetError() == GL_NO_ERROR;
    }

    bool ReadTexture(const GfxTexture* tex, std::vector<uint32_t>& argb) override {
        if (!Current() || !tex->glTexture) return false;
        argb.assign(static_cast<size_t>(tex->width) * tex->height, 0u);
        glBindTexture(GL_TEXTURE_2D, tex->glTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
        return glGetError() == GL_NO_ERROR;
    }

    bool SetRenderTarget(GfxTexture* target) override {
        if (!Current()) return false;
        return !target || target->glFramebuffer != 0;
    }

    bool Clear(uint32_t argb) override {
        if (!Current()) return false;
        if (!GfxShared().target) StartBackFrame(true);
        BindTarget();
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     ((argb >> 24) & 0xFF) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return true;
    }

    bool Draw(GfxPrimitive prim, const ScreenVertex* v, int count) override {
        if (!Current()) return false;
        const GfxSharedState& st = GfxShared();
        if (!st.target) StartBackFrame(false);
        int w = 0, h = 0;
        BindTarget(&w, &h);

        StageSetup setup;
        for (int s = 0; s < 2; ++s) {
            GfxTexture* t = st.textures[s];
            bool has = t && t->glTexture;
            glActiveTexture(GL_TEXTURE0 + s);
            glBindTexture(GL_TEXTURE_2D, has ? t->glTexture : 0);
            glSamplerParameteri(samplers_[s], GL_TEXTURE_MIN_FILTER,
                                Filter(st.stageStates[s][TSS_MINFILTER]));
            glSamplerParameteri(samplers_[s], GL_TEXTURE_MAG_FILTER,
                                Filter(st.stageStates[s][TSS_MAGFILTER]));
            glBindSampler(s, samplers_[s]);
            setup.hasTex[s] = has;
        }
        for (int s = 0; s < 2; ++s) {
            for (int k = 0; k < 3; ++k) {
                setup.colorOp[s][k] = static_cast<int32_t>(st.stageStates[s][TSS_COLOROP + k]);
                setup.alphaOp[s][k] = static_cast<int32_t>(st.stageStates[s][TSS_ALPHAOP + k]);
            }
        }
        setup.alphaTest = st.renderStates[RS_ALPHATEST] != 0;
        DrawProgram& dp = ProgramFor(setup);
        glUseProgram(dp.program);
        glUniform2f(dp.uTargetSize, static_cast<float>(w), static_cast<float>(h));
        if (&dp == &general_) {
            glUniform1i(dp.uHasTex0, setup.hasTex[0] ? 1 : 0);
            glUniform1i(dp.uHasTex1, setup.hasTex[1] ? 1 : 0);
            glUniform3iv(dp.uColorOp, 2, &setup.colorOp[0][0]);
            glUniform3iv(dp.uAlphaOp, 2, &setup.alphaOp[0][0]);
            glUniform1i(dp.uAlphaTest, setup.alphaTest ? 1 : 0);
        }
        uint32_t f = st.renderStates[RS_TEXTUREFACTOR];
        glUniform4f(dp.uFactor, ((f >> 16) & 0xFF) / 255.0f, ((f >> 8) & 0xFF) / 255.0f, (f & 0xFF) / 255.0f,
                    ((f >> 24) & 0xFF) / 255.0f);
        // Half a step below the reference, so a byte equal to it passes.
        glUniform1f(dp.uAlphaRef, (static_cast<float>(st.renderStates[RS_ALPHAREF] & 0xFF) - 0.5f) / 255.0f);

        if (st.renderStates[RS_ALPHABLEND]) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(st.renderStates[RS_SRCBLEND]),
                        BlendFactor(st.renderStates[RS_DESTBLEND]));
        } else {
            glDisable(GL_BLEND);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        GLint first = StreamVertices(v, count);
        if (first < 0) return false;
        switch (prim) {
        case PRIM_QUADLIST: {
            int quads = count / 4;
            if (quads > 0) {
                EnsureQuadIndices(quads);
                glDrawElementsBaseVertex(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr, first);
            }
            break;
        }
        case PRIM_TRIANGLEFAN:
            if (count >= 3) glDrawArrays(GL_TRIANGLE_FAN, first, count);
            break;
        case PRIM_TRIANGLESTRIP:
            if (count >= 3) glDrawArrays(GL_TRIANGLE_STRIP, first, count);
            break;
        }
        // A long frame is handed on in parts, so that a software rasteriser
        // starts on the first while the rest is still being submitted.
        unflushedVertices_ += count;
        if (unflushedVertices_ >= kFlushVertices) {
            glFlush();
            unflushedVertices_ = 0;
        }
        return glGetError() == GL_NO_ERROR;
    }

    bool LockVertices() override { return true; }

    bool Present() override {
        if (!Current()) return false;
        const GfxSharedState& st = GfxShared();
        if (std::memcmp(gammaUploaded_, st.gamma, sizeof(gammaUploaded_)) != 0) {
            uint16_t rgb[256 * 3];
            gammaIdentity_ = true;
            for (int i = 0; i < 256; ++i) {
                for (int c = 0; c < 3; ++c) {
                    rgb[i * 3 + c] = st.gamma[c][i];
                    // What the lookup writes to an 8-bit channel: the entry, rounded.
                    if ((uint32_t(st.gamma[c][i]) * 255u + 32767u) / 65535u != uint32_t(i))
                        gammaIdentity_ = false;
                }
            }
            glBindTexture(GL_TEXTURE_2D, gammaTex_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_SHORT, rgb);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            std::memcpy(gammaUploaded_, st.gamma, sizeof(gammaUploaded_));
        }

        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        LetterboxViewport(dw, dh, width_, height_);
        glUseProgram(gammaIdentity_ ? presentPlainProgram_ : presentProgram_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, backTex_);
        glBindSampler(0, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gammaTex_);
        glBindSampler(1, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window_);
        unflushedVertices_ = 0;
        // The frame stays in the back image until the next one starts.
        presentedInBack_ = true;
        return glGetError() == GL_NO_ERROR;
    }

    bool ReadFrontBuffer(std::vector<uint32_t>& argb, int* width, int* height) override {
        if (!Current()) return false;
        argb.assign(static_cast<size_t>(width_) * height_, 0u);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, presentedInBack_ ? backFbo_ : frontFbo_);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
        if (width) *width = width_;
        if (height) *height = height_;
        return glGetError() == GL_NO_ERROR;
    }

  private:
    // The context, current on the main window; false once the window is gone.
    bool Current() {
        if (!ctx_ || !window_ || NativeWindowHandle() != window_) return false;
        if (SDL_GL_GetCurrentContext() != ctx_) SDL_GL_MakeCurrent(window_, ctx_);
        return true;
    }

    void BindTarget(int* w = nullptr, int* h = nullptr) {
        GfxTexture* t = GfxShared().target;
        int tw = t ? t->width : width_;
        int th = t ? t->height : height_;
        glBindFramebuffer(GL_FRAMEBUFFER, t ? t->glFramebuffer : backFbo_);
        glViewport(0, 0, tw, th);
        if (w) *w = tw;
        if (h) *h = th;
    }

    // The first write to the back buffer after a present: the presented
    // frame moves to the front image, traded for free when the write covers
    // the whole back buffer anyway, copied when it keeps what is there.
    void StartBackFrame(bool overwritesAll) {
        if (!presentedInBack_) return;
        presentedInBack_ = false;
        if (overwritesAll) {
            std::swap(backTex_, frontTex_);
            std::swap(backFbo_, frontFbo_);
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, backFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frontFbo_);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    // Appends the vertices to the stream buffer without waiting for draws
    // that still read it; a full buffer is orphaned and started again.
    // Returns the index of the first vertex, or -1.
    GLint StreamVertices(const ScreenVertex* v, int count) {
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * sizeof(ScreenVertex);
        if (bytes > streamBytes_) {
            streamBytes_ = bytes > kStreamBytes ? bytes : kStreamBytes;
            glBufferData(GL_ARRAY_BUFFER, streamBytes_, nullptr, GL_STREAM_DRAW);
            streamOffset_ = 0;
        } else if (streamOffset_ + bytes > streamBytes_) {
            glBufferData(GL_ARRAY_BUFFER, streamBytes_, nullptr, GL_STREAM_DRAW);
            streamOffset_ = 0;
        }
        void* dst =
            glMapBufferRange(GL_ARRAY_BUFFER, streamOffset_, bytes,
                             GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (dst) {
            std::memcpy(dst, v, static_cast<size_t>(bytes));
            if (!glUnmapBuffer(GL_ARRAY_BUFFER)) return -1;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, streamOffset_, bytes, v);
        }
        GLint first = static_cast<GLint>(streamOffset_ / static_cast<GLintptr>(sizeof(ScreenVertex)));
        streamOffset_ += bytes;
        return first;
    }

    // The program for a stage set-up: one made for it when there is room
    // (and it builds), else the general one.
    DrawProgram& ProgramFor(StageSetup k) {
        for (int s = 0; s < 2; ++s) {
            if (k.colorOp[s][0] == TOP_DISABLE) {
                // This stage and those after it are skipped whole.
                for (int r = s; r < 2; ++r) {
                    k.colorOp[r][1] = k.colorOp[r][2] = 0;
                    k.alphaOp[r][0] = k.alphaOp[r][1] = k.alphaOp[r][2] = 0;
                    k.hasTex[r] = false;
                    if (r > s) k.colorOp[r][0] = 0;
                }
                break;
            }
            if (k.alphaOp[s][0] == TOP_DISABLE) k.alphaOp[s][1] = k.alphaOp[s][2] = 0;
        }
        for (int i = 0; i < fixedCount_; ++i)
            if (fixed_[i].setup == k) return fixed_[i].program ? fixed_[i] : general_;
        if (fixedCount_ == kFixedPrograms) return general_;
        DrawProgram& d = fixed_[fixedCount_++];
        d.setup = k;
        std::string constants = SetupConstants(k);
        d.program = Link(kDrawVS, kDrawFS, constants.c_str());
        if (!d.program) return general_;
        Locate(&d);
        return d;
    }

    static void Locate(DrawProgram* d) {
        GLuint p = d->program;
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uTex0"), 0);
        glUniform1i(glGetUniformLocation(p, "uTex1"), 1);
        d->uTargetSize = glGetUniformLocation(p, "uTargetSize");
        d->uHasTex0 = glGetUniformLocation(p, "uHasTex0");
        d->uHasTex1 = glGetUniformLocation(p, "uHasTex1");
        d->uColorOp = glGetUniformLocation(p, "uColorOp");
        d->uAlphaOp = glGetUniformLocation(p, "uAlphaOp");
        d->uFactor = glGetUniformLocation(p, "uFactor");
        d->uAlphaTest = glGetUniformLocation(p, "uAlphaTest");
        d->uAlphaRef = glGetUniformLocation(p, "uAlphaRef");
    }

    void EnsureQuadIndices(int quads) {
        if (quads <= indexQuads_) return;
        int n = quads < 64 ? 64 : quads;
        std::vector<uint32_t> idx(static_cast<size_t>(n) * 6);
        for (int q = 0; q < n; ++q) {
            uint32_t k = static_cast<uint32_t>(q) * 4;
            const uint32_t pattern[6] = {k, k + 1, k + 2, k + 2, k + 3, k};
            std::memcpy(&idx[static_cast<size_t>(q) * 6], pattern, sizeof(pattern));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
        indexQuads_ = n;
    }

    bool Build(const GfxPresentParams& p) {
        general_.program = Link(kDrawVS, kDrawFS, "#version 330 core\n");
        presentProgram_ = Link(kPresentVS, kPresentFS);
        presentPlainProgram_ = Link(kPresentVS, kPresentPlainFS);
        if (!general_.program || !presentProgram_ || !presentPlainProgram_) return false;
        Locate(&general_);
        glUseProgram(presentProgram_);
        glUniform1i(glGetUniformLocation(presentProgram_, "uImage"), 0);
        glUniform1i(glGetUniformLocation(presentProgram_, "uGamma"), 1);
        glUseProgram(presentPlainProgram_);
        glUniform1i(glGetUniformLocation(presentPlainProgram_, "uImage"), 0);
        glUseProgram(0);

        // One vertex array, bound for good: the draws and the present
        // (which reads no attributes) share it, with the stream buffer and
        // the quad indices.
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        streamBytes_ = kStreamBytes;
        streamOffset_ = 0;
        glBufferData(GL_ARRAY_BUFFER, streamBytes_, nullptr, GL_STREAM_DRAW);
        const GLsizei stride = sizeof(ScreenVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ScreenVertex, diffuse)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ScreenVertex, u)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        EnsureQuadIndices(kStreamBytes / sizeof(ScreenVertex) / 4);

        glGenSamplers(2, samplers_);
        for (GLuint s : samplers_) {
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }

        glGenTextures(1, &gammaTex_);
        glBindTexture(GL_TEXTURE_2D, gammaTex_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, nullptr);
        std::memset(gammaUploaded_, 0xFF, sizeof(gammaUploaded_)); // force the first upload
        gammaIdentity_ = false;

        width_ = p.width;
        height_ = p.height;
        presentedInBack_ = false;
        if (!MakeTarget(&backTex_, &backFbo_, width_, height_) ||
            !MakeTarget(&frontTex_, &frontFbo_, width_, height_))
            return false;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return glGetError() == GL_NO_ERROR;
    }

    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext ctx_ = nullptr;
    int width_ = 0, height_ = 0;
    static constexpr int kFixedPrograms = 24;
    static constexpr GLsizeiptr kStreamBytes = 4 << 20;
    static constexpr int kFlushVertices = 8192;
    DrawProgram general_;
    DrawProgram fixed_[kFixedPrograms];
    int fixedCount_ = 0;
    GLuint presentProgram_ = 0, presentPlainProgram_ = 0;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexQuads_ = 0;
    GLsizeiptr streamBytes_ = 0;
    GLintptr streamOffset_ = 0;
    bool presentedInBack_ = false; // the last presented frame is still the back image
    int unflushedVertices_ = 0;    // drawn since the last flush or present
    bool gammaIdentity_ = false;
    GLuint samplers_[2] = {0, 0};
    GLuint backTex_ = 0, backFbo_ = 0, frontTex_ = 0, frontFbo_ = 0;
    GLuint gammaTex_ = 0;
    uint16_t gammaUploaded_[3][256];
};

} // namespace

GfxBackend* CreateGlGfxBackend() {
    return new GlGfx();
}

} // namespace plat
