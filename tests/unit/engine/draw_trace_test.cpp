// The DRUSK_TRACE record of what each frame drew.
#include "draw_fixture.h"

#include "engine/eng_texture.h"
#include "engine/eng_trace.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Reads the whole file as raw bytes. Binary mode keeps line endings unchanged, and a file that
// can't be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TraceTest : public drawtest::DrawTest {
  protected:
    // The hook is set before DrawTest::SetUp, so the engine that the base fixture creates already
    // sees DRUSK_TRACE and turns tracing on. The process id keeps concurrent test processes from
    // writing to one file.
    void SetUp() override {
        path = ::testing::TempDir() + "drusk_trace_" + std::to_string(getpid()) + ".txt";
        testsupport::SetHook("DRUSK_TRACE", path.c_str());
        DrawTest::SetUp();
    }
    // The base teardown runs first. Clearing the hook and the trace state then leaves later tests
    // untraced, and the file is closed before it is removed.
    void TearDown() override {
        DrawTest::TearDown();
        testsupport::SetHook("DRUSK_TRACE", nullptr);
        drusk::ResetTraceState(); // closes the file
        std::remove(path.c_str());
    }
    std::string path;
};

TEST_F(TraceTest, TextAndQuadsAreListedPerFrame) {
    ASSERT_TRUE(drusk::g_traceOn);
    const float xy[2] = {10, 20};
    const float red[4] = {1, 0, 0, 0.5f};
    // Colours are written as ARGB hex: red at alpha 0.5 gives 0x7F (from 127.5), so 7FFF0000. The
    // text below is listed with this same colour, and the text scale set next stays for the later
    // text too.
    engine->FillRect(xy, 30, 40, red);
    engine->SetConfigVar(ECFG_TEXT_SCALE, CV_Float(0.5f));
    // In the record the backslash is doubled, the newline becomes \n and the non-ASCII byte
    // becomes a \x escape.
    engine->DrawText(1.5f, 2, "a\\b\n\xE4");
    // Presenting ends frame 0. Everything drawn after it goes under frame 1, and EndBatch alone
    // opens no new frame.
    ASSERT_TRUE(plat::GfxPresent());

    plat::GfxTexture* tex = plat::GfxCreateTexture(4, 4, plat::FMT_A8R8G8B8, false);
    plat::GfxSetTexture(0, tex);
    engine->SetColor(0, 0, 1, 1);
    // A quad given as four points is listed by its bounding box: x runs from 2 to 9 and y from 1
    // to 8, so "2 1 7 7". A texture made directly on the platform layer has no engine name and
    // shows as <unknown>.
    engine->DrawQuadPoints(5, 1, 9, 3, 7, 8, 2, 4);
    engine->EndBatch();
    plat::GfxReleaseTexture(tex);
    ASSERT_TRUE(drusk::CreateRenderTexture("ground tex", 8, 8));
    engine->BindTexture(drusk::GetTextureIndex("ground tex"), 0);
    engine->DrawQuad(-1, 0.25f, 2, 3);
    engine->DrawText(0, 0, "font");
    engine->EndBatch();
    // TraceFlush writes the buffered lines to the file so ReadAll can see them.
    drusk::TraceFlush();

    EXPECT_EQ(ReadAll(path), "frame 0\n"
                             "quad 10 20 30 40 7FFF0000 <none>\n"
                             "text builtin 1.5 2 7FFF0000 0.5 a\\\\b\\n\\xE4\n"
                             "frame 1\n"
                             "quad 2 1 7 7 FF0000FF <unknown>\n"
                             "quad -1 0.25 2 3 FF0000FF ground tex\n"
                             "text builtin 0 0 FF0000FF 0.5 font\n");
    // Glyph quads are listed under their text only; the font shows by name.
    engine->SetConfigVar(ECFG_TEXT_KEEP_TEXTURE, CV_Bool(true));
    engine->DrawText(0, 0, "x");
    engine->DrawQuad(0, 0, 1, 1);
    engine->EndBatch();
    drusk::TraceFlush();
    // Searched for rather than compared, because the file still holds the earlier frames.
    EXPECT_NE(ReadAll(path).find("text builtin 0 0 FF0000FF 0.5 x\nquad 0 0 1 1 FF0000FF <font>\n"),
              std::string::npos);
}

TEST_F(TraceTest, NothingIsListedWhileDrawingIsSuppressed) {
    engine->SetConfigVar(ECFG_SUPPRESS_DRAWING, CV_Bool(true));
    engine->DrawQuad(0, 0, 1, 1);
    engine->DrawText(0, 0, "x");
    drusk::TraceFlush();
    // With drawing suppressed not even a frame marker is written.
    EXPECT_EQ(ReadAll(path), "");
}

int g_frame = 0;
EngineInterface* g_runEngine = nullptr;

// Frame callback for the run loop. It draws one text and one quad per frame, with the quad's x set
// to the frame count. It returns false on its third call, which ends Run after three frames.
bool TracedFrame() {
    ++g_frame;
    g_runEngine->DrawTextF(1, 2, "f%d", g_frame);
    g_runEngine->DrawQuad(float(g_frame), 0, 4, 4);
    g_runEngine->EndBatch();
    return g_frame < 3;
}

// Through the real run loop: each presented frame opens a new section.
TEST(TraceRun, EachFrameStartsWithItsMarker) {
    testsupport::UseNullBackends();
    const std::string path = ::testing::TempDir() + "drusk_trace_run_" + std::to_string(getpid()) + ".txt";
    testsupport::SetHook("DRUSK_TRACE", path.c_str());
    g_runEngine = DRUSK__GetInterface();
    ASSERT_NE(g_runEngine, nullptr);
    g_frame = 0;
    g_runEngine->SetConfigVar(ECFG_FRAME_CALLBACK, CV_Ptr(reinterpret_cast<void*>(&TracedFrame)));
    ASSERT_TRUE(g_runEngine->Init()) << g_runEngine->GetLastErrorMessage();
    plat::GfxResetStats();
    g_runEngine->Run();
    // Shutdown ends the trace: the last frame is in the file at once.
    g_runEngine->Shutdown();
    EXPECT_FALSE(drusk::g_traceOn);
    // The file is read before Release and before the trace state is reset.
    const std::string written = ReadAll(path);
    g_runEngine->Release();
    testsupport::SetHook("DRUSK_TRACE", nullptr);
    drusk::ResetTraceState();
    EXPECT_EQ(written, "frame 0\n"
                       "text builtin 1 2 FFFFFFFF 1 f1\n"
                       "quad 1 0 4 4 FFFFFFFF <font>\n"
                       "frame 1\n"
                       "text builtin 1 2 FFFFFFFF 1 f2\n"
                       "quad 2 0 4 4 FFFFFFFF <font>\n"
                       "frame 2\n"
                       "text builtin 1 2 FFFFFFFF 1 f3\n"
                       "quad 3 0 4 4 FFFFFFFF <font>\n");
    std::remove(path.c_str());
}

TEST(TraceOff, NoTraceWithoutTheHook) {
    testsupport::UseNullBackends();
    testsupport::SetHook("DRUSK_TRACE", nullptr);
    // Without the hook, resetting the trace state leaves tracing off.
    drusk::ResetTraceState();
    EXPECT_FALSE(drusk::g_traceOn);
}

} // namespace
