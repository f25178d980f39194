/*
 * Reads the options chunk in either of two layouts, told apart by the sign of its first word.
 * Option_Load builds the flag word, then ReadRest takes the numbers through a table of offsets,
 * applies flags and window colour, and passes the constants to ReadConstants. Two constant names
 * are settings that take effect at once and are not kept. The results live in globals that the
 * getters read; constant texts stay valid only until Option_FreeConstants, which Option_Init and a
 * later load also call.
 */
#include "Files/Option/Option_Main.h"
#include "Platform/ModuleState.h"

#include <cstdlib>
#include <cstring>

#include "Files/Base/GameData.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Platform/MemoryManager.h"

namespace {

OptionColourHooks g_colourHooks{};

// Bits that Option_Init sets or clears; bits 2 and 23 to 27 are left as they are.
constexpr uint32_t kInitOff = 0x1 | 0x2 | 0x8 | 0x20 | 0x40 | 0x80 | 0x100 | 0x8000 | 0x20000 | 0x100000 |
                              0x200000 | 0x400000;
constexpr uint32_t kInitOn = 0x10 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x10000 | 0x40000;
// Bits the new layout does not read.
constexpr uint32_t kNotRead = 0x80000 | 0xF0000000;

struct OldWord {
    int bit;
    uint32_t offset;
};
// In the old layout each switch is a whole word, and any nonzero value sets its bit. Some of the
// offsets skipped here, such as 20 and 32, hold the numbers kOldLayout reads.
const OldWord kOldWords[] = {
    {0, 0},   {1, 4},   {2, 8},    {3, 12},  {4, 16},   {5, 24},  {6, 28},  {7, 36},
    {8, 52},  {9, 60},  {10, 64},  {11, 68}, {12, 72},  {13, 76}, {14, 80}, {15, 88},
    {16, 92}, {17, 108}, {18, 116}, {20, 124}, {21, 128}, {22, 132}, {23, 136},
};

// Option_Init repeats these start values, so a change here has to be made there too.
struct Options {
    int32_t keptA = 100;
    uint32_t windowColour = 0xFFFFFF;
    int32_t displayDepth = 0;
    int32_t displaySize = 0;
    int32_t displayRefresh = 0;
    int32_t keptB = 0;
    int32_t keptC = 0;
    uint32_t keptReference = 0;
    int32_t keptD = 255;
};
Options g_options;

// Kept outside g_options; Option_Init leaves all three as they are.
uint32_t g_drawColour = 0xFFFFFFFF;
int32_t g_versionMajor = 0;
int32_t g_versionMinor = 0;

// Two parallel arrays: names[i] belongs to values[i]. The arrays and their texts are owned here
// and freed by Option_FreeConstants.
struct KeptConstants {
    int32_t count = 0;
    char** names = nullptr;
    char** values = nullptr;
};
KeptConstants g_constants;

// Drops the result of the read, so callers check the chunk's length beforehand.
uint32_t Word(const GameChunk& chunk, uint32_t pos) {
    uint32_t v = 0;
    chunk.U32(pos, &v);
    return v;
}

// Only an invalid reference is an error. A text may still be null, hence the null tests before
// each strcmp.
bool PairText(const GameChunk& chunk, uint32_t pos, const char** text) {
    bool valid = true;
    *text = GameData_String(Word(chunk, pos), &valid);
    if (!valid) GameData_Malformed(chunk.tag, "a constant's text points outside the file");
    return valid;
}

// A margin that is already fixed wins over the file's. A missing text counts as 0.
void ApplySleepMargin(const char* value) {
    if (Timer_SleepMarginFixed()) return;
    int32_t margin = value ? atoi(value) : 0;
    // A negative margin would sleep past the frame's due time.
    Timer_SetSleepMargin(margin < 0 ? 0 : margin);
}

// Base 0 lets the text be decimal or hexadecimal: "255" and "0xFF" give the same colour. The value
// is stored even without a hook, for Option_DrawColour.
void ApplyDrawColour(const char* value) {
    g_drawColour = uint32_t(strtoul(value ? value : "0", nullptr, 0));
    if (g_colourHooks.drawColour) g_colourHooks.drawColour(g_drawColour);
}

// Works in two passes: the first checks every text, applies the settings and counts what to keep,
// the second copies. A bad text therefore returns before the old constants are freed, though
// settings met ahead of it have already taken effect.
bool ReadConstants(const GameChunk& chunk, uint32_t at) {
    uint32_t count = 0;
    // The product is taken in 64 bits because a count of 0x20000000 times 8 would wrap to 0 in 32
    // bits and pass the test.
    if (!chunk.U32(at, &count) || uint64_t(count) * 8 > chunk.size - at - 4) {
        GameData_Malformed(chunk.tag, "the constant count %u does not fit in the chunk", count);
        return false;
    }
    const uint32_t pairs = at + 4;
    // Becomes the size of both arrays: 5 constants that include both settings leave 3 slots.
    int32_t kept = int32_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        if (!PairText(chunk, pairs + i * 8, &name) || !PairText(chunk, pairs + i * 8 + 4, &value)) return false;
        if (name && strcmp(name, "@@SleepMargin") == 0) {
            ApplySleepMargin(value);
            --kept;
        } else if (name && strcmp(name, "@@DrawColour") == 0) {
            ApplyDrawColour(value);
            --kept;
        }
    }
    // Also sets the count back to 0, which the second pass uses as its write position.
    Option_FreeConstants();
    if (kept > 0) {
        g_constants.names = static_cast<char**>(
            MemoryManager_Alloc_Here(uint32_t(kept) * uint32_t(sizeof(char*)), true));
        g_constants.values = static_cast<char**>(
            MemoryManager_Alloc_Here(uint32_t(kept) * uint32_t(sizeof(char*)), true));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        const char* value = nullptr;
        PairText(chunk, pairs + i * 8, &name);
        PairText(chunk, pairs + i * 8 + 4, &value);
        // Has to skip exactly the names the first pass took off kept; a setting added to only one
        // of the passes would leave the arrays too small or partly empty.
        if (name && (strcmp(name, "@@SleepMargin") == 0 || strcmp(name, "@@DrawColour") == 0)) continue;
        g_constants.names[g_constants.count] = String_Copy(name);
        g_constants.values[g_constants.count] = String_Copy(value);
        ++g_constants.count;
        // The version constants are parsed in addition to being kept, so they remain visible by
        // name.
        if (name && strcmp(name, "VersionMajor") == 0) g_versionMajor = value ? atoi(value) : 0;
        if (name && strcmp(name, "VersionMinor") == 0) g_versionMinor = value ? atoi(value) : 0;
    }
    return true;
}

// Runs whenever the flags were read from a file: running in a window overrides the file's
// full-screen switch, and the error module receives its own copy of the fatal switch.
void ApplyFlags() {
    if (Header_InAWindow()) g_optionFlags &= ~kOptionFullScreen;
    Error_SetAllErrorsFatal((g_optionFlags & kOptionAllErrorsFatal) != 0);
}

// Where each layout keeps the numbers that follow its flags, and where its constants start.
struct Layout {
    uint32_t keptA, windowColour, displayDepth, displaySize, displayRefresh, keptB, keptC, keptReference, keptD,
        constants;
};
// Byte offsets in the chunk. The 16 words Option_Load demands reach to byte 64 and so include the
// constant count at 60.
constexpr Layout kNewLayout = {16, 20, 24, 28, 32, 36, 40, 52, 56, 60};
// Here the 35 words demanded end at 140, just where the constants start, so the count itself is
// checked by ReadConstants.
constexpr Layout kOldLayout = {20, 32, 40, 44, 48, 56, 84, 104, 112, 140};

// Everything after the flags, once these are in place.
void ReadRest(const GameChunk& chunk, const Layout& at) {
    g_options.keptA = int32_t(Word(chunk, at.keptA));
    g_options.windowColour = Word(chunk, at.windowColour);
    g_options.displayDepth = int32_t(Word(chunk, at.displayDepth));
    g_options.displaySize = int32_t(Word(chunk, at.displaySize));
    g_options.displayRefresh = int32_t(Word(chunk, at.displayRefresh));
    g_options.keptB = int32_t(Word(chunk, at.keptB));
    g_options.keptC = int32_t(Word(chunk, at.keptC));
    g_options.keptReference = Word(chunk, at.keptReference);
    g_options.keptD = Word(chunk, at.keptD) != 0 ? 1 : 0;
    ApplyFlags();
    if (g_colourHooks.windowColour) g_colourHooks.windowColour(g_options.windowColour);
    // The result is dropped: bad constants are reported, but the options read before them stand
    // and the load goes on.
    ReadConstants(chunk, at.constants);
}

}  // namespace

uint32_t g_optionFlags = kInitOn;  // the start values, before the first Option_Init

void Option_SetColourHooks(const OptionColourHooks& hooks) { g_colourHooks = hooks; }

namespace {
const bool kOptionSetColourHooksListed = Module_RegisterHook("Option_SetColourHooks",
    [] { return g_colourHooks.drawColour && g_colourHooks.windowColour; });
}  // namespace

void Option_Init() {
    // Bits in neither mask pass through: 0x5 loses bit 0 and keeps bit 2.
    g_optionFlags = (g_optionFlags & ~kInitOff) | kInitOn;
    g_options.keptA = 100;
    g_options.windowColour = 0xFFFFFF;
    g_options.displayDepth = g_options.displaySize = g_options.displayRefresh = 0;
    g_options.keptB = g_options.keptC = 0;
    g_options.keptReference = 0;
    g_options.keptD = 255;
    Option_FreeConstants();
    // Matches the fatal-errors bit, which kInitOff has just cleared.
    Error_SetAllErrorsFatal(false);
}

// A chunk that is too short is reported and leaves the options unchanged, yet counts as loaded.
bool Option_Load(const GameChunk& chunk) {
    int32_t marker = 0;
    if (!chunk.I32(0, &marker)) {
        GameData_Malformed(chunk.tag, "the chunk is too short");
        return true;
    }
    const bool version5 = Header_DataVersion() >= 5;
    // A negative first word announces the new layout. In the old one the same word is the
    // full-screen switch, the first row of kOldWords.
    if (marker < 0) {
        int32_t layout = 0;
        chunk.I32(4, &layout);
        if (layout != 2) return false;
        if (!chunk.HasWords(0, 16)) {
            GameData_Malformed(chunk.tag, "the chunk is too short");
            return true;
        }
        uint32_t flags = Word(chunk, 8) & ~kNotRead;
        // Before data version 5 the file's bit 23 is ignored and the current one kept; the old
        // layout does the same by skipping its row.
        if (!version5) flags = (flags & ~0x800000u) | (g_optionFlags & 0x800000u);
        g_optionFlags = (g_optionFlags & kNotRead) | flags;
        ReadRest(chunk, kNewLayout);
        return true;
    }
    if (!chunk.HasWords(0, 35)) {
        GameData_Malformed(chunk.tag, "the chunk is too short");
        return true;
    }
    // Starts from the current word, so bits without a row in the table keep their value unless
    // cleared below.
    uint32_t flags = g_optionFlags;
    for (const OldWord& word : kOldWords) {
        if (word.bit == 23 && !version5) continue;
        const uint32_t bit = 1u << word.bit;
        flags = Word(chunk, word.offset) != 0 ? (flags | bit) : (flags & ~bit);
    }
    flags &= ~(0x1000000u | 0x2000000u);  // the old layout has neither switch
    g_optionFlags = flags;
    ReadRest(chunk, kOldLayout);
    return true;
}

uint32_t Option_Flags() { return g_optionFlags; }
void Option_SetFlags(uint32_t flags) { g_optionFlags = flags; }
uint32_t Option_GetFlags() { return g_optionFlags; }
int32_t Option_KeptNumberA() { return g_options.keptA; }
int32_t Option_KeptSwitchD() { return g_options.keptD; }
uint32_t Option_WindowColour() { return g_options.windowColour; }
int32_t Option_DisplayColourDepth() { return g_options.displayDepth; }
int32_t Option_DisplaySize() { return g_options.displaySize; }
int32_t Option_DisplayRefresh() { return g_options.displayRefresh; }
uint32_t Option_DrawColour() { return g_drawColour; }
int32_t Option_GameVersionMajor() { return g_versionMajor; }
int32_t Option_GameVersionMinor() { return g_versionMinor; }

int32_t Option_ConstantCount() { return g_constants.count; }
const char* Option_ConstantName(int32_t index) {
    return index >= 0 && index < g_constants.count ? g_constants.names[index] : nullptr;
}
const char* Option_ConstantValue(int32_t index) {
    return index >= 0 && index < g_constants.count ? g_constants.values[index] : nullptr;
}

void Option_FreeConstants() {
    for (int32_t i = 0; i < g_constants.count; ++i) {
        Mem_Free(g_constants.names[i]);
        Mem_Free(g_constants.values[i]);
    }
    Mem_Free(g_constants.names);
    Mem_Free(g_constants.values);
    // Emptying the record keeps a second call from freeing the same blocks again.
    g_constants = KeptConstants{};
}
