// The status file game.cfg: the player's progress across runs.
#pragma once
#include "formats/status_block.h"

// The progress record, plain in memory.
extern StatusBlock g_status;
// Working copies of the two progress counters that the game reads and
// changes; saved into the record, taken from it by a successful load.
extern int g_questsCompleted;
extern int g_hardcoreCompleted;

// Program start: everything 0, four random filler words.
void GAME_InitStatusRecord();
// Reads game.cfg into the record. A missing file is written anew from the
// current record; a damaged one is reported and left for the next save.
void GAME_LoadStatus();
// Writes the record to game.cfg and reads it back.
void GAME_SaveStatus();

// Back to program start (tests).
void STATUS_ResetState();
