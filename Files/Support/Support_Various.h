// Small text services of the engine core.
#pragma once

#include <cstdarg>
#include <cstdint>

// A growable NUL-terminated text on the C heap (not the memory manager). Grows to 3/2.
class CTextBuffer {
public:
    CTextBuffer() = default;
    ~CTextBuffer() { Free(); }
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // Makes room for n more bytes.
    void Reserve(int32_t n);
    // Appends printf-formatted text. A format the formatter rejects appends nothing.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void PrintfV(const char* format, va_list args);
    // Appends a text; null does nothing.
    void Append(const char* text);
    void Free();

    const char* Text() const { return text ? text : ""; }

    char* text = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
};

// Old-format games: "#" becomes a carriage return and "\#" a plain "#", in place. Gives the
// number of characters of the (rewritten) text; null gives 0. New-format games keep the text.
int32_t String_HashToNewline(char* text);
// A new memory-manager text of the low byte of each UTF-16 unit; null gives null.
char* String_WideToNarrow(const char16_t* wide);
// The message followed by the number, in a static buffer that the next call overwrites.
const char* String_MessageWithNumber(const char* message, int32_t number);

// Line breaks: each CR counts one, each LF one unless it directly follows a CR.
int32_t String_CountLines(const char* text);
// Splits a text in place into `count` lines (count from String_CountLines): every CR and LF
// becomes a terminator. Returns a new cleared memory-manager array of `count` pointers; an
// empty line keeps null, and characters after the last break belong to no line.
char** String_SplitLines(char* text, int32_t count);

// The frame wait: sleeps that many microseconds; nothing when not positive.
void Timer_Wait(int64_t microseconds);

// Stands in for platform queries this platform does not offer.
bool Stub_ReturnFalse();

// The value of an environment variable as a new memory-manager text; null when unset.
char* Environment_GetVariable(const char* name);
