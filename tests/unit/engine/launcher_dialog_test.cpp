// The launcher's dialogs driven through their model: the screen-mode list
// and its selection rules, Play and Quit, the advanced settings, the
// parental lock and its file, and the boxes the buttons can show.
#include <gtest/gtest.h>

#include "engine/drusk.h"
#include "engine/eng_config.h"
#include "engine/eng_launcher.h"
#include "formats/config_block.h"
#include "platform/plat_dialog.h"
#include "platform/plat_gfx.h"
#include "platform/plat_msgbox.h"
#include "support/null_env.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace drusk;
namespace fs = std::filesystem;

// Drives the launcher's dialogs from inside RunLauncher with scripted presses, list selections and
// typing, then checks the dialog model, the engine's config variables and the settings file. Each
// test gets its own engine on the null backend and a temporary folder named after the test that
// holds the settings file. TearDown releases the engine, clears the message-box hook, resets the
// backends and deletes the folder. The helpers read controls from whichever dialog LauncherTop
// returns and read or write the settings file as one fixed-size ConfigBlock. Scripts move between
// dialogs only through the launcher's own calls, so the top dialog is always the one the last
// action opened or returned to.
class LauncherDialogTest : public ::testing::Test {
  protected:
    // SetUp starts with no device faults; tests that need faults call Start again, which releases
    // this first engine.
    void SetUp() override { Start(""); }
    void TearDown() override {
        // The engine is released before the backends are reset, and remove_all takes an error_code
        // so a folder that is already gone does not throw.
        if (engine) engine->Release();
        testsupport::SetHook("DRUSK_MSGBOX", nullptr);
        testsupport::UseNullBackends();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A fresh engine on the null backend with these device faults.
    void Start(const char* faults) {
        // Releasing here lets a loop of cases call Start once per case and begin each on fresh
        // engine state and fresh backend faults.
        if (engine) engine->Release();
        testsupport::UseNullBackends(16, faults);
        engine = DRUSK__GetInterface();
        ASSERT_NE(engine, nullptr);
        // Each test has its own folder, so no test sees a settings file written by another.
        dir = fs::temp_directory_path() /
              ("launcher_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        // The parental lock dialogs read and write this path, which keeps them inside the test's
        // folder.
        Launcher().configPath = (dir / "velkar.cfg").string();
    }
    // These four variables are what the launcher matches against its mode list when it opens.
    void Store(int width, int height, int bpp, bool windowed) {
        engine->SetConfigVar(ECFG_SCREEN_WIDTH, CV_Int(width));
        engine->SetConfigVar(ECFG_SCREEN_HEIGHT, CV_Int(height));
        engine->SetConfigVar(ECFG_SCREEN_BPP, CV_Int(bpp));
        engine->SetConfigVar(ECFG_WINDOWED, CV_Bool(windowed));
    }
    // When the dialog or control is missing, the EXPECTs record the failure and a shared static
    // empty control is returned so callers can still read fields. Writes to that fallback persist
    // between calls.
    plat::DlgControl& Ctl(int id) {
        plat::Dialog* d = LauncherTop();
        EXPECT_NE(d, nullptr);
        plat::DlgControl* c = d ? d->Find(id) : nullptr;
        EXPECT_NE(c, nullptr) << "control " << id;
        static plat::DlgControl none;
        return c ? *c : none;
    }
    // 0 when no dialog is open.
    int TopResource() { return LauncherTop() ? LauncherTop()->resource : 0; }
    std::string SelectedText(int id) {
        plat::DlgControl& c = Ctl(id);
        return c.selection >= 0 ? c.items[c.selection] : std::string("<none>");
    }
    // RunLauncher with the dialogs driven by `script`.
    bool Run(std::function<void()> script) {
        // The script runs while RunLauncher is active; in these tests RunLauncher returns true
        // after Play and false after Quit or the close box.
        SetLauncherScript(std::move(script));
        return engine->RunLauncher();
    }
    // A missing file gives an empty vector.
    std::vector<uint8_t> ReadFile() {
        std::ifstream in(Launcher().configPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::vector<uint8_t>& bytes) {
        std::ofstream out(Launcher().configPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A settings file with the lock set as given and `password` in the field
    // as its raw bytes (older files hold the text itself).
    void WriteLockFile(bool lock, const char* password) {
        ConfigBlock b;
        ConfigBlock_SetDefaults(b);
        b.parentalLock = lock ? 1 : 0;
        std::memset(b.password, 0, sizeof b.password);
        std::memcpy(b.password, password, std::strlen(password));
        std::vector<uint8_t> bytes(CONFIG_BLOCK_SIZE);
        ConfigBlock_ToBytes(b, bytes.data());
        WriteFile(bytes);
    }
    // When the file is not exactly one record, the EXPECT records it and the defaults are
    // returned.
    ConfigBlock FileRecord() {
        std::vector<uint8_t> bytes = ReadFile();
        EXPECT_EQ(bytes.size(), CONFIG_BLOCK_SIZE);
        ConfigBlock b;
        ConfigBlock_SetDefaults(b);
        if (bytes.size() == CONFIG_BLOCK_SIZE) ConfigBlock_FromBytes(bytes.data(), b);
        return b;
    }
    // Only the most recent box is checked; earlier boxes are not seen here.
    void ExpectBox(const char* caption, const char* text, int style) {
        const plat::MsgBoxRecord& box = plat::LastMessageBox();
        EXPECT_EQ(box.caption, caption);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.style, style);
    }

    EngineInterface* engine = nullptr;
    fs::path dir;
};

TEST_F(LauncherDialogTest, LauncherDialogHasItsControls) {
    Run([&] {
        plat::Dialog* d = LauncherTop();
        ASSERT_NE(d, nullptr);
        // Caption, size, texts and visibility come from the launcher's dialog description. The
        // last three controls exist but are hidden.
        EXPECT_EQ(d->caption, "Torvash launcher");
        EXPECT_EQ(d->width, 265);
        EXPECT_EQ(d->height, 185);
        struct Expect {
            int id;
            const char* text;
            bool visible;
        } expect[] = {{IDC_PLAY, "Play", true},
                      {IDC_QUIT, "Quit", true},
                      {IDC_WEB_SITE, "Web site", true},
                      {IDC_MANUAL, "Manual", true},
                      {IDC_MORE_SETTINGS, "More settings...", true},
                      {IDC_PARENTAL_LOCK, "Parental lock...", true},
                      {IDC_PURE_SOFTWARE, "Pure software", false},
                      {IDC_SAFE_MODE, "(Safe mode)", false},
                      {IDC_WEB_BITMAP, "", false}};
        for (const Expect& e : expect) {
            EXPECT_EQ(Ctl(e.id).text, e.text);
            EXPECT_EQ(Ctl(e.id).visible, e.visible) << e.id;
        }
        EXPECT_EQ(Ctl(IDC_PLAY).kind, plat::DLG_DEFBUTTON);
        // The null backend reports a single adapter, and it is selected.
        ASSERT_EQ(Ctl(IDC_ADAPTER).items.size(), 1u);
        EXPECT_EQ(Ctl(IDC_ADAPTER).items[0], "Null display adapter (default)");
        EXPECT_EQ(Ctl(IDC_ADAPTER).selection, 0);
        // Quit closes the launcher and ends RunLauncher.
        LauncherPress(IDC_QUIT);
    });
}

// Every label, button text and list entry shows whole in its control.
TEST_F(LauncherDialogTest, EveryDialogsTextsFitTheirControls) {
    // Any message box shown during the script is answered with cancel.
    testsupport::SetHook("DRUSK_MSGBOX", "cancel");
    // Copies of each dialog as it looked when it opened, checked after RunLauncher returns.
    std::vector<plat::Dialog> seen;
    Run([&] {
        seen.push_back(*LauncherTop());
        LauncherPress(IDC_MORE_SETTINGS);
        seen.push_back(*LauncherTop());
        // The close box leaves the advanced dialog and returns to the launcher.
        LauncherClose();
        LauncherPress(IDC_PARENTAL_LOCK);
        seen.push_back(*LauncherTop());
        LauncherPress(IDC_LOCK_BOX); // no lock yet: the enable dialog
        seen.push_back(*LauncherTop());
        // Cancel returns to the lock dialog, and its OK (Done) returns to the launcher.
        LauncherPress(IDC_CANCEL);
        LauncherPress(IDC_OK);
    });
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].resource, DLG_ADVANCED);
    EXPECT_EQ(seen[3].resource, DLG_LOCK_ENABLE);
    // The longest texture entry must have been seen, so the fit check covered it.
    bool sawAutodetect = false;
    for (const plat::Dialog& d : seen)
        for (const plat::DlgControl& c : d.controls) {
            EXPECT_TRUE(plat::DialogControlFits(c))
                << d.caption << ": " << c.text << (c.items.empty() ? "" : c.items.back());
            for (const std::string& item : c.items)
                if (item == "Autodetect (select the best available)") sawAutodetect = true;
        }
    EXPECT_TRUE(sawAutodetect);
    // A hand-made combo shows that the check can fail, which gives meaning to the passes above.
    plat::DlgControl narrow;
    narrow.kind = plat::DLG_COMBO;
    narrow.w = 140;
    narrow.items = {std::string(42, 'x')}; // 42 characters need 321 pixels
    EXPECT_FALSE(plat::DialogControlFits(narrow)) << "the check tells a clipped entry";
}

// With no faults the list has nine entries in three groups of three: windowed, then 16-bit full
// screen, then 32-bit full screen. "nowindowed" drops the windowed group and "no32" drops the
// 32-bit group, which leaves 6 entries for one fault and 3 for both. The height is stored as 0, so
// the match goes by width, depth and windowed. A windowed entry plays at 32 bits: for example, 800
// windowed at 16 selects "800x600 (windowed)" and Play stores bpp 32.
TEST_F(LauncherDialogTest, ModeListFollowsSupportAndStoredMode) {
    struct Case {
        const char* faults;
        int width, bpp;
        bool windowed;
        const char* first;    // first entry
        size_t count;         // entries
        const char* selected; // initial selection
        // Play on it:
        int wantWidth, wantBpp;
        bool wantWindowed;
    } cases[] = {
        {"", 1024, 32, false, "640x480 (windowed)", 9, "1024x768x32", 1024, 32, false},
        {"", 800, 16, true, "640x480 (windowed)", 9, "800x600 (windowed)", 800, 32, true},
        {"", 640, 16, false, "640x480 (windowed)", 9, "640x480x16", 640, 16, false},
        {"nowindowed", 800, 16, true, "640x480x16", 6, "800x600x16", 800, 16, false},
        {"nowindowed", 1024, 32, false, "640x480x16", 6, "1024x768x32", 1024, 32, false},
        // A stored 32-bit mode the list does not offer selects nothing; Play
        // then takes 800 x 600 of the first group.
        {"no32", 1024, 32, false, "640x480 (windowed)", 6, "<none>", 800, 32, true},
        {"nowindowed,no32", 640, 32, false, "640x480x16", 3, "<none>", 800, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.faults << " " << c.width << "x" << c.bpp << " windowed " << c.windowed);
        // Faults change which modes the backend offers, so every case needs its own engine.
        Start(c.faults);
        Store(c.width, 0, c.bpp, c.windowed);
        EXPECT_TRUE(Run([&] {
            plat::DlgControl& modes = Ctl(IDC_MODE);
            ASSERT_EQ(modes.items.size(), c.count);
            EXPECT_EQ(modes.items[0], c.first);
            EXPECT_EQ(SelectedText(IDC_MODE), c.selected);
            LauncherPress(IDC_PLAY);
            // Play closes the launcher, so no dialog is left.
            EXPECT_EQ(LauncherTop(), nullptr);
        }));
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i, c.wantWidth);
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_BPP).x.i, c.wantBpp);
        EXPECT_EQ(engine->GetConfigVar(ECFG_WINDOWED).x.b, c.wantWindowed);
    }
}

// Full screen 1024x768x32 is the third entry of the third group, so it is index 8 of the nine.
TEST_F(LauncherDialogTest, StoredFullscreen32SelectsEntryEight) {
    Store(1024, 768, 32, false);
    Run([&] {
        EXPECT_EQ(Ctl(IDC_MODE).selection, 8);
        LauncherPress(IDC_QUIT);
    });
}

// Entry indices follow the three groups of three: 0 to 2 are windowed at 32 bits, 3 to 5 are
// 16-bit full screen, and 6 to 8 are 32-bit full screen.
TEST_F(LauncherDialogTest, ChosenEntryBecomesTheMode) {
    struct Case {
        int entry;
        int width, height, bpp;
        bool windowed;
    } cases[] = {
        {0, 640, 480, 32, true},   {2, 1024, 768, 32, true}, {3, 640, 480, 16, false},
        {5, 1024, 768, 16, false}, {7, 800, 600, 32, false}, {8, 1024, 768, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each case starts again from 800x600x16 and a set reference-device flag, so the expected
        // values can only come from the chosen entry.
        Store(800, 600, 16, false);
        engine->SetConfigVar(ECFG_REFERENCE_DEVICE, CV_Bool(true));
        EXPECT_TRUE(Run([&] {
            LauncherSelect(IDC_MODE, c.entry);
            LauncherPress(IDC_PLAY);
        }));
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_WIDTH).x.i, c.width);
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_HEIGHT).x.i, c.height);
        EXPECT_EQ(engine->GetConfigVar(ECFG_SCREEN_BPP).x.i, c.bpp);
        EXPECT_EQ(engine->GetConfigVar(ECFG_WINDOWED).x.b, c.windowed);
        // Play clears the reference-device flag and picks adapter 0.
        EXPECT_FALSE(engine->GetConfigVar(ECFG_REFERENCE_DEVICE).x.b);
        EXPECT_EQ(g_eng.adapter, 0);
    }
}

// Selecting entry 0 before leaving shows that a selection alone is not taken over.
TEST_F(LauncherDialogTest, QuitAndCloseBoxSetNothing) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        Store(1280, 1024, 24, true);
        engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(true));
        // Snapshot of every config value before the launcher runs.
        ConfigValue before[ECFG_COUNT];
        for (int i = 0; i < ECFG_COUNT; ++i)
            before[i] = engine->GetConfigVar(i);
        EXPECT_FALSE(Run([&] {
            LauncherSelect(IDC_MODE, 0);
            if (closeBox)
                LauncherClose();
            else
                LauncherPress(IDC_QUIT);
            EXPECT_EQ(LauncherTop(), nullptr);
        }));
        // Values are compared through their x.i member.
        for (int i = 0; i < ECFG_COUNT; ++i)
            EXPECT_EQ(engine->GetConfigVar(i).x.i, before[i].x.i) << "id " << i;
    }
}

// Pressing a hidden checkbox does not tick it, and selecting an index past the end of the list
// leaves the selection where it was.
TEST_F(LauncherDialogTest, HiddenControlsTakeNoInput) {
    Run([&] {
        LauncherPress(IDC_SAFE_MODE);
        EXPECT_FALSE(Ctl(IDC_SAFE_MODE).checked);
        LauncherSelect(IDC_MODE, 42); // not an entry
        EXPECT_NE(Ctl(IDC_MODE).selection, 42);
        LauncherPress(IDC_QUIT);
    });
}

TEST_F(LauncherDialogTest, AdvancedDialogListsAcceptedFormatsAndTerrain) {
    // The backend rejects two formats, so the texture list holds only autodetect and the three
    // formats it accepts.
    Start("rejectfmt=29,rejectfmt=0x35545844");
    struct Case {
        float scale;
        bool safe;
        const char* terrain;
        // Terrain scales 0.5, 1, 2 and 4 map to the four entries. 3.0 matches none, so Full is
        // shown and opening the dialog stores 1.0. Safe mode shows None and leaves the stored
        // scale unchanged.
        float scaleAfterOpen;
    } cases[] = {
        {0.5f, false, "Double (slowest, 4x more mem used)", 0.5f},
        {1.0f, false, "Full (default)", 1.0f},
        {2.0f, false, "Half (faster, 4x less memory used)", 2.0f},
        {4.0f, false, "None (static texture, no decals stored)", 4.0f},
        {3.0f, false, "Full (default)", 1.0f},
        {2.0f, true, "None (static texture, no decals stored)", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(c.scale));
        engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(c.safe));
        // These values must show up as the initial states of the checkboxes.
        engine->SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(true));
        engine->SetConfigVar(ECFG_DITHER, CV_Bool(false));
        Run([&] {
            LauncherPress(IDC_MORE_SETTINGS);
            ASSERT_EQ(TopResource(), DLG_ADVANCED);
            EXPECT_EQ(LauncherTop()->caption, "Advanced settings");
            std::vector<std::string> want = {"Autodetect (select the best available)",
                                             "32-bit A8R8G8B8 (highest detail)", "16-bit A4R4G4B4",
                                             "DXT3 compressed"};
            EXPECT_EQ(Ctl(IDC_TEXTURE).items, want);
            EXPECT_EQ(Ctl(IDC_TEXTURE).selection, 0);
            EXPECT_EQ(SelectedText(IDC_TERRAIN), c.terrain);
            EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, c.scaleAfterOpen);
            EXPECT_TRUE(Ctl(IDC_NO_SOUNDS).checked);
            EXPECT_FALSE(Ctl(IDC_DITHER).checked);
            LauncherClose();
            LauncherPress(IDC_QUIT);
        });
    }
}

// Choosing None (entry 3) turns on safe mode and keeps the previous scale of 2.0, while the other
// entries set the scale and leave safe mode off.
TEST_F(LauncherDialogTest, AdvancedOkTakesTheChoicesOver) {
    struct Case {
        int terrain;
        float wantScale;
        bool wantSafe;
    } cases[] = {{0, 0.5f, false}, {1, 1.0f, false}, {2, 2.0f, false}, {3, 2.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terrain);
        engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(2.0f));
        engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(false));
        engine->SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(false));
        engine->SetConfigVar(ECFG_DITHER, CV_Bool(true));
        // g_eng outlives the engine, so the choice is reset for each case.
        g_eng.textureFormatChoice = 0;
        EXPECT_TRUE(Run([&] {
            LauncherPress(IDC_MORE_SETTINGS);
            LauncherPress(IDC_NO_SOUNDS);
            LauncherPress(IDC_DITHER);
            // With no rejected formats, entry 3 is A4R4G4B4; in the faulted test above it was
            // entry 2.
            LauncherSelect(IDC_TEXTURE, 3); // A4R4G4B4
            LauncherSelect(IDC_TERRAIN, c.terrain);
            LauncherPress(IDC_OK);
            // OK returns to the launcher, and the choices are kept until Play stores them.
            EXPECT_EQ(TopResource(), DLG_LAUNCHER);
            LauncherPress(IDC_PLAY);
        }));
        EXPECT_TRUE(engine->GetConfigVar(ECFG_NO_SOUNDS).x.b);
        EXPECT_FALSE(engine->GetConfigVar(ECFG_DITHER).x.b);
        EXPECT_EQ(g_eng.textureFormatChoice, plat::FMT_A4R4G4B4);
        EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, c.wantScale);
        EXPECT_EQ(engine->GetConfigVar(ECFG_SAFE_MODE).x.b, c.wantSafe);
    }
}

TEST_F(LauncherDialogTest, AdvancedResetActsAtOnceAndCloseBoxTakesNothing) {
    engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(0.5f));
    engine->SetConfigVar(ECFG_NO_SOUNDS, CV_Bool(true));
    engine->SetConfigVar(ECFG_DITHER, CV_Bool(false));
    Run([&] {
        LauncherPress(IDC_MORE_SETTINGS);
        LauncherSelect(IDC_TEXTURE, 2);
        LauncherPress(IDC_RESET);
        EXPECT_FALSE(engine->GetConfigVar(ECFG_NO_SOUNDS).x.b);
        EXPECT_TRUE(engine->GetConfigVar(ECFG_DITHER).x.b);
        EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 1.0f);
        EXPECT_FALSE(Ctl(IDC_NO_SOUNDS).checked);
        EXPECT_TRUE(Ctl(IDC_DITHER).checked);
        EXPECT_EQ(SelectedText(IDC_TERRAIN), "Full (default)");
        EXPECT_EQ(Ctl(IDC_TEXTURE).selection, 0);
        // Changed boxes and lists, then the close box: nothing taken over.
        LauncherPress(IDC_NO_SOUNDS);
        LauncherSelect(IDC_TERRAIN, 0);
        LauncherSelect(IDC_TEXTURE, 1);
        // The close box throws away the changes made after Reset; the values Reset stored stay.
        LauncherClose();
        EXPECT_EQ(TopResource(), DLG_LAUNCHER);
        EXPECT_FALSE(engine->GetConfigVar(ECFG_NO_SOUNDS).x.b);
        EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 1.0f);
        EXPECT_EQ(g_eng.textureFormatChoice, 0);
        LauncherPress(IDC_QUIT);
    });
}

// None plus OK marks safe mode to be set on Play. Selecting an adapter, even the same entry 0,
// drops that choice back to the stored safe mode (false here). The scale stays at 2.0 either way.
TEST_F(LauncherDialogTest, NoneThenAdapterChangeFallsBackToStoredSafeMode) {
    for (bool changeAdapter : {false, true}) {
        SCOPED_TRACE(changeAdapter);
        engine->SetConfigVar(ECFG_SAFE_MODE, CV_Bool(false));
        engine->SetConfigVar(ECFG_TERRAIN_SCALE, CV_Float(2.0f));
        EXPECT_TRUE(Run([&] {
            LauncherPress(IDC_MORE_SETTINGS);
            LauncherSelect(IDC_TERRAIN, 3);
            LauncherPress(IDC_OK);
            if (changeAdapter) LauncherSelect(IDC_ADAPTER, 0);
            LauncherPress(IDC_PLAY);
        }));
        EXPECT_EQ(engine->GetConfigVar(ECFG_SAFE_MODE).x.b, !changeAdapter);
        EXPECT_FLOAT_EQ(engine->GetConfigVar(ECFG_TERRAIN_SCALE).x.f, 2.0f);
    }
}

// With no adapter, a yes/no/cancel box comes before the dialog. Only yes opens the dialog, which
// then lists one placeholder entry, and RunLauncher returns true only when Play follows.
TEST_F(LauncherDialogTest, NoUsableAdapterAsksWhetherToGoOn) {
    struct Case {
        const char* answer;
        bool play;
    } cases[] = {{"yes", true}, {"no", false}, {"cancel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testsupport::SetHook("DRUSK_MSGBOX", c.answer);
        Start("noadapter");
        bool opened = false;
        EXPECT_EQ(Run([&] {
                      // The script may run with no dialog open when the answer is not yes.
                      if (!LauncherTop()) return;
                      opened = true;
                      EXPECT_EQ(Ctl(IDC_ADAPTER).items,
                                std::vector<std::string>{"No supported display adapters detected"});
                      LauncherPress(IDC_PLAY);
                  }),
                  c.play);
        EXPECT_EQ(opened, c.play);
        ExpectBox("Torvash",
                  "No supported display adapters were found on your system.\nYou might not have Direct3D 8.1 "
                  "compatible display adapter installed.\n\nWould you still like to try and run Torvash?",
                  plat::MSGBOX_YESNOCANCEL | plat::MSGBOX_ICONWARNING);
        if (c.play) {
            EXPECT_EQ(g_eng.adapter, 0);
        }
    }
}

// PATH points at the empty test folder, so no program to open the page or the manual can be found.
// Each button shows its own warning box and the launcher stays open.
TEST_F(LauncherDialogTest, WebSiteAndManualSayWhenNoOpenerStarts) {
    // No opener on the path: both fail.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", dir.c_str(), 1);
    Launcher().webAddress = "https://torvash.example.org/help";
    Run([&] {
        int boxes = plat::MessageBoxCount();
        LauncherPress(IDC_WEB_SITE);
        ExpectBox("Torvash", "Failed to open browser at https://torvash.example.org/help",
                  plat::MSGBOX_OK | plat::MSGBOX_ICONWARNING);
        LauncherPress(IDC_MANUAL);
        ExpectBox("Torvash", "Failed to open the Torvash Manual html file.",
                  plat::MSGBOX_OK | plat::MSGBOX_ICONWARNING);
        EXPECT_EQ(plat::MessageBoxCount() - boxes, 2);
        EXPECT_EQ(TopResource(), DLG_LAUNCHER);
        LauncherPress(IDC_QUIT);
    });
    // PATH is restored by hand, so it is only restored if the script returns.
    setenv("PATH", path.c_str(), 1);
}

// ---- Parental lock -----------------------------------------------------

TEST_F(LauncherDialogTest, LockDialogReadsOrReplacesTheFile) {
    struct Case {
        const char* name;
        int size; // -1: no file; else a file of this size (lock byte set)
        bool wantOn;
    } cases[] = {{"missing", -1, false}, {"exact", 1152, true}, {"short", 100, false}, {"long", 1153, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, because the engine keeps the record it last read.
        Start(""); // the engine's record holds the defaults until a file is read
        fs::remove(Launcher().configPath);
        if (c.size >= 0) {
            std::vector<uint8_t> bytes(c.size, 0);
            // The lock byte is written only when the file is long enough to hold it, so the
            // 100-byte file reads as unlocked for its size as well as its content.
            if (c.size > 0x46c) bytes[0x46c] = 1;
            WriteFile(bytes);
        }
        Run([&] {
            LauncherPress(IDC_PARENTAL_LOCK);
            ASSERT_EQ(TopResource(), DLG_PARENTAL_LOCK);
            EXPECT_EQ(LauncherTop()->caption, "Parental lock");
            EXPECT_EQ(Ctl(IDC_LOCK_BOX).checked, c.wantOn);
            EXPECT_EQ(Ctl(IDC_LOCK_STATE).text, c.wantOn
                                                    ? "Parental lock is now enabled. No blood is shown and "
                                                      "bodies fade away."
                                                    : "Parental lock is now disabled. Full gore is shown.");
            LauncherPress(IDC_OK); // Done
            EXPECT_EQ(TopResource(), DLG_LAUNCHER);
            LauncherPress(IDC_QUIT);
        });
        // Anything but an exact record is replaced by the defaults.
        std::vector<uint8_t> bytes = ReadFile();
        ASSERT_EQ(bytes.size(), CONFIG_BLOCK_SIZE);
        if (c.size != 1152) {
            ConfigBlock defaults;
            ConfigBlock_SetDefaults(defaults);
            std::vector<uint8_t> want(CONFIG_BLOCK_SIZE);
            ConfigBlock_ToBytes(defaults, want.data());
            EXPECT_EQ(bytes, want);
        }
    }
}

TEST_F(LauncherDialogTest, UnreadableFileShowsTheProblemAndNoDialog) {
    // The folder does not exist, so the file can neither be read nor made. The launcher shows an
    // information box and opens no lock dialog.
    Launcher().configPath = (dir / "missing-folder" / "velkar.cfg").string();
    Run([&] {
        LauncherPress(IDC_PARENTAL_LOCK);
        EXPECT_EQ(TopResource(), DLG_LAUNCHER);
        ExpectBox("Parental lock problem", "Unable to load configuration file.\nYou can't set parental lock.",
                  plat::MSGBOX_OK | plat::MSGBOX_ICONINFORMATION);
        LauncherPress(IDC_QUIT);
    });
}

// Enabling keeps the first eight characters of a ten-character password: "abcdefgh" checks.
// Disabling then needs exactly those eight characters, so the full ten, a trailing space, seven
// characters and an empty field are all refused. Each change is written to the file as soon as its
// password dialog is accepted, before Done.
TEST_F(LauncherDialogTest, EnableKeepsEightCharactersAndDisableNeedsExactlyThem) {
    Run([&] {
        LauncherPress(IDC_PARENTAL_LOCK);
        LauncherPress(IDC_LOCK_BOX);
        ASSERT_EQ(TopResource(), DLG_LOCK_ENABLE);
        EXPECT_EQ(LauncherTop()->caption, "Enable parental lock");
        EXPECT_FALSE(Ctl(IDC_PASSWORD).text.size());
        LauncherType(IDC_PASSWORD, "abcdefghij");
        LauncherType(IDC_RETYPE, "abcdefghij");
        LauncherPress(IDC_ENABLE_OK);
        ASSERT_EQ(TopResource(), DLG_PARENTAL_LOCK);
        EXPECT_TRUE(Ctl(IDC_LOCK_BOX).checked);
        EXPECT_EQ(Ctl(IDC_LOCK_STATE).text,
                  "Parental lock is now enabled. No blood is shown and bodies fade away.");

        ConfigBlock saved = FileRecord();
        EXPECT_NE(saved.parentalLock, 0);
        // Stored as a digest, never as the text.
        EXPECT_NE(std::memcmp(saved.password, "abcdefgh", 8), 0);
        EXPECT_TRUE(ConfigBlock_CheckPassword(saved, "abcdefgh"));

        LauncherPress(IDC_LOCK_BOX);
        ASSERT_EQ(TopResource(), DLG_LOCK_DISABLE);
        EXPECT_EQ(LauncherTop()->caption, "Disable parental lock");
        // A wrong password keeps the disable dialog open and leaves the lock set in the file.
        for (const char* wrong : {"abcdefghij", "abcdefgh ", "abcdefg", ""}) {
            SCOPED_TRACE(wrong);
            LauncherType(IDC_PASSWORD, wrong);
            LauncherPress(IDC_DISABLE_OK);
            EXPECT_EQ(TopResource(), DLG_LOCK_DISABLE);
            ExpectBox("About password", "Password is incorrect.\n",
                      plat::MSGBOX_OK | plat::MSGBOX_ICONWARNING);
        }
        EXPECT_NE(FileRecord().parentalLock, 0);
        LauncherType(IDC_PASSWORD, "abcdefgh");
        LauncherPress(IDC_DISABLE_OK);
        ASSERT_EQ(TopResource(), DLG_PARENTAL_LOCK);
        EXPECT_FALSE(Ctl(IDC_LOCK_BOX).checked);
        EXPECT_EQ(Ctl(IDC_LOCK_STATE).text, "Parental lock is now disabled. Full gore is shown.");
        saved = FileRecord();
        EXPECT_EQ(saved.parentalLock, 0);
        // Disabling also clears the stored password.
        EXPECT_FALSE(ConfigBlock_HasPassword(saved));
        LauncherPress(IDC_OK);
        LauncherPress(IDC_QUIT);
    });
}

// Matching is case sensitive. An empty first field against "x" is reported as a mismatch, and only
// two empty fields report the empty password. Cancel and the close box both leave the file
// unlocked with no password, even after a valid pair was typed.
TEST_F(LauncherDialogTest, EnableRefusesMismatchAndEmptyAndCancelChangesNothing) {
    struct Case {
        const char *first, *second, *caption, *text;
    } cases[] = {
        {"secret", "secreT", "About passwords", "Given passwords don't match.\n"},
        {"", "x", "About passwords", "Given passwords don't match.\n"},
        {"", "", "About password", "Please give an unempty password.\n"},
    };
    Run([&] {
        LauncherPress(IDC_PARENTAL_LOCK);
        LauncherPress(IDC_LOCK_BOX);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
            LauncherType(IDC_PASSWORD, c.first);
            LauncherType(IDC_RETYPE, c.second);
            LauncherPress(IDC_ENABLE_OK);
            EXPECT_EQ(TopResource(), DLG_LOCK_ENABLE);
            ExpectBox(c.caption, c.text, plat::MSGBOX_OK | plat::MSGBOX_ICONWARNING);
        }
        LauncherType(IDC_PASSWORD, "secret");
        LauncherType(IDC_RETYPE, "secret");
        LauncherPress(IDC_CANCEL);
        ASSERT_EQ(TopResource(), DLG_PARENTAL_LOCK);
        EXPECT_FALSE(Ctl(IDC_LOCK_BOX).checked);
        // The close box of the password dialog cancels too.
        LauncherPress(IDC_LOCK_BOX);
        LauncherClose();
        EXPECT_EQ(TopResource(), DLG_PARENTAL_LOCK);
        EXPECT_EQ(FileRecord().parentalLock, 0);
        EXPECT_FALSE(ConfigBlock_HasPassword(FileRecord()));
        LauncherClose();
        EXPECT_EQ(TopResource(), DLG_LAUNCHER);
        LauncherPress(IDC_QUIT);
    });
}

// With the lock set and no password stored, unticking turns the lock off without a password dialog
// and writes the file at once.
TEST_F(LauncherDialogTest, UntickingWithoutPasswordTurnsOffAndSavesAtOnce) {
    WriteLockFile(true, "");
    Run([&] {
        LauncherPress(IDC_PARENTAL_LOCK);
        EXPECT_TRUE(Ctl(IDC_LOCK_BOX).checked);
        LauncherPress(IDC_LOCK_BOX);
        EXPECT_EQ(TopResource(), DLG_PARENTAL_LOCK);
        EXPECT_FALSE(Ctl(IDC_LOCK_BOX).checked);
        EXPECT_EQ(Ctl(IDC_LOCK_STATE).text, "Parental lock is now disabled. Full gore is shown.");
        EXPECT_EQ(FileRecord().parentalLock, 0);
        LauncherPress(IDC_OK);
        LauncherPress(IDC_QUIT);
    });
}

// The file holds the password as plain text. A prefix of it is refused and the whole text is
// accepted.
TEST_F(LauncherDialogTest, OlderPlainTextPasswordStillDisables) {
    WriteLockFile(true, "oldpass");
    Run([&] {
        LauncherPress(IDC_PARENTAL_LOCK);
        LauncherPress(IDC_LOCK_BOX);
        ASSERT_EQ(TopResource(), DLG_LOCK_DISABLE);
        // The tick stays as the lock is until the password dialog decides.
        EXPECT_TRUE(LauncherTop() && Launcher().dialogs[1].Find(IDC_LOCK_BOX)->checked);
        LauncherType(IDC_PASSWORD, "oldpas");
        LauncherPress(IDC_DISABLE_OK);
        EXPECT_EQ(TopResource(), DLG_LOCK_DISABLE);
        LauncherType(IDC_PASSWORD, "oldpass");
        LauncherPress(IDC_DISABLE_OK);
        EXPECT_EQ(TopResource(), DLG_PARENTAL_LOCK);
        ConfigBlock saved = FileRecord();
        EXPECT_EQ(saved.parentalLock, 0);
        EXPECT_FALSE(ConfigBlock_HasPassword(saved));
        LauncherPress(IDC_OK);
        LauncherPress(IDC_QUIT);
    });
}

} // namespace
