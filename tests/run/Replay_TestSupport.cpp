/*
 * Drives the input state with a script's messages while its recorder is on, one snapshot a frame,
 * and chains bytes into a 64-bit hash.
 */
#include "tests/run/Replay_TestSupport.h"

#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"

namespace replaytest {

void StateHash::Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t value = m_value;
    // FNV-1a: XOR first, then multiply. Byte order counts, but splitting the same bytes over
    // several calls doesn't change the result.
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    m_value = value;
}

void WriteRecording(const ReplayScript& script, const std::string& path) {
    IO_Reset();
    IO_Start();  // the first snapshot: messages count from here on
    IO_SetRecordFile(path.c_str());
    IO_OpenRecordFile();
    for (int32_t frame = 1; frame <= script.frames; ++frame) {
        for (const InputMessage& m : script.messages) {
            if (m.frame != frame) continue;
            if (m.key && m.down) IO_OnKeyDown(m.code, false);
            if (m.key && !m.down) IO_OnKeyUp(m.code);
            if (!m.key && m.down) IO_OnMouseDown(m.code, m.x, m.y);
            if (!m.key && !m.down) IO_OnMouseUp(m.code, m.x, m.y);
        }
        // Runs for frames without messages too, so the record position still matches the frame
        // number.
        IO_Start();
    }
    IO_Reset();  // closes the file
}

}  // namespace replaytest
