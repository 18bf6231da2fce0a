// Raz'u'Deduzez, the typing mode: creatures carry words, typing a word and
// pressing Enter shoots the creature that carries it.
#pragma once
#include <cstdint>

#include "game/creature.h"

constexpr int TYPO_WORD_SIZE = 64;
constexpr int TYPO_LINE_MAX = 17; // characters of the typed line
constexpr int TYPO_NAME_MAX = 100;
constexpr int TYPO_NAME_SIZE = 32;
constexpr int TYPO_WORD_LIST_SIZE = 42;

// The word of the creature in each slot, the spare included.
extern char g_typoWords[CREATURE_TABLE_SIZE][TYPO_WORD_SIZE];
// The typed line and its length.
extern char g_typoLine[TYPO_LINE_MAX + 1];
extern int32_t g_typoLineLength;
// Set by the state switch on every entry to the typing state; the typing
// frame clears the typed line when it sees it.
extern uint8_t g_typoLineReset;
// Where the player shoots: the last creature whose word was typed.
extern float g_typoAimTarget[2];
extern bool g_typoAimTargetSet; // false until the first typing frame of the run
// Enter presses with a non-empty line, and lines that named a creature.
extern int32_t g_typoShots;
extern int32_t g_typoHits;
// Names of the high-score list that make words, built once per run.
extern char g_typoNames[TYPO_NAME_MAX][TYPO_NAME_SIZE];
extern int32_t g_typoNameCount;
extern uint8_t g_typoNamesBuilt;

extern const char* const g_typoWordList[TYPO_WORD_LIST_SIZE];

// Shots and hits back to 0 for a new game.
void TYPO_ResetForNewGame();
// Everything back to program start (tests).
void TYPO_ResetState();

// The simulation part of the typing frame and the restored frame time: the typed
// line, the update of the world, the spawn clock, the score, the world and
// word drawing and the end of the game. The frame in app/ adds the heads-up
// display, the typing box and the state transition.
void TYPO_FrameSimulation();
// Typed-line reset, Enter and one typed character. Sets the fire and reload
// requests of this frame.
void TYPO_HandleTyping(bool* fire, bool* reload);
// The spawn clock: a pair of creatures from both sides whenever it runs out.
void TYPO_UpdateSpawning();
// The typing box at the bottom left with the line and its blinking cursor.
void TYPO_DrawTypingBox();
// The counters into the current score record.
void TYPO_StoreCounters();

int32_t TYPO_SpawnCreature(const float pos[2], const float colour[4], int32_t type);
// The per-player update of this mode, in place of PLAYER_Update.
void TYPO_FireAt(const float target[2], bool fire, bool reload);
// Builds the word of the creature in `slot`.
void TYPO_MakeWord(int32_t slot);
const char* TYPO_RandomWord(bool mayBeThe);
const char* TYPO_RandomPlayerName();
// No other active creature carries `word`.
bool TYPO_WordIsFree(const char* word, int32_t slot);
// First active creature whose word equals `word` exactly; -1 for none.
int32_t TYPO_FindCreatureByWord(const char* word);
void TYPO_DrawWords();
