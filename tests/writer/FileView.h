// A deliberately tiny reader for checking written game data files byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Values are put together byte by byte, low byte first, so neither the host's byte order nor
// alignment matters. A read past the end throws, which fails the test.
struct FileView {
    // Not a copy: the vector has to outlive the view.
    const std::vector<uint8_t>& bytes;

    void Need(size_t at, size_t count) const {
        if (at + count > bytes.size()) throw std::out_of_range("read past the end at " + std::to_string(at));
    }
    uint8_t U8(size_t at) const {
        Need(at, 1);
        return bytes[at];
    }
    uint16_t U16(size_t at) const {
        Need(at, 2);
        // For example 0x22, 0x56 gives 0x5622, which is 22050.
        return uint16_t(bytes[at] | bytes[at + 1] << 8);
    }
    int16_t I16(size_t at) const { return int16_t(U16(at)); }
    uint32_t U32(size_t at) const {
        Need(at, 4);
        // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
        // not fit a signed int.
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    uint64_t U64(size_t at) const { return uint64_t(U32(at)) | uint64_t(U32(at + 4)) << 32; }
    float F32(size_t at) const {
        const uint32_t bits = U32(at);
        float value;
        // Copies the bit pattern; a cast would convert the number instead.
        std::memcpy(&value, &bits, 4);
        return value;
    }
    std::string Tag(size_t at) const {
        Need(at, 4);
        return std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
    }

    // The text of a string reference: length word before it, NUL after it.
    std::string Str(uint32_t ref) const {
        // A reference points at the first character, with the length four bytes before it. A
        // smaller reference would wrap around in the subtraction below.
        if (ref < 4) throw std::out_of_range("string reference " + std::to_string(ref));
        const uint32_t length = U32(ref - 4);
        // The extra byte is the NUL. The sum is made in size_t so that a huge length does not wrap
        // in 32 bits.
        Need(ref, size_t(length) + 1);
        if (bytes[ref + length] != 0) throw std::runtime_error("string without its NUL");
        return std::string(bytes.begin() + long(ref), bytes.begin() + long(ref + length));
    }
    std::string StrAt(size_t at) const { return Str(U32(at)); }

    // Chunks in file order: {tag, payload offset, payload size}.
    struct Chunk {
        std::string tag;
        // Counted from the start of the file, past the chunk's own tag and size.
        uint32_t payload;
        uint32_t size;
    };
    std::vector<Chunk> Chunks() const {
        std::vector<Chunk> chunks;
        // The first 8 bytes are the outer tag and size. A first chunk of size 4 puts the next one
        // at 8 + 8 + 4 = 20.
        for (size_t at = 8; at < bytes.size();) {
            const uint32_t size = U32(at + 4);
            chunks.push_back({Tag(at), uint32_t(at + 8), size});
            at += 8 + size_t(size);
        }
        return chunks;
    }
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const Chunk& c : Chunks()) tags.push_back(c.tag);
        return tags;
    }
    Chunk Find(const std::string& tag) const {
        for (const Chunk& c : Chunks())
            if (c.tag == tag) return c;
        throw std::runtime_error("no chunk " + tag);
    }
    // Record i of a list chunk.
    uint32_t Record(const std::string& tag, uint32_t index) const {
        const Chunk c = Find(tag);
        // The payload starts with the record count, followed by one file offset per record. Index
        // 2 is therefore read at payload + 12.
        if (index >= U32(c.payload)) throw std::out_of_range("record index");
        return U32(c.payload + 4 + 4 * index);
    }
};
