// The helpers that let tests share one process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Record.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Platform/MemoryManager.h"
#include "tests/support/ChunkFixture.h"
#include "tests/support/TestIsolation.h"

namespace {

TEST(ScopedEnvironment, AVariableGetsBackItsValueOrItsAbsence) {
    setenv("SKARROW_ISOLATION_SET", "before", 1);
    unsetenv("SKARROW_ISOLATION_UNSET");
    {
        test::ScopedEnv set("SKARROW_ISOLATION_SET", "during");
        test::ScopedEnv unset("SKARROW_ISOLATION_UNSET", "during");
        test::ScopedEnv removed("SKARROW_ISOLATION_SET", nullptr);
        EXPECT_EQ(getenv("SKARROW_ISOLATION_SET"), nullptr);
        EXPECT_STREQ(getenv("SKARROW_ISOLATION_UNSET"), "during");
    }
    EXPECT_STREQ(getenv("SKARROW_ISOLATION_SET"), "before");
    EXPECT_EQ(getenv("SKARROW_ISOLATION_UNSET"), nullptr);
    unsetenv("SKARROW_ISOLATION_SET");
}

TEST(WholeBuiltinTable, IsRegisteredOnceAndAgainAfterATestClearedIt) {
    test::UseBuiltinTable();
    const int32_t whole = Code_Function_Count();
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find("surface_create", &id));
    const int32_t surfaceCreate = id;
    test::UseBuiltinTable();
    EXPECT_EQ(Code_Function_Count(), whole) << "asking again registers nothing twice";
    Code_Function_Clear();
    Code_Function_Register("own_row", nullptr, 0, 0);
    test::UseBuiltinTable();
    EXPECT_EQ(Code_Function_Count(), whole);
    EXPECT_TRUE(Code_Function_Find("surface_create", &id));
    EXPECT_EQ(id, surfaceCreate) << "the same indices";
    EXPECT_FALSE(Code_Function_Find("own_row", &id));
}

}  // namespace

namespace {

// A record made with index -1 is never listed but still lowers the list count when deleted, and
// a data file with bytecode leaves its flags: the next test starts from an empty list and the
// defaults all the same.
TEST(ResetGlobalState, CodeRecordsStartEmptyWithTheirDefaultFlags) {
    delete new CCode(-1, 0);
    Code_SetBytecodePresent(true);
    Code_SetNewVariableLayout(true);
    ASSERT_EQ(Code_ListCount(), -1);
    test::ResetGlobalState();
    EXPECT_EQ(Code_ListCount(), 0);
    EXPECT_EQ(Code_ListHead(), nullptr);
    EXPECT_FALSE(Code_BytecodePresent());
    EXPECT_FALSE(Code_NewVariableLayout());
    EXPECT_TRUE(Code_IsCompiled());
}

}  // namespace

namespace {

// Textures an earlier test made (a game's pages with their pixel copies, a render target still
// pushed) are deleted before the next test; a one-process run otherwise grows by each drawn
// game's pages.
TEST(ResetGlobalState, TexturesGoWithTheirPixelCopies) {
    test::ResetGlobalState();
    const int32_t before = MemoryManager_GetStats().bytesInUse;
    Texture_SetCreateOnDemand(true);  // made without a device
    for (int i = 0; i < 3; ++i) ASSERT_NE(Texture_CreateGPU(256, 128, 0, kTextureFormatA8R8G8B8), nullptr);
    EXPECT_GE(MemoryManager_GetStats().bytesInUse, before + 3 * 256 * 128 * 4);
    test::ResetGlobalState();
    EXPECT_EQ(Texture_First(), nullptr);
    EXPECT_EQ(MemoryManager_GetStats().bytesInUse, before);
    EXPECT_FALSE(Texture_GetCreateOnDemand());
}

}  // namespace

namespace {

// The next test's file often lands where the last one was, with the same length. Its page
// records are read from it and pointed at its own pages, not taken over from the last file,
// whose records already name that file's pages: the same file read twice gives the same pages.
TEST(ResetGlobalState, AFileWhereTheLastOneWasGetsItsOwnPageRecords) {
    test::ResetGlobalState();
    Writer::CGameDataWriter writer;
    writer.AddTexturePng(1, 1, {255, 0, 0, 255});
    writer.AddTexturePng(1, 1, {0, 255, 0, 255});
    writer.AddEntry(0, 0, 0, 1, 1);
    writer.AddEntry(1, 0, 0, 1, 1);
    testsupport::LoadedGameFile loaded(writer);
    std::vector<uint8_t>& bytes = loaded.Bytes();
    const std::vector<uint8_t> pristine = bytes;
    const GameChunk tpag = loaded.Chunk("TPAG"), txtr = loaded.Chunk("TXTR");
    auto pagesOfTheEntries = [&] {
        Texture_SetCreateOnDemand(true);  // pages without a device
        GameData_Set(bytes.data(), uint32_t(bytes.size()));
        // A page made before the file's, as the device's white page is: the file's pages are 1
        // and 2, not the numbers it stores.
        EXPECT_EQ(Texture_AddPage(nullptr, 1, 1), 0);
        EXPECT_TRUE(TPageEntry_LoadChunk(bytes.data(), uint32_t(bytes.size()), tpag.offset, tpag.size));
        EXPECT_TRUE(Textures_LoadChunk(bytes.data(), uint32_t(bytes.size()), txtr.offset, txtr.size,
                                       writer.NewFormat()));
        std::vector<int32_t> pages;
        for (int32_t i = 0; i < TPageEntry_Count(); ++i) pages.push_back(TPageEntry_Get(i) ? TPageEntry_Get(i)->page : -2);
        return pages;
    };
    EXPECT_EQ(pagesOfTheEntries(), (std::vector<int32_t>{1, 2}));
    test::ResetGlobalState();
    memcpy(bytes.data(), pristine.data(), bytes.size());  // the next file, at the same address
    EXPECT_EQ(pagesOfTheEntries(), (std::vector<int32_t>{1, 2}));
    test::ResetGlobalState();
}

}  // namespace

namespace {

// The built-in variables one test registered are not there for the next, whose own names ("x")
// would otherwise reach getters that read an instance.
TEST(ResetGlobalState, BuiltinVariablesAreRegisteredByTheTestsThatUseThem) {
    Variable_BuiltIn_Init();
    ASSERT_GE(Variable_FindBuiltin("x"), 0);
    test::ResetGlobalState();
    EXPECT_LT(Variable_FindBuiltin("x"), 0);
    EXPECT_EQ(Variable_BuiltinCount(), 0);
}

}  // namespace
