// A structure-aware mutation of game data files for the fuzzers: it keeps the "FORM" container
// holding together (the FORM size and every chunk size right) while it changes chunk sizes,
// counts and offsets, so that most mutated files get past the container check and reach the
// chunk readers.
#pragma once

#include <cstddef>
#include <cstdint>

// Mutates bytes in place (at most maxSize), returns the new size: LLVMFuzzerMutate, or a plain
// byte mutation outside libFuzzer.
using ByteMutator = size_t (*)(uint8_t* data, size_t size, size_t maxSize);

// Mutates the file in place (at most maxSize bytes), returns the new size. The same seed gives
// the same mutation.
size_t GameData_Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutator bytes);

