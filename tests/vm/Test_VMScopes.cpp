// Closures, the scopes beyond a call's own locals (-11 to -13), extension calls and the message
// pump of long loops.
#include <string>

#include "Files/Base/Timer.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Object.h"
#include "Files/Javascript/JS_Call.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Files/Room/Room_Collector.h"
#include "Files/Variable/Variable_Access.h"
#include "tests/vm/VM_TestSupport.h"

namespace {

std::string FunctionId(const char* name) {
    int32_t id = -1;
    EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
    return std::to_string(id);
}

class VMClosures : public test::VMGameTest {
protected:
    void SetUp() override {
        test::VMGameTest::SetUp();
        VM_Init();  // the script hooks of the object runtime
        Code_Function_Clear();
        JS_RegisterHelperBuiltins();
    }
    // In object mode preparing the scripts runs each once, on its own: what that leaves (a
    // closure body run outside its function fails) is forgotten before script 0 runs.
    ScriptValue RunObjectGame(const std::vector<Writer::BytecodeEntry>& entries) {
        infoFlags = kHeaderFlagScriptObjects;
        LoadGame(entries);
        VM_Reset();
        VM_Init();
        return RunMain();
    }
};
VM_LOOP_SUITE(VMClosures);

// The function made from script 1 in a call whose local x (100001) is 10.
std::string MakeClosure() {
    return "push.d 10\nconv.d.v\npop.v.v local 100001\n"
           "push.i 100001\nconv.i.v\ncall.i " + FunctionId("@@script_ref@@") + " 1\n";
}

// x + argument 0, stored back into x of the call that made the function, and returned.
const char kClosureBody[] = R"(
    push.v -12 100001
    push.v -13 0
    add.v.v
    dup.v 0
    pop.v.v -12 100001
    ret.v
)";

}  // namespace

TEST_P(VMClosures, AFunctionReadsAndWritesTheLocalsItClosedOver) {
    // f = function; r = f(7); return x * 100 + r
    ScriptValue v = RunObjectGame({{"scr_main", Writer::Assemble(MakeClosure() + "pop.v.v local 100002\n"
                                                                 "push.d 7\nconv.d.v\ncall.i " + FunctionId("@@This@@") +
                                                                 " 0\npushloc 100002\ncall.v 1\n"
                                                                 "pushloc 100001\npush.d 100\nmul.d.v\nadd.v.v\n"),
                                    4},
                                   {"scr_closure", Writer::Assemble(kClosureBody), 4}});
    EXPECT_EQ(VM_LastError(), "");
    ASSERT_EQ(Value_Kind(&v), uint32_t(VALUE_REAL));
    EXPECT_EQ(v.real, 1717);
}

TEST_P(VMClosures, CapturedLocalsOutliveTheirCall) {
    // The run returns the function; its call has ended when the function runs.
    // x += 7, returned.
    const char body[] = "push.v -12 100001\npush.d 7\nadd.d.v\ndup.v 0\npop.v.v -12 100001\nret.v\n";
    ScriptValue f = RunObjectGame({{"scr_main", Writer::Assemble(MakeClosure()), 4},
                                   {"scr_closure", Writer::Assemble(body), 4}});
    ASSERT_EQ(Value_Kind(&f), uint32_t(VALUE_OBJECT));
    for (double expected : {17.0, 24.0}) {
        ScriptValue out;
        Value_MakeUndefined(&out);
        JS_CallValue(nullptr, &out, &f, 0, nullptr);
        EXPECT_EQ(VM_LastError(), "");
        ASSERT_EQ(Value_Kind(&out), uint32_t(VALUE_REAL));
        EXPECT_EQ(out.real, expected);  // x keeps the sum from call to call
    }
}

TEST_P(VMClosures, LocalsSlotZeroHoldsTheArgumentsObject) {
    // Inside f(5, 6): local 100000 is the arguments object; argument 1 through scope -13.
    const char body[] = R"(
        push.v -7 100000
        popz.v
        push.v -13 1
        ret.v
    )";
    ScriptValue v = RunObjectGame(
        {{"scr_main", Writer::Assemble(MakeClosure() + "pop.v.v local 100002\npush.d 6\nconv.d.v\npush.d 5\n"
                                                       "conv.d.v\ncall.i " + FunctionId("@@This@@") +
                                       " 0\npushloc 100002\ncall.v 2\n"),
          4},
         {"scr_closure", Writer::Assemble(body), 4}});
    EXPECT_EQ(VM_LastError(), "");
    EXPECT_EQ(v.real, 6);
}

TEST_P(VMClosures, AnArgumentOfACallThatIsNotThereIsReported) {
    // Script 0 has no arguments object, so one level up there is none to write.
    const char body[] = "push.d 1\nconv.d.v\npop.v.v -13 0x100\n";
    RunObjectGame({{"scr_main", Writer::Assemble(MakeClosure() + "pop.v.v local 100002\ncall.i " +
                                                 FunctionId("@@This@@") + " 0\npushloc 100002\ncall.v 0\n"),
                    4},
                   {"scr_closure", Writer::Assemble(body), 4}});
    EXPECT_EQ(VM_LastError(), "Unable to find any instance for argument scope '0 / 1'");
}

TEST_P(VMClosures, EnclosingScopeDeletesOnlyDeletableVariables) {
    // A test built-in that gives local y (100002) the deletable attribute.
    Code_Function_Register(
        "vm_deletable",
        [](ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
            VM_LocalValues(VM_CurrentState()->locals)[2].flags |= kValueConfigurable;
            Value_MakeReal(result, 0);
        },
        0, 0);
    const std::string setY = "push.d 4\nconv.d.v\npop.v.v local 100002\n";
    const std::string mark = "call.i " + FunctionId("vm_deletable") + " 0\npopz.v\n";
    const struct {
        std::string program;
        uint32_t kind;
        double value;
    } cases[] = {
        {setY + mark + "pop.v.8 -12 100002", VALUE_BOOL, 1},
        {setY + "pop.v.8 -12 100002", VALUE_BOOL, 0},  // stored values are not deletable
        {"pop.v.8 -12 100003", VALUE_BOOL, 0},         // nobody holds it
        {setY + mark + "pop.v.8 -12 100002\npopz.v\npush.v -12 100002", VALUE_UNDEFINED, 0},
        {setY + "pop.v.8 -7 100002", VALUE_BOOL, 0},  // a local delete only asks whether it is undefined
        {"pop.v.9 -12 100001\npop.v.8 -7 100001", VALUE_BOOL, 1},
    };
    for (const auto& c : cases) {
        ScriptValue v = RunObjectGame({{"scr_main", Writer::Assemble(c.program), 4}});
        EXPECT_EQ(VM_LastError(), "") << c.program;
        EXPECT_EQ(Value_Kind(&v), c.kind) << c.program;
        if (c.kind == VALUE_BOOL) EXPECT_EQ(v.real, c.value) << c.program;
        Value_Free(&v);
        Script_FreeAll();
    }
    RunObjectGame({{"scr_main", Writer::Assemble("push.d 1\nconv.d.v\npop.v.v -12 100003\n"), 4}});
    EXPECT_EQ(VM_LastError(), "Pop :: Execution Error - Variable set failed <unknown variable> - read only variable?");
}

TEST_P(VMClosures, ACollectionDuringARunKeepsItsLocals) {
    Code_Function_Register(
        "vm_collect",
        [](ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
            GC_Collect(nullptr);
            Value_MakeReal(result, 0);
        },
        0, 0);
    // x = 10 in the caller and y = 5 in the callee; the collection runs inside the callee.
    ScriptValue v = RunObjectGame(
        {{"scr_main", Writer::Assemble("push.d 10\nconv.d.v\npop.v.v local 100001\ncall.i 100001 0\npopz.v\n"
                                       "pushloc 100001\n"),
          4},
         {"scr_inner", Writer::Assemble("push.d 5\nconv.d.v\npop.v.v local 100001\ncall.i " + FunctionId("vm_collect") +
                                        " 0\npopz.v\npushloc 100001\nret.v\n"),
          4}});
    EXPECT_EQ(VM_LastError(), "");
    EXPECT_EQ(v.real, 10);
}
