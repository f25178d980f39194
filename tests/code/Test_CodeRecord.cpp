// Code records: the global list and array, running compiled code, constants and the
// execution switch.
#include <gtest/gtest.h>

#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Record.h"

namespace {

int g_calls = 0;
CInstance* g_self = nullptr;

ScriptValue* Count(CInstance* self, CInstance*, ScriptValue* result, int32_t argc, ScriptValue** args) {
    ++g_calls;
    g_self = self;
    EXPECT_EQ(argc, 0);
    EXPECT_EQ(args, nullptr);
    Value_MakeReal(result, 42);
    return result;
}

// A record's index picks the row: index 0 gets the Create name, index 1 gets qvl_Script_b, and 2
// is the first index past the end.
const CodeEntry kTable[] = {{"qvl_Object_obj_a_Create_0", Count}, {"qvl_Script_b", Count}};

void Fill(CodeLinkRecord* record) {
    record->codeCount = 2;
    record->codeTable = kTable;
}

class CodeRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // Fill has to be installed before CodeLink_Fill runs, because the records created in the
        // tests take their name and entry from this table.
        CodeLink_SetModule(Fill);
        CodeLink_Fill();
        g_calls = 0;
    }
    void TearDown() override {
        Code_ClearArray();
        CodeLink_Free();
        // One test sets the selector to 0; without this reset the tests after it would find
        // execution still switched off.
        Code_SetExecutionSelector(1);
    }
};

TEST_F(CodeRecords, ACompiledRecordRunsItsEntry) {
    CCode code(1, 0);
    EXPECT_STREQ(code.name, "qvl_Script_b");
    EXPECT_STREQ(code.sourceText, "");
    EXPECT_EQ(code.kind, kCodeKindCode);
    EXPECT_EQ(Code_ListHead(), &code);
    // A recognisable non-null address is enough here, since Count stores self without
    // dereferencing it.
    auto* self = reinterpret_cast<CInstance*>(&g_calls);
    ScriptValue result;
    Value_MakeUndefined(&result);
    EXPECT_TRUE(Code_Execute(self, self, &code, &result, nullptr));
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_self, self);
    EXPECT_EQ(result.real, 42);
    // Without a result the function writes into a value of its own.
    EXPECT_TRUE(Code_Run(self, self, &code, nullptr, nullptr));
    EXPECT_EQ(g_calls, 2);
}

TEST_F(CodeRecords, IndexMinusOneIsNotListedAndRunsNothing) {
    const int32_t before = Code_ListCount();
    CCode none(-1, 1);
    EXPECT_EQ(none.kind, kCodeKindFlagged);
    EXPECT_NE(Code_ListHead(), &none);
    EXPECT_EQ(none.entry, nullptr);
    Code_Execute(nullptr, nullptr, &none, nullptr, nullptr);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(Code_ListCount(), before);
    // An index past the code table has no entry either.
    CCode past(2, 0);
    EXPECT_EQ(past.entry, nullptr);
    Code_Execute(nullptr, nullptr, &past, nullptr, nullptr);
    EXPECT_EQ(g_calls, 0);
}

TEST_F(CodeRecords, AConstantGainsOneReferencePerExecution) {
    CCode code(0, 0);
    code.kind = kCodeKindConstant;
    Value_MakeString(&code.constant, "text");
    ScriptValue a, b;
    Value_MakeUndefined(&a);
    Value_MakeUndefined(&b);
    Code_Execute(nullptr, nullptr, &code, &a, nullptr);
    Code_Execute(nullptr, nullptr, &code, &b, nullptr);
    // One reference belongs to the record's own constant and one each to a and b, which makes 3.
    EXPECT_EQ(code.constant.str->refCount, 3);
    EXPECT_EQ(g_calls, 0);
    Value_Free(&a);
    Value_Free(&b);
}

TEST_F(CodeRecords, NothingRunsWhileExecutionIsOff) {
    Code_SetExecutionSelector(0);
    CCode code(0, 0);
    ScriptValue result;
    // The 7 is a marker: it survives because Count, which would write 42, is not called, and yet
    // Code_Execute still returns true.
    Value_MakeReal(&result, 7);
    EXPECT_TRUE(Code_Execute(nullptr, nullptr, &code, &result, nullptr));
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(result.real, 7);
}

TEST_F(CodeRecords, TheArrayKeepsRecordsInCreationOrder) {
    const int32_t listBefore = Code_ListCount();
    // Code_Add returns the array slot, while i % 2 is the code index, so slot 3 holds index 1.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Code_Add(i % 2, 0), i);
    // An index of -1 uses up slot 7, but that slot reads as null just like the out-of-range 8 and
    // -1. It is not listed either, so the list grows by 7 while the array grows by 8.
    EXPECT_EQ(Code_Add(-1, 0), 7);
    EXPECT_EQ(Code_ArrayCount(), 8);
    EXPECT_EQ(Code_GetByIndex(7), nullptr);
    EXPECT_EQ(Code_GetByIndex(8), nullptr);
    EXPECT_EQ(Code_GetByIndex(-1), nullptr);
    ASSERT_NE(Code_GetByIndex(3), nullptr);
    EXPECT_EQ(Code_GetByIndex(3)->index, 1);
    EXPECT_EQ(Code_ListCount(), listBefore + 7);
    Code_ClearArray();
    EXPECT_EQ(Code_ListCount(), listBefore);
    EXPECT_EQ(Code_ArrayCount(), 0);
}

}  // namespace
