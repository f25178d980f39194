/*
 * Relates positions to source lines: one lookup finds the table entry covering an offset, the
 * others work out the line number and the line's text from a position in the source.
 */
#include "Files/Code/Code_LineInfo.h"

#include <cstdlib>
#include <cstring>

#include "Files/Base/Utf8.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int kSourceLineSize = 1024;

bool StartsLineDirective(const char* p) { return strncmp(p, "#line ", 6) == 0; }

}  // namespace

// The table must be sorted by ascending offset, or the search misses.
const CodeLineEntry* Code_FindLineEntry(const CodeLineEntry* table, int32_t count, int32_t offset) {
    if (!table || count <= 0) return nullptr;
    // Binary search for the first entry beyond the offset.
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (table[mid].offset <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    // With offsets 0, 10 and 20, offset 15 ends at lo 2 and gives entry 1. An offset before the
    // first entry gives null.
    return lo == 0 ? nullptr : &table[lo - 1];
}

int32_t Code_GetLineNumber(const char* text, int32_t position, char** directive) {
    if (directive) *directive = nullptr;
    if (!text) return -1;
    int32_t breaks = 0;
    const char* lastDirective = nullptr;
    int32_t directiveLine = 0;
    int32_t breaksSinceDirective = 0;
    for (int32_t i = 0; i < position && text[i]; ++i) {
        if ((i == 0 || text[i - 1] == '\n') && StartsLineDirective(text + i)) {
            lastDirective = text + i;
            directiveLine = int32_t(strtol(text + i + 6, nullptr, 10));
            breaksSinceDirective = 0;
        }
        if (text[i] == '\n') {
            ++breaks;
            ++breaksSinceDirective;
        }
    }
    if (!lastDirective) return 1 + breaks;
    if (directive) {
        size_t length = strcspn(lastDirective, "\r\n");
        // The copy is handed to the caller, who has to free it.
        auto* copy = static_cast<char*>(MemoryManager_Alloc_Here(uint32_t(length + 1), true));
        memcpy(copy, lastDirective, length);
        *directive = copy;
    }
    return directiveLine + breaksSinceDirective - 1;
}

const char* Code_GetSourceLine(const char* text, int32_t position) {
    // One shared buffer: the next call overwrites the returned text.
    static char line[kSourceLineSize];
    if (!text) return "<unknown source line>";
    const char* p = text;
    for (int32_t i = 0; i < position && *p; ++i, ++p) {
    }
    // Back to the start of the line that holds the position.
    while (p > text && p[-1] != '\n') --p;
    char* out = line;
    char* const end = line + kSourceLineSize - 1;
    while (*p && *p != '\n' && *p != '\r') {
        uint16_t c = Utf8_Next(p);
        // Checked before writing, so a character that doesn't fit is left out whole instead of
        // being cut.
        if (out + Utf8_EncodedLength(c) > end) break;
        Utf8_Put(out, c);
    }
    *out = 0;
    return line;
}
