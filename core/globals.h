// Program-wide values that several modules read.
#pragma once
#include <cstdint>

#include "engine/drusk.h"

// Local time as the program keeps it (start-up, score writes).
struct LocalTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

// The engine object for the whole run.
extern EngineInterface* g_engine;

// Start-up and shut-down.
extern char g_basePath[260]; // working directory at start-up; program files are joined to it
extern bool g_safeMode;      // static terrain textures, no ground render texture
extern bool g_noSounds;      // sound off (chosen, or the device failed)
extern int32_t g_worldWidth, g_worldHeight;
extern float g_screenWidth, g_screenHeight;
extern uint32_t g_totalPlayMs;   // total milliseconds played over all runs
extern bool g_totalPlayMsLoaded; // read from the store this run (only then written back)
extern bool g_suspended;         // the window is inactive
// The text-input target handed to the engine at start-up: typed characters
// edit it until a text field hands the engine its own buffer. Nothing reads
// it (the game takes typed characters one at a time through GetChar), and
// without it the engine would edit an internal buffer of its own.
extern char g_textInput[510];
extern int32_t g_textInputLength;
extern LocalTime g_localTime;

// Frame values.
extern float g_frameDt;    // game time of the frame, seconds
extern float g_unpausedDt; // frame time before the console pause
extern int32_t g_frameMs;
extern int32_t g_uiClockMs;
extern float g_timeSeconds;
extern float g_cursorX, g_cursorY;
extern bool g_mouseMoved;
extern bool g_padCursor;
extern float g_screenFade;
extern int32_t g_screenshotCounter;
extern bool g_quitRequested;
extern bool g_uiMouseHoverBlocked;

// A launched mod's frame runs in place of the current state's frame.
extern bool g_modRunning;

// Camera offset: a world point w is drawn at w + offset.
extern float g_cameraX, g_cameraY;
// Seconds of the Reflex Boost bonus left (slow motion, lower sound pitch).
extern float g_reflexBoostTimer;
// Reflex Boost slow motion is in force this frame (set by the play frame).
extern bool g_reflexBoostActive;

// The current quest: stage 1..4 and number 1..10.
extern int g_questTier, g_questNumber;
// Times in a row the current quest was played again after failing; quest
// spawns are eased while it is above 0.
extern int32_t g_questFailStreak;

// Milliseconds each weapon id was held by player 0 in this game.
extern int32_t g_weaponUseMs[64];

// The local time now.
LocalTime GAME_GetLocalTime();
