// Program start-up and shut-down.
#pragma once
#include <cstdint>

#include "engine/drusk.h"

// The whole run: start-up, the engine's run loop, shut-down. Returns 0.
int GAME_Main();

EngineInterface* ENGINE_LoadLibrary(const char* path);
int REG_ReadDword(const char* key, const char* name, uint32_t* result, uint32_t defaultValue);
int REG_WriteDword(const char* key, const char* name, uint32_t value);
// Reads "timePlayed" into g_totalPlayMs; false when the key cannot be opened.
bool GAME_ReadPlayTime();

void GAME_InitSoundAndGround();
bool GAME_OnSuspend();
bool GAME_OnRestore();
