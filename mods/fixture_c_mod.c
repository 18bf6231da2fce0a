/* A test mod written in C: no C++ compiler, no C++ type information. Its
 * object is a pointer to a table of three functions followed by the fields
 * the host reads and writes, laid out as the host expects. The host's
 * operations are reached the same way, through its table. Each call is
 * written to the console log as "fixture: c ...". */
#include <stdbool.h>
#include <stdint.h>

#define VISIBLE __attribute__((visibility("default")))

struct Host;
struct HostTable {
    void (*ConsolePrintf)(struct Host* self, const char* format, ...); /* slot 0, the only one used */
};
struct Host {
    const struct HostTable* table;
};

struct Mod;
struct ModTable {
    void (*Init)(struct Mod* self);
    void (*Shutdown)(struct Mod* self);
    bool (*Frame)(struct Mod* self, int dtMs);
};
struct Mod {
    const struct ModTable* table;
    struct Host* host;
    uint8_t showGameCursor;
};

struct Info {
    char name[32];
    char author[32];
    float version;
    int32_t apiVersion;
};

static int s_frames;

static void Say(struct Mod* self, const char* text, int a, int b) {
    self->host->table->ConsolePrintf(self->host, text, a, b);
}

static void ModInit(struct Mod* self) {
    s_frames = 0;
    Say(self, "fixture: c init\n", 0, 0);
}

static void ModShutdown(struct Mod* self) {
    Say(self, "fixture: c shutdown\n", 0, 0);
}

static bool ModFrame(struct Mod* self, int dtMs) {
    ++s_frames;
    Say(self, "fixture: c frame %d dt %d\n", s_frames, dtMs);
    return s_frames < 2;
}

static const struct ModTable s_table = {ModInit, ModShutdown, ModFrame};
static struct Mod s_mod = {&s_table, 0, 0};
static const struct Info s_info = {"Fixture C", "Tester", 1.0f, 2};

VISIBLE const struct Info* VMOD_GetInfo(void) {
    return &s_info;
}

VISIBLE struct Mod* VMOD_GetMod(void) {
    return &s_mod;
}
