// The path built-ins of the resource group: thin wrappers of the path table and CPath, each with
// its own checks and messages. A missing path makes the getters give -1 unless said otherwise;
// the setters and point operations do nothing for it.
#include <cstdint>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"

namespace {

// Every wrapper shares this signature. The two instances and the argument count are left unnamed
// because no path built-in reads them, so a body can only index args. The highest index it uses
// has to stay below the number in its kPathRows row.
#define PATH_BUILTIN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

// Null for an index outside the table and for an emptied slot, so each caller tests the pointer
// first. The table keeps ownership: the pointer is good only until that path is deleted or the
// table is freed.
CPath* PathArg(ScriptValue* args, int n = 0) { return Path_Get(Arg_Int32(args, n)); }

// A missing path gives the text "<undefined>" here rather than -1, because Path_GetName answers
// for it.
PATH_BUILTIN(F_PathGetName) { Value_SetString(result, Path_GetName(Arg_Int32(args, 0))); }
PATH_BUILTIN(F_PathExists) { Value_SetReal(result, Path_Exists(Arg_Int32(args, 0)) ? 1 : 0); }

PATH_BUILTIN(F_PathGetLength) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetLength() : -1);
}

// The stored time is multiplied by the second argument, so a time of 2.5 with an argument of 4
// gives 10. Widening to double first keeps the product from being rounded to float. For a missing
// path the second argument is not read.
PATH_BUILTIN(F_PathGetTime) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? double(p->GetTime()) * Arg_Real(args, 1) : -1);
}

PATH_BUILTIN(F_PathGetKind) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetKind() : -1);
}

// A missing path and an open one both give 0, so a script that must tell them apart has to ask
// path_exists.
PATH_BUILTIN(F_PathGetClosed) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p && p->GetClosed() ? 1 : 0);
}

PATH_BUILTIN(F_PathGetPrecision) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetPrecision() : -1);
}

PATH_BUILTIN(F_PathGetNumber) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetNumber() : -1);
}

// The point index goes on unchecked. A bad index on an existing path gives 0 from the shared zero
// point, while a missing path gives -1; the y and speed getters below work the same way.
PATH_BUILTIN(F_PathGetPointX) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetPoint(Arg_Int32(args, 1)).x : -1);
}

PATH_BUILTIN(F_PathGetPointY) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetPoint(Arg_Int32(args, 1)).y : -1);
}

PATH_BUILTIN(F_PathGetPointSpeed) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetPoint(Arg_Int32(args, 1)).speed : -1);
}

// The second argument is a position along the path, not a point index. Since -1 is also a possible
// coordinate, the result alone does not prove that the path is missing.
PATH_BUILTIN(F_PathGetX) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetX(Arg_Float(args, 1)) : -1);
}

PATH_BUILTIN(F_PathGetY) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetY(Arg_Float(args, 1)) : -1);
}

PATH_BUILTIN(F_PathGetSpeed) {
    const CPath* p = PathArg(args);
    Value_SetReal(result, p ? p->GetSpeed(Arg_Float(args, 1)) : -1);
}

// Like the other setters, this leaves result unwritten. The number is handed to SetKind as it
// came, whereas LoadRecord first turns everything but kSmooth into kStraight.
PATH_BUILTIN(F_PathSetKind) {
    if (CPath* p = PathArg(args)) p->SetKind(Arg_Int32(args, 1));
}

PATH_BUILTIN(F_PathSetClosed) {
    if (CPath* p = PathArg(args)) p->SetClosed(Arg_Bool(args, 1));
}

PATH_BUILTIN(F_PathSetPrecision) {
    if (CPath* p = PathArg(args)) p->SetPrecision(Arg_Int32(args, 1));
}

// The index given back is the table size before the call, as new paths go at the end.
PATH_BUILTIN(F_PathAdd) { Value_SetReal(result, Path_Add()); }

// The check comes before the copy, so a missing source gives a message and 0, and the -1 of
// Path_Duplicate does not reach the script.
PATH_BUILTIN(F_PathDuplicate) {
    const int32_t index = Arg_Int32(args, 0);
    if (!Path_Exists(index)) {
        Error_ShowAction("Trying to duplicate non-existing path.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Path_Duplicate(index));
}

// One message covers a missing source and a target outside the table. Assigning an existing path
// to itself shows two, because Path_Assign reports that case before returning false. An emptied
// target slot is accepted and filled again.
PATH_BUILTIN(F_PathAssign) {
    if (!Path_Assign(Arg_Int32(args, 0), Arg_Int32(args, 1))) Error_ShowAction("Error assigning a path.", false);
}

// The target is tested first, so when both paths are missing only the target's message appears.
// Giving the same index twice is not stopped here: Append then receives its own object as the
// source and must cope with reading the points it is adding to.
PATH_BUILTIN(F_PathAppend) {
    CPath* target = PathArg(args, 0);
    const CPath* source = PathArg(args, 1);
    if (!target) {
        Error_ShowAction("Appending to non-existing path.", false);
        return;
    }
    if (!source) {
        Error_ShowAction("Appending a non-existing path.", false);
        return;
    }
    target->Append(source);
}

// Deleting empties the slot without moving the others, so indices held by scripts for other paths
// stay right. The result is 1 when the path was there and 0, after a message, when it was not.
PATH_BUILTIN(F_PathDelete) {
    const int32_t index = Arg_Int32(args, 0);
    if (!Path_Exists(index)) {
        Error_ShowAction("Trying to delete non-existing path.", false);
        Value_SetReal(result, 0);
        return;
    }
    Value_SetReal(result, Path_Delete(index) ? 1 : 0);
}

// The index that AddPoint returns is dropped, so scripts get no result from this call.
PATH_BUILTIN(F_PathAddPoint) {
    if (CPath* p = PathArg(args)) p->AddPoint(Arg_Float(args, 1), Arg_Float(args, 2), Arg_Float(args, 3));
}

// The order is path, point index, x, y, speed. The index is not checked here, so its range is a
// matter for InsertPoint.
PATH_BUILTIN(F_PathInsertPoint) {
    if (CPath* p = PathArg(args))
        p->InsertPoint(Arg_Int32(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4));
}

PATH_BUILTIN(F_PathChangePoint) {
    if (CPath* p = PathArg(args))
        p->ChangePoint(Arg_Int32(args, 1), Arg_Float(args, 2), Arg_Float(args, 3), Arg_Float(args, 4));
}

PATH_BUILTIN(F_PathDeletePoint) {
    if (CPath* p = PathArg(args)) p->DeletePoint(Arg_Int32(args, 1));
}

// Only the points go. The slot keeps its CPath and its name, so path_exists still gives 1
// afterwards, unlike after path_delete.
PATH_BUILTIN(F_PathClearPoints) {
    if (CPath* p = PathArg(args)) p->Clear();
}

PATH_BUILTIN(F_PathReverse) {
    if (CPath* p = PathArg(args)) p->Reverse();
}

PATH_BUILTIN(F_PathMirror) {
    if (CPath* p = PathArg(args)) p->Mirror();
}

PATH_BUILTIN(F_PathFlip) {
    if (CPath* p = PathArg(args)) p->Flip();
}

PATH_BUILTIN(F_PathRotate) {
    if (CPath* p = PathArg(args)) p->Rotate(Arg_Float(args, 1));
}

PATH_BUILTIN(F_PathRescale) {
    if (CPath* p = PathArg(args)) p->Rescale(Arg_Float(args, 1), Arg_Float(args, 2));
}

PATH_BUILTIN(F_PathShift) {
    if (CPath* p = PathArg(args)) p->Shift(Arg_Float(args, 1), Arg_Float(args, 2));
}

#undef PATH_BUILTIN

// Each row holds the script name, the function and the argument count, which includes the path
// index: path_insert_point takes 5, the path plus four values. Two names share F_PathGetName. A
// count lower than the highest index a body reads plus one would let it read past its arguments.
constexpr BuiltinRow kPathRows[] = {
    {"path_name", F_PathGetName, 1},
    {"path_get_name", F_PathGetName, 1},
    {"path_exists", F_PathExists, 1},
    {"path_get_length", F_PathGetLength, 1},
    {"path_get_time", F_PathGetTime, 2},
    {"path_get_kind", F_PathGetKind, 1},
    {"path_get_closed", F_PathGetClosed, 1},
    {"path_get_precision", F_PathGetPrecision, 1},
    {"path_get_number", F_PathGetNumber, 1},
    {"path_get_point_x", F_PathGetPointX, 2},
    {"path_get_point_y", F_PathGetPointY, 2},
    {"path_get_point_speed", F_PathGetPointSpeed, 2},
    {"path_get_x", F_PathGetX, 2},
    {"path_get_y", F_PathGetY, 2},
    {"path_get_speed", F_PathGetSpeed, 2},
    {"path_set_kind", F_PathSetKind, 2},
    {"path_set_closed", F_PathSetClosed, 2},
    {"path_set_precision", F_PathSetPrecision, 2},
    {"path_add", F_PathAdd, 0},
    {"path_duplicate", F_PathDuplicate, 1},
    {"path_assign", F_PathAssign, 2},
    {"path_append", F_PathAppend, 2},
    {"path_delete", F_PathDelete, 1},
    {"path_add_point", F_PathAddPoint, 4},
    {"path_insert_point", F_PathInsertPoint, 5},
    {"path_change_point", F_PathChangePoint, 5},
    {"path_delete_point", F_PathDeletePoint, 2},
    {"path_clear_points", F_PathClearPoints, 1},
    {"path_reverse", F_PathReverse, 1},
    {"path_mirror", F_PathMirror, 1},
    {"path_flip", F_PathFlip, 1},
    {"path_rotate", F_PathRotate, 2},
    {"path_rescale", F_PathRescale, 3},
    {"path_shift", F_PathShift, 3},
};

}  // namespace

// A new path built-in needs its function and a row in kPathRows; nothing has to change here.
void Path_RegisterFunctions() {
    Code_Function_RegisterRows(kPathRows, 1);
}
