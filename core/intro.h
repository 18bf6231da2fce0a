// The loading sequence, the intro and the texture-loading helpers.
#pragma once

int GFX_LoadTextureAs(const char* name, const char* path);
int GFX_LoadTexture(const char* path);

bool GAME_LoadResourcesStep();
void GAME_InitData();
bool GAME_InitCore();
bool GAME_IntroFrame();
// Waits for the sound loader thread, if it was started.
void GAME_WaitForWorkers();

// Texture indices kept for the modules that draw with them.
extern int g_texBonuses;
extern int g_texParticles;
extern int g_texBulletI;
extern int g_groundTexture;
extern int g_terrainTextures[8];

// Puts the intro into its start-up state (tests).
void GAME_ResetIntro();
