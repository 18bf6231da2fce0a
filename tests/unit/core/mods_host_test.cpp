// The mod host: describing and loading libraries, a launched mod's life, and
// the host operations as a mod sees them.
#include "unit/core/mods_fixture.h"

#include "core/globals.h"
#include "core/settings.h"

#include <cstring>

namespace {

class ModHostTest : public ModsTest {
  protected:
    // Advances the UI clock by one frame and clears the engine's per-frame records and the event
    // trace, so checks after the next frame see only that frame.
    void Next() {
        g_uiClockMs += g_frameMs;
        engine.ClearFrame();
        engine.events.clear();
    }
    // Frames of the frame callback's dispatch until `done` or the cap.
    template <typename Done> int RunUntil(Done done, int cap = 400) {
        int n = 0;
        while (!done() && n < cap) {
            Next();
            GAME_DispatchStateFrame();
            ++n;
        }
        return n;
    }
    // The mods menu on screen and settled, as the player sees it before a launch.
    void OnModsMenu() {
        MENU_EnterState(STATE_MODS_MENU);
        // Marking the state settled lets a launch's state request be seen as a fresh change.
        g_stateSettled = true;
    }
    // Taken when the fixture is constructed, before SetUp resets and initialises the host; tests
    // compare mods' host pointers against it.
    VMOD_HostApi* host = VMOD_GetHost();
};

// The log shows the order of each query: the path is announced first, then either the failure or
// the name enumerated. A null description still yields a record, and the later nullinfo query
// returns the same record with the earlier name left in place.
TEST_F(ModHostTest, QueryCopiesTheDescriptionAndAlwaysFreesTheLibrary) {
    Link("good.so", "fixture");
    Link("noinfo.so", "fixture_noinfo");
    Link("nullinfo.so", "fixture_nullinfo");
    Link("full.so", "fixture_fullname");

    // A null description on the first query leaves the starting record.
    VMOD_Info* info = VMOD_QueryInfo("nullinfo.so");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "");
    EXPECT_EQ(info->version, 1.0f);
    EXPECT_EQ(info->apiVersion, 2);

    info = VMOD_QueryInfo("good.so");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "Fixture");
    EXPECT_STREQ(info->author, "Tester");
    EXPECT_EQ(info->version, 1.25f);
    EXPECT_EQ(VMOD_QueryInfo("nullinfo.so"), info) << "one record, kept as it was";
    EXPECT_STREQ(info->name, "Fixture");

    EXPECT_EQ(VMOD_QueryInfo("noinfo.so"), nullptr);
    EXPECT_EQ(VMOD_QueryInfo("absent.so"), nullptr);
    // A name that leaves the folder is refused at load time, as the log's failed load shows.
    EXPECT_EQ(VMOD_QueryInfo("../mods/good.so"), nullptr) << "only names inside the folder";
    ASSERT_NE(VMOD_QueryInfo("full.so"), nullptr);
    // Exactly 32 bytes are compared, so a name filling the whole field is checked without relying
    // on a terminator after it.
    EXPECT_EQ(std::string(info->name, 32), std::string(32, 'N'));

    for (const char* name : {"good.so", "noinfo.so", "nullinfo.so", "full.so"})
        EXPECT_FALSE(Loaded(name)) << name;

    // Paths are logged as "mods" joined to the name with a backslash, whatever the name holds.
    const std::vector<std::string> expected = {
        "VMOD: 'mods\\nullinfo.so'\n",
        "VMOD: bad VMOD_GetInfo function\n",
        "VMOD: mod enum ''\n",
        "VMOD: 'mods\\good.so'\n",
        "VMOD: mod enum 'Fixture'\n",
        "VMOD: 'mods\\nullinfo.so'\n",
        "VMOD: bad VMOD_GetInfo function\n",
        "VMOD: mod enum 'Fixture'\n",
        "VMOD: 'mods\\noinfo.so'\n",
        "VMOD_GetInfo failed.\n",
        "VMOD: 'mods\\absent.so'\n",
        "VMOD: Load library failed.\n",
        "VMOD: 'mods\\../mods/good.so'\n",
        "VMOD: Load library failed.\n",
        "VMOD: 'mods\\full.so'\n",
        "VMOD: mod enum '" + std::string(32, 'N') + "'\n",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(ModHostTest, LoadKeepsAGoodModLoadedAndFreesEveryFailure) {
    Link("good.so", "fixture");
    Link("nullmod.so", "fixture_nullmod");

    // A library whose mod function gives null is refused and unloaded again, as the Loaded check
    // shows.
    EXPECT_EQ(VMOD_LoadMod("nullmod.so"), nullptr);
    EXPECT_FALSE(Loaded("nullmod.so"));
    EXPECT_EQ(VMOD_LoadMod("absent.so"), nullptr);

    VMOD_Mod* mod = VMOD_LoadMod("good.so");
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->host, host);
    EXPECT_TRUE(Loaded("good.so"));
    const std::vector<std::string> expected = {
        "VMOD: 'mods\\nullmod.so'\n",   "VMOD: bad VMOD_GetMod function\n", "VMOD: 'mods\\absent.so'\n",
        "VMOD: Load library failed.\n", "VMOD: 'mods\\good.so'\n",          "VMOD_GetMod ok\n",
    };
    EXPECT_EQ(Log(), expected);
}

// Each mod logs init, one line per frame with the frame's dt, and shutdown; the host then unloads
// it and the menu returns.
TEST_F(ModHostTest, ALaunchedModGetsInitFramesAndShutdownThenTheMenuComesBack) {
    struct Case {
        const char* mod;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"fixture", {"fixture: init\n", "fixture: frame 1 dt 16\n", "fixture: shutdown\n"}},
        {"fixture_three",
         {"fixture: init\n", "fixture: frame 1 dt 16\n", "fixture: frame 2 dt 16\n",
          "fixture: frame 3 dt 16\n", "fixture: shutdown\n"}},
        // Written in C: the host reaches it only through its table, also
        // under the sanitizers.
        {"fixture_c",
         {"fixture: c init\n", "fixture: c frame 1 dt 16\n", "fixture: c frame 2 dt 16\n",
          "fixture: c shutdown\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        std::string file = std::string(c.mod) + ".so";
        Link(file, c.mod);
        // Earlier cases' lines stay in the console, so the start point moves to keep ModLog to
        // this case.
        logStart = g_console->logCount;
        OnModsMenu();
        VMOD_Mod* mod = VMOD_LoadMod(file.c_str());
        ASSERT_NE(mod, nullptr);
        VMOD_LaunchMod(mod);
        EXPECT_EQ(g_requestedState, STATE_MOD_RUNNING);
        // Launching only requests the mod state and unsettles the machine; the mod runs from the
        // frame dispatch that follows.
        EXPECT_FALSE(g_stateSettled);

        bool sawRunning = false;
        RunUntil([&] {
            sawRunning |= g_modRunning;
            return VMOD_LaunchedMod() == nullptr;
        });
        EXPECT_EQ(ModLog(), c.calls);
        // The three-call case has a single frame, and g_modRunning is expected never to be seen
        // set there; longer cases expect it set at some point.
        EXPECT_EQ(sawRunning, c.calls.size() > 3) << "set only while Frame returns true";
        EXPECT_FALSE(g_modRunning);
        EXPECT_FALSE(Loaded(file));
        // Shutdown and the return to the menu happen on different frames, so the second loop waits
        // for the menu state.
        RunUntil([] { return g_gameState == STATE_MODS_MENU; });
        EXPECT_EQ(g_gameState, STATE_MODS_MENU);
    }
}

TEST_F(ModHostTest, WithNoLaunchedModTheModStateFallsBackToTheMenu) {
    MENU_EnterState(STATE_MOD_RUNNING);
    g_stateSettled = true;
    int frames = RunUntil([] { return g_gameState == STATE_MODS_MENU; }, 5);
    EXPECT_EQ(g_gameState, STATE_MODS_MENU);
    // The fallback takes a single frame.
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(g_modRunning);
}

TEST_F(ModHostTest, LaunchCopiesBothPlayersControlsAndTheTwoKeys) {
    Link("good.so", "fixture");
    for (auto& slot : g_config.bindings)
        for (int j = 0; j < CONFIG_BINDINGS; ++j)
            slot[j] = static_cast<int32_t>(&slot - g_config.bindings) * 100 + j + 2;
    g_config.levelUpKey = 0x0f;
    g_config.reloadKey = 0x13;
    VMOD_LaunchMod(VMOD_LoadMod("good.so"));
    // Mod control k reads player binding playerBinding[k]; player bindings 5 and 6 are never
    // copied.
    const int playerBinding[VMOD_CONTROL_COUNT] = {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
    for (int p = 0; p < 2; ++p) {
        int32_t b[PLAYER_BINDINGS];
        CFG_GetPlayerBindings(p, b);
        for (int k = 0; k < VMOD_CONTROL_COUNT; ++k)
            EXPECT_EQ(host->controls[k][p], b[playerBinding[k]]) << "control " << k << " player " << p;
    }
    EXPECT_NE(host->controls[0][0], host->controls[0][1]);
    EXPECT_EQ(host->levelUpKey, 0x0f);
    EXPECT_EQ(host->reloadKey, 0x13);
    EXPECT_EQ(host->reserved, 0);
    EXPECT_EQ(host->started, 1);
}

// Fixed byte offsets, because mods built separately read these fields by position. With 4-byte
// entries, controls[0][1] at 16 puts controls[0][0] at 12, and 11 controls × 2 players × 4 bytes =
// 88 ends the table at 100, where levelUpKey starts.
TEST_F(ModHostTest, TheHostObjectKeepsItsLayout) {
    auto at = [&](const void* field) {
        return static_cast<const char*>(field) - reinterpret_cast<const char*>(host);
    };
    EXPECT_EQ(at(&host->reserved), 8);
    EXPECT_EQ(at(&host->controls[0][1]), 16);
    EXPECT_EQ(at(&host->levelUpKey), 100);
    EXPECT_EQ(at(&host->reloadKey), 104);
    EXPECT_EQ(at(&host->started), 108);
}

TEST_F(ModHostTest, InterfacesEscapeAndTheCursorAxes) {
    EXPECT_EQ(host->GetInterface("DruskGFX"), static_cast<EngineInterface*>(&engine));
    // Interface names match exactly: a different case, a trailing space or another name all give
    // null.
    for (const char* name : {"DruskSFX", "druskgfx", "DruskGFX ", ""})
        EXPECT_EQ(host->GetInterface(name), nullptr) << name;
    EXPECT_EQ(host->GetInterface(nullptr), nullptr);

    engine.codesDown = {1, 57};
    // Input code 1 is held here but still reported as up.
    EXPECT_FALSE(host->IsInputDown(1)) << "Escape belongs to the program";
    EXPECT_TRUE(host->IsInputDown(57));
    EXPECT_FALSE(host->IsInputDown(30));

    CursorAt(123, 456);
    EXPECT_EQ(host->GetInputAxis(VMOD_AXIS_CURSOR_X), 123);
    EXPECT_EQ(host->GetInputAxis(VMOD_AXIS_CURSOR_Y), 456);
}

// Outside a batch each quad is drawn and ended at once and vertices get their own begin and end;
// inside one, everything waits for the single EndBatch.
TEST_F(ModHostTest, QuadsDrawAtOnceOutsideABatchAndOnlyQueueInsideOne) {
    host->DrawQuad(1, 2, 3, 4);
    host->DrawQuadRotated(1, 2, 3, 4, 0.5f);
    ScreenVertex v[3] = {};
    host->DrawVertices(v, 3);
    EXPECT_EQ(engine.events,
              (std::vector<std::string>{"quad", "end", "quad", "end", "begin", "vertices", "end"}));
    ASSERT_EQ(engine.submits.size(), 1u);
    // Vertices drawn through the host are submitted with a zero offset.
    EXPECT_EQ(engine.submits[0].offset[0], 0.0f);
    EXPECT_EQ(engine.submits[0].vertices.size(), 3u);
    EXPECT_EQ(engine.rotations, std::vector<float>{0.5f});

    engine.events.clear();
    host->BeginBatch();
    host->DrawQuad(1, 2, 3, 4);
    host->DrawQuadRotated(1, 2, 3, 4, 0.25f);
    host->DrawVertices(v, 3);
    host->EndBatch();
    EXPECT_EQ(engine.events, (std::vector<std::string>{"begin", "quad", "quad", "vertices", "end"}));
}

// Output longer than 511 characters is cut to 511, both in the console log and in drawn text; the
// view a mod gets tracks the console variable live.
TEST_F(ModHostTest, TextIsCutTo511AndVariablesShareOneLiveView) {
    std::string longText(600, 'x');
    host->ConsolePrintf("%s", longText.c_str());
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), std::string(511, 'x'));
    host->DrawTextF(5, 6, "%s%d", longText.c_str(), 7);
    ASSERT_EQ(engine.texts.size(), 1u);
    EXPECT_EQ(engine.texts[0].text, std::string(511, 'x'));
    // The host's text calls draw with the small font.
    EXPECT_TRUE(engine.texts[0].small);

    VMOD_VarView* view = host->GetVar("mod_speed");
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->name, "mod_speed");
    EXPECT_STREQ(view->text, "1");
    EXPECT_EQ(*view->value, 1.0f);
    EXPECT_EQ(host->GetVar("mod_speed"), view);
    CON_ExecuteLine(g_console, "set mod_speed 2.5");
    EXPECT_STREQ(view->text, "2.5");
    EXPECT_EQ(*view->value, 2.5f);
    EXPECT_TRUE(host->DeleteVar("mod_speed"));
    EXPECT_FALSE(host->DeleteVar("mod_speed"));
    EXPECT_EQ(CON_FindVar(g_console, "mod_speed"), nullptr);
}

// A plain function with no arguments, the shape AddCommand takes.
void ModCommand() {
    CON_Printf(g_console, "mod command ran\n");
}

TEST_F(ModHostTest, CommandsTexturesBlendingAndScreens) {
    EXPECT_NE(host->AddCommand("modcmd", &ModCommand), nullptr);
    host->Execute("modcmd");
    EXPECT_EQ(Log().back(), "mod command ran\n");
    EXPECT_TRUE(host->DeleteCommand("modcmd"));
    EXPECT_FALSE(host->DeleteCommand("modcmd"));

    int t = host->LoadTexture("ship.png");
    EXPECT_GE(t, 0);
    // A second load of the same name returns the first index and does not load again.
    EXPECT_EQ(host->LoadTexture("ship.png"), t) << "the name is reused";
    // The engine texture name gets the TVM_ prefix and the file is read from the mods folder.
    EXPECT_EQ(engine.loads, std::vector<std::string>{"TVM_ship.png <- mods\\ship.png"});
    engine.missing.insert("mods\\gone.png");
    EXPECT_EQ(host->LoadTexture("gone.png"), -1);

    engine.configLog.clear();
    host->SetBlendFunc(5, 6);
    host->SetTextureFilter(1);
    ASSERT_EQ(engine.configLog.size(), 3u);
    // SetBlendFunc writes the destination before the source, then the filter follows as a third
    // write.
    EXPECT_EQ(engine.configLog[0].first, ECFG_DEST_BLEND);
    EXPECT_EQ(engine.configLog[0].second.x.i, 6);
    EXPECT_EQ(engine.configLog[1].first, ECFG_SRC_BLEND);
    EXPECT_EQ(engine.configLog[1].second.x.i, 5);
    EXPECT_EQ(engine.configLog[2].first, ECFG_TEXTURE_FILTER);
    EXPECT_EQ(engine.configLog[2].second.x.i, 1);

    g_stateSettled = true;
    // Screen names match exactly, so a different case and the empty name request nothing.
    for (const char* name : {"Options", "controls", ""}) {
        host->OpenScreen(name);
        EXPECT_EQ(g_requestedState, STATE_NONE) << name;
    }
    host->OpenScreen(nullptr);
    // A null name leaves the settled flag untouched as well.
    EXPECT_TRUE(g_stateSettled);
    host->OpenScreen("options");
    EXPECT_EQ(g_requestedState, STATE_OPTIONS);
    EXPECT_FALSE(g_stateSettled);
}

// Only entries ending in .so that are not directories count; a text file and a directory named
// dir.so do not, and the list is sorted by name.
TEST_F(ModHostTest, ModsArePresentOnlyWhenTheFolderHoldsALibrary) {
    EXPECT_FALSE(STATE_AnyModsPresent());
    ASSERT_TRUE(testsupport::WriteBytes("mods/readme.txt", {'h', 'i'}));
    ASSERT_EQ(mkdir("mods/dir.so", 0755), 0);
    EXPECT_FALSE(STATE_AnyModsPresent());
    Link("b.so", "fixture");
    Link("a.so", "fixture");
    EXPECT_TRUE(STATE_AnyModsPresent());
    EXPECT_EQ(VMOD_ListLibraries(), (std::vector<std::string>{"a.so", "b.so"}));
}

TEST_F(ModHostTest, TheExampleModSpinsUnderTheCursorUntilFireIsPressed) {
    Link("example.so", "example");
    const VMOD_Info* info = VMOD_QueryInfo("example.so");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->name, "Spinner");
    EXPECT_EQ(info->apiVersion, VMOD_API_VERSION);

    for (auto& slot : g_config.bindings)
        slot[4] = 57;
    // The press that launched the mod is still held, so the mod has to wait for a fresh press
    // rather than stop at once.
    engine.codesDown.insert(57); // the launching press is still held
    OnModsMenu();
    VMOD_Mod* mod = VMOD_LoadMod("example.so");
    ASSERT_NE(mod, nullptr);
    VMOD_LaunchMod(mod);
    ASSERT_EQ(host->controls[4][0], 57);
    // Runs frames until the mod reports running, with the launching key still down throughout.
    RunUntil([] { return g_modRunning; });
    ASSERT_TRUE(g_modRunning);
    EXPECT_EQ(mod->showGameCursor, 1);
    EXPECT_EQ(ModLog("spinner: "), std::vector<std::string>{"spinner: started\n"});

    engine.codesDown.clear();
    CursorAt(200, 150);
    CON_ExecuteLine(g_console, "set spinner_speed 0.5");
    Next();
    GAME_DispatchStateFrame();
    ASSERT_FALSE(engine.rotations.empty());
    EXPECT_EQ(engine.loads, std::vector<std::string>{"TVM_spinner.tga <- mods\\spinner.tga"});
    bool drewSquare = false;
    for (const auto& q : engine.quads)
        drewSquare |= q.x == 168 && q.y == 118 && q.w == 64 && q.h == 64 &&
                      q.texture == engine.textures["TVM_spinner.tga"];
    EXPECT_TRUE(drewSquare);
    ASSERT_FALSE(engine.texts.empty());
    EXPECT_EQ(engine.texts[0].text.rfind("Spinner: 32 ms, press ", 0), 0u) << engine.texts[0].text;
    float angle = engine.rotations[0];
    Next();
    GAME_DispatchStateFrame();
    ASSERT_FALSE(engine.rotations.empty());
    // At 0.5 turns a second and 16 ms a frame the angle grows by 0.5 × 2π × 0.016 ≈ 0.0503
    // radians.
    EXPECT_NEAR(engine.rotations[0] - angle, 0.5f * 6.2831853f * 0.016f, 1e-4f) << "half a turn a second";

    // A fresh press of the control, after the release above, stops the mod.
    engine.codesDown.insert(57);
    RunUntil([] { return VMOD_LaunchedMod() == nullptr; });
    EXPECT_EQ(VMOD_LaunchedMod(), nullptr);
    EXPECT_FALSE(g_modRunning);
    EXPECT_FALSE(Loaded("example.so"));
    auto log = ModLog("spinner: ");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "spinner: stopped after 64 ms\n");
}

} // namespace
