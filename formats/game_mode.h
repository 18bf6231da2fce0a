// Game modes: the int32 of the settings record and the byte of a score record.
#pragma once

enum GameMode : int {
    GAME_MODE_SURVIVAL = 1,
    GAME_MODE_RUSH = 2,
    GAME_MODE_QUESTS = 3,
    GAME_MODE_TYPO = 4,
    GAME_MODE_TUTORIAL = 8,
};
