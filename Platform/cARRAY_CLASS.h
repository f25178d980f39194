// The engine's growable arrays, resized through the memory manager (whose growth is
// zero-filled, so new places start empty):
//   cARRAY_CLASS<T>           owned object pointers, deleted when the array lets them go;
//   cARRAY_CLASS_NO_DELETE<T> object pointers owned elsewhere;
//   cARRAY_MEMORY<T>          owned memory-manager blocks (texts and the like);
//   cARRAY_STRUCTURE<T>       plain elements stored in place.
// SetLength(0) releases everything; every array does that at exit.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/MemoryManager.h"

namespace carray_detail {

// Resizes an item block to n elements. The memory manager never shrinks a block, so places
// dropped by a shrink are cleared: a later growth must find them empty again.
template <typename E>
bool Resize(E*& items, int32_t oldLength, int32_t n) {
    const uint64_t bytes = uint64_t(n) * sizeof(E);
    if (bytes > 0x7FFFFFFF) return false;
    void* grown = MemoryManager_Realloc(items, uint32_t(bytes), __FILE__, __LINE__);
    if (!grown) return false;
    items = static_cast<E*>(grown);
    for (int32_t i = n; i < oldLength; ++i) items[i] = E{};
    return true;
}

enum class Release { kNone, kDelete, kFree };

template <typename T, Release R>
struct PointerArray {
    int32_t length = 0;
    T** items = nullptr;

    PointerArray() = default;
    ~PointerArray() { SetLength(0); }
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;

    void SetLength(int32_t n) {
        if (n < 0) n = 0;
        if (n == length && (n != 0 || !items)) return;
        if (n < length) {
            for (int32_t i = n; i < length; ++i) ReleaseItem(i);
        }
        if (n == 0) {
            MemoryManager_Free(items);
            items = nullptr;
            length = 0;
            return;
        }
        if (Resize(items, length, n)) length = n;
    }

    // The element at i, null outside the array.
    T* Get(int32_t i) const { return (i >= 0 && i < length) ? items[i] : nullptr; }
    T*& operator[](int32_t i) { return items[i]; }
    T* const& operator[](int32_t i) const { return items[i]; }

private:
    void ReleaseItem(int32_t i) {
        T* item = items[i];
        items[i] = nullptr;
        if (!item) return;
        if constexpr (R == Release::kDelete) delete item;
        if constexpr (R == Release::kFree) MemoryManager_Free(item);
    }
};

}  // namespace carray_detail

template <typename T>
using cARRAY_CLASS = carray_detail::PointerArray<T, carray_detail::Release::kDelete>;
template <typename T>
using cARRAY_CLASS_NO_DELETE = carray_detail::PointerArray<T, carray_detail::Release::kNone>;
template <typename T = char>
using cARRAY_MEMORY = carray_detail::PointerArray<T, carray_detail::Release::kFree>;

template <typename T>
struct cARRAY_STRUCTURE {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

    int32_t length = 0;
    T* items = nullptr;

    cARRAY_STRUCTURE() = default;
    ~cARRAY_STRUCTURE() { SetLength(0); }
    cARRAY_STRUCTURE(const cARRAY_STRUCTURE&) = delete;
    cARRAY_STRUCTURE& operator=(const cARRAY_STRUCTURE&) = delete;

    void SetLength(int32_t n) {
        if (n < 0) n = 0;
        if (n == 0) {
            MemoryManager_Free(items);
            items = nullptr;
            length = 0;
            return;
        }
        if (n == length) return;
        if (carray_detail::Resize(items, length, n)) length = n;
    }

    T& operator[](int32_t i) { return items[i]; }
    const T& operator[](int32_t i) const { return items[i]; }
};
