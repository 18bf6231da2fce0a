// Text in the two bitmap fonts, both 16 x 16 glyph cells indexed by the
// character code: the fixed-width built-in font (compiled into the library)
// and the small proportional font (texture DRUSK_Font2 loaded by the
// program, glyph widths from the archive).
#include "eng_text.h"
#include "eng_archive.h"
#include "eng_config.h"
#include "eng_device.h"
#include "eng_draw.h"
#include "eng_texture.h"
#include "eng_trace.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace drusk {

// Generated at build time by tools/fontbuild: the font's alpha plane,
// BUILTIN_FONT_WIDTH x BUILTIN_FONT_HEIGHT bytes, zlib-compressed.
extern const uint8_t kBuiltinFontZ[];
extern const size_t kBuiltinFontZSize;

namespace {

constexpr float kCell = 1.0f / 16.0f;

float g_glyphCell[256][2]; // top-left (u, v) of each built-in font cell
uint8_t g_glyphMap[256];   // character -> built-in font cell
uint8_t g_smallMap[256];   // character -> small font cell
uint8_t g_smallWidth[256]; // small font glyph widths in pixels
int g_smallFontIndex = -1; // texture slot of DRUSK_Font2, once found

void DrawGlyph(int cell, float x, float y, float size) {
    const float u = g_glyphCell[cell][0], v = g_glyphCell[cell][1];
    SetUV(u, v, u + kCell, v + kCell);
    DrawQuad(x, y, size, size);
}

float CutToWhole(float f) {
    return std::trunc(f);
}

} // namespace

void ResetTextState() {
    for (int c = 0; c < 256; ++c) {
        g_glyphCell[c][0] = static_cast<float>(c % 16) / 16.0f;
        g_glyphCell[c][1] = static_cast<float>(c / 16) / 16.0f;
        g_glyphMap[c] = static_cast<uint8_t>(c);
        g_smallMap[c] = static_cast<uint8_t>(c);
        g_smallWidth[c] = 0;
    }
    g_smallFontIndex = -1;
}

void LoadSmallFontWidths() {
    // Nothing of an earlier load survives a missing or short entry.
    std::memset(g_smallWidth, 0, sizeof g_smallWidth);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!ArchiveFind("load\\smallFnt.dat", &data, &size) || !data) return;
    const uint32_t n = size < 256 ? size : 256;
    std::memcpy(g_smallWidth, data, n);
}

void DrawText(float x, float y, const char* text) {
    if (g_eng.suppressDrawing || !text) return;
    const float scale = g_config[ECFG_TEXT_SCALE].x.f;
    if (g_traceOn) TraceText("builtin", x, y, CornerColor(0), scale, text);
    if (!g_config[ECFG_TEXT_KEEP_TEXTURE].x.b) plat::GfxSetTexture(0, FontTexture());
    SetRotation(0.0f);
    BeginBatch();
    TraceMuteQuads(true);

    const float size = 32.0f * scale;
    const float advance = 16.0f * scale;
    const float lineHeight = 28.0f * scale;
    float cx = x, cy = y;
    bool overprint = false;
    const uint8_t cellA = g_glyphMap[uint8_t('a')], cellO = g_glyphMap[uint8_t('o')];
    const uint8_t cellDot = g_glyphMap[uint8_t('.')], cellQuote = g_glyphMap[uint8_t('"')];
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        switch (*p) {
        case '\n':
            cx = x;
            cy += lineHeight;
            break;
        case 0xA7:
            overprint = true;
            break;
        case 0xE5: // a with ring: a and a raised full stop
            cx += advance;
            DrawGlyph(cellA, cx, cy + 1.0f, size);
            DrawGlyph(cellDot, cx, cy - 6.0f, size);
            break;
        case 0xE4: // a and o with diaeresis: the letter and a double quote
        case 0xF6:
            cx += advance;
            DrawGlyph(*p == 0xE4 ? cellA : cellO, cx, cy + 1.0f, size);
            DrawGlyph(cellQuote, cx, cy, size);
            break;
        default:
            if (overprint)
                overprint = false;
            else
                cx += advance;
            DrawGlyph(g_glyphMap[*p], cx, cy + 1.0f, size);
            break;
        }
    }

    TraceMuteQuads(false);
    EndBatch();
}

bool DrawTextSmall(float x, float y, const char* text) {
    if (g_eng.suppressDrawing) return true;
    if (!text) return false;
    if (g_smallFontIndex < 0) g_smallFontIndex = GetTextureIndex("DRUSK_Font2");
    if (g_smallFontIndex < 0) return false;
    if (g_traceOn) TraceText("small", x, y, CornerColor(0), 1.0f, text);
    BindTexture(g_smallFontIndex, 0);

    const int filter = g_config[ECFG_TEXTURE_FILTER].x.i;
    if (filter != 1) SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(1));
    SetRotation(0.0f);
    BeginBatch();
    TraceMuteQuads(true);

    const float startX = CutToWhole(x);
    float cx = startX, cy = CutToWhole(y);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            cx = startX;
            cy += 16.0f;
            continue;
        }
        const int cell = g_smallMap[*p];
        const float u = static_cast<float>(cell % 16) / 16.0f;
        const float v = static_cast<float>(cell / 16) / 16.0f;
        const float w = static_cast<float>(g_smallWidth[cell]);
        SetUV(u + 1.0f / 512.0f, v + 1.0f / 512.0f, u + w / 256.0f, v + kCell);
        DrawQuad(cx, cy, w, 16.0f);
        cx += w;
    }

    TraceMuteQuads(false);
    EndBatch();
    if (filter != 1) SetConfigVar(ECFG_TEXTURE_FILTER, CV_Int(filter));
    return true;
}

int MeasureTextSmall(const char* text) {
    if (!text) return 0;
    int widest = 0, line = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            line = 0;
            continue;
        }
        line += g_smallWidth[g_smallMap[*p]];
        if (line > widest) widest = line;
    }
    return widest;
}

bool BuiltinFontImage(plat::Image& out) {
    std::vector<uint8_t> alpha(static_cast<size_t>(BUILTIN_FONT_WIDTH) * BUILTIN_FONT_HEIGHT);
    uLongf size = static_cast<uLongf>(alpha.size());
    if (uncompress(alpha.data(), &size, kBuiltinFontZ, static_cast<uLong>(kBuiltinFontZSize)) != Z_OK ||
        size != alpha.size()) {
        return false;
    }
    out.width = BUILTIN_FONT_WIDTH;
    out.height = BUILTIN_FONT_HEIGHT;
    out.argb.resize(alpha.size());
    // White glyphs; the coverage is the alpha.
    for (size_t i = 0; i < alpha.size(); ++i)
        out.argb[i] = (static_cast<uint32_t>(alpha[i]) << 24) | 0x00FFFFFFu;
    return true;
}

} // namespace drusk
