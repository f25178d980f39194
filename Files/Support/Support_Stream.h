// CStream: the engine's growable little-endian byte stream in memory. Its size is the
// allocated length (there is no separate written length); streams stay below 2 GiB and
// every operation works on the low 32 bits of the size and the position.
#pragma once

#include <cstddef>
#include <cstdint>

class CStream {
public:
    explicit CStream(int64_t initialSize = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Streams themselves live in memory-manager blocks too.
    static void* operator new(size_t bytes);
    static void operator delete(void* block);

    // Reads an outside block from position 0; the borrowed flag stays as it is.
    void SetBuffer(void* block, int64_t size);
    // Takes `count` bytes from the source's position (clipped to what remains): a view of
    // the source's buffer when borrowing, else a copy written at this stream's position.
    // A count of 0 copies the source's whole buffer. Gives the number of bytes attached.
    int64_t AttachBlock(CStream* source, int64_t count, bool borrow);

    uint8_t* GetBuffer() const { return buffer; }
    int64_t GetSize() const { return size; }
    int64_t GetPosition() const { return position; }
    void SetPosition(int64_t newPosition) { position = newPosition; }
    // Origin 0 from the start, 1 from the position, 2 from the size; gives the position.
    int64_t Seek(int64_t offset, int origin);

    int64_t Read(void* destination, int64_t count);
    // Grows the buffer to max(2 x size, position + count) when needed; 0 when it cannot.
    int64_t Write(const void* source, int64_t count);

    // 0 when the value is not wholly inside the stream; the position then stays.
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadReal();
    void WriteInteger(int32_t value);
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    // A u32 length and the bytes. ReadString gives a new memory-manager text, null for 0.
    char* ReadString();
    void WriteString(const char* text);

    // Upper-case hexadecimal of the bytes before the position (new memory-manager text);
    // null when the position is 0.
    char* ConvertToHex() const;
    // Replaces the contents with the bytes of a text of hexadecimal digit pairs; pairs that
    // are not two digits are skipped. An empty text changes nothing.
    void ConvertFromHex(const char* text);

    // The file's bytes from `start` on (save area first, then the program's folder); a
    // missing file leaves the stream empty.
    void LoadFromFile(const char* name, int64_t start = 0);

    // Unscrambles [start, start + count) in place; a count that is not positive runs to the end.
    void Descramble(int32_t seed, int64_t start, int64_t count);

    void Free();
    void Delete();

    uint8_t borrowed = 0;  // the buffer belongs to someone else
    int64_t size = 0;
    int64_t position = 0;
    uint8_t* buffer = nullptr;

private:
    bool EnsureRoom(uint32_t at, uint64_t count);
};

// zlib-inflates the source from its position into the destination: 0 on success, the zlib
// error (-3 data, -4 memory; also -3 for a preset dictionary or data that ends early), or
// -1 when the destination cannot be written.
int Stream_Uncompress(CStream* source, CStream* destination);
// Inflates a length-prefixed block (or, for length 0, the whole stream) into a new stream
// at position 0; null when inflation fails.
CStream* ZDecompressStream(CStream* stream);

// The scrambler shared with every writer of scrambled data. From a seed s:
//   step  = s % kScrambleModulus + kScrambleOffset   (+256 when negative)
//   start = s / kScrambleModulus (+256 when negative) + step
//   kScrambleSwaps times: i = start mod kScramblePositions (taken as 0..kScramblePositions-1);
//                         swap forward[i + 1] and forward[i + 2]; start += step
//   inverse[forward[i]] = i for i in 1..255 (entry 0 never moves).
// Scrambling maps byte b to forward[b]; descrambling maps it back through inverse.
constexpr int32_t kScrambleModulus = 211;
constexpr int32_t kScrambleOffset = 17;
constexpr int32_t kScramblePositions = 254;
constexpr int32_t kScrambleSwaps = 1000;
void Stream_BuildScrambleTables(int32_t seed);
const uint8_t* Stream_ScrambleForward();
const uint8_t* Stream_ScrambleInverse();

// Where LoadFromFile finds a file: writes the path to open and gives true, or false when
// the file exists nowhere. The file layer installs the save-area lookup; until then the
// name is opened as it stands.
using StreamFileLocator = bool (*)(const char* name, char* path, size_t capacity);
void Stream_SetFileLocator(StreamFileLocator locator);
