// DRUSK_TRACE: a per-frame text log of what was drawn, for end-to-end tests.
//
// One record per line, fields separated by single spaces:
//   frame N                          the frames presented so far changed to N
//   text FONT X Y COLOUR SCALE TEXT  a DrawText (FONT "builtin") or a
//                                    DrawTextSmall (FONT "small", SCALE 1)
//   quad X Y W H COLOUR TEXTURE      a quad queued by DrawQuad (or the
//                                    bounding box of DrawQuadPoints); glyph
//                                    quads of text are not listed
// Numbers are printed with %g. COLOUR is the top-left corner colour as eight
// hex digits AARRGGBB. TEXT and TEXTURE run to the end of the line; a
// backslash, a line break and every byte below 0x20 or above 0x7E in them
// are written as \\, \n or \xHH. TEXTURE is the name of the texture slot
// bound to stage 0, <font> for the built-in font, <none> when nothing is
// bound and <unknown> for a texture outside the slot table.
#pragma once
#include <cstdint>

namespace drusk {

// Opens the trace afresh from the hooks (closes any open one).
void ResetTraceState();
// Is a trace being written? Cheap: drawing checks it for every quad.
extern bool g_traceOn;

void TraceText(const char* font, float x, float y, uint32_t colour, float scale, const char* text);
void TraceQuad(float x, float y, float w, float h, uint32_t colour);
// Glyph quads are part of a text record and are not listed on their own.
void TraceMuteQuads(bool mute);
void TraceFlush();
// Ends the trace: what is buffered reaches the file and nothing more is
// written until the trace is opened afresh.
void TraceClose();

} // namespace drusk
