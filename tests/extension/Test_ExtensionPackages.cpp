// Extension packages from a writer-made EXTN chunk: loading, preparation into the DLL table,
// calls by function id, and the initialisation and finalisation of each file.
#include <gtest/gtest.h>

#include <string>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Extension/Extension_Dll.h"
#include "Files/Extension/Extension_Main.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/extension/Extension_TestSupport.h"
#include "tests/support/ChunkFixture.h"
#include "tools/writer/DataWriter.h"

namespace {

// Builds game files with the data writer, loads their EXTN chunk and checks what the extension and
// DLL tables then hold and answer. AddPackages puts in the same two packages wherever packages are
// needed, and the tests go on through Extension_Load, Extension_Prepare, Extension_Initialise and
// Extension_Finalise in that order, as far as the step they are about. A function is called by
// kFunctionIdExtensionBase plus the id in its record. The malformed cases patch words of the
// loaded bytes before Extension_Load, which then has to fail.
constexpr uint32_t kString = 1;
constexpr uint32_t kReal = 2;

// One native package of the test library, and one that is dropped by name.
void AddPackages(Writer::CGameDataWriter& file, const char* initName = "ext_init") {
    // Added first, so the kept package is entry 1 of the chunk's list even though a single package
    // is counted after loading. Its function takes id 4, which leaves a hole in the kept ids
    // between greet (3) and inits (5).
    Writer::ExtensionPackage& dropped = file.Extensions().Add("TazuGames");
    Writer::ExtensionFile& droppedFile = dropped.files.emplace_back();
    droppedFile.fileName = "absent.dll";
    droppedFile.initFunction = "never_called";
    droppedFile.functions.push_back({"tazu_fn", 4, 12, kReal, "tazu_fn", {}});

    Writer::ExtensionPackage& package = file.Extensions().Add("TestExt");
    Writer::ExtensionFile& library = package.files.emplace_back();
    library.fileName = "testext.dll";
    // The name is looked up at initialisation, not earlier: a name without a function record still
    // loads and prepares.
    library.initFunction = initName;
    library.finalFunction = "ext_final";
    library.functions.push_back({"ext_init", 0, 12, kReal, "ext_init", {}});
    library.functions.push_back({"ext_final", 1, 12, kReal, "ext_final", {}});
    // The fields are script name, id, calling type, return type, external name and argument types.
    // Here the script name and the external name differ, so finding "add" shows that scripts look
    // functions up by the first.
    library.functions.push_back({"add", 2, 12, kReal, "ext_add", {kReal, kReal}});
    library.functions.push_back({"greet", 3, 0, kString, "ext_greet", {kString}});
    library.functions.push_back({"inits", 5, 12, kReal, "ext_inits", {}});
    library.functions.push_back({"finals", 6, 12, kReal, "ext_finals", {}});
}

class ExtensionPackages : public ::testing::Test {
protected:
    // Turns a name into an id with Extension_FindFunction and calls through the id, the way the
    // test's own direct calls do. The number is copied out before the result is freed.
    double CallReal(const char* name, int32_t argc = 0, ScriptValue* args = nullptr) {
        ScriptValue result{};
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns double.
        EXPECT_TRUE(Extension_CallById(kFunctionIdExtensionBase + Extension_FindFunction(name), argc, args, &result));
        const double real = result.real;
        Value_Free(&result);
        return real;
    }

    test::ScriptErrorCapture errors;
    // Its constructor puts the library into the game folder before the test body starts, so the
    // library is there when a package is prepared.
    exttest::ExtensionFolder ext;
};

}  // namespace

TEST_F(ExtensionPackages, PreparedFunctionsAreCalledAndInitialisedAtStartAndFinalisedAtEnd) {
    Writer::CGameDataWriter file;
    AddPackages(file);
    testsupport::LoadedGameFile loaded(file);
    ASSERT_TRUE(Extension_Load(loaded.Chunk("EXTN")));
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_PackageCount(), 1);
    EXPECT_EQ(Extension_FindFunction("tazu_fn"), -1);
    EXPECT_EQ(Extension_FindFunction("add"), 2);
    EXPECT_EQ(Extension_FindFunction("greet"), 3);
    // The table counts functions, not libraries: ids 0, 1, 2, 3, 5 and 6 make six entries for one
    // file.
    EXPECT_EQ(Dll_Count(), 6);  // one library, loaded once for all its functions

    ScriptValue args[2];
    Value_MakeReal(&args[0], 2);
    Value_MakeReal(&args[1], 5);
    EXPECT_EQ(CallReal("add", 2, args), 7);
    Value_MakeString(&args[0], "pkg");
    ScriptValue result{};
    // Id 3 is greet. The test keeps ownership of the text argument and frees it after the call,
    // along with the text that came back.
    ASSERT_TRUE(Extension_CallById(kFunctionIdExtensionBase + 3, 1, args, &result));
    EXPECT_STREQ(Value_StringText(&result), "hello pkg");
    Value_Free(&result);
    Value_Free(&args[0]);
    // Ids without a function, and outside the table.
    EXPECT_FALSE(Extension_CallFunction(4, 0, nullptr, &result));
    EXPECT_FALSE(Extension_CallFunction(7, 0, nullptr, &result));
    EXPECT_FALSE(Extension_CallFunction(-1, 0, nullptr, &result));

    // Both counters are read after preparation and compared by difference, so the test does not
    // depend on what they start from. Initialisation must raise inits by one and leave finals
    // alone; finalisation then raises finals by one.
    const double initsBefore = CallReal("inits");
    const double finalsBefore = CallReal("finals");
    EXPECT_TRUE(Extension_Initialise());
    EXPECT_EQ(CallReal("inits"), initsBefore + 1);
    EXPECT_EQ(CallReal("finals"), finalsBefore);
    EXPECT_TRUE(Extension_Finalise());
    EXPECT_EQ(CallReal("finals"), finalsBefore + 1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ExtensionPackages, CompiledCodeBindsAndCallsThemByName) {
    Writer::CGameDataWriter file;
    AddPackages(file);
    testsupport::LoadedGameFile loaded(file);
    ASSERT_TRUE(Extension_Load(loaded.Chunk("EXTN")));
    ASSERT_TRUE(Extension_Prepare());
    int32_t id = -1;
    // The general function lookup must give the same number that Extension_CallById takes, here
    // the base plus 2.
    ASSERT_TRUE(Code_Function_Find("add", &id));
    EXPECT_EQ(id, kFunctionIdExtensionBase + 2);
    ScriptValue a, b, result{};
    Value_MakeReal(&a, 20);
    Value_MakeReal(&b, 22);
    ScriptValue* argv[] = {&a, &b};
    Builtin_CallByIndex(nullptr, nullptr, &result, 2, id, argv);
    EXPECT_EQ(Value_Kind(&result), uint32_t(VALUE_REAL));
    EXPECT_EQ(result.real, 42);
    // A wrong count answers 0 without calling.
    Builtin_CallByIndex(nullptr, nullptr, &result, 1, id, argv);
    // The result still held 42 from the call before, so a 0 shows that the refused call overwrites
    // it.
    EXPECT_EQ(result.real, 0);
}

TEST_F(ExtensionPackages, AMissingInitialisationFunctionStopsTheGame) {
    Writer::CGameDataWriter file;
    AddPackages(file, "no_such_init");
    testsupport::LoadedGameFile loaded(file);
    ASSERT_TRUE(Extension_Load(loaded.Chunk("EXTN")));
    ASSERT_TRUE(Extension_Prepare());
    // Preparation has accepted the package by now; the missing name comes to light here, and the
    // false return is what stops the start.
    EXPECT_FALSE(Extension_Initialise());
    EXPECT_NE(errors.Take().find("Could not locate initialization function no_such_init"), std::string::npos);
}

TEST_F(ExtensionPackages, AGameWithoutPackagesPreparesNothing) {
    Writer::CGameDataWriter file;
    // Called for its effect alone: the file gets an extension list with no package in it, and
    // every later step must succeed on zero packages.
    file.Extensions();
    testsupport::LoadedGameFile loaded(file);
    ASSERT_TRUE(Extension_Load(loaded.Chunk("EXTN")));
    EXPECT_TRUE(Extension_Prepare());
    EXPECT_TRUE(Extension_Initialise());
    EXPECT_TRUE(Extension_Finalise());
    EXPECT_EQ(Extension_PackageCount(), 0);
    EXPECT_EQ(Dll_Count(), 0);
}

TEST_F(ExtensionPackages, MalformedRecordsFailTheLoad) {
    struct CorruptCase {
        const char* what;
        uint32_t word;   // index of the word of the function record to change
        uint32_t value;
        const char* message;
    };
    // Function record words: name, id, calling type, return type, external name, count.
    const CorruptCase cases[] = {
        {"argument count above 16", 5, 17, "Corrupt game data in EXTN: function add has id 2 and 17 arguments"},
        {"huge id", 1, 0xFFFFFFF0u, "Corrupt game data in EXTN: function add has id 4294967280 and 2 arguments"},
        {"name outside the file", 0, 0x7FFFFFF0u, "Corrupt game data in EXTN: a text reference 2147483632 lies outside the file"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run inside one test, so what the previous round loaded is cleared before the
        // next file.
        Extension_Reset();
        Writer::CGameDataWriter file;
        AddPackages(file);
        testsupport::LoadedGameFile loaded(file);
        GameChunk chunk = loaded.Chunk("EXTN");
        // Package 1, its file 0, that file's function 2 ("add").
        const uint32_t package = chunk.ListEntry(1);
        // Follows the records by file offset: the word at package + 16 leads to file 0, and the
        // words from fileRecord + 20 lead to its functions, so function 2 is 8 bytes further on.
        uint32_t fileRecord = 0, function = 0;
        ASSERT_TRUE(GameData_U32(package + 16, &fileRecord));
        ASSERT_TRUE(GameData_U32(fileRecord + 20 + 2 * 4, &function));
        // The chunk points into these same bytes, so the patch is seen by the load below. For the
        // argument count, word 5 is 20 bytes into the record, where 17 replaces 2.
        Write_U32LE(loaded.Bytes().data() + function + c.word * 4, c.value);
        // Drops what was written so far, so the comparison below covers the output of this load
        // alone, which must be exactly one line.
        ext.TakeConsole();
        EXPECT_FALSE(Extension_Load(chunk));
        EXPECT_TRUE(GameData_HasFailed());
        EXPECT_EQ(ext.TakeConsole(), std::string(c.message) + "\n");
    }
    // A package count past the chunk.
    Writer::CGameDataWriter file;
    AddPackages(file);
    testsupport::LoadedGameFile loaded(file);
    GameChunk chunk = loaded.Chunk("EXTN");
    // The payload starts with the package count; 1000 replaces the real count of 2.
    Write_U32LE(chunk.payload, 1000);
    EXPECT_FALSE(Extension_Load(chunk));
}
