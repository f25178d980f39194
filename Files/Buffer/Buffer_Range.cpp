/*
 * Places ranges of buffers and plain blocks, then copies, extracts, digests, encodes or fills
 * them. Offsets are first wrapped or clamped and counts held in 64 bits; bytes move only after
 * that. Copy, LoadFromMemory and, through it, Base64Decode end in Buffer_CopyFromMemory, which
 * shares its placing and piecewise copying with Buffer_CopyMemory but can also resize the
 * destination and raise its used size. Base64Encode works on a block from ExtractRange, while the
 * digests read the buffer's bytes in place.
 */
#include <climits>
#include <cstring>

#include "Files/Buffer/Buffer_Main.h"
#include "Files/Math/Math_Digest.h"
#include "Files/Support/Support_Base64.h"
#include "Platform/MemoryManager.h"

namespace {

// The 1024 bytes kept back equal the largest alignment, so size plus alignment still fits a signed
// 32-bit count.
constexpr int32_t kMaxSize = INT32_MAX - 1024;

// The remainder takes the sign of a, so -3 against 10 gives -3 and is lifted to 7. The modulus
// must be above zero; callers turn away empty blocks first.
int32_t Modulo(int64_t a, int64_t m) {
    int64_t r = a % m;
    return int32_t(r < 0 ? r + m : r);
}

// Hands the bytes of a digest range to feed: a wrap buffer lets the range run round the end as
// often as the size asks; other buffers hold the offset inside and cut the size at the end.
template <typename F>
bool DigestRange(const IBuffer* b, int32_t offset, int32_t size, F feed) {
    // False means there is nothing to digest and the callers leave their result alone. A size of 0
    // on a buffer with bytes is different: it returns true and yields the digest of no bytes.
    if (b->size <= 0) return false;
    int64_t count = size < 0 ? b->size : size;
    if (b->type == eBuffer_Wrap) {
        int32_t at = Modulo(offset, b->size);
        // With 10 bytes, offset 8 and size 15, the pieces are 2, 10 and 3 bytes long.
        while (count > 0) {
            int32_t piece = int32_t(count < b->size - at ? count : b->size - at);
            feed(b->data + at, uint32_t(piece));
            count -= piece;
            at = 0;
        }
        return true;
    }
    // An offset past the end lands on the last byte: offset 50 in 10 bytes digests byte 9 alone,
    // if the size is not 0.
    int32_t at = offset < 0 ? 0 : (offset > b->size - 1 ? b->size - 1 : offset);
    if (count > b->size - at) count = b->size - at;
    if (count > 0) feed(b->data + at, uint32_t(count));
    return true;
}

// Brings the source range inside the source: a wrapping source takes its start round the end,
// others clamp the start and cut the count at the end. True when the range still runs round the end.
bool PlaceSource(int32_t sourceLength, bool wraps, int32_t& offset, int64_t& count) {
    if (wraps) {
        // The count stays uncut here. With 4 bytes, offset -1 and count 10, the start becomes 3,
        // and 13 > 4 asks for a piecewise copy.
        offset = Modulo(offset, sourceLength);
        return offset + count > sourceLength;
    }
    if (offset < 0) offset = 0;
    // A start past the end still delivers the last byte: length 8, offset 20 and count 5 become
    // offset 7 and count 1.
    if (offset > sourceLength - 1) offset = sourceLength - 1;
    if (count > sourceLength - offset) count = sourceLength - offset;
    return false;
}

// The same for a destination of fixed length; a range that runs round a wrapping destination's end
// sets piecewise. False when the offset lies past the end of a destination that does not wrap.
bool PlaceDestination(int32_t length, bool wraps, int32_t& offset, int64_t& count, bool& piecewise) {
    if (wraps) {
        offset = Modulo(offset, length);
        // Only ever set, never cleared, because the source may already have asked for pieces.
        if (offset + count > length) piecewise = true;
        return true;
    }
    if (offset < 0) offset = 0;
    // Tested after negative offsets have moved to 0, which does not shorten the count.
    if (offset >= length) return false;
    if (count > length - offset) count = length - offset;
    return true;
}

// Copies a placed range, a piece at a time when it runs round either end; `note` hears where each
// piece ends in the destination. Returns the offset after the last byte written.
template <typename Note>
int32_t CopyPlaced(uint8_t* dst, int32_t dstSize, int32_t dstOffset, const uint8_t* src, int32_t srcLength,
                   int32_t srcOffset, int64_t count, bool piecewise, Note note) {
    // Here the range must already fit both blocks; memmove allows them to overlap.
    if (!piecewise) {
        if (count > 0) memmove(dst + dstOffset, src + srcOffset, size_t(count));
        const int32_t end = int32_t(dstOffset + count);
        note(end);
        return end;
    }
    if (count <= 0) return dstOffset;
    // Each piece stops at whichever end comes first. Copying 6 bytes from offset 3 of 4 to offset
    // 8 of 10 moves pieces of 1, 1, 3 and 1, and returns 4.
    while (true) {
        int64_t piece = count;
        if (piece > dstSize - dstOffset) piece = dstSize - dstOffset;
        if (piece > srcLength - srcOffset) piece = srcLength - srcOffset;
        memmove(dst + dstOffset, src + srcOffset, size_t(piece));
        note(int64_t(dstOffset) + piece);
        dstOffset = int32_t((dstOffset + piece) % dstSize);
        count -= piece;
        if (count <= 0) break;
        srcOffset = int32_t((srcOffset + piece) % srcLength);
    }
    return dstOffset;
}

}  // namespace

void IBuffer::Base64Encode(ScriptValue* result, int32_t offset, int32_t length) {
    if (!result) return;
    uint8_t* block = nullptr;
    int32_t count = 0;
    if (!ExtractRange(&block, &count, offset, length, false)) return;
    // Base64 turns 3 bytes into 4 characters. For 10 bytes this gives 17: 16 characters with
    // padding and the zero byte. The product is taken in 64 bits because count * 4 can pass the
    // 32-bit range.
    const uint32_t textSize = uint32_t(int64_t(count) * 4 / 3 + 4);
    auto* text = static_cast<char*>(MemoryManager_Alloc(textSize, __FILE__, __LINE__, true));
    Base64_Encode(block, count, text);
    Value_SetString(result, text);
    MemoryManager_Free(text);
    MemoryManager_Free(block);
}

bool IBuffer::Base64Decode(const char* text, int32_t destinationOffset, int32_t length) {
    if (!text) return false;
    // Four characters hold three bytes, and 4 spare bytes follow: "TWFu" gives a block of 7. A
    // negative length copies all 7, so a caller who wants just the 3 decoded bytes must pass 3.
    const int64_t blockSize = int64_t(strlen(text)) * 3 / 4 + 4;
    if (blockSize > kMaxSize) return true;
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(blockSize), __FILE__, __LINE__, true));
    Base64_Decode(text, int32_t(blockSize), block, false);
    LoadFromMemory(block, int32_t(blockSize), 0, length, destinationOffset);
    MemoryManager_Free(block);
    return true;
}

void IBuffer::MD5(ScriptValue* result, int32_t offset, int32_t length) {
    if (!result) return;
    Md5Context context;
    Md5_Init(&context);
    // Feeding one context piece by piece makes a range that runs round the end digest like one
    // continuous run.
    if (!DigestRange(this, offset, length, [&](const uint8_t* p, uint32_t n) { Md5_Update(&context, p, n); }))
        return;
    Md5_Final(&context);
    // 16 digest bytes as 32 digits, and the zero byte.
    char text[33];
    Md5_ToText(&context, text);
    Value_SetString(result, text);
}

void IBuffer::SHA1(ScriptValue* result, int32_t offset, int32_t length) {
    if (!result) return;
    Sha1Context context;
    Sha1_Reset(&context);
    if (!DigestRange(this, offset, length, [&](const uint8_t* p, uint32_t n) { Sha1_Input(&context, p, n); }))
        return;
    // On failure the result keeps its earlier value, as it does for an empty buffer.
    if (!Sha1_Result(&context)) return;
    char text[41];
    Sha1_ToText(&context, text);
    Value_SetString(result, text);
}

bool IBuffer::ExtractRange(uint8_t** block, int32_t* length, int32_t offset, int32_t count, bool wrap) {
    if (!block || !length) return false;
    *block = nullptr;
    *length = 0;
    // An empty range is a success with a null block and length 0, so callers must check the length
    // before they read. Otherwise the caller owns the block and frees it with MemoryManager_Free.
    if (size <= 0) return true;
    int32_t n = count < 0 ? size : count;
    if (wrap) {
        offset = Modulo(offset, size);
    } else {
        if (offset < 0) offset = 0;
        if (offset > size - 1) offset = size - 1;
        if (n > size - offset) n = size - offset;
    }
    if (n <= 0) return true;
    *block = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(n), __FILE__, __LINE__, false));
    // With wrap, n may exceed the size: 4 bytes, offset 3 and count 6 give bytes 3, 0, 1, 2, 3, 0.
    // The sum is widened since offset + i can pass 32 bits.
    for (int32_t i = 0; i < n; ++i) (*block)[i] = data[(int64_t(offset) + i) % size];
    *length = n;
    return true;
}

bool IBuffer::LoadFromMemory(const void* memory, int32_t length, int32_t sourceOffset, int32_t count,
                             int32_t destinationOffset) {
    if (!memory) return false;
    // A buffer without a size may grow whatever its type. The outcome of the copy is not passed
    // on: true says only that there was memory to load from.
    Buffer_CopyFromMemory(this, memory, length, sourceOffset, count, destinationOffset,
                          type == eBuffer_Grow || size == 0, type == eBuffer_Wrap, false);
    return true;
}

void IBuffer::Copy(int32_t sourceOffset, int32_t count, IBuffer* destination, int32_t destinationOffset) {
    if (!destination) return;
    const bool mayGrow = destination->type == eBuffer_Grow || destination->size == 0;
    const bool destinationWraps = destination->type == eBuffer_Wrap;
    if (destination == this) {
        // Growing the destination would move the source: copy from a snapshot of the bytes.
        if (size <= 0) return;
        // The whole buffer is taken, not just the range, so offsets and wrapping mean the same in
        // the snapshot. It also keeps later pieces from reading bytes that earlier ones wrote.
        auto* snapshot = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(size), __FILE__, __LINE__, false));
        memcpy(snapshot, data, size_t(size));
        Buffer_CopyFromMemory(destination, snapshot, size, sourceOffset, count, destinationOffset, mayGrow,
                              destinationWraps, type == eBuffer_Wrap);
        MemoryManager_Free(snapshot);
        return;
    }
    Buffer_CopyFromMemory(destination, data, size, sourceOffset, count, destinationOffset, mayGrow, destinationWraps,
                          type == eBuffer_Wrap);
}

int32_t Buffer_CopyFromMemory(IBuffer* destination, const void* source, int32_t sourceLength, int32_t sourceOffset,
                              int32_t size, int32_t destinationOffset, bool mayGrow, bool destinationWraps,
                              bool sourceWraps) {
    if (!destination || !source || sourceLength <= 0) return -1;
    int64_t count = size < 0 ? sourceLength : size;
    // The source goes first because its cut count decides how much room is needed. Asking for 20
    // bytes at offset 95 of 100 leaves 5; at offset 8 of a 10-byte growing buffer that resizes to
    // 13.
    bool piecewise = PlaceSource(sourceLength, sourceWraps, sourceOffset, count);
    if (!mayGrow) {
        if (destination->size <= 0) return -1;
        if (!PlaceDestination(destination->size, destinationWraps, destinationOffset, count, piecewise)) return -1;
    } else {
        // Growth takes precedence over wrapping: destinationWraps is ignored here, so an empty
        // wrap buffer is sized to hold the range.
        if (destinationOffset < 0) destinationOffset = 0;
        if (int64_t(destinationOffset) + count > destination->size) {
            // Checked in 64 bits before the end is narrowed for Resize.
            if (int64_t(destinationOffset) + count > kMaxSize) return -1;
            destination->Resize(int32_t(destinationOffset + count));
        }
    }
    // The data pointer and size are read only now, since Resize may have changed both.
    return CopyPlaced(destination->data, destination->size, destinationOffset, static_cast<const uint8_t*>(source),
                      sourceLength, sourceOffset, count, piecewise,
                      [destination](int64_t end) { destination->NoteUsed(end); });
}

int32_t Buffer_CopyMemory(void* destination, int32_t destinationLength, const void* source, int32_t sourceLength,
                          int32_t sourceOffset, int32_t size, int32_t destinationOffset, bool destinationWraps,
                          bool sourceWraps) {
    if (!destination || !source || destinationLength <= 0 || sourceLength <= 0) return -1;
    int64_t count = size < 0 ? sourceLength : size;
    bool piecewise = PlaceSource(sourceLength, sourceWraps, sourceOffset, count);
    if (!PlaceDestination(destinationLength, destinationWraps, destinationOffset, count, piecewise)) return -1;
    // Plain blocks have no used size, so the note does nothing.
    return CopyPlaced(static_cast<uint8_t*>(destination), destinationLength, destinationOffset,
                      static_cast<const uint8_t*>(source), sourceLength, sourceOffset, count, piecewise,
                      [](int64_t) {});
}

// ---------------------------------------------------------------------------------------------

void IBuffer::Fill(int32_t offset, int32_t count, int dataType, ScriptValue* value, int32_t valueLength,
                   bool zeroGaps) {
    if (size <= 0 || !value) return;

    // The value's bytes, as a poke stores them.
    uint8_t encoded[8];
    const uint8_t* bytes = encoded;
    int32_t length = 0;
    {
        if (dataType == eBuffer_String || dataType == eBuffer_Text) {
            const char* text = Value_StringText(value);
            if (!text) return;
            // "ab" repeats as 3 bytes with its terminator, or as 2 without.
            size_t n = strlen(text) + (dataType == eBuffer_String ? 1 : 0);
            if (n > size_t(kMaxSize)) return;
            bytes = reinterpret_cast<const uint8_t*>(text);
            length = int32_t(n);
        } else {
            length = Buffer_TypeSize(dataType);
            if (length == 0 || dataType == eBuffer_F16) return;
            // A buffer over the eight bytes lets Poke do the encoding.
            Buffer_Standard scratchBuffer;
            // The bytes live on the stack, so the scratch buffer must not own them.
            scratchBuffer.InitOnMemory(encoded, 8, eBuffer_Fixed, 1, false);
            scratchBuffer.Poke(0, dataType, value);
        }
    }
    if (valueLength > 0 && length > valueLength) length = valueLength;
    // Nothing to repeat: a fill of an empty text would never move on.
    if (length <= 0) return;

    int64_t range = count < 0 ? size : count;
    int64_t start = offset;
    if (type == eBuffer_Wrap) {
        // A wrapping fill may be longer than the buffer and then overwrites its own earlier bytes;
        // other types reject an outside offset instead of clamping it.
        start = Modulo(start, size);
    } else {
        if (offset < 0 || offset >= size) return;
        if (range > size - offset) range = size - offset;
    }
    if (range <= 0) return;

    auto store = [&](int64_t at, const uint8_t* from, int64_t n) {
        for (int64_t i = 0; i < n; ++i) {
            const int32_t p = int32_t((at + i) % size);
            data[p] = from ? from[i] : 0;
            NoteUsed(int64_t(p) + 1);
        }
    };

    const int64_t a = alignment;
    // Counts on past the size, and store wraps it. Alignment therefore follows the running offset:
    // with size 10 and alignment 4, the value at 12 lands on byte 2.
    int64_t run = start;
    int64_t done = 0;
    int64_t valueStart = start;
    // With a valueLength the first value goes at the start whatever its alignment; without one it
    // waits for an aligned offset.
    bool valueStep = valueLength > 0 ? length <= range : (run % a == 0 && length <= range);
    while (done < range) {
        if (valueStep) {
            store(run, bytes, length);
            valueStart = run;
            run += length;
            done += length;
            valueStep = false;
            continue;
        }
        // One byte at alignment 4 over a range of 10 lands at 0, 4 and 8, and the last gap is cut
        // to 1. With valueLength 3, values from offset 1 go to 1, 4 and 7, ignoring alignment.
        int64_t target = valueLength > 0 ? valueStart + valueLength : (run + a - 1) / a * a;
        int64_t gap = target - run;
        if (gap > range - done) gap = range - done;
        if (gap < 0) gap = 0;
        if (gap > 0) {
            if (zeroGaps) store(run, nullptr, gap);
            run += gap;
            done += gap;
        }
        // Values are never stored in part. Four-byte values over 10 bytes at alignment 1 stop
        // after 8; the break is needed because a gap of 0 would loop forever.
        if (done + length <= range) {
            valueStep = true;
        } else if (gap == 0) {
            break;
        }
    }
}
