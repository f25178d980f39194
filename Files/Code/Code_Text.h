// Text forms of values and the growable text buffer that reports and call stacks are built in.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// A growable text; grows to 3/2 of what it needs.
struct TextBuffer {
    char* text;        // memory-manager block, NUL-terminated while not empty
    int32_t capacity;  // bytes
    int32_t length;    // bytes, without the terminator
};

char* TextBuffer_Reserve(TextBuffer* buffer, int32_t n);
void TextBuffer_AppendString(TextBuffer* buffer, const char* text);
void TextBuffer_AppendInt(TextBuffer* buffer, int64_t n);
void TextBuffer_AppendValue(TextBuffer* buffer, ScriptValue* value);
void TextBuffer_Free(TextBuffer* buffer);

// The caller's block that Value_ToText appends to: write position, start and capacity.
struct ValueTextBlock {
    char* write;
    char* start;
    int32_t capacity;
};

// Appends the text form of value, growing the block (twice the old capacity, at least what is
// needed plus one). The block is a memory-manager block and may start out null.
void Value_ToText(ValueTextBlock* block, ScriptValue* value);
