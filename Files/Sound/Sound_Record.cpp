/*
 * Reads one 36-byte sound record, nine little-endian words, checking its range before touching a
 * field and resolving its three text references.
 */
#include "Files/Sound/Sound_Record.h"

#include <cstring>

namespace {
constexpr uint32_t kSoundRecordSize = 36;

float F32At(const uint8_t* p) {
    // The bits are copied because reading the integer through a float pointer would break the
    // aliasing rule.
    const uint32_t bits = Read_U32LE(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

bool Sound_ReadRecord(const GameChunk& chunk, uint32_t i, uint32_t offset, bool checkType, SoundRecord* out) {
    if (!GameData_Range(offset, kSoundRecordSize)) {
        GameData_Malformed(chunk.tag, "sound %u: the record at %u runs past the file", i, offset);
        return false;
    }
    const uint8_t* r = GameData_Base() + offset;
    bool nameValid = false, typeValid = false, fileValid = false;
    out->name = GameData_String(Read_U32LE(r), &nameValid);
    out->type = GameData_String(Read_U32LE(r + 8), &typeValid);
    out->file = GameData_String(Read_U32LE(r + 12), &fileValid);
    // The texts are already stored in `out`, so a false result leaves it partly filled.
    if (!nameValid || (checkType && !typeValid) || !fileValid) {
        GameData_Malformed(chunk.tag, "sound %u: a name reference is not a text", i);
        return false;
    }
    out->kind = Read_U32LE(r + 4);
    out->effects = Read_U32LE(r + 16);
    out->volume = F32At(r + 20);
    out->pan = F32At(r + 24);
    out->preloadOrGroup = Read_U32LE(r + 28);
    out->audoIndex = int32_t(Read_U32LE(r + 32));
    return true;
}
