/*
 * Implements a growable byte stream over one memory block, with typed little-endian access,
 * length-prefixed strings, hex text, file loading, zlib inflation and a seeded byte substitution.
 * Reads and writes share a single position, and writes that need space go through EnsureRoom,
 * which may replace the buffer. The size is the extent of the block, not the number of bytes
 * written, so it can run past the last written byte. A borrowed flag marks a buffer that belongs
 * to someone else and must be neither freed nor resized. The substitution tables and the file
 * locator are shared by all streams.
 */
#include "Files/Support/Support_Stream.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "Files/Base/Console.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint64_t kLargestStream = 0x7FFFFFFF;
constexpr uint32_t kInflateBlock = 16384;

uint8_t g_scrambleForward[256];
uint8_t g_scrambleInverse[256];

bool OpenAsNamed(const char* name, char* path, size_t capacity) {
    snprintf(path, capacity, "%s", name);
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

// Never null, as Stream_SetFileLocator puts the default back when given null, so LoadFromFile
// calls it without a check.
StreamFileLocator g_locator = OpenAsNamed;

// Positions and sizes are compared as 32-bit values: a position of -1 becomes 0xFFFFFFFF, which
// lies past the end of any stream within kLargestStream, so reads there give nothing.
uint32_t Low32(int64_t v) { return uint32_t(uint64_t(v)); }

// Works by shifts, so the stored order does not depend on the host: 0x01020304 in four bytes is 04
// 03 02 01.
void PutLE(uint8_t* p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint64_t GetLE(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

voidpf ZAlloc(voidpf, uInt items, uInt itemSize) {
    uint64_t bytes = uint64_t(items) * itemSize;
    // The product is taken in 64 bits so it cannot wrap; null makes zlib report a memory error.
    if (bytes == 0 || bytes > kLargestStream) return nullptr;
    return MemoryManager_Alloc_Here(uint32_t(bytes), true);
}

void ZFree(voidpf, voidpf block) { MemoryManager_Free(block); }

}  // namespace

CStream::CStream(int64_t initialSize) {
    if (initialSize > 0) {
        buffer = static_cast<uint8_t*>(MemoryManager_Alloc_Here(Low32(initialSize), false));
        size = buffer ? initialSize : 0;
    }
}

CStream::~CStream() { Free(); }

void* CStream::operator new(size_t bytes) { return MemoryManager_Alloc_Here(uint32_t(bytes), true); }

void CStream::operator delete(void* block) { MemoryManager_Free(block); }

// The old block is not released and the borrowed flag keeps its value, so that flag decides
// whether Free later releases the new block.
void CStream::SetBuffer(void* block, int64_t newSize) {
    buffer = static_cast<uint8_t*>(block);
    size = newSize;
    position = 0;
}

// Makes bytes at to at + count writable and leaves the stream unchanged on failure. Growth at
// least doubles: with size 100, writing 20 bytes at 90 needs 110 and gives size 200. Any call may
// move the buffer, so pointers into it must be taken afterwards.
bool CStream::EnsureRoom(uint32_t at, uint64_t count) {
    const uint64_t current = Low32(size);
    const uint64_t needed = uint64_t(at) + count;
    if (needed <= current) return true;
    uint64_t grown = current * 2 > needed ? current * 2 : needed;
    // When doubling would pass the limit, the exact need is tried before giving up.
    if (grown > kLargestStream) {
        if (needed > kLargestStream) return false;
        grown = needed;
    }
    // From here on writes no longer reach the block that was borrowed.
    if (borrowed) {
        // Someone else's buffer is never resized: grow into a block of our own.
        auto* own = static_cast<uint8_t*>(MemoryManager_Alloc_Here(uint32_t(grown), true));
        if (!own) return false;
        if (buffer && current) memcpy(own, buffer, size_t(current));
        buffer = own;
        borrowed = 0;
    } else if (!MemoryManager_ResizeBlock(buffer, uint32_t(grown), __FILE__, __LINE__)) {
        return false;
    }
    size = int64_t(grown);
    return true;
}

// A count of 0 copies the whole source; otherwise the bytes from the source's position are copied,
// or with borrow only pointed at. The source's position moves past what was taken. A view is valid
// only as long as the source's buffer stays where it is.
int64_t CStream::AttachBlock(CStream* source, int64_t count, bool borrow) {
    if (count == 0) {
        // The whole of the source, from its first byte, copied into this stream.
        int64_t written = source->buffer ? Write(source->buffer, Low32(source->size)) : 0;
        source->position = source->size;
        return written;
    }
    const uint32_t from = Low32(source->position);
    const uint32_t total = Low32(source->size);
    const int64_t remaining = from < total ? int64_t(total - from) : 0;
    // The count comes from the data: a view or copy never reaches past the source's end.
    const int64_t n = count < 0 ? 0 : (count < remaining ? count : remaining);
    if (borrow) {
        Free();
        borrowed = 1;
        buffer = n ? source->buffer + from : nullptr;
        size = n;
        // The view starts at its end, so a reader has to set the position to 0 first, as
        // ZDecompressStream does.
        position = n;
        source->position = int64_t(from) + n;
        return n;
    }
    // A copy lands in a buffer this stream already has or grows into, so the flag it has
    // stays right: clearing it on a view would later free someone else's buffer.
    int64_t written = n ? Write(source->buffer + from, n) : 0;
    source->position = int64_t(from) + written;
    return written;
}

// The position is not clamped. Reading past the end gives nothing, while writing there grows the
// buffer up to that point.
int64_t CStream::Seek(int64_t offset, int origin) {
    switch (origin) {
        case 0: position = offset; break;
        case 1: position += offset; break;
        case 2: position = size + offset; break;
        default: break;
    }
    return position;
}

int64_t CStream::Read(void* destination, int64_t count) {
    if (!destination || count <= 0) return 0;
    const uint32_t at = Low32(position);
    const uint32_t total = Low32(size);
    if (at >= total || !buffer) return 0;
    // A short read is normal: the return value tells how many bytes arrived, and the rest of the
    // destination is untouched.
    const int64_t n = count < int64_t(total - at) ? count : int64_t(total - at);
    memcpy(destination, buffer + at, size_t(n));
    position = int64_t(at) + n;
    return n;
}

int64_t CStream::Write(const void* source, int64_t count) {
    if (!source || count <= 0) return 0;
    const uint32_t at = Low32(position);
    // All or nothing: without room, no byte is written and the position stays.
    if (!EnsureRoom(at, uint64_t(count))) return 0;
    memcpy(buffer + at, source, size_t(count));
    position = int64_t(at) + count;
    return count;
}

int32_t CStream::ReadInteger() {
    const uint32_t at = Low32(position);
    // Unlike Read, a number is never read in part: with fewer than 4 bytes left the result is 0
    // and the position stays, so a stored 0 looks the same as the end.
    if (!buffer || uint64_t(at) + 4 > uint64_t(Low32(size))) return 0;
    position = int64_t(at) + 4;
    return int32_t(uint32_t(GetLE(buffer + at, 4)));
}

int64_t CStream::ReadInt64() {
    const uint32_t at = Low32(position);
    if (!buffer || uint64_t(at) + 8 > uint64_t(Low32(size))) return 0;
    position = int64_t(at) + 8;
    return int64_t(GetLE(buffer + at, 8));
}

double CStream::ReadReal() {
    uint64_t bits = uint64_t(ReadInt64());
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

void CStream::WriteInteger(int32_t value) {
    const uint32_t at = Low32(position);
    if (!EnsureRoom(at, 4)) return;
    PutLE(buffer + at, uint32_t(value), 4);
    position = int64_t(at) + 4;
}

void CStream::WriteInt64(int64_t value) {
    const uint32_t at = Low32(position);
    if (!EnsureRoom(at, 8)) return;
    PutLE(buffer + at, uint64_t(value), 8);
    position = int64_t(at) + 8;
}

void CStream::WriteReal(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    WriteInt64(int64_t(bits));
}

// Null stands for an empty string as well as for a missing length word. A length of 10 with 6
// bytes left gives those 6.
char* CStream::ReadString() {
    uint8_t word[4];
    if (Read(word, 4) < 4) return nullptr;
    const uint32_t length = uint32_t(GetLE(word, 4));
    if (length == 0) return nullptr;
    // The length comes from the data: never allocate or copy more than the stream holds.
    const uint32_t at = Low32(position);
    const uint32_t total = Low32(size);
    const uint32_t remaining = at < total ? total - at : 0;
    const uint32_t n = length < remaining ? length : remaining;
    // The extra byte is for the terminator, which is not written here: it has to come from the
    // allocation, while ConvertToHex sets its own.
    auto* text = static_cast<char*>(MemoryManager_Alloc_Here(n + 1, true));
    Read(text, n);
    return text;
}

// No terminator is stored. Null and "" both become a length of 0, which ReadString gives back as
// null.
void CStream::WriteString(const char* text) {
    const uint32_t length = text ? uint32_t(strlen(text)) : 0;
    const uint32_t at = Low32(position);
    if (EnsureRoom(at, 4)) {
        PutLE(buffer + at, length, 4);
        position = int64_t(at) + 4;
    }
    if (length) Write(text, length);
}

char* CStream::ConvertToHex() const {
    static const char kDigits[] = "0123456789ABCDEF";
    // Converts the bytes before the position, not the whole block, so call it after writing and
    // before rewinding. Bytes 0A FF with the position at 2 give "0AFF".
    uint32_t count = Low32(position);
    if (count > Low32(size)) count = Low32(size);
    if (count == 0 || !buffer) return nullptr;
    auto* text = static_cast<char*>(MemoryManager_Alloc_Here(count * 2 + 1, false));
    for (uint32_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[buffer[i] >> 4];
        text[2 * i + 1] = kDigits[buffer[i] & 15];
    }
    text[count * 2] = 0;
    return text;
}

// Pairs are taken in fixed steps of two, and a pair with a non-hex character is skipped whole:
// "4G41" gives the one byte 0x41. An odd last character is ignored. This first pass must accept
// the same pairs as the second, since it sizes the buffer.
void CStream::ConvertFromHex(const char* text) {
    if (!text || !*text) return;
    uint32_t count = 0;
    for (const char* p = text; p[0] && p[1]; p += 2)
        if (HexValue(p[0]) >= 0 && HexValue(p[1]) >= 0) ++count;
    // A borrowed buffer is let go first, so the resize below never touches a block owned
    // elsewhere.
    if (borrowed) {
        buffer = nullptr;
        borrowed = 0;
    }
    if (count && !MemoryManager_ResizeBlock(buffer, count, __FILE__, __LINE__)) return;
    uint32_t k = 0;
    for (const char* p = text; p[0] && p[1]; p += 2) {
        const int high = HexValue(p[0]), low = HexValue(p[1]);
        if (high < 0 || low < 0) continue;
        buffer[k++] = uint8_t((high << 4) | low);
    }
    size = count;
    position = 0;
}

void CStream::LoadFromFile(const char* name, int64_t start) {
    Free();
    // Free returns early for a borrowed buffer, so the fields are reset here by hand.
    borrowed = 0;
    buffer = nullptr;
    size = 0;
    position = 0;
    if (!name) return;
    char path[2048];
    if (!g_locator(name, path, sizeof path)) return;
    FILE* f = fopen(path, "rb");
    if (!f) return;
    fseek(f, 0, SEEK_END);
    long fileSize = ftell(f);
    if (start < 0) start = 0;
    // A start at or past the end leaves the stream empty, as does a remainder over the limit.
    if (fileSize > 0 && start < fileSize && uint64_t(fileSize - start) <= kLargestStream) {
        const uint32_t n = uint32_t(fileSize - start);
        buffer = static_cast<uint8_t*>(MemoryManager_Alloc_Here(n, false));
        fseek(f, long(start), SEEK_SET);
        const size_t got = fread(buffer, 1, n, f);
        // If the file yields less than was measured, the tail is zeroed rather than left
        // undefined.
        if (got < n) memset(buffer + got, 0, n - got);
        size = n;
    }
    fclose(f);
}

// Undoes the substitution in place, so on a borrowed buffer the owner's bytes change too. A count
// of 0 or less means up to the end. The shared tables are rebuilt even when the range turns out
// empty.
void CStream::Descramble(int32_t seed, int64_t start, int64_t count) {
    Stream_BuildScrambleTables(seed);
    const uint32_t total = Low32(size);
    if (!buffer || start < 0 || start >= int64_t(total)) return;
    int64_t end = count <= 0 ? int64_t(total) : start + count;
    if (end > int64_t(total)) end = total;
    for (int64_t i = start; i < end; ++i) buffer[i] = g_scrambleInverse[buffer[i]];
}

void CStream::Free() {
    if (borrowed) return;
    MemoryManager_Free(buffer);
    buffer = nullptr;
    size = 0;
}

// Only for streams made with new; a stream on the stack, like the view in ZDecompressStream, must
// not come here.
void CStream::Delete() { delete this; }

// Inflates from the source's position and writes at the destination's; returns 0 on success. Input
// is taken in blocks of 16384 bytes, so the source may end up beyond the end of the compressed
// data. After a failure the destination keeps what was already written.
int Stream_Uncompress(CStream* source, CStream* destination) {
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    zs.zalloc = ZAlloc;
    zs.zfree = ZFree;
    int result = inflateInit(&zs);
    if (result != Z_OK) return result;
    auto* in = static_cast<uint8_t*>(MemoryManager_Alloc_Here(kInflateBlock, true));
    auto* out = static_cast<uint8_t*>(MemoryManager_Alloc_Here(kInflateBlock, true));
    int status = Z_DATA_ERROR;  // a source that ends before the stream does
    bool done = false;
    while (!done) {
        memset(in, 0, kInflateBlock);
        const int64_t got = source->Read(in, kInflateBlock);
        if (got <= 0) break;
        zs.next_in = in;
        zs.avail_in = uInt(got);
        // One input block can expand to many output blocks, so inflate is called again as long as
        // it fills the output completely.
        do {
            memset(out, 0, kInflateBlock);
            zs.next_out = out;
            zs.avail_out = kInflateBlock;
            result = inflate(&zs, Z_NO_FLUSH);
            if (result == Z_NEED_DICT) result = Z_DATA_ERROR;
            // Z_BUF_ERROR is left out on purpose of this test: it only means no progress was
            // possible, for example when the last call filled the block exactly, and the next
            // input block carries on.
            if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
                status = result;
                done = true;
                break;
            }
            const int64_t produced = int64_t(kInflateBlock - zs.avail_out);
            if (produced && destination->Write(out, produced) != produced) {
                status = -1;
                done = true;
                break;
            }
            if (result == Z_STREAM_END) {
                status = Z_OK;
                done = true;
                break;
            }
        } while (zs.avail_out == 0);
    }
    inflateEnd(&zs);
    MemoryManager_Free(in);
    MemoryManager_Free(out);
    return status;
}

// Reads a 4-byte length and inflates that many bytes; the caller owns the returned stream, and
// null means failure.
CStream* ZDecompressStream(CStream* stream) {
    const uint32_t length = uint32_t(stream->ReadInteger());
    Console_Main().Output("ZDecompressStream %d\n", int32_t(length));
    CStream* result = new CStream(0);
    int status;
    if (length != 0) {
        CStream view(0);
        // A view saves copying the compressed bytes, is cut to what the stream holds, and moves
        // the stream past them.
        view.AttachBlock(stream, length, true);
        view.position = 0;
        status = Stream_Uncompress(&view, result);
    } else {
        // A length of 0, which ReadInteger also gives when fewer than 4 bytes remain, means the
        // whole stream is inflated from its first byte, including the word just read.
        stream->position = 0;
        status = Stream_Uncompress(stream, result);
        stream->position = stream->size;
    }
    Console_Main().Output("Done ZDecompressStream\n");
    if (status != 0) {
        delete result;
        return nullptr;
    }
    // The inflated length is lost with this rewind, and the size may exceed it: 20000 bytes arrive
    // as 16384 and 3616, and the second write doubles the size to 32768.
    result->position = 0;
    return result;
}

void Stream_BuildScrambleTables(int32_t seed) {
    for (int i = 0; i < 256; ++i) g_scrambleForward[i] = g_scrambleInverse[i] = uint8_t(i);
    // The remainder of a negative seed is negative in C++, so the step may need lifting by 256;
    // the same goes for the quotient below.
    int32_t step = seed % kScrambleModulus + kScrambleOffset;
    if (step < 0) step += 256;
    int32_t quotient = seed / kScrambleModulus;
    if (quotient < 0) quotient += 256;
    // Kept in 64 bits and reduced to a non-negative index: large negative seeds stay in range.
    int64_t start = int64_t(quotient) + step;
    for (int32_t k = 0; k < kScrambleSwaps; ++k) {
        // Adding the divisor before the second remainder keeps the index from 0 to
        // kScramblePositions - 1. As i + 2 must stay within the table, kScramblePositions can be
        // at most 254.
        const int32_t i = int32_t(((start % kScramblePositions) + kScramblePositions) % kScramblePositions);
        uint8_t t = g_scrambleForward[i + 1];
        g_scrambleForward[i + 1] = g_scrambleForward[i + 2];
        g_scrambleForward[i + 2] = t;
        start += step;
    }
    // Swapping neighbours keeps the table a permutation, so each byte has exactly one inverse.
    // Entry 0 is never swapped and maps to itself, which is why this starts at 1.
    for (int i = 1; i < 256; ++i) g_scrambleInverse[g_scrambleForward[i]] = uint8_t(i);
}

const uint8_t* Stream_ScrambleForward() { return g_scrambleForward; }

const uint8_t* Stream_ScrambleInverse() { return g_scrambleInverse; }

void Stream_SetFileLocator(StreamFileLocator locator) { g_locator = locator ? locator : OpenAsNamed; }
