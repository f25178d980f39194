/*
 * Builds text in two growable forms: TextBuffer, which tracks a length, and ValueTextBlock, which
 * tracks a write pointer and receives the text of script values. Value_ToText picks the form by
 * kind and recurses through AppendArray for elements, while AppendObjectText runs the object's own
 * toString, which may start further conversions. Static counters and lists shared by these nested
 * calls stop arrays and objects that contain themselves, so conversions must not run on two
 * threads at once.
 */
#include "Files/Code/Code_Text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Object.h"
#include "Platform/Double.h"

// ---------------------------------------------------------------------------------------------
// TextBuffer

char* TextBuffer_Reserve(TextBuffer* buffer, int32_t n) {
    // Makes room for n bytes after the text but leaves length alone; the caller advances it.
    // Appending "hello" to an empty buffer asks for 6 bytes and allocates 6 * 3 / 2 = 9. Adding
    // "abc" then needs 4 where 9 - 5 - 1 = 3 are free, so it grows to 13.
    if (buffer->capacity - buffer->length - 1 < n) {
        int32_t capacity = (buffer->capacity ? buffer->capacity : n) * 3 / 2;
        int32_t needed = (buffer->length + n) * 3 / 2;
        if (capacity < needed) capacity = needed;
        auto* grown = static_cast<char*>(Code_Alloc(uint32_t(capacity)));
        if (buffer->text) memcpy(grown, buffer->text, size_t(buffer->capacity));
        // Growing frees the old block, so pointers returned by earlier calls are no longer valid.
        Mem_Free(buffer->text);
        buffer->text = grown;
        buffer->capacity = capacity;
    }
    return buffer->text + buffer->length;
}

void TextBuffer_AppendString(TextBuffer* buffer, const char* text) {
    if (!text) return;
    int32_t length = int32_t(strlen(text));
    char* at = TextBuffer_Reserve(buffer, length + 1);
    memcpy(at, text, size_t(length) + 1);
    // The terminator is copied but not counted, so the next append starts on top of it.
    buffer->length += length;
}

void TextBuffer_AppendInt(TextBuffer* buffer, int64_t n) {
    char digits[32];
    snprintf(digits, sizeof digits, "%" PRId64, n);
    TextBuffer_AppendString(buffer, digits);
}

void TextBuffer_AppendValue(TextBuffer* buffer, ScriptValue* value) {
    ValueTextBlock block{};
    block.start = static_cast<char*>(Code_Alloc(256));
    block.start[0] = '\0';
    block.write = block.start;
    block.capacity = 256;
    // The conversion may move the block, so from here on the text must be reached through
    // block.start and freed through it too.
    Value_ToText(&block, value);
    *block.write = '\0';
    TextBuffer_AppendString(buffer, block.start);
    Mem_Free(block.start);
}

void TextBuffer_Free(TextBuffer* buffer) {
    Mem_Free(buffer->text);
    buffer->text = nullptr;
    buffer->capacity = 0;
    buffer->length = 0;
}

// ---------------------------------------------------------------------------------------------
// Value_ToText

namespace {

// Running serial of conversion steps, the nesting depth and the stamp of the outermost step.
uint32_t g_textSerial = 0;
int32_t g_textDepth = 0;
uint32_t g_textOutermost = 0;
// Arrays being converted on the current path: an array that holds itself prints as "{  }"
// instead of recursing without end.
std::vector<const ValueArray*> g_textPath;

void Append(ValueTextBlock* block, const char* text, size_t length) {
    // The write position is kept as an offset because reallocating can move the block. With 250 of
    // 256 bytes used, adding 10 doubles the capacity to 512, while adding 400 goes straight to the
    // 651 needed.
    size_t used = block->start ? size_t(block->write - block->start) : 0;
    if (used + length + 1 > size_t(block->capacity) || !block->start) {
        size_t capacity = size_t(block->capacity) * 2;
        if (capacity < used + length + 1) capacity = used + length + 1;
        block->start = static_cast<char*>(Code_Realloc(block->start, uint32_t(capacity)));
        block->capacity = int32_t(capacity);
        block->write = block->start + used;
    }
    memcpy(block->write, text, length);
    block->write += length;
    *block->write = '\0';
}

void Append(ValueTextBlock* block, const char* text) { Append(block, text, strlen(text)); }

void AppendNumber(ValueTextBlock* block, double d) {
    char text[512];
    // NaN is unequal to everything, itself included, so it would otherwise fall through to the
    // two-decimal form.
    if (std::isnan(d)) {
        Append(block, "NaN");
        return;
    }
    int64_t whole = Double_ToInt64(d);
    // Whole numbers print without decimals and the rest with two: 3.0 gives "3", 3.14159 gives
    // "3.14" and 0.001 gives "0.00". The largest double has 309 digits before the point, which
    // still fits the 512 bytes.
    if (double(whole) == d) {
        snprintf(text, sizeof text, "%" PRId64, whole);
    } else {
        snprintf(text, sizeof text, "%.2f", d);
    }
    Append(block, text);
}

// Objects being printed now: an object met again inside its own text prints nothing.
std::vector<TZObjectBase*> g_printing;

// A script object prints as its "toString" gives it, when that is callable and gives a string.
void AppendObjectText(ValueTextBlock* block, TZObjectBase* object) {
    for (TZObjectBase* o : g_printing)
        if (o == object) return;
    if (!object->variables) return;  // without the script object runtime no object has methods
    ScriptValue f;
    JS_Object_Get(object, &f, "toString");
    if (!JS_IsCallable(&f)) return;
    // The object is listed just for the duration of the call, so it can print again later in the
    // same text.
    g_printing.push_back(object);
    ScriptValue text;
    Value_MakeUndefined(&text);
    JS_CallValue(object, &text, &f, 0, nullptr);
    g_printing.pop_back();
    if (Value_Kind(&text) == VALUE_STRING) {
        const char* chars = Value_StringText(&text);
        if (chars) Append(block, chars);
    }
    // Released whatever its kind; a string's characters have already been copied into the block.
    Value_Free(&text);
}

void AppendArray(ValueTextBlock* block, ValueArray* array) {
    bool onPath = false;
    // The path check is needed besides the stamp: once the mark has been raised for a later
    // element, the stamp of an enclosing array lies below it and would no longer reveal the cycle.
    for (const ValueArray* a : g_textPath) onPath = onPath || a == array;
    if (onPath || array->visitStamp >= g_textOutermost) {
        Append(block, "{ ");
        Append(block, " }");
        return;
    }
    array->visitStamp = g_textSerial;
    g_textPath.push_back(array);
    // A single row holding 1 and 2 comes out as "{ { 1,2 },  }", since a comma follows each row,
    // the last one included.
    Append(block, "{ ");
    for (int32_t r = 0; r < array->rowCount; ++r) {
        // Rows may move while an element converts (an array converts through element 0), so the
        // row is looked up afresh for every element.
        Append(block, "{ ");
        for (int32_t c = 0; c < array->rows[r].length; ++c) {
            if (c > 0) {
                Append(block, ",");
                // Raising the mark lets an array that was finished in an earlier element print
                // again. For a row [b, b] where b holds one number, the outer array is step 1, b
                // is stamped 2 and its number is step 3; the mark becomes 3, so the second b is
                // printed in full.
                g_textOutermost = g_textSerial;
            }
            Value_ToText(block, &array->rows[r].items[c]);
        }
        Append(block, " }, ");
    }
    Append(block, " }");
    g_textPath.pop_back();
}

}  // namespace

void Value_ToText(ValueTextBlock* block, ScriptValue* value) {
    ++g_textSerial;
    // Nested steps keep the mark of the outer call, including those started from a toString.
    if (g_textDepth == 0) g_textOutermost = g_textSerial;
    ++g_textDepth;
    char text[64];
    // The cases leave by break and not by return, because the depth has to be lowered at the end;
    // otherwise the next outer call would not set a new mark.
    switch (Value_Kind(value)) {
        case VALUE_REAL:
            AppendNumber(block, value->real);
            break;
        case VALUE_STRING:
            if (const char* s = Value_StringText(value)) Append(block, s);
            break;
        case VALUE_ARRAY:
            if (value->arr) {
                AppendArray(block, value->arr);
            } else {
                Append(block, "{ ");
                Append(block, " }");
            }
            break;
        case VALUE_PTR:
            snprintf(text, sizeof text, "%p", value->ptr);
            Append(block, text);
            break;
        case VALUE_UNDEFINED:
            Append(block, "undefined");
            break;
        case VALUE_OBJECT:
            if (!value->obj) Append(block, "null");
            else AppendObjectText(block, value->obj);
            break;
        case VALUE_INT32:
            snprintf(text, sizeof text, "%d", value->v32);
            Append(block, text);
            break;
        case VALUE_INT64:
            snprintf(text, sizeof text, "%" PRId64, value->v64);
            Append(block, text);
            break;
        case VALUE_BOOL:
            Append(block, value->real == 0.0 ? "0" : "1");
            break;
        case VALUE_UNSET:
            Script_Error("STRING argument is unset");
            break;
        default:
            break;
    }
    // Some values add no text, such as a null string. A block that started out null then still
    // gets one byte with the terminator, so the caller can read it as an empty string.
    if (!block->start) Append(block, "", 0);
    --g_textDepth;
}
