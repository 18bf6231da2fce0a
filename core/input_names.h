// Display names of input codes and of the aiming and moving methods.
#pragma once

// Receives every key name made or copied; valid until the next call.
extern char g_keyNameBuffer[64];

// Display name of an input code, in g_keyNameBuffer. Not reentrant: format one
// name before asking for the next.
const char* INPUT_GetKeyName(int code);
// Display names of AimMethod and MoveMethod values; "Unknown" outside them.
const char* INPUT_GetAimMethodName(int method);
const char* INPUT_GetMoveMethodName(int method);
