// The "-memlog" allocation log. The log is opened from the process's command line before
// any static constructor runs, so the test runs this binary again as a child with
// "-memlog F"; the child does its allocations from a static initialiser and exits before
// the test framework starts, leaving the addresses it used in a side file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Platform/Thread.h"
#include "tests/support/TestProcess.h"

namespace {

constexpr const char* kChildVariable = "SKARROW_MEMLOG_CHILD";
constexpr int kManyRounds = 40000;

const char* g_builtin = nullptr;
const char* CurrentBuiltin() { return g_builtin; }

int32_t FakeCallStack(MemoryLogFrame* frames, int32_t capacity) {
    static const MemoryLogFrame stack[] = {{"gml_Script_inner", 12}, {"gml_Script_outer", 7}, {"string_copy", 3}};
    for (int32_t i = 0; i < 3 && i < capacity; ++i) frames[i] = stack[i];
    return 3;
}

constexpr int32_t kDeepStack = 2100;
constexpr int32_t kEntriesThatFit = (16384 - 24) / 8;

int32_t DeepCallStack(MemoryLogFrame* frames, int32_t capacity) {
    for (int32_t i = 0; i < kDeepStack && i < capacity; ++i) frames[i] = {"deep", i};
    return kDeepStack;
}

uint32_t Address(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

// The child's script; its addresses go to the side file in order.
void RunChild(const char* sideFile) {
    std::vector<uint32_t> addresses;
    auto alloc = [&](uint32_t size) {
        void* p = MemoryManager_Alloc(size, __FILE__, __LINE__, false);
        addresses.push_back(Address(p));
        return p;
    };
    Thread_MarkMain();
    MemoryManager_SetContextSource(CurrentBuiltin);
    MemoryManager_LogEvent("begin");

    // Inside a built-in: one name, used twice.
    g_builtin = "string_copy";
    void* a = alloc(20);
    void* b = alloc(300);
    g_builtin = nullptr;
    MemoryManager_Free(a);

    // Trace-stack names label loading steps.
    Trace_Push("WAD file");
    void* c = alloc(40);
    Trace_Push("GEN8");
    void* d = alloc(50);
    Trace_Pop();
    void* e = alloc(60);
    Trace_Pop();

    // A move: the new block's ALLC, then the old block's FREE.
    void* f = MemoryManager_Realloc(c, 100, __FILE__, __LINE__);
    addresses.push_back(Address(f));

    // The interpreter's call stack.
    MemoryManager_SetCallStackSource(FakeCallStack);
    void* g = alloc(8);
    // A record that outgrows its 16 KiB buffer loses the pieces that do not fit.
    MemoryManager_SetCallStackSource(DeepCallStack);
    MemoryManager_Free(MemoryManager_Alloc(8, __FILE__, __LINE__, false));
    MemoryManager_SetCallStackSource(nullptr);

    // Another thread: no context and no call stack, whatever the main thread has.
    g_builtin = "string_copy";
    Trace_Push("WAD file");
    struct Shared {
        void* block;
    } shared{};
    Thread thread;
    thread_start(&thread, [](Thread* t) -> int32_t {
        static_cast<Shared*>(t->data)->block = MemoryManager_Alloc(24, __FILE__, __LINE__, false);
        return 0;
    }, &shared);
    thread_wait(&thread);
    addresses.push_back(Address(shared.block));
    Trace_Pop();
    g_builtin = nullptr;

    MemoryManager_LogEvent("%s", std::string(600, 'x').c_str());
    MemoryManager_Alloc(0, __FILE__, __LINE__, false);  // logs nothing
    MemoryManager_Free(nullptr);                         // logs nothing

    // Enough records to fill the 1 MiB buffer more than once.
    for (int i = 0; i < kManyRounds; ++i) MemoryManager_Free(MemoryManager_Alloc(16, __FILE__, __LINE__, false));
    MemoryManager_LogEvent("end");
    for (void* p : {b, d, e, f, g, shared.block}) MemoryManager_Free(p);

    if (FILE* side = fopen(sideFile, "w")) {
        for (uint32_t address : addresses) fprintf(side, "%u\n", address);
        fclose(side);
    }
    exit(0);  // the log's remainder is written at exit
}

// Runs before the test framework, after the memory manager has read the command line.
const bool g_childRan = [] {
    if (const char* side = getenv(kChildVariable)) RunChild(side);
    return false;
}();

struct Record {
    std::string tag;
    std::string payload;
    uint32_t Word(size_t k) const {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= uint32_t(uint8_t(payload[k * 4 + i])) << (8 * i);
        return w;
    }
};

std::vector<Record> ParseLog(const std::string& data, bool* wellFormed) {
    std::vector<Record> records;
    size_t at = 0;
    *wellFormed = true;
    while (at < data.size()) {
        if (data.size() - at < 8) {
            *wellFormed = false;
            break;
        }
        Record r;
        r.tag = data.substr(at, 4);
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(data[at + 4 + i])) << (8 * i);
        if (data.size() - at - 8 < length) {
            *wellFormed = false;
            break;
        }
        r.payload = data.substr(at + 8, length);
        records.push_back(r);
        at += 8 + length;
    }
    return records;
}

// An "ALLC" record's payload as words: 0, address, size, 0, context, n, entries.
void ExpectAlloc(const Record& r, uint32_t address, uint32_t size, int32_t context,
                 const std::vector<std::pair<int32_t, int32_t>>& entries = {}) {
    ASSERT_EQ(r.tag, "ALLC");
    ASSERT_EQ(r.payload.size(), 24 + 8 * entries.size());
    EXPECT_EQ(r.Word(0), 0u);
    EXPECT_EQ(r.Word(1), address);
    EXPECT_EQ(r.Word(2), size);
    EXPECT_EQ(r.Word(3), 0u);
    EXPECT_EQ(int32_t(r.Word(4)), context);
    EXPECT_EQ(r.Word(5), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(int32_t(r.Word(6 + 2 * i)), entries[i].first) << i;
        EXPECT_EQ(int32_t(r.Word(7 + 2 * i)), entries[i].second) << i;
    }
}

void ExpectFree(const Record& r, uint32_t address) {
    ASSERT_EQ(r.tag, "FREE");
    ASSERT_EQ(r.payload.size(), 8u);
    EXPECT_EQ(r.Word(0), 0u);
    EXPECT_EQ(r.Word(1), address);
}

void ExpectText(const Record& r, const char* tag, const std::string& text) {
    EXPECT_EQ(r.tag, tag);
    EXPECT_EQ(r.payload, text);
}

}  // namespace

TEST(MemoryLog, RecordsMatchWhatTheProgramDid) {
    testsupport::TempDir dir;
    const std::string logPath = dir.File("alloc.log");
    const std::string sidePath = dir.File("addresses.txt");
    const std::string stdoutPath = dir.File("stdout.txt");
    testsupport::WriteFile(logPath, "stale contents that must go");

    pid_t pid = fork();
    if (pid == 0) {
        setenv(kChildVariable, sidePath.c_str(), 1);
        if (!freopen(stdoutPath.c_str(), "w", stdout)) _exit(98);
        std::string memlog = "-memlog";
        char* args[] = {const_cast<char*>("skarrow_tests"), memlog.data(), const_cast<char*>(logPath.c_str()), nullptr};
        execv("/proc/self/exe", args);
        _exit(99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::vector<uint32_t> addr;
    if (FILE* side = fopen(sidePath.c_str(), "r")) {
        unsigned value;
        while (fscanf(side, "%u", &value) == 1) addr.push_back(value);
        fclose(side);
    }
    ASSERT_EQ(addr.size(), 8u);  // a, b, c, d, e, f (realloc), g, thread block
    const uint32_t a = addr[0], b = addr[1], c = addr[2], d = addr[3], e = addr[4], f = addr[5], g = addr[6],
                   threaded = addr[7];

    bool wellFormed = false;
    std::vector<Record> all = ParseLog(testsupport::ReadFile(logPath), &wellFormed);
    EXPECT_TRUE(wellFormed);
    size_t start = 0;
    while (start < all.size() && !(all[start].tag == "EVNT" && all[start].payload == "begin")) ++start;
    ASSERT_LT(start, all.size()) << "the begin event is missing";
    const std::vector<Record> r(all.begin() + long(start) + 1, all.end());
    ASSERT_GE(r.size(), 17u);

    size_t i = 0;
    // The first allocation inside the built-in defines name 0; the second reuses it.
    ExpectText(r[i++], "NAME", "string_copy");
    ExpectAlloc(r[i++], a, 20, 0);
    ExpectAlloc(r[i++], b, 300, 0);
    ExpectFree(r[i++], a);
    ExpectText(r[i++], "NAME", "WAD file");
    ExpectAlloc(r[i++], c, 40, 1);
    ExpectText(r[i++], "NAME", "GEN8");
    ExpectAlloc(r[i++], d, 50, 2);
    ExpectAlloc(r[i++], e, 60, 1);
    ExpectAlloc(r[i++], f, 100, -1);
    ExpectFree(r[i++], c);
    ExpectText(r[i++], "NAME", "gml_Script_inner");
    ExpectText(r[i++], "NAME", "gml_Script_outer");
    ExpectAlloc(r[i++], g, 8, -1, {{3, 12}, {4, 7}, {0, 3}});
    ExpectText(r[i++], "NAME", "deep");
    {
        const Record& deep = r[i++];
        ASSERT_EQ(deep.tag, "ALLC");
        EXPECT_EQ(deep.payload.size(), 16384u);
        EXPECT_EQ(int32_t(deep.Word(5)), kDeepStack);  // n counts every entry
        EXPECT_EQ(int32_t(deep.Word(6 + 2 * (kEntriesThatFit - 1))), 5);
        EXPECT_EQ(int32_t(deep.Word(7 + 2 * (kEntriesThatFit - 1))), kEntriesThatFit - 1);
        ASSERT_EQ(r[i].tag, "FREE");
        EXPECT_EQ(r[i++].Word(1), deep.Word(1));
    }
    ExpectAlloc(r[i++], threaded, 24, -1);
    ExpectText(r[i++], "EVNT", std::string(511, 'x'));

    // Then the alloc and free pairs, every one of them, across the buffer flushes.
    int pairs = 0;
    for (; i + 1 < r.size() && r[i].tag == "ALLC"; i += 2) {
        ASSERT_EQ(r[i + 1].tag, "FREE");
        EXPECT_EQ(r[i].Word(1), r[i + 1].Word(1));
        EXPECT_EQ(r[i].Word(2), 16u);
        ++pairs;
    }
    EXPECT_EQ(pairs, kManyRounds);
    ASSERT_EQ(i + 7, r.size());
    ExpectText(r[i++], "EVNT", "end");
    for (uint32_t address : {b, d, e, f, g, threaded}) ExpectFree(r[i++], address);

    // Each dropped piece was reported on the main console.
    std::string expectedOut;
    for (int k = kEntriesThatFit; k < kDeepStack; ++k) expectedOut += "block too big (> 16384 bytes)\n";
    EXPECT_EQ(testsupport::ReadFile(stdoutPath), expectedOut);
}

TEST(MemoryLog, OffWithoutTheSwitch) {
    // This process was started without "-memlog": events and allocations log nothing and
    // nothing breaks.
    MemoryManager_LogEvent("nothing %d", 1);
    MemoryManager_Free(MemoryManager_Alloc(10, __FILE__, __LINE__, false));
    MemoryManager_FlushLog();
    SUCCEED();
}
