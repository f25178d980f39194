// The growable pointer array of the variable-name tables: a capacity, a used count (one past the
// highest index stored) and a growth step. The array holds pointers; it does not own them.
#pragma once

#include <cstdint>

struct PtrArray {
    int32_t capacity;
    int32_t used;
    int32_t growth;  // places added when an append finds the array full (at least 1)
    void** items;
};

// Stores at index (growing to fit); the used count becomes at least index + 1.
void PtrArray_SetAt(PtrArray* array, int32_t index, void* pointer);
// Null outside the used count.
void* PtrArray_Get(const PtrArray* array, int32_t index);
// n places, all in use (null where nothing was stored); 0 frees the items.
void PtrArray_Resize(PtrArray* array, int32_t n);
// Stores in the first null place below the used count, or appends; returns the index used.
int32_t PtrArray_Append(PtrArray* array, void* pointer);
