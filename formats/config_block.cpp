/*
 * Builds, converts, checks and stores the 1152-byte velkar.cfg record, and keeps its parental-lock
 * password as a stretched SHA-256 digest. SetDefaults gives the starting record, and FromBytes and
 * ToBytes copy the raw image. Sanitize pulls the fields used as indices, sizes or numbers back
 * into range, using a fresh default record for its fallbacks. ReadFixedSizeFile sorts a file into
 * missing, unreadable, wrong size or exact. LoadForLock uses that result to create, overwrite or
 * read the file through SaveForLock. The password functions change only the password field; saving
 * it is a separate SaveForLock call.
 */
#include "config_block.h"

#include "engine/drusk.h"
#include "platform/plat_fs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

void ConfigBlock_SetDefaults(ConfigBlock& b) {
    // Row 0 is slot 0 and row 1 is slot 1; slots 2 to 9 keep the zeros from the memset below.
    static const int32_t kBindings[2][CONFIG_BINDINGS] = {
        {KEY_W, KEY_S, KEY_A, KEY_D, INPUT_CODE_MOUSE_BUTTON0, INPUT_CODE_UNBOUND, INPUT_CODE_UNBOUND, KEY_Q,
         KEY_E, INPUT_CODE_JOY_X, INPUT_CODE_JOY_Y, INPUT_CODE_JOY_Z, INPUT_CODE_JOY_RX, INPUT_CODE_UNBOUND,
         INPUT_CODE_UNBOUND, INPUT_CODE_UNBOUND},
        {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_RCONTROL, INPUT_CODE_UNBOUND, INPUT_CODE_UNBOUND,
         KEY_DELETE, KEY_NEXT, INPUT_CODE_JOY_X, INPUT_CODE_JOY_Y, INPUT_CODE_JOY_Z, INPUT_CODE_JOY_RX,
         INPUT_CODE_UNBOUND, INPUT_CODE_UNBOUND, INPUT_CODE_UNBOUND}};

    // Zeroing first leaves every padding, reserved and unmentioned field at 0, so a written
    // default record carries no stray bytes.
    std::memset(&b, 0, sizeof(b));
    b.showArrow[0] = b.showArrow[1] = 1;
    b.detailFlagA = 1;
    b.detailFlagB = 1;
    b.detailFlagC = 1;
    b.playerCount = 1;
    b.gameMode = 1;
    // Slots 2 to 9 stay at 0, which Sanitize accepts because it compares against these same
    // defaults.
    b.moveMethod[0] = b.moveMethod[1] = 2;
    b.terrainScale = 1.0f;
    b.listCount = 1;
    for (int i = 0; i < CONFIG_LISTS; ++i) {
        b.listIndex[i] = i;
        std::strcpy(b.listNames[i], "default");
    }
    std::strcpy(b.playerName, "Ostrel");
    b.reserved1a4 = 100;
    // In hundredths of a degree, these are 90 and 270 degrees.
    b.povRight = 9000;
    b.povLeft = 27000;
    b.screenBpp = 32;
    b.screenWidth = 800;
    b.screenHeight = 600;
    std::memcpy(b.bindings, kBindings, sizeof(kBindings));
    b.infoTexts = 1;
    b.reserved450 = 1;
    b.soundFreqAdjust = 1;
    b.sfxVolume = 1.0f;
    b.musicVolume = 1.0f;
    b.detailLevel = 5;
    b.mouseSensitivity = 0.5f;
    b.levelUpKey = INPUT_CODE_MOUSE_BUTTON0 + 1;
    b.reloadKey = INPUT_CODE_MOUSE_BUTTON0 + 2;
}

// A plain byte copy with no byte swapping, relying on the header's little-endian assertion. Values
// arrive unchecked; only ConfigBlock_Sanitize brings them into range.
void ConfigBlock_FromBytes(const uint8_t* bytes, ConfigBlock& block) {
    std::memcpy(&block, bytes, sizeof(block));
}

void ConfigBlock_ToBytes(const ConfigBlock& block, uint8_t* bytes) {
    std::memcpy(bytes, &block, sizeof(block));
}

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// NaN fails every comparison and would pass through a plain clamp unchanged, so any non-finite
// value takes the fallback instead.
float ClampFloat(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Input codes run from 1 to 382 (unbound); 0 is what unused slots hold.
int32_t ValidInputCode(int32_t code) {
    return (code >= 0 && code <= INPUT_CODE_UNBOUND) ? code : INPUT_CODE_UNBOUND;
}

// Forces a NUL into the last byte and returns the length of the text.
size_t Terminate(char* text, size_t capacity) {
    // `capacity` must be at least 1, and the returned length is always below it. Text that already
    // ends earlier keeps its shorter length.
    text[capacity - 1] = '\0';
    return std::strlen(text);
}

} // namespace

void ConfigBlock_Sanitize(ConfigBlock& b) {
    // Fallbacks come from a fresh default record, so they follow any change to
    // ConfigBlock_SetDefaults.
    ConfigBlock d;
    ConfigBlock_SetDefaults(d);

    b.playerCount = Clamp(b.playerCount, 1, 2);
    // Game modes: 1 Survival, 2 Rush, 3 Quests, 4 typing mode, 8 tutorial.
    if (!((b.gameMode >= 1 && b.gameMode <= 4) || b.gameMode == 8)) b.gameMode = d.gameMode;
    for (int s = 0; s < CONFIG_SLOTS; ++s) {
        // Moving methods 1..5, aiming methods 0..5; unused slots keep their 0.
        if ((b.moveMethod[s] < 1 || b.moveMethod[s] > 5) && b.moveMethod[s] != d.moveMethod[s])
            b.moveMethod[s] = d.moveMethod[s];
        if (b.aimMethod[s] < 0 || b.aimMethod[s] > 5) b.aimMethod[s] = d.aimMethod[s];
        for (int k = 0; k < CONFIG_BINDINGS; ++k)
            b.bindings[s][k] = ValidInputCode(b.bindings[s][k]);
    }
    b.levelUpKey = ValidInputCode(b.levelUpKey);
    b.reloadKey = ValidInputCode(b.reloadKey);

    b.detailLevel = Clamp(b.detailLevel, 1, 5);
    b.sfxVolume = ClampFloat(b.sfxVolume, 0.0f, 1.0f, d.sfxVolume);
    b.musicVolume = ClampFloat(b.musicVolume, 0.0f, 1.0f, d.musicVolume);
    if (!std::isfinite(b.mouseSensitivity)) b.mouseSensitivity = d.mouseSensitivity;
    // The ground texture is 1024/s pixels square.
    if (b.terrainScale != 0.5f && b.terrainScale != 1.0f && b.terrainScale != 2.0f && b.terrainScale != 4.0f)
        b.terrainScale = 1.0f;

    b.scorePeriod = static_cast<uint8_t>(b.scorePeriod > 3 ? 0 : b.scorePeriod);
    b.listCount = Clamp(b.listCount, 1, 7);
    // Runs after listCount is clamped, so the upper bound is at least 0. For example, listCount 3
    // with selectedList 9 gives 2.
    b.selectedList = Clamp(b.selectedList, 0, b.listCount - 1);
    for (auto& name : b.listNames)
        Terminate(name, CONFIG_LIST_NAME);
    int32_t nameLength = static_cast<int32_t>(Terminate(b.playerName, CONFIG_PLAYER_NAME));
    // The stored length is capped by the real string length. For example, "Ostrel" with a stored
    // 40 gives 6, and a negative value gives 0.
    b.playerNameLength = Clamp(b.playerNameLength, 0, nameLength);
}

// Asks for size + 1 bytes, so a longer file is read as size + 1 and reported WrongSize, while a
// shorter one stops at end of file. `out` is written only on Ok. When the open fails, the errno it
// leaves decides: ENOENT or ENOTDIR means Missing, anything else means Unreadable. ferror is read
// before fclose because the stream is gone afterwards.
FixedFileResult ReadFixedSizeFile(const char* path, void* out, size_t size) {
    FILE* f = plat::OpenRegularFile(path);
    if (!f)
        return errno == ENOENT || errno == ENOTDIR ? FixedFileResult::Missing : FixedFileResult::Unreadable;
    std::vector<uint8_t> buf(size + 1);
    size_t n = std::fread(buf.data(), 1, buf.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return FixedFileResult::Unreadable;
    if (n != size) return FixedFileResult::WrongSize;
    std::memcpy(out, buf.data(), size);
    return FixedFileResult::Ok;
}

// When the file is missing and the write is skipped, the second read is still Missing and the
// result is false. On WrongSize the file is overwritten and `record` keeps its own contents. On
// Ok, `record` takes the file image without being sanitized.
bool ConfigBlock_LoadForLock(const char* path, ConfigBlock& record) {
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    FixedFileResult r = ReadFixedSizeFile(path, bytes, sizeof(bytes));
    if (r == FixedFileResult::Missing) {
        ConfigBlock_SaveForLock(path, record);
        r = ReadFixedSizeFile(path, bytes, sizeof(bytes));
    }
    // A file that is there but cannot be read is never replaced.
    if (r == FixedFileResult::Missing || r == FixedFileResult::Unreadable) return false;
    if (r == FixedFileResult::Ok)
        ConfigBlock_FromBytes(bytes, record);
    else
        ConfigBlock_SaveForLock(path, record);
    return true;
}

// The write result is not examined, so a failed write leaves the old file and the caller is not
// told.
void ConfigBlock_SaveForLock(const char* path, const ConfigBlock& record) {
    uint8_t bytes[CONFIG_BLOCK_SIZE];
    ConfigBlock_ToBytes(record, bytes);
    plat::WriteFileAtomic(path, bytes, sizeof(bytes));
}

// ---- parental-lock password ----------------------------------------------

namespace {

// A digest field starts with this byte, which no typed password does.
constexpr uint8_t kDigestMarker = 0x01;
// SetPassword keeps only this many characters, and CheckPassword rejects a longer typed text on
// the digest path. After setting "abcdefghij", only "abcdefgh" matches.
constexpr int kPasswordChars = 8;
// Counts every hash: one seeded with the domain text, then 4095 more.
constexpr int kDigestRounds = 4096;

// A SHA-256 over bytes, starting from the standard initial hash values. After Final the state
// holds padding, so an object serves for one digest only.
struct Sha256 {
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block[64];
    size_t used = 0;
    uint64_t total = 0;

    static uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    // Reads the 64-byte block as sixteen big-endian words, expands them to 64 schedule words, runs
    // 64 rounds, and adds the result into `h`.
    void Compress() {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
                   uint32_t(block[4 * i + 2]) << 8 | block[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = hh + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
    }

    void Update(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        total += n;
        while (n--) {
            block[used++] = *p++;
            if (used == 64) {
                Compress();
                used = 0;
            }
        }
    }

    // `bits` is taken before padding because the padding bytes pass through Update and also raise
    // `total`. If 56 or more bytes are pending, the zero loop runs into the next block. An empty
    // message becomes one block: 0x80, 55 zeros and an eight-byte length.
    void Final(uint8_t out[32]) {
        uint64_t bits = total * 8;
        uint8_t pad = 0x80;
        Update(&pad, 1);
        pad = 0;
        while (used != 56)
            Update(&pad, 1);
        for (int i = 7; i >= 0; --i) {
            uint8_t byte = uint8_t(bits >> (8 * i));
            Update(&byte, 1);
        }
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                out[4 * i + j] = uint8_t(h[i] >> (24 - 8 * j));
    }
};

// Stretched digest of a password of at most 8 characters.
void PasswordDigest(const char* text, size_t length, uint8_t out[CONFIG_PASSWORD]) {
    // sizeof includes the terminating NUL, so 22 bytes are hashed before the password. This makes
    // the result differ from a plain SHA-256 of the text.
    static const char kDomain[] = "torvash parental lock";
    uint8_t h[32];
    Sha256 first;
    first.Update(kDomain, sizeof(kDomain));
    first.Update(text, length);
    first.Final(h);
    for (int i = 1; i < kDigestRounds; ++i) {
        Sha256 s;
        s.Update(h, sizeof(h));
        s.Update(text, length);
        s.Final(h);
    }
    // The stored 9 bytes are the marker followed by the first 8 of the 32 digest bytes.
    out[0] = kDigestMarker;
    std::memcpy(out + 1, h, CONFIG_PASSWORD - 1);
}

} // namespace

// Any nonzero first byte counts, whether it is the digest marker or old plain text. After
// SetPassword, even of an empty text, this is true.
bool ConfigBlock_HasPassword(const ConfigBlock& block) {
    return block.password[0] != 0;
}

void ConfigBlock_SetPassword(ConfigBlock& block, const char* text) {
    // A null text is treated as empty, and strnlen stops at 8 characters without reading further.
    size_t length = text ? strnlen(text, kPasswordChars) : 0;
    PasswordDigest(text ? text : "", length, block.password);
}

void ConfigBlock_ClearPassword(ConfigBlock& block) {
    std::memset(block.password, 0, sizeof(block.password));
}

bool ConfigBlock_CheckPassword(const ConfigBlock& block, const char* typed) {
    if (!typed) typed = "";
    size_t length = std::strlen(typed);
    if (block.password[0] == kDigestMarker) {
        if (length > kPasswordChars) return false;
        uint8_t digest[CONFIG_PASSWORD];
        PasswordDigest(typed, length, digest);
        return std::memcmp(digest, block.password, sizeof(digest)) == 0;
    }
    // Older files: the text itself, NUL-terminated or filling the field.
    size_t stored = strnlen(reinterpret_cast<const char*>(block.password), CONFIG_PASSWORD);
    return length == stored && std::memcmp(typed, block.password, stored) == 0;
}
