// With-iteration of compiled code: the block runs once for every instance its target denotes,
// with self set to that instance and other to the code's previous self. The instances are
// collected when the block starts, so what the body creates, destroys or deactivates does not
// change which instances it visits.
#pragma once

#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* savedSelf;
    CInstance* savedOther;
    CInstance** list;    // first element null; null when there is nothing to visit
    CInstance** cursor;  // one past the element of the next instance to visit
};

// Collects the instances and makes the first one self; the count (0 none, -1 for noone).
int32_t With_Begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target);
// Moves self to the next instance; false at the end.
bool With_Next(WithIterator* it, CInstance** self);
// Frees the list and restores self and other.
void With_End(WithIterator* it, CInstance** self, CInstance** other);
