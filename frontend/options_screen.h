// The options screen: sound and music volumes, graphics detail, mouse
// sensitivity and the info-texts switch, edited in the settings record.
#pragma once

// Content of the options panel, drawn every frame while it is visible.
void MENU_OptionsScreen();

// Back to program start: fresh widget records (tests).
void MENU_ResetOptionsScreen();
