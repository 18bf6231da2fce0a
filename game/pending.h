// Parts of the simulation that are not built yet: each is a named empty
// function in pending.cpp until its module lands.
#pragma once

struct DigestHash;

// The HUD's bonus panels back to inactive, slide 0, "Empty".
void HUD_ResetBonusPanels();
// Per-game values of the quest clock and the completion timer.
void QUEST_ResetForNewGame();
// Shock-chain links; all shots, rockets and sprite effects inactive.
void PROJECTILE_ResetForNewGame();
// Spawn timer, wave stage, secret weapon given, hurt and fired flags.
void DIRECTOR_ResetForNewGame();
// First-kills record and the plague kills counter.
void CREATURE_ResetForNewGame();
// Tutorial stage and clocks.
void TUT_ResetForNewGame();
// Bonus timers, bonusShotsActive, pick-up flashes; all bonuses inactive.
void BONUS_ResetForNewGame();
// Choices stale, Doctor target, Jinxed timer, level-up prompt slide.
void PERK_ResetForNewGame();
// Typing-mode shots and hits.
void TYPO_ResetForNewGame();
// The effect pool emptied.
void FX_InitPool();
// All shots and particles inactive.
void PROJECTILE_ClearAll();
// Id of the secret weapon granted in this game (24 or 25; else none).
int DIRECTOR_SecretWeaponGiven();
// Drawing of the world's layers.
void PLAYER_Draw();
void CREATURE_DrawAll();
void PROJECTILE_DrawAll(float alpha);
void BONUS_DrawAll();
// Live shots and bonuses, for the digest line.
int PROJECTILE_CountActive();
int BONUS_CountActive();
// The tables not built yet add their records to the world digest.
void DIGEST_AddPendingState(DigestHash& h);
