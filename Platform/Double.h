// Double to integer truncation with the x86 rule: NaN and values outside the target range give
// the "integer indefinite" value (0x80000000 or 0x8000000000000000) instead of undefined behaviour.
// Every place that truncates a double goes through these.
#pragma once

#include <cstdint>

inline int32_t Double_ToInt32(double d) {
    // Truncation keeps values in (-2^31 - 1, 2^31) inside the range.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(d);
}

inline int64_t Double_ToInt64(double d) {
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// The low 32 bits of the 64-bit truncation (how unsigned 32-bit results are taken from a double).
inline uint32_t Double_ToUInt32(double d) { return static_cast<uint32_t>(static_cast<uint64_t>(Double_ToInt64(d))); }

// True when the exponent bits are all ones (NaN or an infinity).
inline bool Double_IsNanOrInf(double d) {
    return !(d - d == 0.0);
}
