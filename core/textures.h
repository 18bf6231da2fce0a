// Loading textures by name and the texture indices the drawing code keeps.
#pragma once

// Loads `path` under `name` unless a texture of that name exists; its index, or -1.
int GFX_LoadTextureAs(const char* name, const char* path);
int GFX_LoadTexture(const char* path);

// Texture indices kept for the modules that draw with them (-1 until loaded).
extern int g_texBonuses;
extern int g_texParticles;
extern int g_texBulletI;
extern int g_groundTexture;
extern int g_terrainTextures[8];
