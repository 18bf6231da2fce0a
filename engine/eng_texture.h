// The 256 named texture slots.
#pragma once
#include <cstdint>
#include <vector>

#include "../platform/plat_gfx.h"

namespace drusk {

enum { TEXTURE_SLOT_COUNT = 256 };

struct TextureSlot {
    char* name;               // engine's own copy
    plat::GfxTexture* texture;
    bool renderTarget;
    int width;                // the image's own size / the requested size
    int height;
    bool hasBackup;           // render target contents kept in memory
    std::vector<uint32_t> backup;
};

void ResetTextureState();

bool LoadTexture(const char* name, const char* path);
bool CreateRenderTexture(const char* name, int width, int height);
void DestroyTexture(int index);
int GetTextureIndex(const char* name);
void BindTexture(int index, int stage);
bool MakeNormalMap(int index);
bool SaveTexture(int index, const char* path);

// Slot table access for the device code (backup, restore, reset, release).
TextureSlot* GetTextureSlot(int index);
int HighestUsedTextureSlot();
// Empties every slot without releasing (device creation).
void EmptyAllTextureSlots();
// Releases and deletes every slot (device release).
void ReleaseAllTextureSlots();

} // namespace drusk
