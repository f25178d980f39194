// The people of the city seen from above: the player, the passers-by, the hostiles, the police,
// the doctor and the story's characters, each in a colour family of their own.
#pragma once

#include <string>

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameCanvas.h"

// The character a person's sprite shows ("Man6" for spr_Man6Walk, "Player" for spr_PlayerBody),
// or empty for a sprite that shows no person.
std::string GameData_PersonOf(const std::string& spriteName);
// Frame n of a person's sprite: the pose its name gives (Walk, Legs, Body, Punch, Bat, Fall, ...).
void GameData_DrawPerson(gameart::Canvas& c, const game::SpriteRecord& s, int frame);
