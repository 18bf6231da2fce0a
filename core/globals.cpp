/*
 * Defines the program-wide values declared in globals.h with their start-up values, and provides
 * the local time. GAME_GetLocalTime reads the platform hooks first: when they carry a date it
 * builds a fixed time from it, otherwise it reads the system clock.
 */
#include "core/globals.h"

#include "platform/plat_env.h"

#include <ctime>
#include <sys/time.h>

EngineInterface* g_engine = nullptr;

char g_basePath[260] = "";
bool g_safeMode = false;
bool g_noSounds = false;
int32_t g_worldWidth = 1024, g_worldHeight = 1024;
float g_screenWidth = 640.0f, g_screenHeight = 480.0f;
uint32_t g_totalPlayMs = 0;
bool g_totalPlayMsLoaded = false;
bool g_suspended = false;
char g_textInput[510] = {};
int32_t g_textInputLength = 0;
LocalTime g_localTime = {};

float g_frameDt = 0.0f;
float g_unpausedDt = 0.0f;
int32_t g_frameMs = 0;
int32_t g_uiClockMs = 0;
float g_timeSeconds = 0.0f;
float g_cursorX = 0.0f, g_cursorY = 0.0f;
bool g_mouseMoved = false;
bool g_padCursor = false;
float g_screenFade = 0.0f;
int32_t g_screenshotCounter = 0;
bool g_quitRequested = false;
bool g_uiMouseHoverBlocked = false;
bool g_modRunning = false;
int g_questTier = 1, g_questNumber = 1;
int32_t g_questFailStreak = 0;
int32_t g_weaponUseMs[64] = {};
float g_cameraX = 0.0f, g_cameraY = 0.0f;
float g_reflexBoostTimer = 0.0f;
bool g_reflexBoostActive = false;

LocalTime GAME_GetLocalTime() {
    const plat::Hooks& hooks = plat::GetHooks();
    if (hooks.haveDate) {
        // A set date reads as that day at noon, the same in every run.
        LocalTime t{};
        t.year = static_cast<uint16_t>(hooks.dateYear);
        t.month = static_cast<uint16_t>(hooks.dateMonth);
        t.dayOfWeek = static_cast<uint16_t>(hooks.dateDayOfWeek);
        t.day = static_cast<uint16_t>(hooks.dateDay);
        t.hour = 12;
        return t;
    }
    // gettimeofday supplies seconds and microseconds. localtime_r fills a caller-owned struct tm,
    // so no shared static result is touched.
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm tmv;
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tmv);
    LocalTime t;
    // struct tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1. tm_wday
    // keeps 0 for Sunday.
    t.year = static_cast<uint16_t>(tmv.tm_year + 1900);
    t.month = static_cast<uint16_t>(tmv.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(tmv.tm_wday);
    t.day = static_cast<uint16_t>(tmv.tm_mday);
    t.hour = static_cast<uint16_t>(tmv.tm_hour);
    t.minute = static_cast<uint16_t>(tmv.tm_min);
    t.second = static_cast<uint16_t>(tmv.tm_sec);
    // Microseconds run 0..999999, so this yields 0..999; e.g. 456789 gives 456.
    t.milliseconds = static_cast<uint16_t>(tv.tv_usec / 1000);
    return t;
}
