// The DRUSK_TRACE writer (line format in eng_trace.h). Frames are told apart
// by the device's present counter, so the run loop needs no hook of its own.
#include "eng_trace.h"
#include "eng_device.h"
#include "eng_texture.h"

#include "../platform/plat_env.h"
#include "../platform/plat_gfx.h"

#include <cstdio>
#include <string>

namespace drusk {

// True only while a trace file is open; callers test it before building a text record.
bool g_traceOn = false;

namespace {

FILE* g_file = nullptr;
bool g_muted = false;
bool g_wroteFrame = false;
// Present count written in the last frame marker.
int g_lastPresents = 0;

void Close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

// Writes the frame marker when a present happened since the last record.
void BeginRecord() {
    const int presents = plat::GfxGetStats().presents;
    // The first record always opens with a marker; later ones get one when the count has changed,
    // e.g. from 12 to 13, and the finished frame is flushed first.
    if (!g_wroteFrame || presents != g_lastPresents) {
        if (g_wroteFrame) std::fflush(g_file);
        std::fprintf(g_file, "frame %d\n", presents);
        g_lastPresents = presents;
        g_wroteFrame = true;
    }
}

// Keeps each record on one line: a backslash is doubled, a newline becomes \n, and other bytes
// outside printable ASCII become \x with two hex digits, e.g. 0xE4 as \xE4.
void WriteEscaped(const char* s) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        const unsigned char c = *p;
        if (c == '\\')
            std::fputs("\\\\", g_file);
        else if (c == '\n')
            std::fputs("\\n", g_file);
        else if (c < 0x20 || c > 0x7E)
            std::fprintf(g_file, "\\x%02X", c);
        else
            std::fputc(c, g_file);
    }
}

const char* BoundTextureName() {
    plat::GfxTexture* bound = plat::GfxGetTexture(0);
    if (!bound) return "<none>";
    if (bound == FontTexture()) return "<font>";
    const int highest = HighestUsedTextureSlot();
    for (int i = 0; i <= highest; ++i) {
        const TextureSlot* slot = GetTextureSlot(i);
        if (slot && slot->texture == bound) return slot->name ? slot->name : "";
    }
    return "<unknown>";
}

} // namespace

void ResetTraceState() {
    Close();
    g_muted = false;
    g_wroteFrame = false;
    g_lastPresents = 0;
    const std::string& path = plat::GetHooks().traceFile;
    // The file is opened for writing and truncated; an empty path or a failed open leaves tracing
    // off.
    if (!path.empty()) g_file = std::fopen(path.c_str(), "w");
    g_traceOn = g_file != nullptr;
}

void TraceText(const char* font, float x, float y, uint32_t colour, float scale, const char* text) {
    if (!g_file || !text) return;
    BeginRecord();
    std::fprintf(g_file, "text %s %g %g %08X %g ", font, x, y, colour, scale);
    WriteEscaped(text);
    std::fputc('\n', g_file);
}

// Muting drops quad records but not text records, so a text call is recorded once rather than as
// one quad per glyph.
void TraceQuad(float x, float y, float w, float h, uint32_t colour) {
    if (!g_file || g_muted) return;
    BeginRecord();
    std::fprintf(g_file, "quad %g %g %g %g %08X ", x, y, w, h, colour);
    WriteEscaped(BoundTextureName());
    std::fputc('\n', g_file);
}

void TraceMuteQuads(bool mute) {
    g_muted = mute;
}

void TraceFlush() {
    if (g_file) std::fflush(g_file);
}

void TraceClose() {
    Close();
    g_traceOn = false;
}

} // namespace drusk
