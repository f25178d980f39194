/*
 * Supplies a growable text buffer, in-place rewriting and splitting of texts, and thin wrappers
 * for the frame wait and the environment. Printf hands its arguments to PrintfV, which like Append
 * lets Reserve make room and then writes at the current end. The buffer lives on the malloc heap,
 * while the new texts and arrays handed to callers come from the memory manager, so the two must
 * be released differently. String_CountLines has to run before String_SplitLines, since its result
 * sizes the array.
 */
#include "Files/Support/Support_Various.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/Timer.h"
#include "Files/Base/Utf8.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int kMessageBufferSize = 1024;

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

// Reallocates on each call, so callers test the free room first. An empty buffer asked for 1 byte
// computes 1 and 1 from the two growth rules, and the minimum below raises that to 2 for the
// terminator. When malloc fails the old text and capacity stay, which PrintfV uses to detect the
// failure.
void CTextBuffer::Reserve(int32_t n) {
    if (n < 0) n = 0;
    int64_t grown = (int64_t(capacity == 0 ? n : capacity) * 3) / 2;
    int64_t needed = ((int64_t(length) + n) * 3) / 2;
    int64_t newCapacity = grown > needed ? grown : needed;
    // Small requests would otherwise round down to no room at all.
    if (newCapacity < int64_t(length) + n + 1) newCapacity = int64_t(length) + n + 1;
    if (newCapacity > 0x7FFFFFFF) newCapacity = 0x7FFFFFFF;
    auto* grownText = static_cast<char*>(malloc(size_t(newCapacity)));
    if (!grownText) return;
    if (text) {
        memcpy(grownText, text, size_t(length) + 1);
        free(text);
    } else {
        grownText[0] = 0;
    }
    text = grownText;
    capacity = int32_t(newCapacity);
}

void CTextBuffer::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintfV(format, args);
    va_end(args);
}

// Formats straight into the free tail and retries with more room until the result fits. With an
// empty buffer and "%s", the first Reserve(16) gives 24 bytes; a 30-character result does not fit,
// so Reserve(72) raises the capacity to 108 and the second pass succeeds.
void CTextBuffer::PrintfV(const char* format, va_list args) {
    if (!format) return;
    const int32_t formatLength = int32_t(strlen(format));
    const int32_t first = Max(formatLength, 16);
    if (capacity - length - 1 < first) Reserve(first);
    for (;;) {
        if (!text) return;
        // vsnprintf uses up its argument list, so each pass needs a fresh copy.
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(text + length, size_t(capacity - length), format, copy);
        va_end(copy);
        if (n < 0) {
            // Growing cannot help a format the formatter rejects.
            text[length] = 0;
            return;
        }
        // n excludes the terminator, so an n equal to the free room was already cut short and
        // needs another pass.
        if (n < capacity - length) {
            length += n;
            return;
        }
        int32_t before = capacity;
        Reserve(capacity + (Max(formatLength, 32) * 3) / 2);
        // An unchanged capacity means that no growth took place. The partial output is cut off
        // again, so the text is either extended in full or left as it was.
        if (capacity == before) {
            text[length] = 0;
            return;
        }
    }
}

void CTextBuffer::Append(const char* appended) {
    if (!appended) return;
    const int32_t n = int32_t(strlen(appended));
    if (capacity - length - 1 < n + 1) Reserve(n + 1);
    // Reserve may have failed; the text then stays unchanged instead of receiving a part.
    if (!text || capacity - length - 1 < n) return;
    memcpy(text + length, appended, size_t(n) + 1);
    length += n;
}

void CTextBuffer::Free() {
    free(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}

// Reading and writing share the buffer, which works because the output never gets ahead of the
// input. The text "a\#b#c" becomes a, #, b, CR, c and gives 5.
int32_t String_HashToNewline(char* text) {
    if (!text) return 0;
    if (Game_IsNewFormat()) return Utf8_Length(text);
    const char* read = text;
    char* write = text;
    int32_t count = 0;
    uint16_t previous = 0;
    int previousLength = 0;  // bytes the previous character took in the output
    while (*read) {
        const int length = Utf8_CharLength(read);
        const uint16_t c = Utf8_Decode(read);
        // The count stays as it is here, because the replaced backslash was already counted.
        if (c == '#' && previous == '\\') {
            // The backslash just written becomes the "#" itself.
            write -= previousLength;
            *write++ = '#';
            previousLength = 1;
        } else if (c == '#') {
            *write++ = '\r';
            ++count;
            previousLength = 1;
        } else {
            // Written back byte for byte, so the text never grows.
            memmove(write, read, size_t(length));
            write += length;
            ++count;
            previousLength = length;
        }
        previous = c;
        read += length;
    }
    *write = 0;
    return count;
}

// Characters above U+00FF lose their high byte: U+0141 becomes 0x41, "A".
char* String_WideToNarrow(const char16_t* wide) {
    if (!wide) return nullptr;
    size_t length = 0;
    while (wide[length]) ++length;
    auto* narrow = static_cast<char*>(MemoryManager_Alloc_Here(uint32_t(length + 1), false));
    for (size_t i = 0; i < length; ++i) narrow[i] = char(wide[i] & 0xFF);
    narrow[length] = 0;
    return narrow;
}

const char* String_MessageWithNumber(const char* message, int32_t number) {
    static char buffer[kMessageBufferSize];
    // Output beyond 1023 characters is cut, and the text stays terminated.
    snprintf(buffer, sizeof buffer, "%s%d", message ? message : "", number);
    return buffer;
}

// "a\r\nb\nc" gives 2: the CR LF pair counts once, and the unterminated "c" is not counted.
int32_t String_CountLines(const char* text) {
    if (!text) return 0;
    int32_t lines = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r' || (*p == '\n' && (p == text || p[-1] != '\r'))) ++lines;
    }
    return lines;
}

// The pointers refer into the text itself, so it must outlive the array. "a\r\nb\nc" with a count
// of 2 gives "a" and "b".
char** String_SplitLines(char* text, int32_t count) {
    if (!text || count <= 0) return nullptr;
    auto** lines = static_cast<char**>(MemoryManager_Alloc_Here(uint32_t(sizeof(char*)) * uint32_t(count), true));
    int32_t line = 0;
    char* lineStart = text;
    // A flag is needed because the CR has already been overwritten with 0 by the time its LF is
    // reached.
    bool afterCr = false;
    for (char* p = text; *p; ++p) {
        const char c = *p;
        if (c != '\r' && c != '\n') {
            afterCr = false;
            continue;
        }
        if (c == '\n' && afterCr) {
            // The second half of a CR LF pair: the next line begins after it.
            *p = 0;
            lineStart = p + 1;
            afterCr = false;
            continue;
        }
        *p = 0;
        if (line < count && lineStart < p) lines[line] = lineStart;
        ++line;
        lineStart = p + 1;
        afterCr = c == '\r';
    }
    return lines;
}

void Timer_Wait(int64_t microseconds) {
    if (microseconds > 0) Timer_SleepMicroseconds(microseconds);
}

bool Stub_ReturnFalse() { return false; }

// Copies the value because getenv's storage may change when the environment does. A variable that
// is set but empty gives an empty text, not null.
char* Environment_GetVariable(const char* name) {
    if (!name) return nullptr;
    const char* value = getenv(name);
    if (!value) return nullptr;
    size_t length = strlen(value);
    auto* copy = static_cast<char*>(MemoryManager_Alloc_Here(uint32_t(length + 1), false));
    memcpy(copy, value, length + 1);
    return copy;
}
