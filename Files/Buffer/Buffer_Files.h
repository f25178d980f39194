// Asynchronous buffer saves and loads. Outside a group every call starts its own request (group
// "default") at once; inside a group the calls collect files and buffer_async_group_end starts
// one request for them all. The files are written or read at the next asynchronous drain, on the
// main thread, and the request then raises event 72 with "id", "status" (1, or 0 when any file
// failed) and "error".
#pragma once

#include <cstdint>
#include <string>

// The request id, or -1 inside a group (or after a refusal).
int32_t Buffer_SaveAsync(int32_t id, const char* name, int32_t offset, int32_t size);
int32_t Buffer_LoadAsync(int32_t id, const char* name, int32_t offset, int32_t size);
void Buffer_AsyncGroupBegin(const char* name);
int32_t Buffer_AsyncGroupEnd();
// 1 for "subtitle", "slottitle" and "showdialog", else 0.
int32_t Buffer_AsyncGroupOption(const char* option, const char* text, int32_t number, bool flag);

// Stored for the platforms that show a save dialog; nothing here reads them.
struct BufferGroupOptions {
    std::string subtitle, slotTitle, tempLocation;
    bool showDialog = false;
    int32_t savePadIndex = 0, saveSlotSize = 0;
};
const BufferGroupOptions& Buffer_AsyncGroupOptions();

// Forgets the open group, the pending files and the options (tests).
void Buffer_ResetAsync();
