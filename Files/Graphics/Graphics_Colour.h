// Colour conversions shared by the drawing code and the colour built-ins. Script colours are
// 0x00BBGGRR (red in the low byte); device colours are ARGB words.
#pragma once

#include <cstdint>

// 255 above 1, 0 below 0 (and for not a number), else the value x 255 truncated.
uint32_t colour_from_unit(double x);
// Script colour to device colour: red and blue exchanged, the alpha byte on top.
uint32_t Colour_BGRToARGB(uint32_t colour, uint32_t alphaByte);
// The low 24 bits of a device colour with the alpha byte on top (no exchange).
uint32_t Colour_SetAlphaByte(uint32_t colour, uint32_t alphaByte);
// Per channel a x (1 - amount) + b x amount, rounded half to even, low 8 bits kept (an amount
// outside 0..1 wraps channels); bits 24-31 of the result are 0.
uint32_t Colour_Merge(uint32_t a, uint32_t b, float amount);
uint32_t Colour_Lerp(uint32_t a, uint32_t b, float amount);

struct HSVBytes {
    uint8_t hue, saturation, value;  // hue 255 stands for 360 degrees
};
HSVBytes Colour_ToHSV(uint32_t colour);
uint32_t Colour_FromHSV(uint8_t hue, uint8_t saturation, uint8_t value);
