/*
 * Turns containers into hex text and back. A text starts with a header number naming the container
 * kind and value form, followed by counts and then the values, each led by its kind word; writer
 * and reader must agree on that order exactly, as nothing marks where a value ends. Readers check
 * header and counts before they change the container, so a text refused there leaves it as it was.
 * Maps also accept an older form made of separated fields instead of one hex stream.
 */
#include "Files/DS/DS_Text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Array.h"
#include "Files/Support/Support_Stream.h"

namespace {

// Each header stands for the current value form, and the number one below it for the older form of
// the same container: 102 and 101 for stacks.
constexpr int32_t kStackHeader = 102, kQueueHeader = 202, kListHeader = 302, kMapHeader = 402,
                  kPriorityHeader = 502, kGridHeader = 602;

// Arrays nest: deeper than this a damaged text is not followed any further.
constexpr int kMaxArrayDepth = 256;

// Arrays being written, so that an array reached again inside itself is written empty.
std::vector<const ValueArray*> g_writing;


// A count read from the text that cannot be true (more items than the text has bytes) marks
// it as damaged; the reader then stops before it allocates anything.
bool PlausibleCount(const CStream* stream, int64_t count) { return count >= 0 && count <= int64_t(stream->size); }

// The caller has already written the kind word. What follows is the row count, then for each row
// its length and items.
void WriteArray(CStream* stream, const ScriptValue* value) {
    const ValueArray* array = value->arr;
    // A null array and one already being written both come out as zero rows. An array whose only
    // item is itself is written as one row of length 1 holding an array with no rows.
    if (!array || std::find(g_writing.begin(), g_writing.end(), array) != g_writing.end()) {
        stream->WriteInteger(0);
        return;
    }
    g_writing.push_back(array);
    stream->WriteInteger(array->rowCount);
    for (int32_t r = 0; r < array->rowCount; ++r) {
        const ArrayRow& row = array->rows[r];
        stream->WriteInteger(row.length);
        for (int32_t i = 0; i < row.length; ++i) Ds_WriteValue(stream, &row.items[i]);
    }
    // Only enclosing arrays stay listed, so an array that appears twice side by side is written in
    // full both times.
    g_writing.pop_back();
}

void ReadArray(CStream* stream, ScriptValue* value, DsValueForm form, int depth);

// Reads one value, recursing through ReadArray for arrays with depth counting the levels. Each
// branch must consume exactly the bytes its form holds, or everything after it in the stream is
// misread.
void ReadInto(CStream* stream, ScriptValue* value, DsValueForm form, int depth) {
    Value_MakeUndefined(value);
    const auto word = uint32_t(stream->ReadInteger());
    if (form == DsValueForm::Oldest) {
        // In this form the kind word is followed by a real and then a string. The first two are
        // read only to step past them, and the result is a string whatever the word said.
        stream->ReadReal();
        char* text = stream->ReadString();
        Value_MakeString(value, text ? text : "");
        Mem_Free(text);
        return;
    }
    switch (word) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // In the old form a bool has no payload, so it becomes 0 without reading; a read here
            // would swallow the start of the next value.
            value->real = form == DsValueForm::Old && word == VALUE_BOOL ? 0.0 : stream->ReadReal();
            value->kind = word;
            return;
        case VALUE_STRING: {
            char* text = stream->ReadString();
            Value_MakeString(value, text ? text : "");
            Mem_Free(text);
            return;
        }
        case VALUE_ARRAY:
            ReadArray(stream, value, form, depth);
            return;
        default:
            break;
    }
    if (form == DsValueForm::Old) {
        // Other kinds carry no payload here and keep their kind with a zero payload, where
        // such a value means something harmless; anything that would stand for an object, a
        // marked container id or an unknown kind is read as undefined.
        if (word == VALUE_PTR || word == VALUE_INT32 || word == VALUE_INT64 || word == VALUE_NULL ||
            word == VALUE_UNDEFINED)
            value->kind = word;
        return;
    }
    switch (word) {
        case VALUE_PTR:
            // Eight bytes are consumed, but only the low 32 bits are kept and then sign-extended:
            // 0x00000000FFFFFFFF becomes -1.
            value->ptr = reinterpret_cast<void*>(intptr_t(int32_t(uint32_t(stream->ReadInt64()))));
            value->kind = VALUE_PTR;
            return;
        case VALUE_UNDEFINED:
            return;
        case VALUE_INT32:
            // The full 64 bits are cleared first, so the part that v32 does not cover is 0 and not
            // leftover data.
            value->v64 = 0;
            value->v32 = stream->ReadInteger();
            value->kind = VALUE_INT32;
            return;
        case VALUE_INT64:
            value->v64 = stream->ReadInt64();
            value->kind = VALUE_INT64;
            return;
        default:
            Console_Main().Output("Attempting to ReadValue for unsupported type %d\n", int32_t(word));
            return;
    }
}

void ReadArray(CStream* stream, ScriptValue* value, DsValueForm form, int depth) {
    const auto rows = uint32_t(stream->ReadInteger());
    // A count stored as -1 arrives as 4294967295 and is refused, being larger than the stream. On
    // this return the value is still undefined, as ReadInto left it.
    if (depth >= kMaxArrayDepth || !PlausibleCount(stream, rows)) return;
    Value_MakeUndefined(value);
    // An array with no rows is still an array.
    value->arr = ValueArray_Create(value);
    value->kind = VALUE_ARRAY;
    for (uint32_t r = 0; r < rows; ++r) {
        const auto length = uint32_t(stream->ReadInteger());
        // The array keeps the rows read so far, and the remaining rows are abandoned.
        if (!PlausibleCount(stream, length)) return;
        for (uint32_t i = 0; i < length; ++i) {
            ScriptValue item;
            // Items beyond the row width are still read in full, because skipping the read would
            // leave the stream in the middle of the row.
            ReadInto(stream, &item, form, depth + 1);
            // Rows are kArrayRowWidth wide: columns beyond cannot be addressed and are dropped.
            if (i < uint32_t(kArrayRowWidth)) Array_SetElement(value, &item, int32_t(r * kArrayRowWidth + i));
            Value_Free(&item);
        }
    }
}

char* Finish(CStream& stream) { return stream.ConvertToHex(); }

// Bytes of the text, or false when its first i32 is neither header of the family.
bool Open(CStream& stream, const char* text, int32_t header, bool legacy, DsValueForm* form) {
    if (!text) return false;
    stream.ConvertFromHex(text);
    const int32_t found = stream.ReadInteger();
    // For stacks 102 and 101 pass, while a list's 302 is refused, so text of one container kind
    // cannot load into another. The legacy flag then overrides the form the header implies.
    if (found != header && found != header - 1) return false;
    *form = legacy ? DsValueForm::Oldest : found == header ? DsValueForm::Current : DsValueForm::Old;
    return true;
}

}  // namespace

void Ds_WriteValue(CStream* stream, const ScriptValue* value) {
    // The whole kind is written, including any bits beyond the plain kind. A kind with no case
    // below is written as this word alone, and the current-form reader takes no payload for it
    // either, so the values after it still line up.
    stream->WriteInteger(int32_t(value->kind));
    switch (value->kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            stream->WriteReal(value->real);
            return;
        case VALUE_STRING:
            stream->WriteString(Value_StringText(value));
            return;
        case VALUE_ARRAY:
            WriteArray(stream, value);
            return;
        case VALUE_PTR:
            stream->WriteInt64(int64_t(reinterpret_cast<intptr_t>(value->ptr)));
            return;
        case VALUE_UNDEFINED:
            return;
        case VALUE_INT32:
            stream->WriteInteger(value->v32);
            return;
        case VALUE_INT64:
            stream->WriteInt64(value->v64);
            return;
        default:
            Console_Main().Output("Attempting to WriteValue for unsupported type %d\n", int32_t(value->kind));
            return;
    }
}

void Ds_ReadValue(CStream* stream, ScriptValue* value, DsValueForm form) { ReadInto(stream, value, form, 0); }

char* DsStack_Write(CDS_Stack* stack) {
    CStream stream;
    stream.WriteInteger(kStackHeader);
    stream.WriteInteger(stack->Count());
    // Popped slots above the count still hold values but are left out.
    for (int32_t i = 0; i < stack->Count(); ++i) Ds_WriteValue(&stream, &stack->Slots()[i]);
    return Finish(stream);
}

char* DsQueue_Write(CDS_Queue* queue) {
    CStream stream;
    stream.WriteInteger(kQueueHeader);
    stream.WriteInteger(queue->Tail());
    stream.WriteInteger(queue->Head());
    stream.WriteInteger(queue->Capacity());
    // Unlike a stack, a queue is written with its whole storage, dequeued slots included, because
    // head and tail are positions in that storage.
    for (int32_t i = 0; i < queue->Capacity(); ++i) Ds_WriteValue(&stream, &queue->Slots()[i]);
    return Finish(stream);
}

char* DsList_Write(CDS_List* list) {
    CStream stream;
    stream.WriteInteger(kListHeader);
    stream.WriteInteger(list->Size());
    for (int32_t i = 0; i < list->Size(); ++i) Ds_WriteValue(&stream, list->Item(i));
    return Finish(stream);
}

char* DsMap_Write(CDS_Map* map) {
    CStream stream;
    stream.WriteInteger(kMapHeader);
    stream.WriteInteger(map->Size());
    map->ForEach([&](const CDS_Map::Element& e) {
        Ds_WriteValue(&stream, &e.key);
        Ds_WriteValue(&stream, &e.value);
    });
    return Finish(stream);
}

char* DsPriority_Write(CDS_Priority* priority) {
    CStream stream;
    stream.WriteInteger(kPriorityHeader);
    stream.WriteInteger(priority->Count());
    // All priorities come first and then all values, in the same item order, so position i pairs
    // them up again on reading.
    for (int32_t i = 0; i < priority->Count(); ++i) Ds_WriteValue(&stream, &priority->Priorities()[i]);
    for (int32_t i = 0; i < priority->Count(); ++i) Ds_WriteValue(&stream, &priority->Values()[i]);
    return Finish(stream);
}

// Cells go column by column, with y changing fastest; DsGrid_Read walks them the same way.
char* DsGrid_Write(CDS_Grid* grid) {
    CStream stream;
    stream.WriteInteger(kGridHeader);
    stream.WriteInteger(grid->Width());
    stream.WriteInteger(grid->Height());
    // A grid of no rows may still be two billion columns wide: it has no cells to walk.
    if (grid->Height() > 0)
        for (int32_t x = 0; x < grid->Width(); ++x)
            for (int32_t y = 0; y < grid->Height(); ++y) Ds_WriteValue(&stream, grid->Cell(x, y));
    return Finish(stream);
}

bool DsStack_Read(CDS_Stack* stack, const char* text, bool legacy) {
    CStream stream;
    DsValueForm form;
    if (!Open(stream, text, kStackHeader, legacy, &form)) return false;
    const int32_t count = stream.ReadInteger();
    if (!PlausibleCount(&stream, count)) return false;
    // Reached only once header and count have passed. From here the old contents are gone,
    // whatever the values turn out to be.
    stack->Reset(count);
    for (int32_t i = 0; i < count; ++i) Ds_ReadValue(&stream, &stack->Slots()[i], form);
    return true;
}

bool DsQueue_Read(CDS_Queue* queue, const char* text, bool legacy) {
    CStream stream;
    DsValueForm form;
    if (!Open(stream, text, kQueueHeader, legacy, &form)) return false;
    const int32_t tail = stream.ReadInteger();
    const int32_t head = stream.ReadInteger();
    const int32_t slots = stream.ReadInteger();
    // Head and tail index the storage: they must lie inside it, in order.
    if (!PlausibleCount(&stream, slots) || head < 0 || head > tail || tail > slots) return false;
    // The slots must exist before they are read into, and head and tail are restored unchanged, so
    // the queue resumes at the same storage positions.
    queue->Reset(tail, head, slots);
    for (int32_t i = 0; i < slots; ++i) Ds_ReadValue(&stream, &queue->Slots()[i], form);
    return true;
}

bool DsList_Read(CDS_List* list, const char* text, bool legacy) {
    CStream stream;
    DsValueForm form;
    if (!Open(stream, text, kListHeader, legacy, &form)) return false;
    const int32_t size = stream.ReadInteger();
    if (!PlausibleCount(&stream, size)) return false;
    // The list may own nested containers, and may even be one of them.
    if (!list->Clear()) return true;
    // Clear returning false above means the list freed itself, so that path returns without
    // touching it, and still reports success because the text was acceptable. Here the list is
    // alive and gets its new slots.
    list->Reset(size);
    for (int32_t i = 0; i < size; ++i) Ds_ReadValue(&stream, list->Item(i), form);
    return true;
}

bool DsPriority_Read(CDS_Priority* priority, const char* text, bool legacy) {
    CStream stream;
    DsValueForm form;
    if (!Open(stream, text, kPriorityHeader, legacy, &form)) return false;
    const int32_t count = stream.ReadInteger();
    if (!PlausibleCount(&stream, count)) return false;
    priority->Reset(count);
    for (int32_t i = 0; i < count; ++i) Ds_ReadValue(&stream, &priority->Priorities()[i], form);
    for (int32_t i = 0; i < count; ++i) Ds_ReadValue(&stream, &priority->Values()[i], form);
    return true;
}

bool DsGrid_Read(CDS_Grid* grid, const char* text, bool legacy) {
    CStream stream;
    DsValueForm form;
    if (!Open(stream, text, kGridHeader, legacy, &form)) return false;
    const int32_t width = stream.ReadInteger();
    const int32_t height = stream.ReadInteger();
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass as an
    // empty grid.
    if (width < 0 || height < 0 || !PlausibleCount(&stream, int64_t(width) * height)) return false;
    // Going through 0 by 0 means the new size is built from an empty grid, not from the old cells.
    grid->Resize(0, 0);
    grid->Resize(width, height);
    if (height > 0)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) Ds_ReadValue(&stream, grid->Cell(x, y), form);
    return true;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The end of the text counts as a field end too, so the scanning loops need no separate check for
// it.
bool FieldEnd(char c) { return c == '\0' || c == ':' || c == ','; }

// One field of the oldest map form into value; p is left on the character after the field.
void ReadOldestField(const char*& p, bool isText, ScriptValue* value) {
    if (isText) {
        std::string text;
        // Takes digits in pairs. The first character is tested before the second, so nothing past
        // the terminator is read. A pair with a bad digit is skipped whole: 414Z42 gives AB. A
        // single digit left over is passed by the loop below.
        while (!FieldEnd(p[0]) && !FieldEnd(p[1])) {
            const int high = HexDigit(p[0]), low = HexDigit(p[1]);
            if (high >= 0 && low >= 0) text.push_back(char((high << 4) | low));
            p += 2;
        }
        while (!FieldEnd(*p)) ++p;
        Value_MakeString(value, text.c_str());
        return;
    }
    // The double's bytes, most significant first; digits beyond 16 push the first ones out.
    uint64_t bits = 0;
    // Other characters are ignored. The digits 3FF0000000000000 build the bit pattern of 1.0.
    for (; !FieldEnd(*p); ++p) {
        const int d = HexDigit(*p);
        if (d >= 0) bits = (bits << 4) | uint64_t(d);
    }
    double number;
    std::memcpy(&number, &bits, 8);
    Value_MakeReal(value, number);
}

// Entries read as flag, separator, key, separator, value, separator. The low bits of the flag
// character tell which fields are text: '1' the key, '2' the value, '3' both and '0' neither. So
// 3:61:62 gives key "a" and value "b".
void ReadOldestMap(CDS_Map* map, const char* text) {
    const char* p = text;
    while (*p) {
        const int flag = static_cast<unsigned char>(*p++);
        if (!*p++) return;  // the separator
        ScriptValue key, value;
        Value_MakeUndefined(&key);
        Value_MakeUndefined(&value);
        ReadOldestField(p, flag & 1, &key);
        // Steps over the separator only if there is one; when the text ends after the key, the
        // value is read from an empty field.
        if (*p) ++p;
        ReadOldestField(p, flag & 2, &value);
        // Append does not check for duplicates, so repeated keys in this form are all stored,
        // unlike in the stream form below, where Add keeps the first.
        map->Append(&key, &value);
        Value_Free(&key);
        Value_Free(&value);
        if (!*p) return;
        ++p;
    }
}

}  // namespace

// Entries join those already in the map, and a text that is refused adds nothing.
void DsMap_Read(CDS_Map* map, const char* text) {
    if (!text || !text[0] || !text[1]) return;
    // A colon is no hex digit, so one in second place can only mean the older form with its
    // one-character flag.
    if (text[1] == ':') return ReadOldestMap(map, text);
    CStream stream;
    stream.ConvertFromHex(text);
    const int32_t header = stream.ReadInteger();
    if (header != kMapHeader && header != kMapHeader - 1) return;
    const int32_t count = stream.ReadInteger();
    if (!PlausibleCount(&stream, count)) return;
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue key, value;
        Ds_ReadValue(&stream, &key, DsValueForm::Current);
        Ds_ReadValue(&stream, &value, DsValueForm::Current);
        // Add refuses a key that is present, whether it came from this text or was in the map
        // before, so the earlier value stays. The local key and value are freed either way, since
        // the map holds its own copies.
        map->Add(&key, &value);
        Value_Free(&key);
        Value_Free(&value);
    }
}
