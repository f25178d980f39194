/*
 * Mutates game data files while keeping their chunk structure mostly intact, so that inputs get
 * past the container check and reach the code behind it. GameData_Mutate copies the input into a
 * vector, lets a Mutation make one random edit there, usually rewrites the FORM header to match
 * the new length, and copies the result back over the input. Two files back to back are split
 * where the first one ends; one half is mutated and the two are joined again. Callers' buffers
 * must have room for maxSize bytes, not just for the current input.
 */
#include "fuzz/GameDataMutator.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Little-endian and built byte by byte, so p needs no alignment: 10 01 00 00 (hex) reads as 0x110,
// or 272.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Positions are offsets into the file, so an edit that changes its length makes those of later
// chunks stale. Run makes a single edit per walk for that reason.
struct Chunk {
    size_t at;  // the tag
    // Length of the payload alone; the next chunk starts at at + 8 + size.
    uint32_t size;
};

// The chunks of a file that holds together; false for anything else.
bool Walk(const std::vector<uint8_t>& file, std::vector<Chunk>* chunks) {
    // Only the tag is checked. The FORM size is not compared with the file's length, so a file
    // whose FORM size is wrong can still be edited by chunk.
    if (file.size() < 8 || memcmp(file.data(), "FORM", 4) != 0) return false;
    size_t at = 8;
    while (file.size() - at >= 8) {
        const uint32_t size = ReadU32(&file[at + 4]);
        // Compared with what is left, not by adding to the offset, so a huge size cannot wrap. In
        // a 24-byte file with a chunk at 8, the largest size accepted is 24 - 8 - 8 = 8.
        if (size > file.size() - at - 8) return false;
        chunks->push_back({at, size});
        at += 8 + size;
    }
    // One to seven stray bytes at the end, or a header with no chunks, make the file count as
    // unstructured.
    return at == file.size() && !chunks->empty();
}

class Mutation {
public:
    Mutation(std::vector<uint8_t>& file, size_t maxSize, unsigned seed, ByteMutator bytes)
        : m_file(file), m_maxSize(maxSize), m_rand(seed ? seed : 1), m_bytes(bytes) {}

    // A number from 0 to n - 1, or 0 when n is 0, which avoids a division by zero.
    uint32_t Below(uint32_t n) { return n ? uint32_t(m_rand() % n) : 0; }

    // Mutates whole or chunk by chunk; false when the result needs no FORM size repair.
    bool Run() {
        std::vector<Chunk> chunks;
        if (!Walk(m_file, &chunks)) {
            MutateRange(0, m_file.size());
            return true;
        }
        const Chunk& chunk = chunks[Below(uint32_t(chunks.size()))];
        // Three in ten edits change a payload and three set one word; the other four cases get one
        // in ten each.
        switch (Below(10)) {
            case 0:
            case 1:
            case 2: MutatePayload(chunk); break;
            case 3:
            case 4:
            case 5: SetWord(chunk, chunks); break;
            case 6:
                // A chunk size that no longer matches: the container check must refuse it.
                WriteU32(&m_file[chunk.at + 4], Interesting(ReadU32(&m_file[chunk.at + 4]), chunks));
                // The edit keeps the file's length, so a FORM size that was right stays right
                // without the repair.
                return Below(4) == 0;
            case 7: DropChunk(chunk); break;
            case 8: CopyChunk(chunk, chunks[Below(uint32_t(chunks.size()))]); break;
            default: MutateRange(0, m_file.size()); break;
        }
        return true;
    }

private:
    // Hands bytes [from, from + count) to the byte mutator and splices the result back.
    size_t MutateRange(size_t from, size_t count) {
        std::vector<uint8_t> part(m_file.begin() + long(from), m_file.begin() + long(from + count));
        // The part may grow into what the rest of the file leaves below the limit: with a limit of
        // 100 and 30 bytes taken from a file of 80, room is 100 - 50 = 50. If the rest already
        // fills the limit, the part may only keep its length.
        const size_t room = m_maxSize > m_file.size() - count ? m_maxSize - (m_file.size() - count) : count;
        // The extra byte keeps the buffer non-empty even when count and room are both 0, since the
        // mutator is told it has at least one byte.
        part.resize(std::max(room, count) + 1);
        const size_t made = m_bytes(part.data(), count, std::max<size_t>(room, 1));
        part.resize(std::min(made, part.size()));
        m_file.erase(m_file.begin() + long(from), m_file.begin() + long(from + count));
        m_file.insert(m_file.begin() + long(from), part.begin(), part.end());
        return part.size();
    }

    void MutatePayload(const Chunk& chunk) {
        const size_t made = MutateRange(chunk.at + 8, chunk.size);
        // The chunk's offset still holds, because only bytes after its header moved. Writing the
        // new length keeps the following chunks reachable by a walk.
        WriteU32(&m_file[chunk.at + 4], uint32_t(made));
    }

    // A value a count, size or offset read from the file may trip on.
    uint32_t Interesting(uint32_t old, const std::vector<Chunk>& chunks) {
        static const uint32_t kValues[] = {0, 1, 2, 3, 4, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF,
                                           0x10000, 0x0FFFFFFF, 0x10000000, 0x20000000, 0x3FFFFFFF,
                                           0x40000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
        const Chunk& other = chunks[Below(uint32_t(chunks.size()))];
        switch (Below(8)) {
            case 0:
            case 1: return kValues[Below(sizeof kValues / sizeof kValues[0])];
            case 2: return old + 1 + Below(8);
            // Wraps for small values: an old value of 0 gives 0xFFFFFFFF down to 0xFFFFFFF8.
            case 3: return old - 1 - Below(8);
            case 4: return Below(2) ? old * 2 : old / 2;
            case 5: return uint32_t(other.at + 8 + Below(2) * other.size);  // a payload's start or end
            // The end of the file or up to 8 bytes before it. A walked file has at least 16 bytes,
            // so this cannot go below zero.
            case 6: return uint32_t(m_file.size() - Below(9));
            default: return other.size + Below(2) * 4;
        }
    }

    // Counts and offsets of list chunks stand at the front of the payload: most writes go there.
    void SetWord(const Chunk& chunk, const std::vector<Chunk>& chunks) {
        if (chunk.size < 4) return MutatePayload(chunk);
        const uint32_t words = chunk.size / 4;
        // Half the picks are limited to the first 16 words and half range over all of them. In a
        // payload of 100 words the front 16 get about 58% of the writes.
        const uint32_t index = Below(2) ? Below(std::min<uint32_t>(words, 16)) : Below(words);
        uint8_t* word = &m_file[chunk.at + 8 + size_t(index) * 4];
        WriteU32(word, Interesting(ReadU32(word), chunks));
    }

    void DropChunk(const Chunk& chunk) {
        m_file.erase(m_file.begin() + long(chunk.at), m_file.begin() + long(chunk.at + 8 + chunk.size));
    }

    // Copies a chunk in front of another (a repeated chunk, or one out of order).
    void CopyChunk(const Chunk& chunk, const Chunk& before) {
        if (m_file.size() + 8 + chunk.size > m_maxSize) return MutatePayload(chunk);
        // Copied out first, since a vector cannot insert a range of its own elements. Both
        // arguments may be the same chunk, which then simply appears twice.
        std::vector<uint8_t> copy(m_file.begin() + long(chunk.at), m_file.begin() + long(chunk.at + 8 + chunk.size));
        m_file.insert(m_file.begin() + long(before.at), copy.begin(), copy.end());
    }

    std::vector<uint8_t>& m_file;
    size_t m_maxSize;
    std::minstd_rand m_rand;
    ByteMutator m_bytes;
};

}  // namespace

size_t GameData_Mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutator bytes) {
    std::vector<uint8_t> file(data, data + size);
    Mutation mutation(file, maxSize, seed, bytes);
    const bool repair = mutation.Run();
    // Now and then the FORM size is left wrong too: that refusal must hold as well.
    if (file.size() >= 8 && repair && mutation.Below(64) != 0) {
        // Applies to unstructured input too, so in 63 of 64 cases any result of 8 bytes or more
        // gets a FORM header. A file of 40 bytes is given the size 32.
        memcpy(file.data(), "FORM", 4);
        WriteU32(&file[4], uint32_t(file.size() - 8));
    }
    // The cut comes after the repair, so a file shortened here claims more bytes than it has.
    if (file.size() > maxSize) file.resize(maxSize);
    memcpy(data, file.data(), file.size());
    return file.size();
}

// Returns size itself unless a second FORM header follows the first file, so a smaller result
// means a sequence. A first size field of 24 puts the second header at 32 and needs at least 40
// bytes in all.
size_t GameData_FirstFileLength(const uint8_t* data, size_t size) {
    if (size < 16 || memcmp(data, "FORM", 4) != 0) return size;
    // Summed in 64 bits, so a size field near 0xFFFFFFFF cannot wrap to a small offset.
    const uint64_t first = 8 + uint64_t(ReadU32(data + 4));
    if (first + 8 > size || memcmp(data + first, "FORM", 4) != 0) return size;
    return size_t(first);
}

size_t GameData_MutateSequence(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutator bytes) {
    const size_t first = GameData_FirstFileLength(data, size);
    if (first == size) return GameData_Mutate(data, size, maxSize, seed, bytes);
    // The part mutated gets the room the other one leaves.
    const bool second = (seed & 1) != 0;
    const size_t from = second ? first : 0;
    const size_t length = second ? size - first : first;
    const size_t other = size - length;
    if (maxSize <= other) return size;
    std::vector<uint8_t> part(data + from, data + from + length);
    // Grown to its full room because GameData_Mutate writes its result in place; the next line
    // trims it to the length made. With a limit of 100 and 40 bytes in the other file, the room is
    // 60.
    part.resize(maxSize - other);
    part.resize(GameData_Mutate(part.data(), length, part.size(), seed >> 1, bytes));
    // Assembled apart from data, since a first file of a new length would overwrite the second
    // before it was copied.
    std::vector<uint8_t> joined;
    if (second) joined.assign(data, data + first);
    joined.insert(joined.end(), part.begin(), part.end());
    if (!second) joined.insert(joined.end(), data + first, data + size);
    memcpy(data, joined.data(), joined.size());
    return joined.size();
}

size_t GameData_JoinSequence(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t* out,
                             size_t maxSize) {
    const size_t first = std::min(GameData_FirstFileLength(a, aSize), maxSize);
    const size_t second = GameData_FirstFileLength(b, bSize);
    memcpy(out, a, first);
    // A second file that does not fit is dropped whole, not cut: files of 60 and 50 bytes under a
    // limit of 100 return the first 60 alone.
    if (first + second > maxSize) return first;
    memcpy(out + first, b, second);
    return first + second;
}
