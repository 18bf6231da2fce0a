// The real program in fullscreen on a desktop of another shape (Xvfb at
// 1280 x 1024): the 800 x 600 picture keeps its shape between black bars,
// and the mouse reaches the game through the same rectangle.
#include <gtest/gtest.h>

#include "formats/config_block.h"
#include "support/run_program.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Screen {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0x00RRGGBB
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

bool GrabScreen(Display* d, Screen* out) {
    Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, root, &a)) return false;
    XImage* img = XGetImage(d, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return false;
    out->width = a.width;
    out->height = a.height;
    out->rgb.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            out->rgb[static_cast<size_t>(y) * a.width + x] =
                static_cast<uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFFu;
    XDestroyImage(img);
    return true;
}

// Lit pixels in a band of rows, every fourth pixel counted.
int LitInRows(const Screen& s, int y0, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s.width; x += 4)
            if (s.At(x, y) != 0) ++lit;
    return lit;
}

TEST(FullscreenTest, PictureIsLetterboxedAndAClickAtItsMappedPlaceOpensThePlayMenu) {
    std::string dir = testsupport::MakeTempDir("torvash-fullscreen");
    ASSERT_FALSE(dir.empty());
    ConfigBlock cfg;
    ConfigBlock_SetDefaults(cfg);
    cfg.screenWidth = 800;
    cfg.screenHeight = 600;
    cfg.screenBpp = 32;
    cfg.windowed = 0;
    std::vector<uint8_t> bytes(CONFIG_BLOCK_SIZE);
    ConfigBlock_ToBytes(cfg, bytes.data());
    std::ofstream(dir + "/velkar.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    // 1280 x 1024 shows 800 x 600 at 1.6 times: 1280 x 960 from row 32.
    // "Play game" answers inside (124..333, 266..304) of the game; the cursor
    // is pushed to the game's corner, then moved by the desktop distance of
    // (229, 285) in the game: 1.6 times that. Unmapped, the same motion
    // would put the cursor beside the item.
    std::string script;
    for (int f = 0; f < 900; f += 20) // Escape taps skip the splash
        script += std::to_string(f) + " keydown 1\n" + std::to_string(f + 2) + " keyup 1\n";
    script += "1000 mouserel -3000 -3000\n"
              "1010 mouserel 366 456\n"
              "1040 buttondown 0\n1040 buttonup 0\n"    // a quick click, inside one pass
              "1200 keydown 0x38\n1201 keydown 0x10\n"; // Alt+Q
    testsupport::WriteFileText(dir + "/input.txt", script);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "run under Xvfb at 1280 x 1024";
    std::atomic<bool> done{false};
    std::mutex lock;
    Screen lastLit; // the last grab with the picture up
    std::thread grabber([&] {
        while (!done) {
            Screen s;
            if (GrabScreen(display, &s) && s.width == 1280 && s.height == 1024 &&
                LitInRows(s, 100, 900) > 1000) {
                std::lock_guard<std::mutex> g(lock);
                lastLit = std::move(s);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    auto r = testsupport::RunProgram(std::string(TORVASH_GAME_DIR) + "/torvash", dir,
                                     testsupport::WindowedGameEnv(dir, {{"DRUSK_TRACE", dir + "/trace.txt"}}),
                                     300);
    done = true;
    grabber.join();
    XCloseDisplay(display);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    ASSERT_EQ(lastLit.width, 1280) << "the picture never showed";
    EXPECT_EQ(LitInRows(lastLit, 0, 32), 0) << "black bar above";
    EXPECT_EQ(LitInRows(lastLit, 992, 1024), 0) << "black bar below";
    EXPECT_GT(LitInRows(lastLit, 32, 40), 0) << "the picture starts at row 32";
    EXPECT_GT(LitInRows(lastLit, 984, 992), 0) << "and ends at row 991";

    // The play-game menu is the one screen with the player-count list: a
    // white 16-pixel-high frame with a black inside, drawn from the landing
    // of the menu on (whatever font the data set has).
    std::istringstream trace(testsupport::ReadFileText(dir + "/trace.txt"));
    int frame = 0, listFrame = -1;
    float px = 0, py = 0, pw = 0, ph = 0;
    std::string prevColour, line;
    while (std::getline(trace, line)) {
        if (std::sscanf(line.c_str(), "frame %d", &frame) == 1) continue;
        float x, y, w, h;
        char colour[16];
        if (std::sscanf(line.c_str(), "quad %f %f %f %f %15s", &x, &y, &w, &h, colour) != 5) continue;
        if (std::string(colour) == "FF000000" && prevColour == "FFFFFFFF" && ph == 16 && h == 14 &&
            x == px + 1 && y == py + 1 && w == pw - 2 && listFrame < 0)
            listFrame = frame;
        px = x, py = y, pw = w, ph = h;
        prevColour = colour;
    }
    EXPECT_GT(listFrame, 1040) << "the play-game menu opened after the click, and only then";
}

} // namespace
