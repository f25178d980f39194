// Typed values of the saved-game buffer: each write is a buffer value of its data type (s32, u32,
// f32, f64, text); each read notes when the buffer ran out, so that a reader can refuse a buffer
// cut short before it acts on what it read.
#pragma once

#include <cstdint>

class IBuffer;

struct SaveOut {
    IBuffer* buffer;
    void S32(int32_t n);
    void U32(uint32_t n);
    void F32(float f);
    void F64(double d);
    void Flag(bool on) { S32(on ? 1 : 0); }
    // A null text is written as an empty one.
    void Text(const char* text);
};

struct SaveIn {
    IBuffer* buffer;
    bool ok = true;
    int32_t S32();
    uint32_t U32();
    float F32();
    double F64();
    bool Flag() { return S32() != 0; }
    // A memory-manager copy of the text read, or null (ok false) when the buffer ran out.
    char* Text();
    // Bytes left to read.
    int32_t Left() const;
    // A count of records of at least minBytes each: false (and ok false) when it is negative or
    // more records than the bytes left can hold.
    bool Count(int32_t count, int32_t minBytes);
};
