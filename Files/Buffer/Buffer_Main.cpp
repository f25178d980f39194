/*
 * Keeps a block of bytes with a moving position and converts between those bytes and script
 * values. A sequential write rounds the position up to the alignment, encodes the value, makes
 * room or wraps according to the buffer type, and copies it in; a read aligns the same way and
 * decodes. Peek and Poke take an offset and leave the position alone, while Read and Write move
 * raw bytes without aligning. These paths share position, wrapOffset and usedSize, so a change in
 * one must suit the others. Buffer_Fast has its own value methods for single unsigned bytes.
 */
#include "Files/Buffer/Buffer_Main.h"

#include <climits>
#include <cstring>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kMaxAlignment = 1024;

void SetInt64(ScriptValue* result, int64_t n) {
    Value_Free(result);
    result->v64 = n;
    result->kind = VALUE_INT64;
}

// A value encoded for storing: small types in place, texts by pointer.
struct Encoded {
    uint8_t small[8];
    // Points at small in the same struct or at the script value's own text, so an Encoded must not
    // be copied or outlive that value.
    const uint8_t* bytes;
    int32_t width;
};

// False for data types that cannot be stored and for a text type given something not text.
// Unsigned 32-bit values are read as unsigned by sequential writes and as signed elsewhere.
bool Encode(int dataType, ScriptValue* value, bool sequential, Encoded* out) {
    out->bytes = out->small;
    switch (dataType) {
        case eBuffer_U8:
        case eBuffer_S8: {
            // Signed and unsigned types share this because the low byte is the same for both: 300
            // stores 44 and -1 stores 255.
            out->small[0] = uint8_t(Arg_Int32(value, 0));
            out->width = 1;
            return true;
        }
        case eBuffer_U16:
        case eBuffer_S16: {
            uint16_t v = uint16_t(Arg_Int32(value, 0));
            memcpy(out->small, &v, 2);
            out->width = 2;
            return true;
        }
        case eBuffer_U32: {
            uint32_t v = sequential ? Arg_UInt32(value, 0) : uint32_t(Arg_Int32(value, 0));
            memcpy(out->small, &v, 4);
            out->width = 4;
            return true;
        }
        case eBuffer_S32: {
            int32_t v = Arg_Int32(value, 0);
            memcpy(out->small, &v, 4);
            out->width = 4;
            return true;
        }
        case eBuffer_F32: {
            float v = Arg_Float(value, 0);
            memcpy(out->small, &v, 4);
            out->width = 4;
            return true;
        }
        case eBuffer_F64: {
            double v = Arg_Real(value, 0);
            memcpy(out->small, &v, 8);
            out->width = 8;
            return true;
        }
        case eBuffer_Bool:
            out->small[0] = Arg_Bool(value, 0) ? 1 : 0;
            out->width = 1;
            return true;
        case eBuffer_U64: {
            int64_t v = Arg_Int64(value, 0);
            memcpy(out->small, &v, 8);
            out->width = 8;
            return true;
        }
        case eBuffer_String:
        case eBuffer_Text: {
            const char* text = Value_StringText(value);
            if (!text) return false;
            size_t length = strlen(text);
            // The limit leaves room for the terminator in a 32-bit width.
            if (length >= size_t(INT32_MAX)) return false;
            out->bytes = reinterpret_cast<const uint8_t*>(text);
            // A string takes its terminator along and a text does not: "abc" is 4 bytes as a
            // string and 3 as a text.
            out->width = int32_t(length) + (dataType == eBuffer_String ? 1 : 0);
            return true;
        }
        default:
            return false;
    }
}

// The number (or int64) stored in bytes of a data type with a fixed width.
void Decode(int dataType, const uint8_t* b, ScriptValue* result) {
    switch (dataType) {
        case eBuffer_U8:
        case eBuffer_Bool: Value_SetReal(result, b[0]); break;
        // The byte 200 comes back as -56 here, and as 200 for the unsigned type.
        case eBuffer_S8: Value_SetReal(result, int8_t(b[0])); break;
        case eBuffer_U16: {
            uint16_t v;
            memcpy(&v, b, 2);
            Value_SetReal(result, v);
            break;
        }
        case eBuffer_S16: {
            int16_t v;
            memcpy(&v, b, 2);
            Value_SetReal(result, v);
            break;
        }
        case eBuffer_U32: {
            uint32_t v;
            memcpy(&v, b, 4);
            Value_SetReal(result, v);
            break;
        }
        case eBuffer_S32: {
            int32_t v;
            memcpy(&v, b, 4);
            Value_SetReal(result, v);
            break;
        }
        case eBuffer_F32: {
            float v;
            memcpy(&v, b, 4);
            Value_SetReal(result, v);
            break;
        }
        case eBuffer_F64: {
            double v;
            memcpy(&v, b, 8);
            Value_SetReal(result, v);
            break;
        }
        case eBuffer_U64: {
            int64_t v;
            memcpy(&v, b, 8);
            // Stays an int64 because a real cannot hold all 64-bit whole numbers exactly.
            SetInt64(result, v);
            break;
        }
        default: Value_SetReal(result, 0.0); break;
    }
}

// A C++ remainder takes the sign of the dividend, so -3 with size 10 gives -3, which is moved up
// to 7.
int32_t Modulo(int64_t a, int32_t m) {
    int64_t r = a % m;
    return int32_t(r < 0 ? r + m : r);
}

int32_t Clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int32_t(v)); }

// The text from offset up to the first zero byte, searching no further than limit.
int32_t TextLength(const uint8_t* data, int32_t offset, int32_t limit) {
    // A start at or past the limit gives an empty text. If no zero byte is found, the text runs up
    // to the limit.
    if (offset >= limit) return 0;
    const void* zero = memchr(data + offset, 0, size_t(limit - offset));
    return zero ? int32_t(static_cast<const uint8_t*>(zero) - (data + offset)) : limit - offset;
}

void SetText(ScriptValue* result, const uint8_t* bytes, int32_t length) {
    // One extra byte is allocated for the terminator, as the stored bytes may lack one. Nothing
    // here writes it, so the allocation has to come back cleared.
    auto* text = static_cast<char*>(Code_AllocClear(uint32_t(length) + 1));
    if (length > 0) memcpy(text, bytes, size_t(length));
    Value_SetString(result, text);
    Mem_Free(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int32_t Buffer_TypeSize(int dataType) {
    // A width of 0 tells the callers that the type has no fixed width or is unknown.
    switch (dataType) {
        case eBuffer_U8:
        case eBuffer_S8:
        case eBuffer_Bool: return 1;
        case eBuffer_U16:
        case eBuffer_S16:
        case eBuffer_F16: return 2;
        case eBuffer_U32:
        case eBuffer_S32:
        case eBuffer_F32: return 4;
        case eBuffer_F64:
        case eBuffer_U64: return 8;
        default: return 0;
    }
}

// Gives a power of two, which the masks that align addresses and positions depend on: 5 becomes 8,
// and 3000 is first cut to 1024.
int32_t Buffer_AlignmentFor(int32_t requested) {
    if (requested <= 1) return 1;
    if (requested > kMaxAlignment) requested = kMaxAlignment;
    int32_t a = 1;
    while (a < requested) a *= 2;
    return a;
}

void* IBuffer::operator new(size_t bytes) { return MemoryManager_Alloc(uint32_t(bytes), __FILE__, __LINE__, true); }
void IBuffer::operator delete(void* block) { MemoryManager_Free(block); }

IBuffer::IBuffer() { Value_MakeReal(&scratch, 0.0); }

IBuffer::~IBuffer() {
    // The allocation starts at raw; data may point some bytes into it and must not be the one
    // freed.
    if (ownsData) MemoryManager_Free(raw);
    raw = nullptr;
    data = nullptr;
    Value_Free(&scratch);
}

void IBuffer::InitAllocated(int32_t newSize, int32_t bufferType, int32_t requestedAlignment) {
    if (ownsData) MemoryManager_Free(raw);
    if (newSize < 0) newSize = 0;
    alignment = Buffer_AlignmentFor(requestedAlignment);
    // The spare bytes let data move up to a boundary with newSize bytes still behind it: raw at
    // address 1003 with alignment 16 puts data at 1008.
    allocated = newSize + alignment;
    raw = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(allocated), __FILE__, __LINE__, true));
    data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw) + uintptr_t(alignment) - 1) &
                                      ~(uintptr_t(alignment) - 1));
    size = newSize;
    usedSize = newSize;
    type = bufferType;
    position = 0;
    wrapOffset = 0;
    useCount = 0;
    ownsData = true;
}

// The memory is used where it lies, so the alignment affects positions and not the address. With
// owns true it is later freed through MemoryManager_Free, so it must come from that allocator.
void IBuffer::InitOnMemory(void* memory, int32_t newSize, int32_t bufferType, int32_t requestedAlignment, bool owns) {
    if (ownsData) MemoryManager_Free(raw);
    raw = static_cast<uint8_t*>(memory);
    data = raw;
    allocated = newSize;
    size = newSize < 0 ? 0 : newSize;
    usedSize = size;
    alignment = Buffer_AlignmentFor(requestedAlignment);
    type = bufferType;
    position = 0;
    wrapOffset = 0;
    useCount = 0;
    ownsData = owns;
}

// The mark moves up and not down here, and is held at size because a Poke that wraps passes an end
// beyond it.
void IBuffer::NoteUsed(int64_t end) {
    if (end > size) end = size;
    if (end > usedSize) usedSize = int32_t(end);
}

// Alignment counts along the stream as if it had never wrapped, so wrapOffset is added for the
// rounding and taken off again. With alignment 4 and size 10, one wrap gives wrapOffset 2;
// position 0 then becomes 0 + 2 + 3 rounded down to 4, minus 2, which is 2.
void IBuffer::AlignPosition() {
    const int64_t a = alignment;
    const int64_t aligned = ((int64_t(position) + wrapOffset + a - 1) & ~(a - 1)) - wrapOffset;
    position = Clamp32(aligned);
}

bool IBuffer::WrapPosition() {
    if (size <= 0) return false;
    // Position 12 in 10 bytes with alignment 4 is one turn: wrapOffset grows from 0 to 10 % 4 = 2
    // and position becomes 2.
    if (position >= size) {
        const int64_t turns = position / size;
        wrapOffset = int32_t((int64_t(wrapOffset) + turns * size) % alignment);
        position %= size;
    }
    return true;
}

// Returns 0 when stored, -1 for a value or type that cannot be encoded and -2 for no room.
// Aligning comes first, so a refused write can still have moved the position.
int IBuffer::WriteValue(int dataType, ScriptValue* value) {
    AlignPosition();
    if (position >= size) {
        if (type == eBuffer_Wrap) {
            if (!WrapPosition()) return -2;
        } else if (type != eBuffer_Grow) {
            return -2;
        }
    }
    Encoded e;
    if (!Encode(dataType, value, true, &e)) return -1;

    const int64_t end = int64_t(position) + e.width;
    if (end > size) {
        if (type == eBuffer_Grow) {
            // Doubling saves a run of small writes from reallocating each time: size 10 with an
            // end at 16 becomes 20. Near the 32-bit limit the exact end is tried in place of the
            // doubled size.
            int64_t grown = size > 0 ? size : 1;
            while (grown < end) grown *= 2;
            if (grown > INT32_MAX - kMaxAlignment) grown = end;
            if (grown > INT32_MAX - kMaxAlignment) return -2;
            Resize(int32_t(grown));
        } else if (type != eBuffer_Wrap) {
            return -2;
        }
    }

    if (e.width == 1 && (dataType == eBuffer_U8 || dataType == eBuffer_S8)) {
        // In a wrap buffer this may leave position equal to size; the next sequential write or
        // read brings it round through WrapPosition.
        data[position++] = e.bytes[0];
    } else if (type == eBuffer_Wrap) {
        for (int32_t i = 0; i < e.width; ++i) {
            data[position++] = e.bytes[i];
            // A value may straddle the end: 4 bytes at position 8 of 10 land at 8, 9, 0 and 1.
            // Each pass adds size to wrapOffset, modulo the alignment, so that later values still
            // align along the stream.
            if (position >= size) {
                position = 0;
                wrapOffset = (wrapOffset + size) % alignment;
            }
        }
    } else {
        memcpy(data + position, e.bytes, size_t(e.width));
        position += e.width;
    }
    NoteUsed(position);
    return 0;
}

int IBuffer::ReadValue(int dataType, ScriptValue* result) {
    Value_SetReal(result, 0.0);
    AlignPosition();
    if (type == eBuffer_Wrap && position >= size) WrapPosition();
    if (position < 0 || position >= size) {
        // The marker lets F_BufferRead tell an outside read from the -1 for a type that cannot be
        // decoded.
        Value_SetReal(result, kBufferReadOutside);
        return -1;
    }
    if (dataType == eBuffer_String || dataType == eBuffer_Text) {
        const int32_t length = TextLength(data, position, usedSize);
        SetText(result, data + position, length);
        // Steps over the text and one byte for its terminator, for both text types: "abc" read at
        // 0 leaves position 4.
        position = Clamp32(int64_t(position) + length + 1);
        return 0;
    }
    const int32_t width = Buffer_TypeSize(dataType);
    // Tested before a byte is taken, so a number cut off by the end is not read in part.
    if (int64_t(position) + width > size && type != eBuffer_Wrap) {
        Value_SetReal(result, kBufferReadOutside);
        return -1;
    }
    uint8_t bytes[8] = {};
    for (int32_t i = 0; i < width; ++i) {
        bytes[i] = data[position++];
        if (type == eBuffer_Wrap && position >= size) {
            position = 0;
            wrapOffset = (wrapOffset + size) % alignment;
        }
    }
    // A half float has used up its two bytes by now, but the result is 0 with status -1.
    if (width == 0 || dataType == eBuffer_F16) {
        Value_SetReal(result, 0.0);
        return -1;
    }
    Decode(dataType, bytes, result);
    return 0;
}

// Base 0 counts from the start, 1 from the current position and 2 back from the end; another base
// changes nothing. A target past the end is kept for base 0, so a grow buffer can be extended from
// there by the next write.
int32_t IBuffer::Seek(int base, int32_t offset) {
    switch (base) {
        case 0:
            position = offset < 0 ? 0 : offset;
            wrapOffset = 0;
            break;
        case 1: {
            int64_t p = int64_t(position) + offset;
            if (type == eBuffer_Wrap && size > 0) {
                if (p < 0) {
                    // The turns are rounded up so that p ends inside the buffer: from position 3,
                    // an offset of -5 in 10 bytes gives p = -2, one turn, and position 8. Going
                    // back one size is expressed as a positive step, 4 - 10 % 4 = 2 for alignment
                    // 4, which keeps wrapOffset from going negative.
                    const int64_t turns = (-p + size - 1) / size;
                    p += turns * size;
                    const int64_t step = alignment - size % alignment;
                    wrapOffset = int32_t((wrapOffset + turns % alignment * step) % alignment);
                } else if (p >= size) {
                    const int64_t turns = p / size;
                    p -= turns * size;
                    wrapOffset = int32_t((wrapOffset + turns % alignment * size) % alignment);
                }
            } else if (p < 0) {
                p = 0;
            }
            position = Clamp32(p);
            break;
        }
        case 2: {
            // The offset is held between 0 and size, so 3 in a buffer of 10 gives position 7 and a
            // negative one gives the end itself.
            int32_t o = offset < 0 ? 0 : (offset > size ? size : offset);
            position = size - o;
            wrapOffset = 0;
            break;
        }
        default:
            break;
    }
    return position;
}

void IBuffer::Peek(int32_t offset, int dataType, ScriptValue* result) {
    if (Value_NeedsRelease(result)) Value_Free(result);
    result->kind = VALUE_REAL;
    if (offset < 0) return;
    // Texts have width 0, so a text peek exactly at size passes the range test and TextLength
    // makes it an empty text.
    const int32_t width = Buffer_TypeSize(dataType);
    if (type == eBuffer_Wrap) {
        if (size <= 0) return;
        offset %= size;
    } else if (int64_t(offset) > int64_t(size) - width) {
        return;
    }
    switch (dataType) {
        case eBuffer_F16:
            Value_SetReal(result, 0.0);
            return;
        case eBuffer_String:
        case eBuffer_Text:
            SetText(result, data + offset, TextLength(data, offset, usedSize));
            return;
        default:
            break;
    }
    if (width == 0) return;
    uint8_t bytes[8] = {};
    // The remainder matters for a wrap buffer; for the other types the range test has already kept
    // the index below size.
    for (int32_t i = 0; i < width; ++i) bytes[i] = data[(int64_t(offset) + i) % size];
    Decode(dataType, bytes, result);
}

// Writes without aligning or moving the position, and does not enlarge a grow buffer; a value that
// does not fit is dropped.
void IBuffer::Poke(int32_t offset, int dataType, ScriptValue* value) {
    if (offset < 0) return;
    if (type == eBuffer_Wrap) {
        if (size <= 0) return;
        offset %= size;
    }
    if (dataType == eBuffer_U8 || dataType == eBuffer_S8) {
        if (offset >= size) return;
        data[offset] = uint8_t(Arg_Int32(value, 0));
        NoteUsed(int64_t(offset) + 1);
        return;
    }
    Encoded e;
    if (!Encode(dataType, value, false, &e)) return;
    if (type == eBuffer_Wrap) {
        for (int32_t i = 0; i < e.width; ++i) data[(int64_t(offset) + i) % size] = e.bytes[i];
    } else {
        if (int64_t(offset) > int64_t(size) - e.width) return;
        memcpy(data + offset, e.bytes, size_t(e.width));
    }
    NoteUsed(int64_t(offset) + e.width);
}

// The bytes move to a new block even when the size shrinks, so pointers into the old data go
// stale. Memory that was borrowed is left to its owner, and the buffer owns the new block.
void IBuffer::Resize(int32_t newSize) {
    if (newSize < 0 || newSize > INT32_MAX - kMaxAlignment) return;
    const int32_t newAllocated = newSize + alignment;
    auto* block = static_cast<uint8_t*>(MemoryManager_Alloc(uint32_t(newAllocated), __FILE__, __LINE__, true));
    uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(block) + uintptr_t(alignment) - 1) &
                                                  ~(uintptr_t(alignment) - 1));
    const int32_t kept = size < newSize ? size : newSize;
    if (kept > 0 && data) memcpy(aligned, data, size_t(kept));
    // This must follow the copy, because data points into raw.
    if (ownsData) MemoryManager_Free(raw);
    raw = block;
    allocated = newAllocated;
    data = aligned;
    size = newSize;
    ownsData = true;
    if (position >= newSize) {
        position = 0;
        wrapOffset = 0;
    }
    if (usedSize < position) usedSize = position;
    if (usedSize > newSize) usedSize = newSize;
}

// Returns bytes and not elements. A grow buffer is enlarged to exactly the size needed, a wrap
// buffer goes round, and the other types cut the length: 5 bytes at position 7 of 10 store 3.
int32_t IBuffer::Write(const void* memory, int32_t elementSize, int32_t count) {
    int64_t length = int64_t(elementSize) * count;
    if (length <= 0 || !memory || length > INT32_MAX) return 0;
    const auto* src = static_cast<const uint8_t*>(memory);
    if (type == eBuffer_Grow) {
        int32_t at = position < 0 ? 0 : position;
        if (at + length > size) {
            if (at + length > INT32_MAX - kMaxAlignment) return 0;
            Resize(int32_t(at + length));
        }
        memcpy(data + at, src, size_t(length));
        position = int32_t(at + length);
    } else if (type == eBuffer_Wrap) {
        if (size <= 0) return 0;
        int32_t at = Modulo(position, size);
        int64_t left = length;
        while (left > 0) {
            // Each piece runs at most to the end of the block: 5 bytes at position 8 of 10 go as 2
            // and then 3, leaving position 3. A length above size overwrites the bytes written
            // first.
            int32_t piece = int32_t(left < size - at ? left : size - at);
            memcpy(data + at, src, size_t(piece));
            src += piece;
            left -= piece;
            at = (at + piece) % size;
        }
        position = at;
    } else {
        if (size <= 0) return 0;
        int32_t at = position < 0 ? 0 : position;
        if (at >= size) return 0;
        if (length > size - at) length = size - at;
        memcpy(data + at, src, size_t(length));
        position = int32_t(at + length);
    }
    NoteUsed(position);
    return int32_t(length);
}

// Outside a wrap buffer the read may be short, so the caller must use the returned byte count. A
// wrap buffer gives the full length, repeating its contents when that exceeds size.
int32_t IBuffer::Read(void* memory, int32_t elementSize, int32_t count) {
    int64_t length = int64_t(elementSize) * count;
    if (length <= 0 || !memory || length > INT32_MAX) return 0;
    auto* dst = static_cast<uint8_t*>(memory);
    if (type == eBuffer_Wrap) {
        if (size <= 0) return 0;
        int32_t at = Modulo(position, size);
        int64_t left = length;
        while (left > 0) {
            int32_t piece = int32_t(left < size - at ? left : size - at);
            memcpy(dst, data + at, size_t(piece));
            dst += piece;
            left -= piece;
            at = (at + piece) % size;
        }
        position = at;
        return int32_t(length);
    }
    if (size <= 0) return 0;
    int32_t at = position < 0 ? 0 : position;
    if (at >= size) return 0;
    if (length > size - at) length = size - at;
    memcpy(dst, data + at, size_t(length));
    position = int32_t(at + length);
    return int32_t(length);
}

int IBuffer::WriteString(const char* text) {
    // A null pointer is stored as a one-character string, two bytes with the terminator, while an
    // empty text stores the terminator alone.
    Value_SetString(&scratch, text ? text : "\x04");
    int result = WriteValue(eBuffer_String, &scratch);
    Value_Free(&scratch);
    return result;
}

char* IBuffer::ReadString() {
    ReadValue(eBuffer_String, &scratch);
    // The copy is taken before scratch is freed, since the text belongs to it. A failed read
    // leaves a number there, which gives null.
    char* copy = Value_Kind(&scratch) == VALUE_STRING ? String_Copy(Value_StringText(&scratch)) : nullptr;
    Value_Free(&scratch);
    return copy;
}

// ---------------------------------------------------------------------------------------------

int Buffer_Fast::WriteValue(int dataType, ScriptValue* value) {
    // Single unsigned bytes are the one type handled, with no alignment, growth or usedSize mark.
    // The status is -4 for another type and -2 for a position outside the buffer.
    if (dataType != eBuffer_U8) return -4;
    if (position < 0 || position >= size) return -2;
    data[position++] = uint8_t(Arg_Int32(value, 0));
    return 0;
}

int Buffer_Fast::ReadValue(int dataType, ScriptValue* result) {
    Value_SetReal(result, 0.0);
    if (dataType != eBuffer_U8) return -4;
    if (position < 0 || position >= size) return -2;
    Value_SetReal(result, data[position++]);
    return 0;
}

// A refused type or offset leaves the 0 that is set first.
void Buffer_Fast::Peek(int32_t offset, int dataType, ScriptValue* result) {
    Value_SetReal(result, 0.0);
    if (dataType == eBuffer_U8 && offset >= 0 && offset < size) Value_SetReal(result, data[offset]);
}

void Buffer_Fast::Poke(int32_t offset, int dataType, ScriptValue* value) {
    if (dataType == eBuffer_U8 && offset >= 0 && offset < size) data[offset] = uint8_t(Arg_Int32(value, 0));
}
