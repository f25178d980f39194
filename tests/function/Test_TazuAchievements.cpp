// The generic achievement, leaderboard and cloud-saving built-ins of a platform without such a
// service, the cloud event's map, and the achievement cache with its file.
#include <cstring>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Constant.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Steam/AchievementCache.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/function/Registration_TestSupport.h"
#include "tests/support/GameFolders.h"

namespace {

using fntest::Call;
using fntest::Val;

// Sends console output to a log in a temporary folder and gives each test its own game folders, so
// both the messages and the cache file can be read back.
class TazuAchievements : public fntest::LibraryTest {
protected:
    TazuAchievements() {
        m_logPath = m_logDir.File("console.log");
        Console_SetDebugOutputFile(m_logPath.c_str());
    }
    // Logging is switched off before the temporary folder is removed, as members are destroyed
    // after this body has run. The queue is shared by the whole process and is emptied so that no
    // entry reaches the next test.
    ~TazuAchievements() override {
        Console_SetDebugOutputFile(nullptr);
        AchievementCache_Clear();
    }
    // Reading also empties the log, so each call gives what was written since the previous one.
    // Tests call it without using the result to drop earlier output before the message they check.
    std::string Log() {
        const std::string text = testsupport::ReadFile(m_logPath);
        testsupport::WriteFile(m_logPath, "");
        return text;
    }
    std::string CacheFile() { return folders.save + "playerachievementcache.dat"; }

    testsupport::GameFolders folders;

private:
    testsupport::TempDir m_logDir;
    std::string m_logPath;
};

// One cache file entry: type, name and its zero byte, the 32-bit value.
std::string Entry(int32_t type, const std::string& name, uint32_t value) {
    // The numbers are copied in the machine's own byte order and without padding, so an entry
    // takes 4 + name length + 1 + 4 bytes: 12 for "ACH".
    std::string bytes(reinterpret_cast<const char*>(&type), 4);
    bytes += name;
    bytes += '\0';
    bytes.append(reinterpret_cast<const char*>(&value), 4);
    return bytes;
}

TEST_F(TazuAchievements, BuiltinsAreRegisteredAfterTheDigestsInOrder) {
    const std::vector<fntest::RegisteredRow> rows = {
        {"achievement_login", 0, 0}, {"achievement_logout", 0, 0}, {"achievement_available", 0, 0},
        {"achievement_login_status", 0, 0}, {"achievement_post", -1, 0}, {"achievement_increment", -1, 0},
        {"achievement_post_score", -1, 0}, {"achievement_event", 1, 0}, {"achievement_show", 2, 0},
        {"achievement_show_achievements", 0, 0}, {"achievement_show_leaderboards", 0, 0},
        {"achievement_load_friends", 0, 0}, {"achievement_get_challenges", 0, 0}, {"achievement_reset", 0, 0},
        {"achievement_get_pic", 1, 0}, {"achievement_get_info", 1, 0}, {"achievement_load_leaderboard", 4, 0},
        {"achievement_load_progress", 0, 0}, {"achievement_send_challenge", 5, 0},
        {"achievement_show_challenge_notifications", 3, 0}, {"achievement_map_achievement", 2, 0},
        {"achievement_map_leaderboard", -1, 0}, {"openfeint_start", 0, 0}, {"openfeint_send_challenge", 3, 0},
        {"openfeint_send_invite", 1, 0}, {"openfeint_send_social", 3, 0}, {"openfeint_set_url", 1, 0},
        {"openfeint_send_result", 2, 0}, {"openfeint_accept_challenge", 0, 0}, {"cloud_file_save", -1, 1},
        {"cloud_string_save", -1, 1}, {"cloud_synchronise", 0, 1},
    };
    // The helper returns the index of the first row. The neighbours on both sides are checked as
    // well, so a built-in slipped in just before or just after the block is noticed.
    const int32_t first = fntest::ExpectRegisteredInOrder(rows);
    EXPECT_EQ(fntest::NameAt(first - 1), "sha1_file");
    EXPECT_EQ(fntest::NameAt(first + int32_t(rows.size())), "analytics_event");
}

TEST_F(TazuAchievements, PostsCheckTheirArgumentsAndPostNothing) {
    struct Case {
        const char* builtin;
        std::vector<Val> (*args)();
        const char* error;
    };
    // Each case builds its arguments in a function, so no script values live in this static table;
    // they are made when the case runs and released after it. The last case is a correct call: it
    // too answers 0, and the missing error is the one thing that tells it from the refused ones.
    static const Case kCases[] = {
        {"achievement_post", [] { std::vector<Val> a; a.emplace_back("ach"); return a; }, "Illegal argument count"},
        {"achievement_post", [] { std::vector<Val> a; a.emplace_back(3); a.emplace_back(100); return a; },
         "Illegal argument type"},
        {"achievement_increment",
         [] { std::vector<Val> a; a.emplace_back("ach"); a.emplace_back("x"); return a; }, "Illegal argument type"},
        {"achievement_post_score",
         [] { std::vector<Val> a; a.emplace_back("lb"); a.emplace_back(1); a.emplace_back(2); return a; },
         "Illegal argument count"},
        {"achievement_post", [] { std::vector<Val> a; a.emplace_back("ach"); a.emplace_back(100); return a; }, ""},
    };
    for (const Case& c : kCases) {
        std::vector<Val> args = c.args();
        std::vector<ScriptValue*> pointers;
        // The pointers refer into args, so they may be gathered only once that vector is complete;
        // growing it afterwards could move the values. The argument count varies from case to
        // case, hence the call by index.
        for (Val& v : args) pointers.push_back(&v.v);
        Val result;
        Builtin_CallByIndex(nullptr, nullptr, &result.v, int(args.size()), fntest::IndexOf(c.builtin),
                            pointers.data());
        EXPECT_EQ(errors.Take(), c.error) << c.builtin;
        EXPECT_EQ(result.kind(), VALUE_REAL);
        EXPECT_EQ(result.real(), 0.0);
    }
    EXPECT_EQ(Call("achievement_available").real(), 0.0);
    EXPECT_EQ(Call("achievement_login_status").real(), 0.0);
    EXPECT_EQ(Call("achievement_login").kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("openfeint_accept_challenge").text(), "");
    // Even the correct post above must not have queued anything.
    EXPECT_EQ(AchievementCache_Count(), 0);
    // Drops whatever the earlier calls printed, so the next read holds one line.
    Log();
    EXPECT_EQ(Call("achievement_event", "boss").real(), 0.0);
    EXPECT_EQ(Log(), "Calling F_Tazu_AchievementEvent\n");
}

TEST_F(TazuAchievements, CloudSavesGiveTheNextRequestIdWithoutTakingIt) {
    // The answer is the id that the next request would get. Since no request is started the id is
    // not used up, and the repeated calls below must give the same number.
    const double id = Call("cloud_string_save", "data", "desc").real();
    EXPECT_EQ(id, double(Async_PeekNextId()));
    EXPECT_EQ(Call("cloud_string_save", "data", "desc").real(), id);
    EXPECT_EQ(Call("cloud_synchronise").real(), id);
    testsupport::WriteFile(folders.game + "/slot.sav", "bytes");
    EXPECT_EQ(Call("cloud_file_save", "slot.sav", "desc").real(), id);
    Log();
    // A file that cannot be opened answers 0 and writes to the console, while arguments of the
    // wrong type, as in the last call, raise a script error.
    EXPECT_EQ(Call("cloud_file_save", "none.sav", "desc").real(), 0.0);
    EXPECT_EQ(Log(), "ERROR!!! :: Failed to open file: none.sav\n");
    EXPECT_EQ(Call("cloud_string_save", 1, 2).real(), 0.0);
    EXPECT_EQ(errors.Take(), "Illegal argument type");
}

TEST_F(TazuAchievements, TheCloudEventMapFollowsTheAnswersStatus) {
    struct Case {
        int32_t status;
        std::string data;
        std::map<std::string, std::string> expected;  // besides "id" and "status"
    };
    // The status decides where the data goes: negative into errorString, positive into
    // resultString, and 0 splits it at the zero byte, with the description before it and the
    // contents after. Fields that are not used read 0. The length 16 is 7 + 1 + 8 and must be
    // given, as the literal would otherwise end at its zero byte. Without such a byte the whole
    // text is the description and the result is empty.
    const Case kCases[] = {
        {-1, std::string("no network"), {{"errorString", "no network"}, {"resultString", "0"}, {"description", "0"}}},
        {1, std::string("saved"), {{"errorString", "0"}, {"resultString", "saved"}, {"description", "0"}}},
        {0, std::string("my save\0contents", 16),
         {{"errorString", "0"}, {"resultString", "contents"}, {"description", "my save"}}},
        {0, std::string("no zero byte"), {{"errorString", "0"}, {"resultString", ""}, {"description", "no zero byte"}}},
    };
    for (const Case& c : kCases) {
        // Stands in for an answer from the network: the buffer gets the size of the data, and the
        // state is set to finished last, once data, length and status are in place.
        auto* request = new HTTP_REQ_CONTEXT(nullptr, int32_t(c.data.size()), Cloud_OnComplete, nullptr, nullptr, false);
        std::memcpy(request->data, c.data.data(), c.data.size());
        request->length = int32_t(c.data.size());
        request->status = c.status;
        request->state = eAsync_Finished;
        std::map<std::string, std::string> got;
        // The callbacks capture nothing, so they reach the map of the current case through a
        // static pointer. It is set again on each pass because got is a new variable every time.
        static std::map<std::string, std::string>* s_got;
        s_got = &got;
        Async_Drain([](int32_t subtype) {
            EXPECT_EQ(subtype, 67);
            DsMap_Get(Async_LoadMap())->ForEach([](const CDS_Map::Element& e) {
                char number[32];
                snprintf(number, sizeof number, "%g", e.value.real);
                (*s_got)[Value_StringText(&e.key)] =
                    Value_Kind(&e.value) == VALUE_STRING ? std::string(Value_StringText(&e.value)) : number;
            });
        });
        std::map<std::string, std::string> expected = c.expected;
        expected["status"] = std::to_string(c.status);
        // The id depends on how many requests came before, so it is left out of the comparison.
        got.erase("id");
        EXPECT_EQ(got, expected) << c.status;
    }
}

TEST_F(TazuAchievements, TheCacheFileIsReadAtStartAndWrittenBackByteForByte) {
    // The second value has four different bytes, so one that was lost or swapped on the way would
    // show in the comparison.
    const std::string file = Entry(1, "ACH_ONE", 100) + Entry(2, "board", 0x40490FDB);
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    testsupport::WriteFile(CacheFile(), file);
    // Loading adds nothing while the queue holds entries, so it has to be emptied first.
    AchievementCache_Clear();
    AchievementCache_Load();
    ASSERT_EQ(AchievementCache_Count(), 2);
    // The file is blanked so that the bytes compared below can only have come from Save.
    testsupport::WriteFile(CacheFile(), "");
    AchievementCache_Save();
    EXPECT_EQ(testsupport::ReadFile(CacheFile()), file);
    // Loading again while the queue holds entries adds nothing.
    AchievementCache_Load();
    EXPECT_EQ(AchievementCache_Count(), 2);
}

TEST_F(TazuAchievements, ADamagedCacheFileEndsAtItsFirstIncompleteEntry) {
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    const std::string whole = Entry(1, "kept", 7);
    // Each case puts a whole entry before the damage. Entry(1, "cut", 9) is 4 + 4 + 4 = 12 bytes,
    // so the first 10 keep the type, the name with its zero byte and half of the value. Loading
    // has to keep the first entry and stop there without adding a partial one.
    const std::string cases[] = {
        whole + std::string("\x01\0\0\0name", 8),         // a name without its zero byte
        whole + Entry(1, "cut", 9).substr(0, 10),          // a value cut short
        whole + std::string("\x01\0", 2),                 // a type cut short
    };
    for (const std::string& damaged : cases) {
        testsupport::WriteFile(CacheFile(), damaged);
        AchievementCache_Clear();
        AchievementCache_Load();
        const std::vector<AchievementCacheEntryView> entries = AchievementCache_Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "kept");
        EXPECT_EQ(entries[0].value, 7u);
    }
}

TEST_F(TazuAchievements, TheQueueHoldsAtMost2049Entries) {
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    std::string file;
    // One entry more than fits. The values run from 0 to 2049, so with 2049 entries kept the last
    // one holds 2048 and the final entry is the one dropped.
    for (int k = 0; k < 2050; ++k) file += Entry(1, "a", uint32_t(k));
    testsupport::WriteFile(CacheFile(), file);
    AchievementCache_Clear();
    AchievementCache_Load();
    EXPECT_EQ(AchievementCache_Count(), 2049);
    EXPECT_EQ(testsupport::ReadFile(CacheFile()), file) << "loading leaves the file alone";
    // A full queue refuses the new entry and says so, and does not push out an old one.
    EXPECT_FALSE(AchievementCache_Add(1, "b", 0));
    EXPECT_EQ(AchievementCache_Count(), 2049);
    EXPECT_EQ(AchievementCache_Entries().back().value, 2048u);
}

TEST_F(TazuAchievements, AnAddIsSavedAtOnce) {
    EXPECT_TRUE(AchievementCache_Add(1, "ACH", 3));
    // The file is read without any call to Save, so the add itself must have written it.
    EXPECT_EQ(testsupport::ReadFile(CacheFile()), Entry(1, "ACH", 3));
    AchievementCache_Clear();
    AchievementCache_Save();
    EXPECT_EQ(testsupport::ReadFile(CacheFile()), "") << "an empty queue writes an empty file";
}

// The pump of a platform whose service answers: a post taken away when it went through, moved to
// the back after a failure and tried again after 600 frames.
std::vector<std::string> g_posts;
TEST_F(TazuAchievements, ThePumpPostsTheHeadAndFollowsTheAnswer) {
    g_posts.clear();
    // The hooks capture nothing and therefore record into the global list. An achievement is noted
    // as name=value and a score as type:name=value, which shows which hook was called.
    AchievementCache_SetPlatform({[](const char* name, int32_t value) {
                                      g_posts.push_back(std::string(name) + "=" + std::to_string(value));
                                  },
                                  [](int32_t type, const char* name, float value) {
                                      g_posts.push_back(std::to_string(type) + ":" + name + "=" +
                                                        std::to_string(int(value)));
                                  }});
    AchievementCache_Add(1, "first", 5);
    const float score = 12.0f;
    uint32_t bits = 0;
    // The queue stores a plain 32-bit value, so a score goes in as the bits of its float. The pump
    // has to turn them back, which the record 2:board=12 confirms; a numeric cast here would give
    // a different number.
    std::memcpy(&bits, &score, 4);
    AchievementCache_Add(2, "board", bits);
    AchievementCache_Pump();
    EXPECT_TRUE(g_posts.empty()) << "the service is off";
    // Turning the service on does not post by itself; the next pump does. Until an answer arrives,
    // further pumps must not post the same entry again.
    Achievements_SetEnabled(true);
    AchievementCache_Pump();
    AchievementCache_Pump();  // waiting for the answer
    EXPECT_EQ(g_posts, std::vector<std::string>{"first=5"});
    AchievementCache_Answer(false);
    // The failed entry goes behind "board" and the wait begins. The 600 pumps below use it up, and
    // the one after them posts the new head.
    AchievementCache_Pump();  // to the back, then a wait
    EXPECT_EQ(AchievementCache_Entries()[0].name, "board");
    for (int k = 0; k < 600; ++k) AchievementCache_Pump();
    AchievementCache_Pump();
    EXPECT_EQ(g_posts, (std::vector<std::string>{"first=5", "2:board=12"}));
    AchievementCache_Answer(true);
    // After a success, one pump removes the entry and another posts the next, so "first" is sent a
    // second time only after the pump that follows the count check.
    AchievementCache_Pump();
    EXPECT_EQ(AchievementCache_Count(), 1);
    AchievementCache_Pump();
    EXPECT_EQ(g_posts.back(), "first=5");
}

TEST_F(TazuAchievements, ConstantsOfTheFamilies) {
    struct Case {
        const char* name;
        double value;
    };
    static const Case kCases[] = {
        {"of_challenge_tie", 2},
        {"leaderboard_type_time_mins_secs", 1},
        {"achievement_our_info", 1002},
        {"achievement_challenge_launched", 1011},
        {"achievement_filter_friends_alt", 3},
        {"achievement_type_achievement_score", 1},
    };
    // The constant table is shared by the process and may already be filled by an earlier test; a
    // known name tells whether it still has to be set up.
    if (!Constant_Lookup("os_linux")) Code_Constant_Init();
    for (const Case& c : kCases) {
        const ScriptValue* value = Constant_Lookup(c.name);
        // Stops at an unknown name, since the next line reads through the pointer.
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->real, c.value) << c.name;
    }
}

}  // namespace
