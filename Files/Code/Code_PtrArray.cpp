/*
 * Stores pointers by index in a block that grows on demand, with null marking a free place.
 * Capacity counts the places allocated and used counts those that can be read; Reserve raises only
 * the first, and its callers then set the second.
 */
#include "Files/Code/Code_PtrArray.h"

#include "Files/Code/Code_Value.h"

namespace {

// The most places an array may have: their size stays far inside what one block can hold.
constexpr int32_t kMostPlaces = 1 << 28;

// Memory-manager growth fills the new places with zeros.
void Reserve(PtrArray* array, int32_t n) {
    if (n <= array->capacity) return;
    // 2^28 places of 8 bytes make 2^31 bytes, so within this limit the 32-bit byte count below
    // cannot wrap.
    static_assert(uint64_t(kMostPlaces) * sizeof(void*) < (uint64_t(1) << 32));
    array->items = static_cast<void**>(Code_Realloc(array->items, uint32_t(n) * sizeof(void*)));
    for (int32_t i = array->capacity; i < n; ++i) array->items[i] = nullptr;
    array->capacity = n;
}

}  // namespace

void PtrArray_SetAt(PtrArray* array, int32_t index, void* pointer) {
    if (index < 0 || index >= kMostPlaces) return;
    if (index >= array->capacity) {
        int32_t step = array->growth > 0 ? array->growth : 1;
        // Grows in whole steps past index: capacity 4, growth 3 and index 9 give 7, then 10.
        int32_t n = array->capacity;
        while (n <= index) n += step;
        Reserve(array, n);
    }
    array->items[index] = pointer;
    if (array->used < index + 1) array->used = index + 1;
}

void* PtrArray_Get(const PtrArray* array, int32_t index) {
    if (index < 0 || index >= array->used || !array->items) return nullptr;
    return array->items[index];
}

void PtrArray_Resize(PtrArray* array, int32_t n) {
    if (n <= 0) {
        Mem_Free(array->items);
        array->items = nullptr;
        array->capacity = 0;
        array->used = 0;
        return;
    }
    if (n > kMostPlaces) return;  // refused: the array stays as it is
    if (n > array->capacity) {
        Reserve(array, n);
    } else {
        // Shrinking keeps the block but clears the tail, so old pointers do not reappear when used
        // grows again.
        for (int32_t i = n; i < array->capacity; ++i) array->items[i] = nullptr;
    }
    array->used = n;
}

int32_t PtrArray_Append(PtrArray* array, void* pointer) {
    // Storing null through PtrArray_SetAt therefore frees a place for reuse here.
    for (int32_t i = 0; i < array->used; ++i) {
        if (!array->items[i]) {
            array->items[i] = pointer;
            return i;
        }
    }
    int32_t index = array->used;
    if (index >= array->capacity) Reserve(array, array->capacity + (array->growth > 0 ? array->growth : 1));
    array->items[index] = pointer;
    array->used = index + 1;
    return index;
}
