// The frame drawing reaches sprites and backgrounds through its draw hooks; these are the
// sprite table's and the background table's answers.
#pragma once

// Fills in the sprite and background hooks of the frame drawing, keeping the others.
struct FrameDrawHooks;
void Graphics_AddResourceDrawHooks(FrameDrawHooks* hooks);
