// The motion, instance and room built-ins ("Game.." group): counting, finding, creating,
// changing and destroying instances, room switches and the end or restart of the game.
#pragma once

// Registers the group's built-ins; their order fixes their indices.
void Game_RegisterFunctions();
