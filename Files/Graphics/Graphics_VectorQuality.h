// How vector sprites are smoothed: antialiasing on or off and its level 0..1, as scripts set them.
#pragma once

void VectorQuality_SetAntialias(bool on);
bool VectorQuality_GetAntialias();
void VectorQuality_SetLevel(double level);  // clamped to 0..1
double VectorQuality_GetLevel();
void VectorQuality_Reset();  // off, level 1
