// Named stand-ins for the parts of the simulation not built yet.
#include "game/pending.h"

void HUD_ResetBonusPanels() {}
void QUEST_ResetForNewGame() {}
void PROJECTILE_ResetForNewGame() {}
void DIRECTOR_ResetForNewGame() {}
void CREATURE_ResetForNewGame() {}
void TUT_ResetForNewGame() {}
void BONUS_ResetForNewGame() {}
void PERK_ResetForNewGame() {}
void TYPO_ResetForNewGame() {}
void FX_InitPool() {}
void PROJECTILE_ClearAll() {}
int DIRECTOR_SecretWeaponGiven() {
    return 1;
}
void PLAYER_Draw() {}
void CREATURE_DrawAll() {}
void PROJECTILE_DrawAll(float) {}
void BONUS_DrawAll() {}
int PROJECTILE_CountActive() {
    return 0;
}
int BONUS_CountActive() {
    return 0;
}
void DIGEST_AddPendingState(DigestHash&) {}
