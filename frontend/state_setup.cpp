/*
 * Collects the steps of a state switch that reach into the game, status, mods, scores and console
 * modules, so the state driver calls only thin wrappers. Counting a game start raises one counter
 * in the status record, chosen by the configured mode; in quest mode it also sets up the chosen
 * quest. STATE_ScreenContent maps a state to the function that draws its screen panel.
 */
#include "frontend/state_setup.h"

#include "core/console.h"
#include "core/globals.h"
#include "core/mods.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/status.h"
#include "formats/game_mode.h"
#include "frontend/controls_screen.h"
#include "frontend/credits.h"
#include "frontend/databases.h"
#include "frontend/extras_screen.h"
#include "frontend/high_scores.h"
#include "frontend/mods_menu.h"
#include "frontend/options_screen.h"
#include "frontend/panels.h"
#include "frontend/perk_screen.h"
#include "frontend/play_menu.h"
#include "frontend/puzzle.h"
#include "frontend/quest_select.h"
#include "frontend/states.h"
#include "game/game_reset.h"
#include "game/quests.h"
#include "game/typo.h"

void STATE_GameReset() {
    GAME_Reset();
    g_levelUpSlideMs = 0; // the level-up prompt starts hidden in a new game
}

void STATE_CountGameStart() {
    switch (g_config.gameMode) {
    case GAME_MODE_QUESTS: {
        // QUEST_Index turns the tier and number into a slot. A slot outside 0..STATUS_QUESTS-1
        // adds no count, yet the quest is still set up below.
        int index = QUEST_Index(g_questTier, g_questNumber);
        if (index >= 0 && index < STATUS_QUESTS) ++g_status.questStarts[index];
        QUEST_Setup(g_questTier, g_questNumber);
        break;
    }
    case GAME_MODE_SURVIVAL:
    case GAME_MODE_RUSH:
    case GAME_MODE_TYPO:
        // Survival, rush and typo pass through STATE_CountModeStart, so each of these counters is
        // raised in one place only.
        STATE_CountModeStart(g_config.gameMode);
        break;
    // Any mode that is neither quests nor one of the three above counts as otherStarts, as it also
    // does in STATE_CountModeStart's default.
    default:
        ++g_status.otherStarts;
        break;
    }
}

void STATE_CountModeStart(int gameMode) {
    switch (gameMode) {
    case GAME_MODE_SURVIVAL:
        ++g_status.survivalStarts;
        break;
    case GAME_MODE_RUSH:
        ++g_status.rushStarts;
        break;
    case GAME_MODE_TYPO:
        ++g_status.typoStarts;
        break;
    default:
        ++g_status.otherStarts;
        break;
    }
}

bool STATE_AnyModsPresent() {
    return VMOD_AnyModsPresent();
}

void STATE_SetMainItemRows() {
    MENU_SetMainItemRows();
}

void STATE_ForceOnePlayer() {
    g_config.playerCount = 1;
}

void STATE_ResetTypedLine() {
    g_typoLineReset = 1;
}

// Only states whose panel shows a per-state drawing function have a case here. Every other state,
// main menu and play among them, gets null.
PanelFn STATE_ScreenContent(int state) {
    switch (state) {
    case STATE_PLAY_MENU:
        return &MENU_PlayGameScreen;
    case STATE_OPTIONS:
        return &MENU_OptionsScreen;
    case STATE_CONTROLS:
        return &MENU_ControlsScreen;
    case STATE_EXTRAS:
        return &MENU_ExtrasScreen;
    case STATE_QUEST_SELECT:
        return &MENU_QuestSelectScreen;
    case STATE_HIGH_SCORES:
        return &MENU_HighScoresScreen;
    case STATE_WEAPONS_DATABASE:
        return &MENU_WeaponsDatabaseScreen;
    case STATE_PERKS_DATABASE:
        return &MENU_PerksDatabaseScreen;
    case STATE_CREDITS:
        return &CRED_CreditsScreen;
    case STATE_MODS_MENU:
        return &VMOD_ModsScreen;
    case STATE_PUZZLE:
        return &PUZZLE_GameScreen;
    default:
        return nullptr;
    }
}

void STATE_ReloadScores() {
    SCORE_Reload();
}

void STATE_SaveStatus() {
    GAME_SaveStatus();
}

bool STATE_ConsoleOpen() {
    return CON_IsOpen();
}
