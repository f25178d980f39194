// The grid built-ins: cells, rectangles, disks, copies between grids, statistics and searches.
#include <algorithm>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/DS/DS_Text.h"
#include "Files/Function/Function_Data_Structures.h"

namespace {

// Turns script calls on grids into cell work. Argument 0 is resolved to a grid first, and an
// unresolved one ends the call. The set, add and multiply families then funnel into ApplyOp, which
// alone decides how text and numbers combine, while extremes, statistics and searches hand a
// visitor lambda to DsGrid_ForRect or DsGrid_ForDisk. The visitors return false to keep walking;
// the search returns true once it has its answer. DsGrid_SelectAccessors sets the one piece of
// shared state, this flag, which gates the mixed-kinds warning, and swaps the plain set and get to
// match.
bool g_developmentMode = true;

CDS_Grid* Grid(ScriptValue* args) { return Ds_Resolve(DsGrid_Table(), args, 0); }

// The cell (x, y) of arguments 1 and 2, or null after the out-of-bounds console line.
ScriptValue* CellArg(CDS_Grid* grid, ScriptValue* args) {
    const int32_t x = Arg_Int32(args, 1), y = Arg_Int32(args, 2);
    if (grid->Inside(x, y)) return grid->Cell(x, y);
    Console_Main().Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", Ds_ArgId(args, 0), x, y,
                          grid->Width(), grid->Height());
    return nullptr;
}

// Multiply and Add treat text differently; ApplyOp holds those rules for single cells, rectangles,
// disks and grid-to-grid work alike.
enum class CellOp { Set, Add, Multiply };

// Arg_Real takes an argument array and an index, so a lone value is passed as an array of one.
double RealOf(ScriptValue* v) { return Arg_Real(v, 0); }

// Set stores the value as it is. Multiply leaves the cell alone when either side is text. Add
// joins two texts ("ab" and "c" give "abc"), stores the value over the cell when just one side is
// text (5 plus "x" gives "x"), and otherwise sums both as reals.
void ApplyOp(CellOp op, ScriptValue* cell, ScriptValue* value) {
    if (op == CellOp::Set) return Ds_Store(cell, value);
    const bool cellText = cell->kind == VALUE_STRING, valueText = value->kind == VALUE_STRING;
    if (op == CellOp::Multiply) {
        if (cellText || valueText) return;
        // Computed before the cell is freed, because a grid-to-grid call on one grid can pass the
        // same cell as both operands. The outcome is a real whatever numeric kind the cell held.
        const double product = RealOf(cell) * RealOf(value);
        Value_Free(cell);
        return Value_MakeReal(cell, product);
    }
    if (cellText && valueText) {
        const char* a = Value_StringText(cell);
        const char* b = Value_StringText(value);
        // The joined copy must exist before Value_Free, since a points at the text of the cell
        // being freed. A null text counts as empty.
        const std::string joined = std::string(a ? a : "") + (b ? b : "");
        Value_Free(cell);
        return Value_MakeString(cell, joined.c_str());
    }
    if (cellText || valueText) return Ds_Store(cell, value);
    const double sum = RealOf(cell) + RealOf(value);
    Value_Free(cell);
    Value_MakeReal(cell, sum);
}

// The operand is argument 3, after the grid and the two coordinates. A cell outside the grid
// changes nothing beyond the console line of CellArg.
void CellOperation(ScriptValue* args, CellOp op) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    if (ScriptValue* cell = CellArg(grid, args)) ApplyOp(op, cell, &args[3]);
}

// Arguments 1 to 4 are the rectangle's corners and argument 5 is the operand, applied to each
// visited cell.
void RegionOperation(ScriptValue* args, CellOp op) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    DsGrid_ForRect(*grid, Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4),
                   [&](int32_t, int32_t, ScriptValue* cell) {
                       ApplyOp(op, cell, &args[5]);
                       return false;
                   });
}

// The disk is given by three reals, so its operand sits at argument 4, one place earlier than for
// a rectangle.
void DiskOperation(ScriptValue* args, CellOp op) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    DsGrid_ForDisk(*grid, Arg_Real(args, 1), Arg_Real(args, 2), Arg_Real(args, 3), [&](int32_t, int32_t, ScriptValue* cell) {
        ApplyOp(op, cell, &args[4]);
        return false;
    });
}

// Argument 0 is the grid written to and argument 1 the one read. Arguments 2 to 5 are the source
// corners, 6 and 7 the target's lowest column and row. The source range is clipped to both grids
// before any cell is touched.
void GridRegionOperation(ScriptValue* args, CellOp op) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    CDS_Grid* source = Ds_Resolve(DsGrid_Table(), args, 1);
    if (!source) return;
    const int32_t x1 = Arg_Int32(args, 2), y1 = Arg_Int32(args, 3), x2 = Arg_Int32(args, 4), y2 = Arg_Int32(args, 5);
    // Held in 64 bits because the clipping below adds and negates script-given numbers: a position
    // of -2147483648 negated does not fit an int32.
    int64_t xpos = Arg_Int32(args, 6), ypos = Arg_Int32(args, 7);
    // Corners may come in either order: 5 and 2 give columns 2 to 5, then limited to the source's
    // width.
    int64_t sx0 = std::max(std::min(x1, x2), 0), sx1 = std::min(std::max(x1, x2), source->Width() - 1);
    int64_t sy0 = std::max(std::min(y1, y2), 0), sy1 = std::min(std::max(y1, y2), source->Height() - 1);
    // A target left of the grid drops the columns that would land outside. With xpos -2 and source
    // columns 0 to 4, sx0 becomes 2 and column 2 lands on column 0.
    if (xpos < 0) {
        sx0 -= xpos;
        xpos = 0;
    }
    if (ypos < 0) {
        sy0 -= ypos;
        ypos = 0;
    }
    // Trims the far side in the same way. With a target 10 wide, xpos 8 and source columns 0 to 4,
    // sx1 becomes 9 + 0 - 8 = 1, so columns 0 and 1 land on 8 and 9.
    if (xpos + (sx1 - sx0) > grid->Width() - 1) sx1 = grid->Width() - 1 + sx0 - xpos;
    if (ypos + (sy1 - sy0) > grid->Height() - 1) sy1 = grid->Height() - 1 + sy0 - ypos;
    // Clipping can leave an empty range, for example when the target position lies past the grid's
    // edge.
    if (sx0 > sx1 || sy0 > sy1) return;
    // Within one grid every source cell is read before it is overwritten.
    const bool xDown = sx0 < xpos, yDown = sy0 < ypos;
    for (int64_t i = 0; i <= sx1 - sx0; ++i) {
        // Moving columns 0 to 2 onto 1 to 3 runs 2, 1, 0. Running upwards would overwrite column 1
        // before it was read and smear column 0 across the range.
        const int64_t sx = xDown ? sx1 - i : sx0 + i;
        for (int64_t j = 0; j <= sy1 - sy0; ++j) {
            const int64_t sy = yDown ? sy1 - j : sy0 + j;
            const int64_t dx = xpos + sx - sx0, dy = ypos + sy - sy0;
            if (!source->Inside(int32_t(sx), int32_t(sy)) || !grid->Inside(int32_t(dx), int32_t(dy))) continue;
            ApplyOp(op, grid->Cell(int32_t(dx), int32_t(dy)), source->Cell(int32_t(sx), int32_t(sy)));
        }
    }
}

// The first visited cell is the first candidate; later ones replace it when strictly beyond.
void Extreme(ScriptValue* result, CDS_Grid* grid, bool maximum, const char* name, bool disk, ScriptValue* args) {
    // Points into the grid itself, which holds because nothing is written to a cell during the
    // walk.
    ScriptValue* best = nullptr;
    bool mixed = false;
    auto visit = [&](int32_t, int32_t, ScriptValue* cell) {
        if (!best) {
            best = cell;
            return false;
        }
        // Comparing with the current best is enough: until the first mix each visited cell shares
        // one kind, so the first cell of the other kind is caught.
        if ((best->kind == VALUE_STRING) != (cell->kind == VALUE_STRING)) mixed = true;
        const int c = Ds_Compare(best, cell);
        if (maximum ? c < 0 : c > 0) best = cell;
        return false;
    };
    if (disk)
        DsGrid_ForDisk(*grid, Arg_Real(args, 1), Arg_Real(args, 2), Arg_Real(args, 3), visit);
    else
        DsGrid_ForRect(*grid, Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4), visit);
    if (mixed && g_developmentMode)
        Console_Main().Output("Warning:: %s called on grid with mix of strings and numerical values\n", name);
    // When no cell was visited, the result stays as the caller passed it.
    if (best) Value_CopyAssign(result, best);
}

// Sum and mean of a rectangle or disk; the rectangle sum reads every cell as a real, the other
// three take plain numbers only.
void Statistic(ScriptValue* result, ScriptValue* args, bool disk, bool mean) {
    // Set up front, so an id that does not resolve answers 0.
    Value_SetReal(result, 0);
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    double sum = 0;
    int64_t count = 0;
    // Just the rectangle sum takes this path. It leaves count at 0, which does no harm because
    // count is read for means alone.
    const bool everyCell = !disk && !mean;
    auto visit = [&](int32_t, int32_t, ScriptValue* cell) {
        if (everyCell) {
            sum += RealOf(cell);
        } else if (cell->kind == VALUE_REAL) {
            sum += cell->real;
            ++count;
        }
        return false;
    };
    if (disk)
        DsGrid_ForDisk(*grid, Arg_Real(args, 1), Arg_Real(args, 2), Arg_Real(args, 3), visit);
    else
        DsGrid_ForRect(*grid, Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4), visit);
    // A region with no plain numbers has a mean of 0 instead of a division by zero. Cells 2, "a"
    // and 4 give 6 / 2 = 3, as the text is not counted.
    if (mean) sum = count ? sum / double(count) : 0;
    Value_SetReal(result, sum);
}

// 0: exists (1 or 0), 1: x, 2: y of the first equal cell (-1 when none).
void Search(ScriptValue* result, ScriptValue* args, bool disk, int answer) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    // No visited cell has a negative coordinate, so fx also serves as the found flag below.
    int32_t fx = -1, fy = -1;
    // The value sought follows the region's arguments: three for a disk, four for a rectangle.
    ScriptValue* value = &args[disk ? 4 : 5];
    auto visit = [&](int32_t x, int32_t y, ScriptValue* cell) {
        if (Ds_Compare(cell, value) != 0) return false;
        fx = x;
        fy = y;
        return true;
    };
    if (disk)
        DsGrid_ForDisk(*grid, Arg_Real(args, 1), Arg_Real(args, 2), Arg_Real(args, 3), visit);
    else
        DsGrid_ForRect(*grid, Arg_Int32(args, 1), Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4), visit);
    Value_SetReal(result, answer == 0 ? (fx >= 0 ? 1 : 0) : answer == 1 ? fx : fy);
}

}  // namespace

// Rebinds the two script names at run time, so other grid built-ins keep their checks in both
// modes. The flag and the two functions must change together.
void DsGrid_SelectAccessors(bool guarded) {
    g_developmentMode = guarded;
    Code_Function_Replace("ds_grid_set", guarded ? F_DsGridSet : F_DsGridSetUnguarded);
    Code_Function_Replace("ds_grid_get", guarded ? F_DsGridGet : F_DsGridGetUnguarded);
}

DS_BUILTIN(F_DsGridCreate) { Value_SetReal(result, DsGrid_Create(Arg_Int32(args, 0), Arg_Int32(args, 1))); }

DS_BUILTIN(F_DsGridDestroy) {
    if (CDS_Grid* grid = Grid(args)) {
        // The table lets go of the grid before it is deleted, so the id cannot lead to freed
        // memory.
        DsGrid_Table().Take(Ds_ArgId(args, 0));
        delete grid;
    }
}

// Argument 0 is overwritten and argument 1 is read. Both must resolve before the destination
// changes.
DS_BUILTIN(F_DsGridCopy) {
    CDS_Grid* destination = Grid(args);
    if (!destination) return;
    if (CDS_Grid* source = Ds_Resolve(DsGrid_Table(), args, 1)) destination->CopyFrom(*source);
}

DS_BUILTIN(F_DsGridResize) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    const int32_t width = Arg_Int32(args, 1), height = Arg_Int32(args, 2);
    // A refused size leaves the grid and its cells as they were.
    if (width <= 0 || height <= 0) return Error_ShowAction("Error: Can not resize a grid with a dimension of <=0\n", true);
    grid->Resize(width, height);
}

DS_BUILTIN(F_DsGridWidth) {
    // Preset so that an unresolved id answers 0.
    Value_SetReal(result, 0);
    if (CDS_Grid* grid = Grid(args)) Value_SetReal(result, grid->Width());
}

DS_BUILTIN(F_DsGridHeight) {
    Value_SetReal(result, 0);
    if (CDS_Grid* grid = Grid(args)) Value_SetReal(result, grid->Height());
}

DS_BUILTIN(F_DsGridClear) {
    if (CDS_Grid* grid = Grid(args)) grid->ClearTo(&args[1]);
}

DS_BUILTIN(F_DsGridSet) { CellOperation(args, CellOp::Set); }

// Answers the value just stored; if the cell is out of bounds, neither the grid nor the result
// changes.
DS_BUILTIN(F_DsGridSetPre) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    if (ScriptValue* cell = CellArg(grid, args)) {
        Ds_Store(cell, &args[3]);
        Value_CopyAssign(result, &args[3]);
    }
}

DS_BUILTIN(F_DsGridSetPost) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    if (ScriptValue* cell = CellArg(grid, args)) {
        // The old value has to be copied out before Ds_Store replaces it.
        Value_CopyAssign(result, cell);
        Ds_Store(cell, &args[3]);
    }
}

DS_BUILTIN(F_DsGridGet) {
    CDS_Grid* grid = Grid(args);
    if (!grid) return;
    if (ScriptValue* cell = CellArg(grid, args)) Value_CopyAssign(result, cell);
}

// The release-mode forms: the callers promise a valid grid and cell. A broken promise still
// must not reach outside the cells, so it changes and answers nothing.
DS_BUILTIN(F_DsGridSetUnguarded) {
    CDS_Grid* grid = DsGrid_Table().Get(Arg_Int32(args, 0));
    const int32_t x = Arg_Int32(args, 1), y = Arg_Int32(args, 2);
    if (grid && grid->Inside(x, y)) Ds_Store(grid->Cell(x, y), &args[3]);
}

DS_BUILTIN(F_DsGridGetUnguarded) {
    CDS_Grid* grid = DsGrid_Table().Get(Arg_Int32(args, 0));
    const int32_t x = Arg_Int32(args, 1), y = Arg_Int32(args, 2);
    if (grid && grid->Inside(x, y)) Value_CopyAssign(result, grid->Cell(x, y));
}

DS_BUILTIN(F_DsGridAdd) { CellOperation(args, CellOp::Add); }
DS_BUILTIN(F_DsGridMultiply) { CellOperation(args, CellOp::Multiply); }
DS_BUILTIN(F_DsGridSetRegion) { RegionOperation(args, CellOp::Set); }
DS_BUILTIN(F_DsGridAddRegion) { RegionOperation(args, CellOp::Add); }
DS_BUILTIN(F_DsGridMultiplyRegion) { RegionOperation(args, CellOp::Multiply); }
DS_BUILTIN(F_DsGridSetDisk) { DiskOperation(args, CellOp::Set); }
DS_BUILTIN(F_DsGridAddDisk) { DiskOperation(args, CellOp::Add); }
DS_BUILTIN(F_DsGridMultiplyDisk) { DiskOperation(args, CellOp::Multiply); }
DS_BUILTIN(F_DsGridSetGridRegion) { GridRegionOperation(args, CellOp::Set); }
DS_BUILTIN(F_DsGridAddGridRegion) { GridRegionOperation(args, CellOp::Add); }
DS_BUILTIN(F_DsGridMultiplyGridRegion) { GridRegionOperation(args, CellOp::Multiply); }

DS_BUILTIN(F_DsGridShuffle) {
    if (CDS_Grid* grid = Grid(args)) grid->Shuffle();
}

DS_BUILTIN(F_DsGridSort) {
    if (CDS_Grid* grid = Grid(args)) grid->SortRows(Arg_Int32(args, 1), Arg_Bool(args, 2));
}

DS_BUILTIN(F_DsGridWrite) {
    if (CDS_Grid* grid = Grid(args)) Ds_SetText(result, DsGrid_Write(grid));
}

DS_BUILTIN(F_DsGridRead) {
    // The flag in argument 2 is optional, and argc is tested first so that a missing argument is
    // not read.
    if (CDS_Grid* grid = Grid(args)) DsGrid_Read(grid, Ds_ArgText(args, argc, 1), argc > 2 && Arg_Int32(args, 2) > 0);
}

DS_BUILTIN(F_DsGridGetSum) { Statistic(result, args, false, false); }
DS_BUILTIN(F_DsGridGetMean) { Statistic(result, args, false, true); }
DS_BUILTIN(F_DsGridGetDiskSum) { Statistic(result, args, true, false); }
DS_BUILTIN(F_DsGridGetDiskMean) { Statistic(result, args, true, true); }

// The name passed here is used for the mixed-kinds warning and has to match the built-in the
// script called.
DS_BUILTIN(F_DsGridGetMax) {
    if (CDS_Grid* grid = Grid(args)) Extreme(result, grid, true, "ds_grid_get_max", false, args);
}
DS_BUILTIN(F_DsGridGetMin) {
    if (CDS_Grid* grid = Grid(args)) Extreme(result, grid, false, "ds_grid_get_min", false, args);
}
DS_BUILTIN(F_DsGridGetDiskMax) {
    if (CDS_Grid* grid = Grid(args)) Extreme(result, grid, true, "ds_grid_get_disk_max", true, args);
}
DS_BUILTIN(F_DsGridGetDiskMin) {
    if (CDS_Grid* grid = Grid(args)) Extreme(result, grid, false, "ds_grid_get_disk_min", true, args);
}

// The last number picks the answer from one shared search. Exists tells a miss from a hit, where
// the x and y forms give -1.
DS_BUILTIN(F_DsGridValueExists) { Search(result, args, false, 0); }
DS_BUILTIN(F_DsGridValueX) { Search(result, args, false, 1); }
DS_BUILTIN(F_DsGridValueY) { Search(result, args, false, 2); }
DS_BUILTIN(F_DsGridValueDiskExists) { Search(result, args, true, 0); }
DS_BUILTIN(F_DsGridValueDiskX) { Search(result, args, true, 1); }
DS_BUILTIN(F_DsGridValueDiskY) { Search(result, args, true, 2); }
