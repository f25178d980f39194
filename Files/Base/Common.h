// CRC-32, the name-map string hash and the engine's random number generator.
#pragma once

#include <cstdint>

#include "Platform/StringHash.h"

void CRC32_BuildTable();
uint32_t crc32_update(const void* bytes, int32_t length, uint32_t value);
// From 0xFFFFFFFF and not inverted at the end: the complement of the usual CRC-32.
uint32_t CRC32_Buffer(const void* bytes, int32_t length);
uint32_t CRC32_String(const char* text);


// WELL512a, seeded with 0 at process start.
void Random_SetSeed(int32_t seed);
int32_t Random_GetSeed();
void Random_UseOldVersion(bool old);
uint32_t Random_Next();
double Random_Real(double x);
uint32_t Random_Int(int32_t n);  // in [0, |n|); 0 for n = 0
// For tests and the debugger: state word k (0 to 15) and the current mixing mask.
uint32_t Random_GetStateWord(int k);
uint32_t Random_GetMask();

// The C runtime's generator as the game's platform has it (start-up and restart seed it with
// 2101988): x = x * 214013 + 2531011, each draw (x >> 16) & 0x7FFF. Process-wide, seed 1 at start.
void CRandom_Seed(uint32_t seed);
int32_t CRandom_Next();

// The data file's format generation: new when the header's major version is above 1.
// Set by the header reader; consoles and text helpers read it.
void Game_SetNewFormat(bool newFormat);
bool Game_IsNewFormat();
