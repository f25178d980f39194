// Input recording and playback: the keyboard and mouse part of the live set, one fixed-size
// record per frame, no header. A recording of N frames is N records; playing it back puts each
// record over the live set in place of the frame's snapshot.
//
// The record's fields, little-endian, in this order (3,034 bytes): last character (u16),
// keyboard string (1,025 UTF-16 units), last key, current key (s32), key held, key released,
// key pressed (256 bytes each), last mouse button, mouse button (10 x s32), mouse held, mouse
// released, mouse pressed (30 bytes each), wheel up, wheel down (10 bytes each), cursor screen
// x, y (s32), raw mouse x, y (s32).
#include <cstdio>
#include <cstring>

#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Support/LoadSave.h"

namespace {

constexpr size_t kRecordSize = 3034;

struct RecordFile {
    FILE* file = nullptr;
    bool ended = false;  // playback reached the end of the file
};

RecordFile g_record;

class RecordWriter {
public:
    explicit RecordWriter(uint8_t* out) : m_out(out) {}
    void U16(uint16_t v) {
        m_out[m_at++] = uint8_t(v);
        m_out[m_at++] = uint8_t(v >> 8);
    }
    void S32(int32_t v) {
        const uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) m_out[m_at++] = uint8_t(u >> (8 * i));
    }
    void Bytes(const uint8_t* bytes, size_t n) {
        memcpy(m_out + m_at, bytes, n);
        m_at += n;
    }
    size_t Size() const { return m_at; }

private:
    uint8_t* m_out;
    size_t m_at = 0;
};

class RecordReader {
public:
    explicit RecordReader(const uint8_t* in) : m_in(in) {}
    uint16_t U16() {
        const uint16_t v = uint16_t(m_in[m_at] | (m_in[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    int32_t S32() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(m_in[m_at + size_t(i)]) << (8 * i);
        m_at += 4;
        return int32_t(u);
    }
    void Bytes(uint8_t* bytes, size_t n) {
        memcpy(bytes, m_in + m_at, n);
        m_at += n;
    }
    size_t Size() const { return m_at; }

private:
    const uint8_t* m_in;
    size_t m_at = 0;
};

void Encode(const LiveInputSet& live, uint8_t* out) {
    RecordWriter w(out);
    w.U16(live.lastChar);
    for (char16_t unit : live.keyboardString) w.U16(uint16_t(unit));
    w.S32(live.lastKey);
    w.S32(live.currentKey);
    w.Bytes(live.keyHeld, kKeyCount);
    w.Bytes(live.keyReleased, kKeyCount);
    w.Bytes(live.keyPressed, kKeyCount);
    for (int32_t b : live.lastMouseButton) w.S32(b);
    for (int32_t b : live.mouseButton) w.S32(b);
    w.Bytes(live.mouseHeld, sizeof live.mouseHeld);
    w.Bytes(live.mouseReleased, sizeof live.mouseReleased);
    w.Bytes(live.mousePressed, sizeof live.mousePressed);
    w.Bytes(live.wheelUp, sizeof live.wheelUp);
    w.Bytes(live.wheelDown, sizeof live.wheelDown);
    w.S32(live.cursorX);
    w.S32(live.cursorY);
    w.S32(live.rawMouseX);
    w.S32(live.rawMouseY);
}

void Decode(const uint8_t* in, LiveInputSet& live) {
    RecordReader r(in);
    live.lastChar = r.U16();
    for (char16_t& unit : live.keyboardString) unit = char16_t(r.U16());
    // The file is outside input: the text ends inside its buffer whatever the record holds.
    live.keyboardString[kKeyboardStringUnits - 1] = 0;
    live.lastKey = r.S32();
    live.currentKey = r.S32();
    r.Bytes(live.keyHeld, kKeyCount);
    r.Bytes(live.keyReleased, kKeyCount);
    r.Bytes(live.keyPressed, kKeyCount);
    for (int32_t& b : live.lastMouseButton) b = r.S32();
    for (int32_t& b : live.mouseButton) b = r.S32();
    r.Bytes(live.mouseHeld, sizeof live.mouseHeld);
    r.Bytes(live.mouseReleased, sizeof live.mouseReleased);
    r.Bytes(live.mousePressed, sizeof live.mousePressed);
    r.Bytes(live.wheelUp, sizeof live.wheelUp);
    r.Bytes(live.wheelDown, sizeof live.wheelDown);
    live.cursorX = r.S32();
    live.cursorY = r.S32();
    live.rawMouseX = r.S32();
    live.rawMouseY = r.S32();
}

}  // namespace

void IO_OpenRecordFile() {
    if (!IO_IsRecording() && !IO_IsPlayingBack()) return;
    const std::string& name = IO_RecordFileName();
    if (name.empty()) return;
    IO_CloseRecordFile();
    g_record.file = LoadSave_fopen(name.c_str(), IO_IsPlayingBack() ? "rb" : "w+b");
    if (g_record.file) setvbuf(g_record.file, nullptr, _IONBF, 0);
}

void IO_CloseRecordFile() {
    if (g_record.file) fclose(g_record.file);
    g_record = RecordFile{};
}

// A record cut short by the end of the file is not applied: playback ends with the last whole
// frame, and the live set keeps its held states from then on.
void IO_ReadRecordedFrame() {
    if (!g_record.file || g_record.ended) return;
    uint8_t record[kRecordSize];
    if (fread(record, 1, kRecordSize, g_record.file) != kRecordSize) {
        g_record.ended = true;
        return;
    }
    Decode(record, IO_Live());
}

void IO_WriteRecordedFrame() {
    if (!g_record.file) return;
    uint8_t record[kRecordSize];
    Encode(IO_Live(), record);
    fwrite(record, 1, kRecordSize, g_record.file);
    fflush(g_record.file);
}
