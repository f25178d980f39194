// The motion, instance and room built-ins ("Game.." group): counting, finding, creating,
// changing and destroying instances, room switches and the end or restart of the game.
#pragma once

// Registers the group's built-ins; their order fixes their indices.
void Game_RegisterFunctions();

// Is the point inside the triangle? Two edges at the first corner belong to it, the edge between
// the other two does not.
bool Math_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
