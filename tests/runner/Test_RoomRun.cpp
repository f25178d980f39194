// Whole runs of the runner with objects, rooms and scripts: the first room is built with its
// instances' events, rooms switch at the end of a tick, persistent instances travel, and room
// commands reach the engine through the built-ins that compiled code calls by index.
#include <gtest/gtest.h>

#include "Files/Code/Code_CurrentEvent.h"
#include "Files/Code/Code_Function.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Run/Run_Room.h"
#include "tests/runner/RunnerGameSupport.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tools/writer/DataWriter.h"

namespace {

using runnertest::CallBuiltin;
using runnertest::LinesInOrder;
using runnertest::RunRunner;
using testsupport::TempDir;

// CallScript reads the id from its slot at the moment of the call, so the built-in is found by the
// name given here and not by a number fixed in the test.
FunctionSlot g_roomGoto{"room_goto", 0};
FunctionSlot g_gameEnd{"game_end", 0};
FunctionSlot g_scriptExecute{"script_execute", 0};
// FillModule hands this list over without a count, so the null entry has to stay last.
FunctionSlot* g_functions[] = {&g_roomGoto, &g_gameEnd, &g_scriptExecute, nullptr};

// Gives -1 for a null instance. The room's creation code prints 0 instead, so it does run with an
// instance, one whose id is 0.
int32_t IdOf(CInstance* i) { return i ? i->id : -1; }

// Each line is flushed at once, so that it reaches the captured output however the child process
// ends. The tests compare these lines literally, so the wording here and the expected strings must
// change together.
void Say(const char* what, CInstance* self) {
    printf("%s %d room %d\n", what, IdOf(self), Run_CurrentRoom());
    fflush(stdout);
}

// The room each run goes to from the first room's start event (set by the test before the fork).
int32_t g_nextRoom = 1;

// Every entry of kTable must have this one signature, and the bodies below rely on its parameter
// names.
#define CODE(name) ScriptValue* name(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc, ScriptValue** args)
CODE(Nothing) { return result; }
CODE(PreCreate) {
    Say("precreate", self);
    return result;
}
CODE(Create) {
    Say("create", self);
    return result;
}
CODE(GameStart) {
    Say("gamestart", self);
    return result;
}
// Keeps a run finite: in room 0 it asks for g_nextRoom, and in any other room it ends the game.
CODE(RoomStart) {
    Say("roomstart", self);
    if (Run_CurrentRoom() == 0)
        CallBuiltin(g_roomGoto, self, {double(g_nextRoom)});
    else
        CallBuiltin(g_gameEnd, self, {});
    return result;
}
CODE(RoomEnd) {
    Say("roomend", self);
    return result;
}
CODE(RoomCode) {
    Say("roomcode", self);
    return result;
}
CODE(Script) {
    // With no arguments args is not read and -1 is printed in place of the first value.
    printf("script with %d arguments, first %g\n", argc, argc > 0 ? args[0]->real : -1.0);
    fflush(stdout);
    Value_MakeReal(result, 42);
    return result;
}
// The first argument picks the script and only the rest are passed on: called with 0 and 7, script
// 0 sees one argument, 7. It leads to code 7 of kTable, which is Script, and its 42 comes back in
// r.
CODE(CallScript) {
    ScriptValue args2[2];
    ScriptValue* argv[2];
    Value_MakeReal(&args2[0], 0);  // script 0
    Value_MakeReal(&args2[1], 7);
    argv[0] = &args2[0];
    argv[1] = &args2[1];
    ScriptValue r;
    Value_MakeUndefined(&r);
    Builtin_CallByIndex(self, other, &r, 2, g_scriptExecute.id, argv);
    printf("script gave %g\n", r.real);
    fflush(stdout);
    return result;
}
#undef CODE

// 0 global init, 1 pre-create, 2 create, 3 game start, 4 room start, 5 room end, 6 room code,
// 7 a script, 8 an event that runs script 0 through script_execute.
const CodeEntry kTable[] = {
    {"qvl_GlobalScript_none", Nothing},   {"qvl_Object_a_PreCreate_0", PreCreate},
    {"qvl_Object_a_Create_0", Create},    {"qvl_Object_a_Other_2", GameStart},
    {"qvl_Object_a_Other_4", RoomStart},  {"qvl_Object_a_Other_5", RoomEnd},
    {"qvl_Room_code", RoomCode},          {"qvl_Script_scr_answer", Script},
    {"qvl_Object_a_Create_1", CallScript},
};

VariableSlot* g_noVariables[] = {nullptr};

// RunRunner takes this as the callback that describes the compiled code. The tables it points to
// are globals, so they outlive the call, and the code count is worked out from kTable so that a
// new entry is counted by itself.
void FillModule(CodeLinkRecord* record) {
    record->globalSlots = 2;
    record->instanceSlots = 2;
    record->codeCount = int32_t(sizeof kTable / sizeof kTable[0]);
    record->variables = g_noVariables;
    record->functions = g_functions;
    record->codeTable = kTable;
    record->traceHead = TraceFrame_HeadSlot();
}

// Two rooms; the object's instance is placed in the first.
Writer::CGameDataWriter& RoomGame(Writer::CGameDataWriter& file, bool persistent, int32_t roomCode) {
    file.Header().projectName = "room_run";
    file.Options();
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");
    // Code numbers here and in the events below are positions in kTable, so reordering that table
    // changes what the game runs.
    file.Scripts().Add("scr_answer").code = 7;
    Writer::Object& a = file.Objects().Add("obj_a");
    a.persistent = persistent ? 1 : 0;
    // The arguments are event type, subtype and code: 7, 4, 4 ties event Other_4, the room start,
    // to entry 4.
    a.AddEvent(14, 0, 1);
    a.AddEvent(0, 0, 2);
    a.AddEvent(7, 2, 3);
    a.AddEvent(7, 4, 4);
    a.AddEvent(7, 5, 5);
    Writer::Room& first = file.Rooms().Add("rm_first");
    // The id is fixed because the expected output names it.
    first.AddInstance(0, 16, 16).id = 100001;
    // A roomCode of 6 runs RoomCode, while -1 leaves the room without creation code, which lets a
    // headless run go on into its first tick.
    first.creationCode = roomCode;
    file.Rooms().Add("rm_second");
    return file;
}

std::string Write(const TempDir& dir, Writer::CGameDataWriter& file) {
    const std::string path = dir.File("rooms.win");
    // An ASSERT cannot be used in a function that returns a value, so a failed write is only
    // recorded here and the path is returned all the same.
    EXPECT_TRUE(file.WriteFile(path));
    return path;
}

TEST(RoomRun, HeadlessEndsRightAfterTheFirstRoomsCreationCode) {
    TempDir dir;
    Writer::CGameDataWriter file;
    const std::string game = Write(dir, RoomGame(file, false, 6));
    auto run = RunRunner(dir, {"-game", game}, std::string(), true, FillModule);
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    EXPECT_EQ(run.child.ExitCode(), 0);
    // There is no roomstart line: the run stops before that event, so room_goto is never asked
    // for.
    EXPECT_EQ(run.child.out,
              "precreate 100001 room 0\ncreate 100001 room 0\ngamestart 100001 room 0\nroomcode 0 room 0\n");
    EXPECT_NE(run.output.find("Preparing 1 objects:\n\tObjects 0: obj_a\n"), std::string::npos) << run.output;
}

TEST(RoomRun, APersistentInstanceTravelsToTheRoomThatRoomGotoAskedFor) {
    TempDir dir;
    Writer::CGameDataWriter file;
    // The second room has no instances of its own, so any event printed there comes from the
    // instance that travelled.
    const std::string game = Write(dir, RoomGame(file, true, -1));
    auto run = RunRunner(dir, {"-game", game}, std::string(), true, FillModule);
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    EXPECT_EQ(run.child.ExitCode(), 0);
    // The switch happens at the end of the first tick: room end, then the second room's start
    // reaches the same instance without its create events.
    EXPECT_EQ(run.child.out,
              "precreate 100001 room 0\ncreate 100001 room 0\ngamestart 100001 room 0\nroomstart 100001 room 0\n"
              "roomend 100001 room 0\nroomstart 100001 room 1\nroomend 100001 room 1\n");
}

TEST(RoomRun, GoingToAMissingRoomEndsTheGameWithAFatalError) {
    TempDir dir;
    Writer::CGameDataWriter file;
    const std::string game = Write(dir, RoomGame(file, false, -1));
    // Has to be set before RunRunner, since the child gets its copy of the variable at the fork.
    g_nextRoom = 99;
    auto run = RunRunner(dir, {"-game", game}, std::string(), true, FillModule);
    // Put back before the ASSERT below, which would leave the test early and pass 99 on to later
    // tests.
    g_nextRoom = 1;
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    // The two logs are joined so that the message may appear in either one.
    EXPECT_NE((run.output + run.debug).find("Unexisting room number: 99"), std::string::npos)
        << run.output << run.debug;
    EXPECT_EQ(run.child.out.find("room 1"), std::string::npos) << "no room was entered";
}

TEST(RoomRun, ScriptExecuteRunsAScriptByIndex) {
    TempDir dir;
    Writer::CGameDataWriter file;
    RoomGame(file, false, 6);
    // Swaps the action of the create event from code 2 to code 8, so CallScript runs in place of
    // Create. The change has to come before the file is written. Room code 6 then ends the
    // headless run.
    file.Objects()[0].events[0][0].actions = {8};
    const std::string game = Write(dir, file);
    auto run = RunRunner(dir, {"-game", game}, std::string(), true, FillModule);
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    std::string missing;
    EXPECT_TRUE(LinesInOrder(run.child.out, {"script with 1 arguments, first 7\n", "script gave 42\n"}, &missing))
        << missing << "\n" << run.child.out;
}

}  // namespace
