// Line numbers and source lines of bytecode, for error reports, the debugger and the log.
#pragma once

#include <cstdint>

// One entry of a code's line table: a bytecode offset and the source-text position it
// comes from. Tables are sorted by offset.
struct CodeLineEntry {
    int32_t offset;
    int32_t position;
};

// The last entry whose offset is not above `offset`; null without a table or when every
// entry lies beyond it.
const CodeLineEntry* Code_FindLineEntry(const CodeLineEntry* table, int32_t count, int32_t offset);

// The line of a character position in a source text: 1 + the line breaks before it, or,
// after a line beginning "#line N", N + the breaks since that directive - 1. -1 without a
// text. When directive is not null it receives a new memory-manager copy of the last
// directive's line before the position (null when there is none).
int32_t Code_GetLineNumber(const char* text, int32_t position, char** directive = nullptr);

// The source line holding a character position, copied into a static buffer that the next
// call overwrites; "<unknown source line>" without a text.
const char* Code_GetSourceLine(const char* text, int32_t position);
