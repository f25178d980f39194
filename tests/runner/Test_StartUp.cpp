// The whole start-up in a child process with the tests' compiled module: the logged steps, the
// chunk walk, the global initialisation code, and the load failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/runner/RunnerTestSupport.h"
#include "tools/writer/DataWriter.h"
#include "tests/support/TestIsolation.h"

namespace {

using runnertest::LinesInOrder;
using runnertest::RunRunner;
using testsupport::TempDir;

// A small game: header, options with the two special constants, languages, global code 0.
Writer::CGameDataWriter& SmallGame(Writer::CGameDataWriter& file) {
    // The caller owns the writer and gets the same reference back, so a test can chain a change
    // onto it, as in SmallGame(file).AddRawChunk(...).
    file.Header().projectName = "startup_test";
    file.Options().constants = {{"@@SleepMargin", "15"}, {"@@DrawColour", "4294967295"}, {"MAX_LIVES", "3"}};
    file.Languages();
    // The list holds indexes into the code table of the tests' compiled module. Code 0 prints the
    // "global init" line, so the tests count those lines to learn whether, and how often, global
    // code ran. One entry makes GLOB 8 bytes: a 4-byte count and a 4-byte index.
    file.GlobalCode() = {0};
    // These four chunks have no content, which is why the walk logs each of them with size 0.
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");
    return file;
}

std::string WriteGame(const TempDir& dir, Writer::CGameDataWriter& file, const std::string& name = "fixture.win") {
    const std::string path = dir.File(name);
    // EXPECT and not ASSERT: ASSERT does a plain return on failure, which does not compile in a
    // function that returns a string. The path is therefore returned even if the write failed.
    EXPECT_TRUE(file.WriteFile(path));
    return path;
}

TEST(StartUp, LogsEveryStepAndRunsTheGlobalCodeOnce) {
    TempDir dir;
    Writer::CGameDataWriter file;
    const std::string game = WriteGame(dir, SmallGame(file));
    auto run = RunRunner(dir, {"-game", game});

    // A child ended by a signal has no exit code worth comparing, so the test stops here in that
    // case.
    ASSERT_TRUE(run.child.Exited());
    EXPECT_EQ(run.child.ExitCode(), 0);
    std::string missing;
    // The entries stand in start-up order. Those for GEN8, OPTN and STRG stop before the size,
    // which follows from their content. LANG is 12 because it has three 4-byte words and no
    // languages.
    const std::vector<std::string> expected = {
        "***************************************\n",
        "*     Skarrow runner  v1.0.999.32908  *\n",
        "***************************************\n",
        "RunnerLoadGame: " + game + "\n",
        "RunnerLoadGame() - " + game + "\n",
        "Checking if INIFile " + dir.Path() + "/options.ini Exists\n",
        "!!!!No INI File " + dir.Path() + "/options.ini\n",
        "Reading File " + game + "\n",
        "Get Resolution\n",
        "Get Header Information\n",
        "InitQVLFunctions\n",
        "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound.."
        "Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Tazu..Fini\n",
        "Create Window\n",
        "Init Graphics\n",
        "GR_D3D_Init()\n",
        "IO Init\n",
        "Process Messages\n",
        "Splash!\n",
        "Start Frame\n",
        "Part Create Textures\n",
        "Debug Init Remote Interface\n",
        "VM Init\n",
        "Create Score Form\n",
        "Create Load Form\n",
        "Create Error Form\n",
        "Do The Work\n",
        "LoadGameData()\n",
        "initialise everything!\n",
        "Process Chunk: GEN8   ",
        "Process Chunk: OPTN   ",
        "Process Chunk: LANG   12\n",
        "Process Chunk: GLOB   8\n",
        "Process Chunk: DAFL   0\n",
        "Process Chunk: CODE   0\n",
        "Process Chunk: VARI   0\n",
        "Process Chunk: FUNC   0\n",
        "Process Chunk: STRG   ",
        "PrepareGame()\n",
        "Extension_Prepare() \n",
        "Code_Constant_Prepare() \n",
        "Script_Prepare() \n",
        "TimeLine_Prepare() \n",
        "Object_Prepare() \n",
        "Room_Prepare() \n",
        "Sound_Prepare() \n",
        "InitGraphics() \n",
        "Finished PrepareGame() \n",
        "Run_Start\n",
        "**********************************.\nEntering main loop.\n**********************************.\n",
    };
    EXPECT_TRUE(LinesInOrder(run.output, expected, &missing)) << "missing: " << missing << "\n" << run.output;
    // Unit-test mode writes nothing of the consoles to the standard output; the global code did.
    EXPECT_EQ(run.child.out, "global init: self is the global object: yes\n");
    // This line is looked for in the debug output, not in the runner's log. The search ends at the
    // bracket, so whatever is printed after the name does not matter.
    EXPECT_NE(run.debug.find("Loaded File " + game + "("), std::string::npos) << run.debug;
}

TEST(StartUp, AnUnknownChunkFailsTheLoadAndTheLoopNeverRuns) {
    TempDir dir;
    Writer::CGameDataWriter file;
    // The last argument puts the chunk in front of STRG, so a known chunk still follows the
    // unknown one and the log can show how far the walk goes.
    SmallGame(file).AddRawChunk("ABCD", {1, 2, 3, 4}, "STRG");
    const std::string game = WriteGame(dir, file);
    auto run = RunRunner(dir, {"-game", game});

    EXPECT_EQ(run.child.ExitCode(), 1) << "a game that does not load is a failure";
    std::string missing;
    // The walk goes on to STRG after the unknown chunk, and the failure is reported after that.
    // The number in the message is the tag read as a little-endian word: 'A' is 0x41 and comes
    // first, so it is the lowest byte of 0x44434241.
    EXPECT_TRUE(LinesInOrder(run.output,
                             {"Process Chunk: FUNC   0\n", "Process Chunk: ABCD   4\n",
                              "unknown Chunk ABCD:" + std::to_string(0x44434241) + "\n", "Process Chunk: STRG   ",
                              "Failed to load the game\n"},
                             &missing))
        << "missing: " << missing << "\n" << run.output;
    // Preparation and the main loop both come after a successful load, so neither may leave a
    // trace in the log.
    EXPECT_EQ(run.output.find("PrepareGame()"), std::string::npos);
    EXPECT_EQ(run.output.find("Entering main loop."), std::string::npos);
    EXPECT_EQ(run.child.out, "");  // the global code never ran
}

// One way to damage a small valid game, together with the message the loader must give for it.
struct MalformedCase {
    // Shown when a case fails, and also compared in the loop to pick the one case that needs its
    // built bytes patched.
    const char* name;
    // Runs on the writer before the file is built, so it can change chunks and sizes but not the
    // finished bytes.
    std::function<void(Writer::CGameDataWriter&)> spoil;
    // The start of the message is enough, since the search is for a substring. Offsets that depend
    // on the file's layout are left out.
    const char* logLine;
};

TEST(StartUp, MalformedFilesFailToLoadWithAClearLine) {
    const MalformedCase cases[] = {
        {"FORM size one short", [](Writer::CGameDataWriter& f) { f.OverrideFormSize(0); },
         "Corrupt game data: the FORM size"},
        {"chunk past the end", [](Writer::CGameDataWriter& f) { f.OverrideChunkSize("GLOB", 0x7FFFFFF0); },
         "Corrupt game data: the chunk GLOB at"},
        {"constant outside the file",
         [](Writer::CGameDataWriter& f) {
             f.AddCustomChunk("OPTN", [](Writer::CChunkWriter& w) {
                 w.I32(INT32_MIN);
                 w.I32(2);
                 w.Zeros(52);
                 // The fixed part before this is 60 bytes: two words of 4 and 52 zeros. This word
                 // says that one constant follows, and its first text offset, 0x7FFFFF00, is far
                 // past the end of this small file.
                 w.U32(1);
                 w.U32(0x7FFFFF00);
                 w.U32(0);
             });
         },
         "Corrupt game data in OPTN: a constant's text points outside the file"},
        {"global code outside the code table", [](Writer::CGameDataWriter& f) { f.GlobalCode() = {0, 8}; },
         "Corrupt game data in GLOB: global code 1 names code 8 of 7"},
        {"language counts too large",
         [](Writer::CGameDataWriter& f) {
             f.AddCustomChunk("LANG", [](Writer::CChunkWriter& w) {
                 w.U32(1);
                 // The chunk is only these three words, 12 bytes, while the counts claim 1000 x
                 // 1000 entries. The loader has to compare the counts with the chunk's size before
                 // it reads by them.
                 w.U32(1000);
                 w.U32(1000);
             });
         },
         "Corrupt game data in LANG: 1000 languages of 1000 entries do not fit in the chunk"},
        {"font glyph count past the file",
         [](Writer::CGameDataWriter& f) {
             f.AddCustomChunk("FONT", [](Writer::CChunkWriter& w) {
                 // A label stands for a file position that is not known yet: Ref writes it as an
                 // offset, and Bind fixes it at the current position. Here the record starts right
                 // behind the offset that names it.
                 Writer::Label record = w.NewLabel();
                 w.U32(1);
                 w.Ref(record);
                 w.Bind(record);
                 w.Zeros(40);
                 w.U32(0x40000000);  // glyph count
                 w.Zeros(512);       // the character table
             });
         },
         "Corrupt game data in FONT: font 0 (record at"},
    };
    // Each case gets its own folder and writer, so damage done by one cannot reach the next.
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Writer::CGameDataWriter file;
        file.Header().projectName = "malformed";
        // Code 0 would print its line if it ran, which gives the check for empty output at the end
        // of the loop its meaning.
        file.GlobalCode() = {0};
        file.AddChunk("DAFL");
        // Runs after the defaults are set so that a case can replace them. {0, 8} replaces {0},
        // for instance, and is refused because entry 1 names code 8 while a table of 7 codes ends
        // at 6.
        c.spoil(file);
        std::vector<uint8_t> bytes = file.Build();
        // The FORM size does not count the 8 bytes of tag and size at the front, so a file of 100
        // bytes should say 92. This writes 91 into the size word at offset 4. The total is known
        // only after Build, so the patch cannot be part of spoil.
        if (std::string(c.name) == "FORM size one short") {
            const uint32_t size = uint32_t(bytes.size() - 8 - 1);
            memcpy(bytes.data() + 4, &size, 4);
        }
        testsupport::WriteFile(dir.File("fixture.win"), std::string(bytes.begin(), bytes.end()));
        auto run = RunRunner(dir, {"-game", dir.File("fixture.win")});
        // Damaged data has to end in a reported failure and a normal exit; a child killed by a
        // signal fails the case here.
        ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
        EXPECT_EQ(run.child.ExitCode(), 1);
        EXPECT_NE(run.output.find(c.logLine), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Failed to load the game\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Entering main loop."), std::string::npos);
        EXPECT_EQ(run.child.out, "");
    }
}

TEST(StartUp, AnOccurrenceThatPatchesAChunkHeaderFailsTheLoad) {
    // A function occurrence that points at the last chunk's header: its patch writes the
    // function's id over that chunk's size word, after the container was found sound.
    TempDir dir;
    // Builds the same game for a given occurrence offset and returns the bytes with the position
    // of STAT. The offset is asked for after Build, when the layout is settled.
    auto build = [](uint32_t occurrence) {
        Writer::CGameDataWriter file;
        SmallGame(file);
        file.AddCustomChunk("FUNC", [occurrence](Writer::CChunkWriter& w) {
            // One function with its name, one occurrence, and the file offset of that occurrence.
            w.U32(1);
            w.String("abs");
            w.U32(1);
            w.U32(occurrence);
            w.U32(0);  // no local names
        });
        file.AddRawChunk("STAT", {0, 0, 0, 0});
        std::vector<uint8_t> bytes = file.Build();
        return std::make_pair(bytes, file.ChunkOffset("STAT"));
    };
    // The occurrence has to hold an offset that only a finished build can tell. The first build,
    // with 0, finds it and the second one uses it. The word is 4 bytes wide in both, so nothing
    // moves, and the assertion below confirms that.
    const uint32_t stat = build(0).second;
    const auto [bytes, same] = build(stat);
    ASSERT_EQ(same, stat);
    const std::string game = dir.File("patched.win");
    testsupport::WriteFile(game, std::string(bytes.begin(), bytes.end()));
    auto run = RunRunner(dir, {"-game", game});
    EXPECT_EQ(run.child.ExitCode(), 1);
    // The size of STAT was good when the container was first checked and is bad once FUNC has been
    // patched. This message therefore needs a check of the chunk's bounds at the time the walk
    // reaches it.
    EXPECT_NE(run.output.find("Corrupt game data: the chunk STAT at " + std::to_string(stat)), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("runs past the end of the file\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Failed to load the game\n"), std::string::npos) << run.output;
}

TEST(StartUp, NoDataEndsWithExitCodeOne) {
    TempDir dir;
    const std::string missing = dir.File("missing.win");
    auto run = RunRunner(dir, {"-game", missing});
    EXPECT_EQ(run.child.ExitCode(), 1);
    // Not in the bundle: the file was looked for in the save area, whose folder is not known before
    // the header is read, so the name stays relative.
    EXPECT_NE(run.debug.find("FAILED to load File missing.win\nUnable to find game!!: missing.win\n"),
              std::string::npos)
        << run.debug;
    // In a normal start this step is logged after the file has been read, so its absence shows
    // that start-up stopped at the missing file.
    EXPECT_EQ(run.output.find("Get Resolution"), std::string::npos);

    TempDir empty;  // no data.win, no "-game", nothing embedded
    auto none = RunRunner(empty, {});
    EXPECT_EQ(none.child.ExitCode(), 1);
    // No candidate was found at all, so the message ends with an empty name.
    EXPECT_NE(none.debug.find("Unable to find game!!: \n"), std::string::npos) << none.debug;
}

TEST(StartUp, DataWinBesideTheExecutableIsFoundAndGameOverridesIt) {
    TempDir dir;
    Writer::CGameDataWriter beside;
    WriteGame(dir, SmallGame(beside), "data.win");
    // The last argument acts as the path of the executable. Its folder is where data.win is looked
    // for when no "-game" is given.
    auto found = RunRunner(dir, {}, dir.File("skarrow"));
    EXPECT_EQ(found.child.ExitCode(), 0);
    EXPECT_NE(found.output.find("RunnerLoadGame: " + dir.File("data.win") + "\n"), std::string::npos)
        << found.output;
    EXPECT_NE(found.output.find("Reading File " + dir.File("data.win") + "\n"), std::string::npos);
    EXPECT_EQ(found.child.out, "global init: self is the global object: yes\n");

    TempDir other;
    Writer::CGameDataWriter second;
    second.Header().projectName = "second";
    // Two entries make this game print its line twice, so the output alone tells which of the two
    // games ran.
    second.GlobalCode() = {0, 0};
    const std::string game = WriteGame(other, second);
    // The executable path is the same as before, so data.win is still there to be found and
    // "-game" has to win over it.
    auto overridden = RunRunner(dir, {"-game", game}, dir.File("skarrow"));
    EXPECT_NE(overridden.output.find("Reading File " + game + "\n"), std::string::npos) << overridden.output;
    EXPECT_EQ(overridden.child.out,
              "global init: self is the global object: yes\nglobal init: self is the global object: yes\n");
}

TEST(StartUp, TheEmbeddedCopyIsUsedWhenPresent) {
    TempDir dir;
    Writer::CGameDataWriter beside;
    // This game names no global code and would print nothing. Any "global init" line must then
    // come from the embedded copy.
    beside.Header().projectName = "beside";
    WriteGame(dir, beside, "data.win");
    Writer::CGameDataWriter embedded;
    // The child sees the embedded copy through this global. It is set before the run and cleared
    // right after it, or later tests would start this game instead of their own.
    runnertest::g_embedded = SmallGame(embedded).Build();
    auto run = RunRunner(dir, {}, dir.File("skarrow"));
    runnertest::g_embedded.clear();

    EXPECT_EQ(run.child.ExitCode(), 0);
    // The data-file path was found beside the executable, but the embedded copy is read.
    EXPECT_NE(run.output.find("RunnerLoadGame: " + dir.File("data.win") + "\n"), std::string::npos);
    // The embedded data is part of the executable, so the executable is the file named as being
    // read.
    EXPECT_NE(run.output.find("Reading File " + dir.File("skarrow") + "\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("RunnerLoadGame() - "), std::string::npos);
    EXPECT_EQ(run.child.out, "global init: self is the global object: yes\n");
}

TEST(StartUp, OptionsIniBesideTheDataFileIsRead) {
    TempDir dir;
    Writer::CGameDataWriter file;
    file.Header().projectName = "options_test";
    // Code 1 prints the save folder, which is of no interest here, so this test leaves the child's
    // output unchecked.
    file.GlobalCode() = {1};
    const std::string game = WriteGame(dir, file);
    testsupport::WriteFile(dir.File("options.ini"), "[Windows]\nSleepMargin=4\n[DEFAULT]\nDebug=1\n");
    auto run = RunRunner(dir, {"-game", game});
    EXPECT_EQ(run.child.ExitCode(), 0);
    EXPECT_NE(run.output.find("Checking if INIFile " + dir.File("options.ini") + " Exists\n"), std::string::npos);
    // The log only shows that the file was found. What the values do is covered by the
    // RunnerOptions tests.
    EXPECT_EQ(run.output.find("!!!!No INI File"), std::string::npos) << run.output;
}

TEST(StartUp, TheSaveFolderIsUnderTheXdgFoldersAndLogged) {
    TempDir dir;
    Writer::CGameDataWriter local;
    local.Header().projectName = "skarrow_save";
    local.GlobalCode() = {1};
    const std::string localGame = WriteGame(dir, local, "local.win");
    Writer::CGameDataWriter roaming;
    roaming.Header().projectName = "skarrow_save";
    // The two games share a project name and differ in this bit alone: without it the saves go
    // under XDG_DATA_HOME, with it under XDG_CONFIG_HOME.
    roaming.Header().infoFlags = 0x2000;
    roaming.GlobalCode() = {1};
    const std::string roamingGame = WriteGame(dir, roaming, "roaming.win");

    // The optionals let the variables be put back by reset() straight after both runs instead of
    // at the end of the test.
    std::optional<test::ScopedEnv> data(std::in_place, "XDG_DATA_HOME", dir.File("data").c_str());
    std::optional<test::ScopedEnv> config(std::in_place, "XDG_CONFIG_HOME", dir.File("config").c_str());
    auto a = RunRunner(dir, {"-game", localGame});
    auto b = RunRunner(dir, {"-game", roamingGame});
    data.reset();
    config.reset();

    // The folder is the XDG folder, the project name from the header and a closing slash.
    EXPECT_EQ(a.child.out, "save folder: " + dir.File("data") + "/skarrow_save/\n");
    EXPECT_NE(a.debug.find("SavePrePend = " + dir.File("data") + "/skarrow_save/\n"), std::string::npos) << a.debug;
    EXPECT_EQ(b.child.out, "save folder: " + dir.File("config") + "/skarrow_save/\n");
}

TEST(StartUp, TheHeaderBitSetsUpTheScriptObjectRuntime) {
    TempDir dir;
    const struct {
        uint32_t infoFlags;
        const char* line;
    } cases[] = {
        {0x8000, "script objects: member table yes, Object yes, resource yes, @@typeof@@ registered\n"},
        {0x08AB, "script objects: member table no, Object no, resource no, @@typeof@@ registered\n"},
    };
    // Code 5 prints the line that is compared. Only bit 0x8000 matters to it: 0x08AB sets several
    // lower bits, but not this one, and gets "no" three times. @@typeof@@ is registered either
    // way.
    for (const auto& c : cases) {
        Writer::CGameDataWriter file;
        file.Header().projectName = "script_objects";
        file.Header().infoFlags = c.infoFlags;
        file.GlobalCode() = {5};
        const std::string game = WriteGame(dir, file);
        auto run = RunRunner(dir, {"-game", game});
        ASSERT_TRUE(run.child.Exited());
        EXPECT_EQ(run.child.out, c.line) << c.infoFlags;
    }
}

TEST(StartUp, EachLaunchCycleReadsAFreshCopyOfTheData) {
    // "-exit" runs the named game again after this one: two cycles in one process.
    TempDir dir;
    Writer::CGameDataWriter file;
    runnertest::g_embedded = SmallGame(file).Build();
    const std::vector<uint8_t> original = runnertest::g_embedded;
    // other.win does not exist, yet the second cycle succeeds because the embedded copy is used
    // again. Each cycle prints the line once, hence two lines.
    auto run = RunRunner(dir, {"-exit", dir.File("other.win")}, dir.File("skarrow"));
    runnertest::g_embedded.clear();
    EXPECT_EQ(run.child.ExitCode(), 0);
    EXPECT_EQ(run.child.out,
              "global init: self is the global object: yes\n"
              "global init: self is the global object: yes\n")
        << run.output;
}

TEST(StartUp, SlotsAreBoundByName) {
    TempDir dir;
    Writer::CGameDataWriter file;
    file.Header();  // the built-ins are registered when the header is read
    file.GlobalCode() = {4};
    const std::string game = WriteGame(dir, file);
    // A function slot starts as a name with id 0 and is bound during start-up. The table of slots
    // ends with a null pointer.
    FunctionSlot callstack{"debug_get_callstack", 0};
    FunctionSlot* slots[] = {&callstack, nullptr};
    // The global points at local objects, so it has to be set back before this test returns.
    runnertest::g_functionSlots = slots;
    auto run = RunRunner(dir, {"-game", game});
    EXPECT_EQ(run.child.ExitCode(), 0);
    // Game variables take the ids of their names; built-ins their index in the table.
    EXPECT_EQ(run.child.out, "variable slots: score_total=100000 level=100001\n"
                             "function slots: debug_get_callstack=bound\n");

    // One good slot stands beside the bad one: a single name that cannot be bound is enough to
    // fail the whole load.
    FunctionSlot missing{"no_such_builtin", 0};
    FunctionSlot* unbound[] = {&callstack, &missing, nullptr};
    runnertest::g_functionSlots = unbound;
    auto failed = RunRunner(dir, {"-game", game});
    runnertest::g_functionSlots = runnertest::g_noFunctions;
    EXPECT_EQ(failed.child.ExitCode(), 1);
    EXPECT_NE(failed.debug.find("ERROR!!! :: Error on load\nUnable to find function no_such_builtin\n"),
              std::string::npos)
        << failed.debug;
    // Binding comes before the global code, so a failed bind leaves the output empty.
    EXPECT_EQ(failed.child.out, "");

    // A built-in variable the runner does not have would alias a game variable's id.
    VariableSlot unknown{"no_such_variable", -1};
    // The first slot is a valid game variable, so the failure can only come from the unknown name.
    VariableSlot* variables[] = {&runnertest::g_slotScore, &unknown, nullptr};
    runnertest::g_variableSlots = variables;
    auto unknownVariable = RunRunner(dir, {"-game", game});
    runnertest::g_variableSlots = runnertest::g_gameVariableSlots;
    EXPECT_EQ(unknownVariable.child.ExitCode(), 1);
    EXPECT_NE(unknownVariable.debug.find("Error on load\nUnable to find variable no_such_variable\n"),
              std::string::npos)
        << unknownVariable.debug;
}

TEST(StartUp, ARelaunchRunsTheNextGameAndReturns) {
    TempDir dir;
    Writer::CGameDataWriter first;
    first.Header().projectName = "first";
    // Code 3 asks for the relaunch, yet the line with the new arguments comes after the output of
    // code 0. The rest of the global code still runs before the next game starts.
    first.GlobalCode() = {3, 0};
    const std::string a = WriteGame(dir, first, "a.win");
    Writer::CGameDataWriter second;
    second.Header().projectName = "second";
    second.GlobalCode() = {1};
    const std::string b = WriteGame(dir, second, "b.win");
    runnertest::g_relaunchGame = b;
    // The game to return to once b has ended. It is a itself, so the whole run is a, b, a.
    runnertest::g_relaunchExit = a;
    auto run = RunRunner(dir, {"-game", a});
    runnertest::g_relaunchGame.clear();
    EXPECT_EQ(run.child.ExitCode(), 0);
    // Game a prints its line in the first and the third cycle, but the relaunch line appears once:
    // its second run does not start the chain again. In between, b reports a folder under /tmp,
    // not one made from its project name.
    EXPECT_EQ(run.child.out,
              "global init: self is the global object: yes\n"
              "-game \"" + b + "\" -exit \"" + a + "\"\n"
              "save folder: /tmp/skarrow_relaunch_save/\n"
              "global init: self is the global object: yes\n")
        << run.output;
    std::string missing;
    EXPECT_TRUE(LinesInOrder(run.output,
                             {"Reading File " + a + "\n", "Entering main loop.", "Reading File " + b + "\n",
                              "Entering main loop.", "Reading File " + a + "\n", "Entering main loop."},
                             &missing))
        << missing << "\n" << run.output;
}

TEST(StartUp, ARelaunchCarriesNoRecordOfTheLastGame) {
    // The first game's shader, sound, audio group and package records point into its data or were
    // made from it, and the relaunch frees the data. The next game lacks those chunks, or has them
    // of size 0 (no reader runs). Its script object runtime's "resource" object names every
    // shader; its sound start-up, with audio on again, prepares every sound (the first game ran
    // without audio, so the sound shut-down had nothing to free).
    TempDir dir;
    Writer::CGameDataWriter first;
    first.Header().projectName = "first";
    // One record of each kind, so that every count printed by code 6 is 1 for this game and a
    // leftover would show as a 1 in the next.
    first.Shaders().Add("sh_glow");
    first.Sounds().Add("snd_jump");
    first.AudioGroups().Add("audiogroup_default");
    first.Audio().Add().bytes = Writer::Audio_MakeWav(std::vector<int16_t>(64, 1000), 22050, 1);
    first.Extensions().Add("ext_tools").files.emplace_back().fileName = "tools.so";
    first.GlobalCode() = {6, 3};
    first.Options();  // the new audio engine reads the sounds and groups
    const std::string a = WriteGame(dir, first, "a.win");
    const char* const kTags[] = {"EXTN", "SOND", "AGRP", "SHDR", "AUDO"};
    // The three ways a game can lack these records. They capture nothing, so they convert to the
    // plain function pointer in the case table.
    const auto none = [](Writer::CGameDataWriter&, const char*) {};
    const auto sizeZero = [](Writer::CGameDataWriter& file, const char* tag) { file.AddRawChunk(tag, {}); };
    // Differs from sizeZero in that the chunk is present as a table without records.
    const auto noRecords = [](Writer::CGameDataWriter& file, const char* tag) { file.AddChunk(tag); };
    const std::string objects = "script objects: member table yes, Object yes, resource yes, @@typeof@@ registered\n";
    const std::string noObjects = "script objects: member table no, Object no, resource no, @@typeof@@ registered\n";
    const struct {
        const char* name;
        void (*chunks)(Writer::CGameDataWriter& file, const char* tag);
        uint32_t infoFlags;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& probe;
    } cases[] = {
        {"without the chunks, script objects", none, 0x8000, objects},
        {"with chunks of size 0, script objects", sizeZero, 0x8000, objects},
        {"without the chunks", none, 0, noObjects},
        {"with chunks of no records", noRecords, 0x8000, objects},
    };
    for (const auto& c : cases) {
        Writer::CGameDataWriter second;
        second.Header().projectName = "second";
        second.Header().infoFlags = c.infoFlags;
        for (const char* tag : kTags) c.chunks(second, tag);
        second.GlobalCode() = {6, 5};
        const std::string b = WriteGame(dir, second, "b.win");
        runnertest::g_relaunchGame = b;
        // This global keeps the value another test gave it. It has to be empty here so that the
        // process ends after b and the arguments show "-game" alone.
        runnertest::g_relaunchExit.clear();
        auto run = RunRunner(dir, {"-noaudio", "-game", a});
        runnertest::g_relaunchGame.clear();
        EXPECT_EQ(run.child.ExitCode(), 0) << c.name << "\n" << run.output;
        // The same code 6 reports 1 for everything in the first game and 0 in the second; a count
        // that stayed at 1 would be a record pointing into freed data.
        EXPECT_EQ(run.child.out, "tables: shaders 1, sounds 1, audio groups 1, extension packages 1\n"
                                 "-game \"" + b + "\"\n"
                                 "tables: shaders 0, sounds 0, audio groups 0, extension packages 0\n" + c.probe)
            << c.name;
    }
}

TEST(StartUp, EveryLaunchCycleBindsTheModulesSlotsAfresh) {
    // The module's slots hold their slot numbers before a cycle and the bound ids after it: a
    // relaunch must bind from the slot numbers again, not from the last cycle's ids.
    TempDir dir;
    Writer::CGameDataWriter first;
    first.GlobalCode() = {4, 3};
    const std::string a = WriteGame(dir, first, "a.win");
    Writer::CGameDataWriter second;
    second.GlobalCode() = {4};
    const std::string b = WriteGame(dir, second, "b.win");
    // The slot numbers before binding: a game variable has its own number, here 0, and a built-in
    // has -1.
    VariableSlot score{"score_total", 0};
    VariableSlot x{"x", -1};
    VariableSlot* variables[] = {&score, &x, nullptr};
    runnertest::g_variableSlots = variables;
    runnertest::g_relaunchGame = b;
    runnertest::g_relaunchExit = a;
    auto run = RunRunner(dir, {"-game", a});
    runnertest::g_relaunchGame.clear();
    runnertest::g_variableSlots = runnertest::g_gameVariableSlots;
    EXPECT_EQ(run.child.ExitCode(), 0);
    // The built-in variable's index as the first cycle bound it, then the same in every cycle.
    const std::string prefix = "variable slots: score_total=100000 x=";
    // Stops the test if the output is shorter than the prefix or differs from it; the pointer on
    // the next line would otherwise run past the text.
    ASSERT_EQ(run.child.out.compare(0, prefix.size(), prefix), 0) << run.child.out;
    const int builtin = atoi(run.child.out.c_str() + prefix.size());
    EXPECT_GE(builtin, 0);
    // The index of x is taken from the first cycle's output instead of being written here, so a
    // change to the built-in table does not break the test. No function slots are set, so that
    // line has no names.
    const std::string slots = prefix + std::to_string(builtin) + "\nfunction slots:\n";
    // The slots are printed three times, for a, b and a again. If a cycle started from ids that
    // were already bound, its line would differ.
    EXPECT_EQ(run.child.out, slots + "-game \"" + b + "\" -exit \"" + a + "\"\n" + slots + slots) << run.output;
}

TEST(StartUp, OccurrencesArePatchedInAFreshCopyEveryCycle) {
    // Two occurrences of a variable: patching the same bytes twice would follow a patched word
    // as a distance and leave the file.
    TempDir dir;
    Writer::CGameDataWriter file;
    SmallGame(file);
    // Shared by two chunks: DAFL binds the label at its first byte and VARI writes it as the first
    // occurrence's offset. It is captured by reference so that both use the same one.
    Writer::Label first;
    file.AddCustomChunk("DAFL", [&](Writer::CChunkWriter& w) {
        first = w.NewLabel();
        w.Bind(first);
        w.U32(0);
        // An occurrence is two words, and the second holds the distance to the next occurrence.
        // From the first at byte 0, a distance of 8 leads to the second at byte 8. Patching
        // overwrites this word with an id; if that were something like 100000, a second pass would
        // jump that far.
        w.U32(8);
        w.U32(0);
        w.U32(0);
    }, "CODE");
    file.AddCustomChunk("VARI", [&](Writer::CChunkWriter& w) {
        w.U32(1);
        w.U32(1);
        w.U32(0);
        w.String("score_total");
        w.I32(-5);
        w.I32(0);
        // Two occurrences, but only the offset of the first is stored after this count. The other
        // is reached through the distance in DAFL, so the count and the chain there must agree.
        w.U32(2);
        w.Ref(first);
    });
    runnertest::g_embedded = file.Build();
    // "-exit" adds a second cycle on the same embedded bytes, which succeeds only if the first
    // cycle patched a copy.
    auto run = RunRunner(dir, {"-exit", dir.File("again.win")}, dir.File("skarrow"));
    runnertest::g_embedded.clear();
    EXPECT_EQ(run.child.ExitCode(), 0);
    EXPECT_EQ(run.output.find("Corrupt game data"), std::string::npos) << run.output;
    EXPECT_EQ(run.child.out,
              "global init: self is the global object: yes\n"
              "global init: self is the global object: yes\n");
}

}  // namespace
