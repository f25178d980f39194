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

// A relaunch sequence: two data files back to back, run one after the other in one process. The
// second begins where the first one's FORM size says the first ends, with "FORM" of its own.
// The length of the first file: all of size when the bytes hold one file only.
size_t GameData_FirstFileLength(const uint8_t* data, size_t size);
// GameData_Mutate of one file of a sequence (either, by the seed) or of the one file.
size_t GameData_MutateSequence(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutator bytes);
// A sequence of the first file of a and the first file of b (a's first file alone when both do not
// fit in maxSize), written to out; its size.
size_t GameData_JoinSequence(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t* out,
                             size_t maxSize);

