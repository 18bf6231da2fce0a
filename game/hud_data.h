// Values the simulation writes for the heads-up display to show.
#pragma once

// Per player: seconds of the weapon pick-up flash; set to 2.0 when a weapon is handed over.
extern float g_weaponPickupFlash[2];
