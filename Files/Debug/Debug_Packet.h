// The byte forms of the remote debugger's packets: a growing little-endian writer for replies and
// a bounds-checked reader for requests. Requests come from outside the process, so every read
// past the end gives zero and marks the reader as overrun instead of touching other memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class DebugWriter {
public:
    void Byte(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) { Put(&v, 2); }
    void U32(uint32_t v) { Put(&v, 4); }
    void S32(int32_t v) { Put(&v, 4); }
    void F32(float v) { Put(&v, 4); }
    void F64(double v) { Put(&v, 8); }
    void U64(uint64_t v) { Put(&v, 8); }
    void Bytes(const void* data, size_t n) {
        if (n) Put(data, n);
    }
    // u32 length with the terminating zero, the bytes and the zero; "<null>" for a missing text.
    void String(const char* text) {
        if (!text) text = "<null>";
        const size_t n = strlen(text);
        U32(uint32_t(n + 1));
        Bytes(text, n);
        Byte(0);
    }
    // u32 length, the bytes, zeros up to the next multiple of four.
    void BytesPadded(const void* data, uint32_t n) {
        U32(n);
        Bytes(data, n);
        while (bytes_.size() % 4) Byte(0);
    }
    void PatchU32(size_t at, uint32_t v) { memcpy(bytes_.data() + at, &v, 4); }
    size_t Size() const { return bytes_.size(); }
    const uint8_t* Data() const { return bytes_.data(); }
    void Clear() { bytes_.clear(); }

private:
    void Put(const void* data, size_t n) {
        const size_t at = bytes_.size();
        bytes_.resize(at + n);
        memcpy(bytes_.data() + at, data, n);
    }
    std::vector<uint8_t> bytes_;
};

// A counted list: the count is written first and patched once the entries are known.
class DebugCountedList {
public:
    explicit DebugCountedList(DebugWriter& w) : w_(w), at_(w.Size()) { w.U32(0); }
    void Add() { ++count_; }
    ~DebugCountedList() { w_.PatchU32(at_, count_); }
    DebugCountedList(const DebugCountedList&) = delete;
    DebugCountedList& operator=(const DebugCountedList&) = delete;

private:
    DebugWriter& w_;
    size_t at_;
    uint32_t count_ = 0;
};

class DebugReader {
public:
    DebugReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t S32() { return Get<int32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    double F64() { return Get<double>(); }
    // u32 length n, then n bytes; a zero is kept after them. A length beyond the packet
    // overruns the reader and gives an empty text.
    std::string String() {
        const uint32_t n = U32();
        if (overrun_ || n > Remaining()) {
            overrun_ = true;
            position_ = size_;
            return std::string();
        }
        std::string text(reinterpret_cast<const char*>(data_ + position_), n);
        position_ += n;
        // The debugger counts the terminating zero: the text ends at the first zero.
        const size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        return text;
    }
    // n raw bytes, or null (and overrun) when fewer remain.
    const uint8_t* Take(size_t n) {
        if (overrun_ || n > Remaining()) {
            overrun_ = true;
            position_ = size_;
            return nullptr;
        }
        const uint8_t* at = data_ + position_;
        position_ += n;
        return at;
    }
    void Skip(size_t n) { Take(n); }
    size_t Remaining() const { return size_ - position_; }
    size_t Position() const { return position_; }
    bool Overrun() const { return overrun_; }

private:
    template <typename T>
    T Get() {
        T v{};
        if (overrun_ || sizeof(T) > Remaining()) {
            overrun_ = true;
            position_ = size_;
            return v;
        }
        memcpy(&v, data_ + position_, sizeof(T));
        position_ += sizeof(T);
        return v;
    }
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool overrun_ = false;
};
