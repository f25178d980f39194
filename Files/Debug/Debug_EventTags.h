// What travels to the remote debugger besides replies: the event tags of the frame (room
// switches, restarts, surfaces, dialogs...) and the debugger log, a copy of console text. Both
// are bounded: 4096 tags a frame and 32766 bytes of log between two replies.
#pragma once

#include <cstdint>

class DebugWriter;

constexpr int32_t kDebugTagMost = 4096;
constexpr int32_t kDebugLogCapacity = 32768;

// Tag kinds.
constexpr uint32_t kDebugTagDialog = 1;
constexpr uint32_t kDebugTagFlow = 2;
constexpr uint32_t kDebugTagGraphics = 4;

void Debug_AddEventTag(uint32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
int32_t Debug_EventTagCount();
bool Debug_EventTagsWarned();
// u16 count, then per tag u16 kind, u32 length + 1 and the text; the tags are freed after.
void Debug_WriteEventTags(DebugWriter& w);

void Debug_AppendLog(const char* text);
int32_t Debug_LogUsed();
// u32 used + 1 and the text with its zero, then the log is emptied; an empty counted string
// before the first append.
void Debug_WriteLog(DebugWriter& w);

// Whether the engine records tags: a new-format game whose header's debug byte is 0.
bool Debug_TagsWanted();

void Debug_ResetEventTags();
