// libFuzzer target: the bytes of files a game saved and reads back. A buffer filled with them, as
// buffer_load leaves it, read value by value in every binary form from every starting offset
// class; the same bytes as a base64 text decoded into a buffer; and as the text forms the data
// structures save (ds_*_write) read back in their current and older layouts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Text.h"

namespace {

void ReadEveryForm(IBuffer* buffer, int32_t size) {
    for (int type = eBuffer_U8; type <= eBuffer_Text; ++type) {
        buffer->Seek(0, 0);
        // Each read moves on by at least one byte or fails; the bound only guards the target.
        for (int32_t reads = 0; reads <= size; ++reads) {
            ScriptValue value;
            Value_MakeUndefined(&value);
            const int failed = buffer->ReadValue(type, &value);
            Value_Free(&value);
            if (failed) break;
        }
        ScriptValue peeked;
        Value_MakeUndefined(&peeked);
        buffer->Peek(size / 2, type, &peeked);
        Value_Free(&peeked);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int32_t length = int32_t(size);
    const int32_t id = Buffer_Create(length > 0 ? length : 1, eBuffer_Grow, 1);
    IBuffer* buffer = Buffer_Get(id);
    if (buffer && length > 0)
        Buffer_CopyFromMemory(buffer, data, length, 0, length, 0, true, false, false);
    if (buffer) ReadEveryForm(buffer, length);

    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t decoded = Buffer_Create(1, eBuffer_Grow, 1);
    if (IBuffer* target = Buffer_Get(decoded)) target->Base64Decode(text.c_str(), 0, -1);

    for (const bool legacy : {false, true}) {
        CDS_List list;
        DsList_Read(&list, text.c_str(), legacy);
        CDS_Stack stack;
        DsStack_Read(&stack, text.c_str(), legacy);
        CDS_Queue queue;
        DsQueue_Read(&queue, text.c_str(), legacy);
        CDS_Priority priority;
        DsPriority_Read(&priority, text.c_str(), legacy);
        CDS_Grid grid(1, 1);
        DsGrid_Read(&grid, text.c_str(), legacy);
    }
    CDS_Map map;
    DsMap_Read(&map, text.c_str());
    Buffer_DeleteAll();
    return 0;
}
