// The game modes, as stored in the settings record's gameMode field.
#pragma once

enum GameMode {
    GAME_MODE_SURVIVAL = 1,
    GAME_MODE_RUSH = 2,
    GAME_MODE_QUESTS = 3,
    GAME_MODE_TYPO = 4,
    GAME_MODE_TUTORIAL = 8,
};
