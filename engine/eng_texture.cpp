// Not built yet.
#include "eng_texture.h"

namespace drusk {
void ResetTextureState() {}
bool LoadTexture(const char*, const char*) { return false; }
bool CreateRenderTexture(const char*, int, int) { return false; }
void DestroyTexture(int) {}
int GetTextureIndex(const char*) { return -1; }
void BindTexture(int, int) {}
bool MakeNormalMap(int) { return false; }
bool SaveTexture(int, const char*) { return false; }
TextureSlot* GetTextureSlot(int) { return nullptr; }
int HighestUsedTextureSlot() { return -1; }
void EmptyAllTextureSlots() {}
void ReleaseAllTextureSlots() {}
} // namespace drusk
