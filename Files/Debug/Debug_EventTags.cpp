/*
 * Collects event tags and log text for the remote debugger until a reply carries them away. Tags
 * gather in a vector that Debug_WriteEventTags sends and clears, log text in a fixed buffer that
 * Debug_WriteLog sends and empties. When either store is full, new entries are dropped and the old
 * ones stay.
 */
#include "Files/Debug/Debug_EventTags.h"
#include "Platform/ModuleState.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Debug/Debug_Packet.h"

namespace {

struct EventTag {
    uint32_t kind;
    std::string text;
};

struct TagState {
    std::vector<EventTag> tags;
    bool warned = false;
    std::vector<char> log;  // made on first use
    int32_t logUsed = 0;
};
TagState g_tags;

}  // namespace

void Debug_AddEventTag(uint32_t kind, const char* format, ...) {
    if (int32_t(g_tags.tags.size()) >= kDebugTagMost) {
        // The warning appears once; writing the tags out arms it again.
        if (!g_tags.warned)
            Console_Main().Output("Tag name array exceeds max length of %i per frame (reduce calls to debug_event)\n",
                                  kDebugTagMost);
        g_tags.warned = true;
        return;
    }
    if (g_tags.tags.capacity() == 0) g_tags.tags.reserve(64);
    // Longer tag texts are cut at 511 characters.
    char scratch[512];
    va_list args;
    va_start(args, format);
    if (format)
        vsnprintf(scratch, sizeof scratch, format, args);
    else
        scratch[0] = 0;
    va_end(args);
    g_tags.tags.push_back(EventTag{kind, scratch});
}

int32_t Debug_EventTagCount() { return int32_t(g_tags.tags.size()); }
bool Debug_EventTagsWarned() { return g_tags.warned; }

void Debug_WriteEventTags(DebugWriter& w) {
    w.U16(uint16_t(g_tags.tags.size()));
    for (const EventTag& tag : g_tags.tags) {
        w.U16(uint16_t(tag.kind));
        // The length includes the zero: "ab" is sent as 3 and three bytes.
        w.U32(uint32_t(tag.text.size() + 1));
        w.Bytes(tag.text.c_str(), tag.text.size() + 1);
    }
    g_tags.tags.clear();
    g_tags.warned = false;
}

void Debug_AppendLog(const char* text) {
    if (!text) return;
    if (g_tags.log.empty()) g_tags.log.assign(kDebugLogCapacity, 0);
    const size_t n = strlen(text);
    // A text that does not fit is dropped whole. With 32760 bytes used, 6 more fit and 7 do not,
    // which leaves room for the zero.
    if (size_t(g_tags.logUsed) + n > size_t(kDebugLogCapacity - 2)) return;
    memcpy(g_tags.log.data() + g_tags.logUsed, text, n);
    g_tags.logUsed += int32_t(n);
    g_tags.log[size_t(g_tags.logUsed)] = 0;
}

int32_t Debug_LogUsed() { return g_tags.logUsed; }

void Debug_WriteLog(DebugWriter& w) {
    if (g_tags.log.empty()) {
        w.String("");
        return;
    }
    // After the first append an empty log gives length 1 and a zero, the same bytes as the empty
    // string above.
    w.U32(uint32_t(g_tags.logUsed + 1));
    w.Bytes(g_tags.log.data(), size_t(g_tags.logUsed));
    w.Byte(0);
    g_tags.logUsed = 0;
    g_tags.log[0] = 0;
}

bool Debug_TagsWanted() { return Game_IsNewFormat() && Header_DebugByte() == 0; }

void Debug_ResetEventTags() { g_tags = TagState{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelDebug, Debug_ResetEventTags);
}  // namespace
