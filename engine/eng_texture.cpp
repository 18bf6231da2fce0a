// The 256 named texture slots. Images come from the resource archive when it
// holds the exact path and from the disk otherwise; .jaz images go through the
// engine's own decoder, everything else through the image layer.
#include "eng_texture.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "../platform/plat_fs.h"
#include "../platform/plat_image.h"
#include "eng_archive.h"
#include "eng_config.h"
#include "eng_device.h"
#include "eng_jaz.h"

namespace drusk {

namespace {

const char kSlotsUsed[] = "All texture slots are used.";
const char kSlotNotFree[] = "D3D: Texture slot not free.";
const char kCouldNotLoad[] = "D3D: Could not load a texture.";
const char kCouldNotCreate[] = "D3D: Could not create a texture.";

TextureSlot* g_slots[TEXTURE_SLOT_COUNT];
int g_highestUsed = -1;

char* CopyName(const char* name) {
    size_t n = std::strlen(name) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, name, n);
    return copy;
}

TextureSlot* NewSlot(const char* name) {
    char* copy = CopyName(name);
    if (!copy) return nullptr;
    auto* slot = new TextureSlot();
    slot->name = copy;
    slot->texture = nullptr;
    slot->renderTarget = false;
    slot->width = slot->height = 0;
    slot->hasBackup = false;
    return slot;
}

// Frees the record; the texture is released only when asked.
void DeleteSlot(TextureSlot* slot, bool releaseTexture) {
    if (!slot) return;
    if (releaseTexture && slot->texture) plat::GfxReleaseTexture(slot->texture);
    std::free(slot->name);
    delete slot;
}

int FirstFreeSlot() {
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i)
        if (!g_slots[i]) return i;
    return -1;
}

void Occupy(int index, TextureSlot* slot) {
    g_slots[index] = slot;
    if (g_highestUsed < index) g_highestUsed = index;
}

// Makes a managed texture in the chosen texture format from decoded pixels.
plat::GfxTexture* TextureFromImage(const plat::Image& img) {
    plat::GfxTexture* tex = plat::GfxCreateTexture(img.width, img.height, TextureFormat(), false);
    if (!tex) return nullptr;
    if (!plat::GfxWriteTexture(tex, img.argb.data(), img.width, img.height)) {
        plat::GfxReleaseTexture(tex);
        return nullptr;
    }
    return tex;
}

bool EndsWithJaz(const char* path) {
    size_t n = std::strlen(path);
    return n >= 3 && std::memcmp(path + n - 3, "jaz", 3) == 0;
}

// Loads the slot's image from the archive entry or the file at path.
bool LoadSlotImageUnguarded(TextureSlot* slot, const char* path) {
    if (!path) return false;
    if (slot->texture) {
        plat::GfxReleaseTexture(slot->texture);
        slot->texture = nullptr;
    }
    const uint8_t* entry = nullptr;
    uint32_t entrySize = 0;
    bool inArchive = ArchiveLoaded() && ArchiveFind(path, &entry, &entrySize);
    std::vector<uint8_t> file;
    const uint8_t* bytes = entry;
    size_t size = entrySize;
    if (!inArchive) {
        if (!plat::ReadWholeFile(path, file)) return false;
        bytes = file.data();
        size = file.size();
    }

    // Sizes the device cannot make are refused from the header, before any
    // pixels are allocated.
    const int most = plat::GfxMaxTextureSize();
    plat::Image img;
    if (EndsWithJaz(path)) {
        std::vector<uint8_t> tga;
        int width = 0, height = 0;
        if (!JAZ_Decode(bytes, size, tga, &width, &height, most)) return false;
        slot->width = width;
        slot->height = height;
        if (!plat::ImageDecode(tga.data(), tga.size(), img, nullptr, most)) return false;
    } else {
        if (!plat::ImageDecode(bytes, size, img, nullptr, most)) return false;
        slot->width = img.width;
        slot->height = img.height;
    }
    slot->texture = TextureFromImage(img);
    return slot->texture != nullptr;
}

// Running out of memory for a texture fails its load; nothing is thrown
// across the engine interface.
bool LoadSlotImage(TextureSlot* slot, const char* path) {
    try {
        return LoadSlotImageUnguarded(slot, path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

void ResetTextureState() {
    // Textures go back to the device only while it exists.
    bool live = plat::GfxHasDevice();
    for (auto& slot : g_slots) {
        DeleteSlot(slot, live);
        slot = nullptr;
    }
    g_highestUsed = -1;
}

bool LoadTexture(const char* name, const char* path) {
    int index = FirstFreeSlot();
    if (index < 0) {
        SetLastMessage(kSlotsUsed);
        return false;
    }
    if (!name) {
        SetLastMessage(kCouldNotLoad);
        return false;
    }
    if (GetTextureIndex(name) >= 0) {
        SetLastMessage(kSlotNotFree);
        return false;
    }
    TextureSlot* slot = NewSlot(name);
    if (!slot || !LoadSlotImage(slot, path)) {
        SetLastMessage(kCouldNotLoad);
        DeleteSlot(slot, true);
        return false;
    }
    Occupy(index, slot);
    return true;
}

bool CreateRenderTexture(const char* name, int width, int height) {
    int index = FirstFreeSlot();
    if (index < 0) return false;
    plat::GfxTexture* tex = name ? plat::GfxCreateTexture(width, height, g_eng.displayFormat, true) : nullptr;
    TextureSlot* slot = tex ? NewSlot(name) : nullptr;
    if (!slot) {
        if (tex) plat::GfxReleaseTexture(tex);
        SetLastMessage(kCouldNotCreate);
        return false;
    }
    slot->texture = tex;
    slot->renderTarget = true;
    slot->width = width;
    slot->height = height;
    Occupy(index, slot);
    return true;
}

void DestroyTexture(int index) {
    if (index < 0 || index >= TEXTURE_SLOT_COUNT || !g_slots[index]) return;
    DeleteSlot(g_slots[index], true);
    g_slots[index] = nullptr;
    // One step only, even when lower slots are empty: name searches simply
    // look at a few empty slots.
    if (index == g_highestUsed) g_highestUsed = index - 1;
}

int GetTextureIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0; i <= g_highestUsed; ++i)
        if (g_slots[i] && std::strcmp(g_slots[i]->name, name) == 0) return i;
    return -1;
}

void BindTexture(int index, int stage) {
    if (index < 0 || index >= TEXTURE_SLOT_COUNT || !g_slots[index] || !g_slots[index]->texture) return;
    plat::GfxSetTexture(stage, g_slots[index]->texture);
}

bool MakeNormalMap(int index) {
    TextureSlot* slot = GetTextureSlot(index);
    if (!slot || !slot->texture) return false;
    // Running out of memory fails like any other step: what was made is
    // released and nothing is thrown across the engine interface.
    plat::GfxTexture* tex = nullptr;
    try {
        plat::Image source;
        if (!plat::GfxReadTexture(slot->texture, source.argb, &source.width, &source.height)) return false;
        plat::Image normals;
        if (!plat::ImageNormalMap(source, 1.0f, normals)) return false;
        tex = plat::GfxCreateTexture(slot->width, slot->height, TextureFormat(), false);
        if (!tex) return false;
        if (normals.width != slot->width || normals.height != slot->height ||
            !plat::GfxWriteTexture(tex, normals.argb.data(), normals.width, normals.height)) {
            plat::GfxReleaseTexture(tex);
            return false;
        }
    } catch (const std::bad_alloc&) {
        plat::GfxReleaseTexture(tex);
        return false;
    }
    plat::GfxReleaseTexture(slot->texture);
    slot->texture = tex;
    return true;
}

bool SaveTexture(int index, const char* path) {
    TextureSlot* slot = GetTextureSlot(index);
    if (!slot || !slot->texture || !path) return false;
    try {
        plat::Image img;
        if (!plat::GfxReadTexture(slot->texture, img.argb, &img.width, &img.height)) return false;
        return plat::ImageWriteTga(path, img);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

TextureSlot* GetTextureSlot(int index) {
    return index >= 0 && index < TEXTURE_SLOT_COUNT ? g_slots[index] : nullptr;
}

int HighestUsedTextureSlot() {
    return g_highestUsed;
}

void EmptyAllTextureSlots() {
    for (auto& slot : g_slots) {
        DeleteSlot(slot, false);
        slot = nullptr;
    }
    g_highestUsed = -1;
}

void ReleaseAllTextureSlots() {
    for (auto& slot : g_slots) {
        DeleteSlot(slot, true);
        slot = nullptr;
    }
    g_highestUsed = -1;
}

} // namespace drusk
