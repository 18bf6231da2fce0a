// Raz'u'Deduzez, the typing mode.
#pragma once
#include <cstdint>

// Set by the state switch on every entry to the typing state; the typing
// frame clears the typed line when it sees it.
extern uint8_t g_typoLineReset;
