/*
 * Keeps the pointer and length of the loaded data and checks bounds before reading. The GameChunk
 * methods count positions from the start of a payload, the GameData_ functions from the start of
 * the file. A reader that finds nonsense calls GameData_Malformed, which logs it and sets a flag
 * that stays set until GameData_ClearFailure. Nothing here stops the load, so the reader itself
 * has to return. The registered reset clears the flag but leaves the data pointer alone.
 */
#include "Files/Base/GameData.h"
#include "Platform/ModuleState.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Files/Base/Console.h"

namespace {

uint8_t* g_data = nullptr;
uint32_t g_length = 0;
bool g_failed = false;

}  // namespace

bool GameChunk::U32(uint32_t pos, uint32_t* out) const {
    *out = 0;
    // Subtracting after the first test cannot wrap, as pos + 4 could. With size 10, pos 6 passes
    // and pos 7 fails.
    if (pos > size || size - pos < 4) return false;
    *out = Read_U32LE(payload + pos);
    return true;
}

bool GameChunk::I32(uint32_t pos, int32_t* out) const {
    uint32_t v;
    bool ok = U32(pos, &v);
    *out = int32_t(v);
    return ok;
}

bool GameChunk::U8(uint32_t pos, uint8_t* out) const {
    *out = 0;
    if (pos >= size) return false;
    *out = payload[pos];
    return true;
}

bool GameChunk::F32(uint32_t pos, float* out) const {
    uint32_t v;
    bool ok = U32(pos, &v);
    memcpy(out, &v, sizeof v);
    return ok;
}

bool GameChunk::HasWords(uint32_t pos, uint32_t count) const {
    if (pos > size) return false;
    // Widened to 64 bits because a count of 0x40000000 times 4 would wrap to 0 and seem to fit.
    return uint64_t(count) * 4 <= uint64_t(size - pos);
}

bool GameChunk::ListCount(const char* what, uint32_t limit, uint32_t* count) const {
    *count = 0;
    // A count that is read but refused stays in *count, so callers must go by the result.
    if (U32(0, count) && *count <= limit && HasWords(4, *count)) return true;
    GameData_Malformed(tag, "the %s count %u does not fit in the chunk", what, *count);
    return false;
}

uint32_t GameChunk::ListEntry(uint32_t i) const {
    uint32_t offset = 0;
    // The result can be ignored: a failed read leaves 0, the same as no record.
    U32(4 + i * 4, &offset);
    return offset;
}

void GameData_Set(uint8_t* data, uint32_t length) {
    g_data = data;
    g_length = data ? length : 0;
}

uint8_t* GameData_Base() { return g_data; }
uint32_t GameData_Length() { return g_length; }

bool GameFile_Contains(const void* address) {
    if (!g_data) return false;
    const auto* p = static_cast<const uint8_t*>(address);
    return p >= g_data && p <= g_data + g_length;
}

bool GameData_Range(uint32_t offset, uint32_t length) {
    return g_data && offset <= g_length && length <= g_length - offset;
}

bool GameData_U32(uint32_t offset, uint32_t* out) {
    *out = 0;
    if (!GameData_Range(offset, 4)) return false;
    *out = Read_U32LE(g_data + offset);
    return true;
}

const char* GameData_String(uint32_t reference, bool* valid) {
    *valid = true;
    if (reference == 0) return nullptr;
    uint32_t length = 0;
    // The test against 4 comes first because reference - 4 would wrap. The last two keep the
    // terminator inside: in a 100-byte file, text at 90 may have 9 bytes (NUL at 99) but not 10.
    if (reference < 4 || !GameData_U32(reference - 4, &length) || !GameData_Range(reference, length) ||
        uint64_t(reference) + length >= g_length || g_data[reference + length] != 0) {
        *valid = false;
        return nullptr;
    }
    return reinterpret_cast<const char*>(g_data + reference);
}

void GameData_Malformed(uint32_t tag, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Console_Second().Output("Corrupt game data in %s: %s\n", GameData_TagText(tag).text, text);
    g_failed = true;
}

bool GameData_HasFailed() { return g_failed; }
void GameData_ClearFailure() { g_failed = false; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelBase, GameData_ClearFailure);
}  // namespace

TagText GameData_TagText(uint32_t tag) {
    TagText t;
    for (int i = 0; i < 4; ++i) {
        // The lowest byte is the first letter, so 0x4D524F46 gives "FORM".
        char c = char((tag >> (8 * i)) & 0xFF);
        t.text[i] = (c >= 32 && c < 127) ? c : '?';
    }
    t.text[4] = '\0';
    return t;
}
