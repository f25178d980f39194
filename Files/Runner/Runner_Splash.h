// The start-up splash: "splash.png" of the bundle folder, shown for five frames letterboxed on a
// black screen (never in unit-test mode).
#pragma once

#include <cstdint>

struct SplashRect {
    float left, top, right, bottom;
};
// Where an image of w x h goes on a back buffer of W x H, keeping its aspect ratio.
SplashRect Splash_ComputeRect(int32_t backWidth, int32_t backHeight, int32_t imageWidth, int32_t imageHeight);

bool Splash_Exists();
void Runner_ShowSplash();
// Draws splash frame n (n >= 0); -1 frees the file's bytes.
void Splash_Draw(int32_t frame);
