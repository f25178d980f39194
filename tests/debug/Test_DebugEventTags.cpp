// The event tags and the log that travel to the remote debugger: both bounded, both emptied by
// the reply that carries them.
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/Console.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debug/Debug_Packet.h"

namespace {

// The stream is a 2-byte count followed by a 2-byte kind and a string for each tag. Reading it in
// that order has to use up all the bytes, and writing it empties the list.
TEST(DebugEventTags, TagsAreWrittenWithKindAndTextThenFreed) {
    Debug_AddEventTag(kDebugTagFlow, "Room switch from %s to %s", "rm_a", "rm_b");
    Debug_AddEventTag(kDebugTagGraphics, "Create %ix%i surface (id %i)", 64, 32, 3);
    DebugWriter w;
    Debug_WriteEventTags(w);
    DebugReader r(w.Data(), w.Size());
    EXPECT_EQ(r.Take(2)[0], 2);
    const uint8_t* kind = r.Take(2);
    EXPECT_EQ(kind[0], 2);
    EXPECT_EQ(r.String(), "Room switch from rm_a to rm_b");
    r.Take(2);
    EXPECT_EQ(r.String(), "Create 64x32 surface (id 3)");
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(Debug_EventTagCount(), 0);
}

TEST(DebugEventTags, MoreThan4096TagsWarnOnceAndAreDropped) {
    testing::internal::CaptureStdout();
    // Two more than the limit, so that two tags are refused and the single warning can be told
    // from one for each refusal.
    for (int i = 0; i < 4098; ++i) Debug_AddEventTag(kDebugTagDialog, "tag %d", i);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Debug_EventTagCount(), 4096);
    EXPECT_TRUE(Debug_EventTagsWarned());
    const std::string warning = "Tag name array exceeds max length of 4096 per frame (reduce calls to debug_event)\n";
    EXPECT_NE(out.find(warning), std::string::npos);
    EXPECT_EQ(out.find(warning), out.rfind(warning)) << "warned once";
    DebugWriter w;
    Debug_WriteEventTags(w);
    EXPECT_EQ(Debug_EventTagCount(), 0);
    // Sending the tags also resets the warning, so a later overflow can be reported again.
    EXPECT_FALSE(Debug_EventTagsWarned());
}

TEST(DebugEventTags, LongTagTextsAreCutTo511Characters) {
    const std::string text(600, 'x');
    Debug_AddEventTag(kDebugTagDialog, "%s", text.c_str());
    DebugWriter w;
    Debug_WriteEventTags(w);
    DebugReader r(w.Data(), w.Size());
    // Skips the 2-byte count and the 2-byte kind to reach the text.
    r.Take(4);
    EXPECT_EQ(r.String().size(), 511u);
}

TEST(DebugLog, AppendsUpTo32766BytesAndDropsWhatDoesNotFit) {
    DebugWriter empty;
    Debug_WriteLog(empty);
    EXPECT_EQ(empty.Size(), 5u) << "an empty counted string before any text";

    // 32760 + 6 = 32766 fills the log exactly. A text that doesn't fit is dropped as a whole, and
    // what was stored before stays intact.
    const std::string big(32760, 'a');
    Debug_AppendLog(big.c_str());
    Debug_AppendLog("123456");  // exactly 32766
    EXPECT_EQ(Debug_LogUsed(), 32766);
    Debug_AppendLog("7");
    EXPECT_EQ(Debug_LogUsed(), 32766) << "one byte more is dropped";
    DebugWriter w;
    Debug_WriteLog(w);
    DebugReader r(w.Data(), w.Size());
    EXPECT_EQ(r.String(), big + "123456");
    // Writing the log empties it, which makes room for new text.
    EXPECT_EQ(Debug_LogUsed(), 0);
}

TEST(DebugLog, ConsoleTextIsCopiedWhileTheCopyIsOn) {
    Console_SetHeadless(true);
    Console_SetDebuggerCopy(Debug_AppendLog);
    Console_Main().Output("seen %d\n", 1);
    // Detaching the copy keeps the next output, and that of later tests, out of the log.
    Console_SetDebuggerCopy(nullptr);
    Console_Main().Output("not seen\n");
    DebugWriter w;
    Debug_WriteLog(w);
    DebugReader r(w.Data(), w.Size());
    EXPECT_EQ(r.String(), "seen 1\n");
}

}  // namespace
