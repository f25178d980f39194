// The first pass over the data file: the container check, the header, and the patching of
// variable and function occurrences; the old CODE layout's conversion.
#include <gtest/gtest.h>

#include "Files/Base/Common.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Room/Room_Main.h"
#include "Platform/MemoryManager.h"
#include "tests/support/ChunkFixture.h"
#include "tests/support/TestProcess.h"

namespace {

using testsupport::LoadedGameFile;

// The registration hook is a plain function without arguments, so its calls are counted in a
// global that the test sets to 0 before loading.
int g_registrations = 0;
void CountRegistration() { ++g_registrations; }

// Reads a little-endian word; the offset counts from the start of the file, not of a chunk.
uint32_t WordAt(const std::vector<uint8_t>& bytes, uint32_t offset) { return Read_U32LE(bytes.data() + offset); }

TEST(CodeLoad, TheContainerMustHoldTogether) {
    Writer::CGameDataWriter file;
    file.Header();
    std::vector<uint8_t> good = file.Build();
    EXPECT_EQ(GameData_CheckContainer(good.data(), uint32_t(good.size())), "");

    // One way to damage a good file. The reason need only be part of the reported text, so a case
    // can leave out figures that depend on the file's size.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"short", [](std::vector<uint8_t>& b) { b.resize(6); }, "the file is too short to hold a FORM header"},
        {"tag", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "the file does not begin with FORM"},
        {"form size", [](std::vector<uint8_t>& b) { b.push_back(0); },
         "the FORM size"},
        {"chunk size",
         [](std::vector<uint8_t>& b) {
             // Bytes 0 to 7 are the FORM tag and size, 8 to 11 the GEN8 tag, and 12 to 15 its
             // size. 0x10000 is the 65536 in the expected message.
             Write_U32LE(b.data() + 12, 0x10000);
         },
         "the chunk GEN8 at 8 (65536 bytes) runs past the end of the file"},
        {"trailing bytes",
         [](std::vector<uint8_t>& b) {
             // Three bytes are too few for the 8-byte tag and size of another chunk.
             b.insert(b.end(), {1, 2, 3});
             // The FORM size is brought up to date, or the check would stop at the wrong size and
             // not reach the stray bytes.
             Write_U32LE(b.data() + 4, uint32_t(b.size() - 8));
         },
         "runs past the end of the file"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so damage does not add up from one case to the next.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        const std::string reason = GameData_CheckContainer(bytes.data(), uint32_t(bytes.size()));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

// Code_Load takes the names, window and flags from the header and calls the registration hook
// once. Code_HeaderLoad and Room_LoadOrder then go over the same GEN8 chunk for the last ids, the
// room order and the game speed.
TEST(CodeLoad, TheHeaderIsReadInTwoPasses) {
    Writer::CGameDataWriter file;
    Writer::GameHeader& h = file.Header();
    h.configName = "Release";
    h.projectName = "proj";
    h.displayName = "The Game";
    h.gameId = 77;
    h.major = 2;
    h.windowWidth = 1280;
    h.windowHeight = 720;
    // Bit 0 is the full screen flag. The in-a-window setting takes it away while loading, which
    // leaves 0x1000.
    h.infoFlags = 0x1001;
    h.storefrontAppId = 4242;
    h.lastInstanceId = 100123;
    h.lastTileId = 10000456;
    // The order starts with room 2, so Room_First can't pass by simply returning the lowest index.
    h.roomOrder = std::vector<int32_t>{2, 0, 1};
    h.gameSpeed = 30.0f;
    LoadedGameFile loaded(file);
    g_registrations = 0;
    // This has to be set before Code_Load, which applies it to the flags as it reads them. It
    // outlives the load, so it is switched off again below.
    Header_SetInAWindow(true);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), CountRegistration);
    EXPECT_EQ(g_registrations, 1);
    EXPECT_STREQ(Header_ConfigName(), "Release");
    EXPECT_STREQ(Header_ProjectName(), "proj");
    EXPECT_STREQ(Header_DisplayName(), "The Game");
    EXPECT_EQ(Header_GameId(), 77);
    EXPECT_EQ(Header_WindowWidth(), 1280);
    EXPECT_EQ(Header_WindowHeight(), 720);
    EXPECT_EQ(Header_InfoFlags(), 0x1000u);  // full screen cleared by "-inawindow"
    EXPECT_EQ(Header_StorefrontAppId(), 4242);
    EXPECT_TRUE(Game_IsNewFormat());
    EXPECT_TRUE(Code_NewVariableLayout());
    Header_SetInAWindow(false);

    Code_HeaderLoad(loaded.Chunk("GEN8"));
    ASSERT_TRUE(Room_LoadOrder(loaded.Chunk("GEN8")));
    EXPECT_EQ(Header_LastInstanceId(), 100123);
    EXPECT_EQ(Header_LastTileId(), 10000456);
    EXPECT_EQ(Room_OrderCount(), 3);
    EXPECT_EQ(Room_First(), 2);
    EXPECT_EQ(Header_GameSpeed(), 30.0f);
    EXPECT_FALSE(GameData_HasFailed());
}

TEST(CodeLoad, AnOldHeaderKeepsTheDefaultWindow) {
    Writer::CGameDataWriter file;
    file.Header().version = 7;
    // The version 7 header must not pass on this width: the default window is expected instead.
    file.Header().windowWidth = 1;
    // An empty order is valid: Room_LoadOrder still succeeds and the count is 0.
    file.Header().roomOrder = std::vector<int32_t>{};
    LoadedGameFile loaded(file);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    EXPECT_EQ(Header_DataVersion(), 7);
    EXPECT_EQ(Header_WindowWidth(), kHeaderDefaultWindowWidth);
    EXPECT_EQ(Header_WindowHeight(), kHeaderDefaultWindowHeight);
    EXPECT_EQ(Header_InfoFlags(), 0u);
    EXPECT_FALSE(Code_NewVariableLayout());
    ASSERT_TRUE(Room_LoadOrder(loaded.Chunk("GEN8")));
    EXPECT_EQ(Room_OrderCount(), 0);
}

TEST(CodeLoad, ASecondGameIsNotReadInTheFirstGamesLayout) {
    Writer::CGameDataWriter first;
    first.Header().major = 2;  // new format, data version 16: the new variable layout
    LoadedGameFile firstLoaded(first);
    Code_Load(firstLoaded.Bytes().data(), uint32_t(firstLoaded.Bytes().size()), nullptr);
    ASSERT_TRUE(Code_NewVariableLayout());
    ASSERT_TRUE(Game_IsNewFormat());

    // A game read after it in the same process (a relaunch) without a header of its own.
    Writer::CGameDataWriter second;
    // This file has no GEN8 chunk, so nothing in it overwrites the first game's version and
    // layout. Code_Load itself has to put them back to their defaults.
    second.AddChunk("STRG");
    LoadedGameFile secondLoaded(second);
    Code_Load(secondLoaded.Bytes().data(), uint32_t(secondLoaded.Bytes().size()), nullptr);
    EXPECT_FALSE(Code_NewVariableLayout());
    EXPECT_FALSE(Game_IsNewFormat());
    EXPECT_EQ(Header_DataVersion(), 0);
    Header_Reset();
}

// The three counts at the head of VARI size the name tables, so each must fit the number of
// records the chunk really holds. The cases make one count at a time too large.
TEST(CodeLoad, VariableCountsBeyondTheChunksRecordsAreMalformed) {
    struct Case {
        uint32_t globals, instances, locals;
        const char* reason;
    };
    // 0x20000000 is 536870912 and 0x10000000 is 268435456. 0xFFFFFFFF is reported as -1 because
    // the count is read as signed. A local count of 2 is already one too many for a single record.
    const Case cases[] = {
        {0x20000000u, 1, 0, "the count 536870912 does not fit in the chunk's 1 records"},
        {1, 0x10000000u, 0, "the count 268435456 does not fit in the chunk's 1 records"},
        {1, 1, 2, "the count 2 does not fit in the chunk's 1 records"},
        {0xFFFFFFFFu, 1, 0, "the count -1 does not fit in the chunk's 1 records"},
    };
    for (const Case& c : cases) {
        Writer::CGameDataWriter file;
        file.Header();
        file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
            w.U32(c.globals);
            w.U32(c.instances);
            w.U32(c.locals);
            // The chunk's only record has five words: name, kind (-5 for a global), slot, number
            // of occurrences and the place of the first one.
            w.String("lives_left");
            w.I32(-5);
            w.I32(0);
            w.U32(0);
            w.U32(0);
        });
        LoadedGameFile loaded(file);
        // The reason is printed to standard output, so it is captured around the load. The capture
        // ends before the checks, so that their own messages are shown.
        testing::internal::CaptureStdout();
        Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(GameData_HasFailed()) << c.reason;
        EXPECT_NE(log.find(std::string("Corrupt game data in VARI: ") + c.reason), std::string::npos) << log;
    }
    Header_Reset();
}

// Occurrence chains in a DAFL chunk: each occurrence's second word holds the distance to the
// next one (low bits) under some kept top bits.
struct Occurrences {
    // first[0] begins a chain of two occurrences, and first[1] is a chain of one.
    Writer::Label first[2];
    uint32_t top[3] = {0x30000000u, 0x50000000u, 0xF0000000u};  // bits the distance does not use
    void Write(Writer::CChunkWriter& w) {
        // The labels come into being only when the chunk is written, so a chunk that refers to
        // them has to be added after DAFL.
        for (auto& label : first) label = w.NewLabel();
        w.Bind(first[0]);
        w.U32(0xAAAAAAAA);
        w.U32(top[0] | 16u);  // the next occurrence is 16 bytes on
        w.Zeros(8);
        w.U32(0xAAAAAAAA);
        // The distance here is 0, as nothing follows. The end of a chain is known from the
        // occurrence count in the variable's record.
        w.U32(top[1]);
        w.Bind(first[1]);
        w.U32(0xBBBBBBBB);
        w.U32(top[2]);
    }
};

// Follows each variable's chain and expects the distance in every occurrence to be replaced by the
// variable's id, with the top four bits left as they were.
TEST(CodeLoad, NewVariableEntriesPatchTheirOccurrences) {
    Writer::CGameDataWriter file;
    file.Header();  // data version 16: the new layout
    Occurrences occ;
    file.AddCustomChunk("DAFL", [&](Writer::CChunkWriter& w) { occ.Write(w); });
    file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
        // One global, one instance variable and no locals, matching the two records that follow.
        w.U32(1);
        w.U32(1);
        w.U32(0);
        w.String("lives_left");  // global 3, two occurrences
        w.I32(-5);
        w.I32(3);
        w.U32(2);
        w.Ref(occ.first[0]);
        w.String("speed");  // instance variable 95, one occurrence
        w.I32(-1);
        w.I32(95);
        w.U32(1);
        w.Ref(occ.first[1]);
    });
    LoadedGameFile loaded(file);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    EXPECT_FALSE(GameData_HasFailed());
    // The 8 bytes skipped are the chunk's tag and size. The second words of the three occurrences
    // then lie at 4, 20 and 28.
    const uint32_t at = file.ChunkOffset("DAFL") + 8;
    const std::vector<uint8_t>& b = loaded.Bytes();
    // The id is the slot plus 100000: slot 3 gives 100003, and slot 95 below gives 100095. The 16
    // that led to the next occurrence is gone, so it must be read before the word is patched.
    EXPECT_EQ(WordAt(b, at + 4), 0x30000000u | 100003u);
    EXPECT_EQ(WordAt(b, at + 20), 0x50000000u | 100003u);
    EXPECT_EQ(WordAt(b, at + 28), 0xF0000000u | 100095u);
    // The first word of an occurrence is not touched.
    EXPECT_EQ(WordAt(b, at), 0xAAAAAAAAu);
}

TEST(CodeLoad, AnOccurrenceCountBeyondTheFileIsMalformed) {
    // The first built-in variable has id 0: patched, its occurrence's word holds a distance of 0,
    // so the chain stays on that word; a count of four billion patched it four billion times
    // before anything else was read.
    Variable_ClearBuiltins();
    Variable_RegisterBuiltin("first_builtin", [](CInstance*, int32_t, ScriptValue*) { return true; }, nullptr);
    // Both counts go far beyond what the file can hold. As a signed number the first is -1, while
    // the second stays positive, so a check for negative counts alone would not stop both.
    for (const uint32_t count : {0xFFFFFFFFu, 0x40000000u}) {
        Writer::CGameDataWriter file;
        file.Header();
        Writer::Label first;
        file.AddCustomChunk("DAFL", [&](Writer::CChunkWriter& w) {
            first = w.NewLabel();
            w.Bind(first);
            w.U32(0xAAAAAAAA);
            w.U32(0);
        });
        file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
            w.U32(0);
            w.U32(0);
            w.U32(0);
            w.String("first_builtin");
            w.I32(kVariableKindBuiltin);
            w.I32(0);
            w.U32(count);
            w.Ref(first);
        });
        LoadedGameFile loaded(file);
        Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
        EXPECT_TRUE(GameData_HasFailed()) << count;
        // The failure mark outlives the load. Clearing it makes the second count prove its own
        // failure.
        GameData_ClearFailure();
        Code_Variable_Free();
        Header_Reset();
    }
    // The table of built-in variables is shared by the whole process, so the test's entry is taken
    // out again.
    Variable_ClearBuiltins();
}

TEST(CodeLoad, FarVariableSlotsCostNoMoreThanTheirNames) {
    // Slots at the top of the id space: the name tables must not grow to the slot number.
    Writer::CGameDataWriter file;
    file.Header();
    file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
        w.U32(1);
        w.U32(1);
        w.U32(0);
        const std::pair<const char*, int32_t> entries[] = {{"far_global", -5}, {"far_speed", -1}};
        for (const auto& [name, kind] : entries) {
            w.String(name);
            w.I32(kind);
            // The global takes the highest slot, but the instance variable one less, which leaves
            // exactly one free place for the name added below.
            w.I32(kVariableSlotMost - (kind == -1 ? 1 : 0));
            w.U32(0);
            w.U32(0);
        }
    });
    LoadedGameFile loaded(file);
    // Measured after the file is in memory, so that only what Code_Load itself takes is counted.
    const int32_t before = MemoryManager_GetStats().bytesInUse;
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    EXPECT_FALSE(GameData_HasFailed());
    // The limit is 1 MiB (1 << 20 bytes), far less than a table with an entry for each slot would
    // need.
    EXPECT_LT(MemoryManager_GetStats().bytesInUse - before, 1 << 20);
    // The name lookup takes an id, so the base is added to the slot; the find calls below return
    // the bare slot.
    EXPECT_STREQ(Code_Variable_GetName(nullptr, kVariableKindGlobal, kVariableSlotMost + kVariableIdGameBase),
                 "far_global");
    EXPECT_EQ(Code_Variable_FindGlobal("far_global"), kVariableSlotMost);
    EXPECT_EQ(Code_Variable_FindInstance("far_speed"), kVariableSlotMost - 1);
    // A new instance variable still takes the place after the highest one.
    EXPECT_EQ(Code_Variable_FindOrAdd(nullptr, "added_later"), kVariableSlotMost);
    // Slot kVariableSlotMost now has a name among the instance variables as well. The kind keeps
    // it apart from far_global, which has the same number.
    EXPECT_STREQ(Code_Variable_GetName(nullptr, kVariableKindInstance, kVariableSlotMost + kVariableIdGameBase),
                 "added_later");
    Code_Variable_Free();
    Header_Reset();
}

TEST(CodeLoad, AVariableSlotBeyondTheIdsCodeCarriesIsMalformed) {
    // The first slot past the limit, and the largest int, to which the id base cannot be added
    // without overflow.
    for (const int32_t slot : {kVariableSlotMost + 1, INT32_MAX}) {
        Writer::CGameDataWriter file;
        file.Header();
        file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
            w.U32(1);
            w.U32(0);
            w.U32(0);
            w.String("too_far");
            w.I32(-5);
            w.I32(slot);
            w.U32(0);
            w.U32(0);
        });
        LoadedGameFile loaded(file);
        testing::internal::CaptureStdout();
        Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(GameData_HasFailed()) << slot;
        // The message gives the variable's name and the slot as it stood in the file.
        EXPECT_NE(log.find("Corrupt game data in VARI: variable too_far: its slot " + std::to_string(slot) +
                           " is beyond the ids code can carry"),
                  std::string::npos)
            << log;
    }
    Code_Variable_Free();
    Header_Reset();
}

// Version 14 records have no counts in front and neither kind nor slot: just a name, a number of
// occurrences and the place of the first. Ids are given out in the order of the records, from
// 100000 up.
TEST(CodeLoad, OldVariableEntriesTakeUserNameIds) {
    Writer::CGameDataWriter file;
    file.Header().version = 14;
    Occurrences occ;
    // Bit 28 belongs to the distance here, so the kept values use the top three bits only.
    occ.top[0] = 0x40000000u;  // the old distance has 29 bits
    occ.top[1] = 0x20000000u;
    occ.top[2] = 0xE0000000u;
    file.AddCustomChunk("DAFL", [&](Writer::CChunkWriter& w) { occ.Write(w); });
    file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
        w.String("first_name");
        w.U32(1);
        // The first record points at the single occurrence and the second at the chain of two, so
        // ids given by position in DAFL instead of record order would show up as swapped.
        w.Ref(occ.first[1]);
        w.String("second_name");
        w.U32(2);
        w.Ref(occ.first[0]);
    });
    LoadedGameFile loaded(file);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    const uint32_t at = file.ChunkOffset("DAFL") + 8;
    EXPECT_FALSE(GameData_HasFailed());
    // first_name is record 0 and gets 100000; second_name is record 1, and both of its occurrences
    // get 100001.
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 28), 0xE0000000u | 100000u);
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 4), 0x40000000u | 100001u);
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 20), 0x20000000u | 100001u);
}

TEST(CodeLoad, AnOccurrenceOutsideTheFileIsMalformed) {
    Writer::CGameDataWriter file;
    file.Header();
    file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
        w.U32(1);
        w.U32(1);
        w.U32(0);
        w.String("lost");
        w.I32(-5);
        w.I32(0);
        w.U32(1);
        // This place lies far past the end of the file. It is also so near the 32-bit limit that
        // adding 16 wraps round to 0, so a bounds check must not rely on such a sum.
        w.U32(0xFFFFFFF0u);
    });
    LoadedGameFile loaded(file);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    EXPECT_TRUE(GameData_HasFailed());
}

// Does nothing, as the tests need only its registration under a name and never call it.
void TestBuiltin(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

TEST(CodeLoad, FunctionEntriesPatchTheirOccurrencesWithTheId) {
    Code_Function_Clear();  // the ids below count from an empty table
    // Takes id 0, so that test_fn gets id 1 and a patched word can be told from one that was
    // merely zeroed.
    Code_Function_Register("first_builtin", TestBuiltin, 0, 0);
    Code_Function_Register("test_fn", TestBuiltin, 1, 0);
    Writer::CGameDataWriter file;
    file.Header();
    Occurrences occ;
    // Function occurrences keep no top bits: the id replaces the whole word, so the checks below
    // expect a plain 1.
    occ.top[0] = occ.top[1] = occ.top[2] = 0;  // the whole word is the distance
    file.AddCustomChunk("DAFL", [&](Writer::CChunkWriter& w) { occ.Write(w); });
    file.AddCustomChunk("FUNC", [&](Writer::CChunkWriter& w) {
        w.U32(1);
        w.String("test_fn");
        w.U32(2);
        w.Ref(occ.first[0]);
        w.U32(0);  // no local names
    });
    LoadedGameFile loaded(file);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    // Code_Load alone does not finish the functions; their chunk is loaded by a call of its own,
    // once the built-ins are registered.
    Code_FunctionsLoad(loaded.Chunk("FUNC"));
    EXPECT_FALSE(GameData_HasFailed());
    const uint32_t at = file.ChunkOffset("DAFL") + 8;
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 4), 1u);
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 20), 1u);
    Code_Function_Clear();
}

TEST(CodeLoad, AnUnknownFunctionEndsTheProcessWithExitCodeOne) {
    // A missing function ends the process, so the load runs in a child whose exit code and output
    // can be examined.
    auto child = testsupport::RunInChild([] {
        Writer::CGameDataWriter file;
        file.Header();
        file.AddCustomChunk("FUNC", [](Writer::CChunkWriter& w) {
            w.U32(1);
            w.String("no_such_function");
            w.U32(0);
            w.U32(0);
            w.U32(0);
        });
        LoadedGameFile loaded(file);
        Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
        Code_FunctionsLoad(loaded.Chunk("FUNC"));
    });
    EXPECT_EQ(child.ExitCode(), 1);
    EXPECT_NE(child.out.find("Error on load\nUnable to find function no_such_function\n"), std::string::npos)
        << child.out;
}

// Builds a version 14 CODE chunk with one entry and compares its words after loading. The walk has
// to know the length of each instruction, or it would take operand bytes for opcodes and change
// them.
TEST(CodeLoad, OldCodeEntriesAreConvertedInPlace) {
    Writer::CGameDataWriter file;
    file.Header().version = 14;
    Writer::Label entry;
    file.AddCustomChunk("CODE", [&](Writer::CChunkWriter& w) {
        entry = w.NewLabel();
        w.U32(1);
        w.Ref(entry);
        w.Bind(entry);
        w.String("qvl_old");
        // The length of the code in bytes: two words, an 8-byte operand and one more word, 4 + 4 +
        // 8 + 4 = 20.
        w.U32(20);
        // The opcode is the top byte: 0x11 (17) becomes 0x15 (21), and the comparison kind 1 goes
        // into the second-lowest byte, giving 0x15000100.
        w.U32(0x11000000u);             // old comparison 17: opcode 21, kind 1
        // 0xCF is 0xC0 with opcode 0x0F (15). The opcode becomes 0x13 (19), and with the kept bits
        // the byte reads 0xD3.
        w.U32(0xCF000000u);             // bits 0xC0 kept, opcode 15 becomes 19, an 8-byte operand follows
        w.U64(0x1F1F1F1F1F1F1F1Full);   // the operand is left alone
        w.U32(0x1F00FF00u);             // opcode 31 stays 31
    });
    LoadedGameFile loaded(file);
    Code_Load(loaded.Bytes().data(), uint32_t(loaded.Bytes().size()), nullptr);
    // Code_Load has already noted that bytecode is there and how many entries it has, before the
    // chunk's own load below.
    EXPECT_TRUE(Code_BytecodePresent());
    EXPECT_EQ(Code_ChunkEntryCount(), 1);
    Code_CodeChunkLoad(loaded.Chunk("CODE"));
    // Skips the chunk's tag and size, then the entry count and the entry's place, then the entry's
    // name and length, 8 bytes each time. The code begins right after them.
    const uint32_t at = file.ChunkOffset("CODE") + 8 + 8 + 8;
    EXPECT_EQ(WordAt(loaded.Bytes(), at), 0x15000100u);
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 4), 0xD3000000u);
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 8), 0x1F1F1F1Fu);
    // The last word lies at 4 + 4 + 8 = 16, behind the operand. Finding it unchanged shows that
    // opcode 31 keeps its number.
    EXPECT_EQ(WordAt(loaded.Bytes(), at + 16), 0x1F00FF00u);
    // The bytecode mark and the loader's state outlive the test, so both are put back for the
    // tests that follow.
    Code_SetBytecodePresent(false);
    Code_LoadReset();
}

}  // namespace
