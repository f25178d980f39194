// Byte buffers: a block of memory with a position, an alignment and a buffer type, written and read
// by data type, poked and peeked at offsets, and copied, filled and digested by range. All values
// are little-endian; offsets, sizes and positions are signed 32-bit byte counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"

enum BufferType : int32_t {
    eBuffer_Fixed = 0,    // fixed size
    eBuffer_Grow = 1,     // grows when a sequential write, a copy or a load needs room
    eBuffer_Wrap = 2,     // positions and offsets wrap round to 0
    eBuffer_Fast = 3,     // single unsigned bytes only
    eBuffer_VBuffer = 4,  // behaves as fixed
};

enum BufferDataType : int32_t {
    eBuffer_U8 = 1,
    eBuffer_S8 = 2,
    eBuffer_U16 = 3,
    eBuffer_S16 = 4,
    eBuffer_U32 = 5,
    eBuffer_S32 = 6,
    eBuffer_F16 = 7,  // has a width but no conversion
    eBuffer_F32 = 8,
    eBuffer_F64 = 9,
    eBuffer_Bool = 10,
    eBuffer_String = 11,  // text and a zero byte
    eBuffer_U64 = 12,     // read back as an int64 value
    eBuffer_Text = 13,    // text without a terminator
};

// The read result of a read that would start or end outside the buffer.
constexpr double kBufferReadOutside = -3.0;

class IBuffer {
public:
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // 0 on success, -1 for a data type or value it cannot write, -2 when there is no room.
    virtual int WriteValue(int dataType, ScriptValue* value);
    // 0 on success, -1 on failure (result -3 outside the buffer, 0 for an unreadable type).
    virtual int ReadValue(int dataType, ScriptValue* result);
    // Base 0 start, 1 relative, 2 end; returns the position.
    virtual int32_t Seek(int base, int32_t offset);
    virtual void Peek(int32_t offset, int dataType, ScriptValue* result);
    virtual void Poke(int32_t offset, int dataType, ScriptValue* value);
    // The base64 text of a byte range (size < 0: the whole buffer) into result.
    virtual void Base64Encode(ScriptValue* result, int32_t offset, int32_t size);
    // Decodes the text and copies the decoded bytes (size < 0: the whole decoded block, with its
    // trailing zero bytes) in at the offset; false for a missing text.
    virtual bool Base64Decode(const char* text, int32_t destinationOffset, int32_t size);
    // Writes a byte range (size < 0: to the end) as a whole file of the save area; false when it
    // was not written.
    virtual bool Save(const char* name, int32_t offset, int32_t size);
    // Reads a file from the save area, else from the bundle, and copies size bytes of it from the
    // source offset (size < 0: the rest) to the destination offset. False when no file was read
    // (web addresses are never files).
    virtual bool Load(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset);
    // Lower-case hexadecimal digests of a range (size < 0: the whole buffer) into result.
    virtual void MD5(ScriptValue* result, int32_t offset, int32_t size);
    virtual void SHA1(ScriptValue* result, int32_t offset, int32_t size);
    virtual void Resize(int32_t newSize);
    virtual void Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset);
    virtual void Fill(int32_t offset, int32_t size, int dataType, ScriptValue* value, int32_t valueLength,
                      bool zeroGaps);
    // A surface's pixels (4 bytes each, in the device's order) row after row from the offset,
    // leaving rowGap bytes untouched after each row; nothing when the surface is missing or the
    // rows do not fit.
    virtual void GetSurface(int32_t surface, int32_t offset, int32_t rowGap);
    // The pixels from the offset (rows without gaps) become the whole surface's.
    virtual void SetSurface(int32_t surface, int32_t offset);

    void InitAllocated(int32_t size, int32_t type, int32_t alignment);
    // Wraps memory without a copy; memory handed over with ownsData must be a memory-manager block.
    void InitOnMemory(void* memory, int32_t size, int32_t type, int32_t alignment, bool ownsData);

    // Raw transfers at the position; both return the bytes moved.
    int32_t Write(const void* memory, int32_t elementSize, int32_t count);
    int32_t Read(void* memory, int32_t elementSize, int32_t count);
    // A null text is written as the one-character text "\x04".
    int WriteString(const char* text);
    // A memory-manager copy of the type-11 text read, or null.
    char* ReadString();

    // A memory-manager copy of a byte range (no wrap-around); false without an out parameter.
    bool ExtractRange(uint8_t** block, int32_t* length, int32_t offset, int32_t size, bool wrap);
    bool LoadFromMemory(const void* memory, int32_t length, int32_t sourceOffset, int32_t size,
                        int32_t destinationOffset);

    // Raises the used size to end, capped at the size.
    void NoteUsed(int64_t end);

    uint8_t* raw = nullptr;       // the block as allocated or handed in
    int32_t allocated = 0;        // size + alignment for allocated blocks
    uint8_t* data = nullptr;      // first byte: raw rounded up to the alignment
    int32_t size = 0;
    int32_t alignment = 1;
    int32_t type = eBuffer_Grow;
    int32_t position = 0;
    int32_t usedSize = 0;         // bounds text reads
    int32_t wrapOffset = 0;       // keeps alignment continuous across wrap-arounds
    int32_t useCount = 0;         // while above 0 the buffer cannot be deleted by id
    ScriptValue scratch{};        // working value of the string helpers and number writes
    bool ownsData = true;

protected:
    void AlignPosition();
    // Brings a wrap buffer's position back inside; false when the buffer has no size to wrap in.
    bool WrapPosition();
};

// The ordinary buffer.
class Buffer_Standard final : public IBuffer {
public:
    void InitAllocated(int32_t size, int32_t type, int32_t alignment) { IBuffer::InitAllocated(size, type, alignment); }
    void InitOnMemory(void* memory, int32_t size, int32_t type, int32_t alignment, bool owns) {
        IBuffer::InitOnMemory(memory, size, type, alignment, owns);
    }
};

// Byte streams: sequential and single-byte access only, without alignment or growth.
class Buffer_Fast final : public IBuffer {
public:
    void InitAllocated(int32_t size, int32_t alignment) { IBuffer::InitAllocated(size, eBuffer_Fast, alignment); }
    int WriteValue(int dataType, ScriptValue* value) override;
    int ReadValue(int dataType, ScriptValue* result) override;
    void Peek(int32_t offset, int dataType, ScriptValue* result) override;
    void Poke(int32_t offset, int dataType, ScriptValue* value) override;
};

// The width of a data type (0 for the texts and unknown types).
int32_t Buffer_TypeSize(int dataType);
// The alignment a constructor gives a request: the smallest power of two not below it, 1 to 1024.
int32_t Buffer_AlignmentFor(int32_t requested);

// Copies bytes into a buffer (see IBuffer::Copy); the end offset, or -1 when nothing was copied.
int32_t Buffer_CopyFromMemory(IBuffer* destination, const void* source, int32_t sourceLength, int32_t sourceOffset,
                              int32_t size, int32_t destinationOffset, bool mayGrow, bool destinationWraps,
                              bool sourceWraps);
// The same between plain blocks, without growth.
int32_t Buffer_CopyMemory(void* destination, int32_t destinationLength, const void* source, int32_t sourceLength,
                          int32_t sourceOffset, int32_t size, int32_t destinationOffset, bool destinationWraps,
                          bool sourceWraps);
