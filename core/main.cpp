// The program's entry point.
#include "core/startup.h"

int main() { return GAME_Main(); }
