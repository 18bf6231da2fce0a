// The frame of the typing mode's state.
#pragma once

void TYPO_Frame();
