// UTF-8 as the engine reads it: characters are 16-bit code points of one to three bytes.
// The length of a character comes from its lead byte alone (below 0x80 one byte; bit 0x20
// set three bytes; else two), and continuation bytes are taken as they come. A sequence cut
// short by the terminator is read as its lead byte alone, so no helper reads past the NUL.
#pragma once

#include <cstdint>

uint16_t Utf8_Decode(const char* text);
// Decodes the character at text and moves the pointer past it (a NUL moves it by one byte).
uint16_t Utf8_Next(const char*& text);
// Writes 1 byte below 0x80, 2 below 0x800, else 3 (low 16 bits only), and moves the pointer.
void Utf8_Put(char*& text, uint32_t codePoint);
int Utf8_EncodedLength(uint32_t codePoint);
int Utf8_CharLength(const char* text);  // bytes of the character at text (0 at the NUL)
int32_t Utf8_Length(const char* text);  // characters before the terminator
// Case-blind for ASCII letters; the difference of the code points where the walk stopped.
int Utf8_Compare(const char* a, const char* b);
// Exact comparison of at most n characters; 0 when they match.
int Utf8_CompareN(const char* a, const char* b, int32_t n);
// The first position in text, stepping by characters, where pattern starts; null if none.
const char* Utf8_Find(const char* text, const char* pattern);

float Math_FloorF(float x);
float Math_FmodF(float a, float b);
