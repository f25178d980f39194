// Grids: cells, rectangles and disks, copies between grids, statistics, searches, sort, shuffle
// and the two accessor bindings.
#include "Files/Motion/Motion_Grid.h"
#include "Files/Function/Function_Game.h"
#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
// Calls the grid built-ins by name and compares whole grids as text. Every test starts with empty
// tables, so the first grid created has id 0 and the next id 1; Ds_ResetAll within a test starts
// the numbering again. Numbered gives each cell a different value, which makes a misplaced copy
// visible, and Rows turns the result into one string. Complaints are checked in two places: script
// errors in the fixture's capture and printed warnings in a console capture.
class DsGrids : public DsTest {
protected:
    // Grid 0 as rows "a b|c d" (numbers without their "n:").
    std::string Rows(int grid = 0) {
        std::string out;
        const int w = int(Num("ds_grid_width", grid)), h = int(Num("ds_grid_height", grid));
        for (int y = 0; y < h; ++y) {
            if (y) out += "|";
            for (int x = 0; x < w; ++x) {
                std::string cell = Str("ds_grid_get", grid, x, y);
                // Only a leading "n:" is cut. A number and a string with the same digits therefore
                // look alike here, so tests that care about the kind use Str instead.
                if (cell.rfind("n:", 0) == 0) cell = cell.substr(2);
                out += (x ? " " : "") + cell;
            }
        }
        return out;
    }
    // A w x h grid 0 whose cell (x, y) holds y * w + x.
    void Numbered(int w, int h) {
        // The cells are written to id 0, so no other grid may exist when this is called.
        Call("ds_grid_create", w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Call("ds_grid_set", 0, x, y, y * w + x);
    }
};
}  // namespace

TEST_F(DsGrids, RectanglesAndDisksVisitTheirCells) {
    struct Case {
        const char* name;
        // For a region these are two corners; for a disk they are the centre and the radius, with
        // the last value unused.
        double a[4];
        const char* rows;
    };
    // Corners may come in either order and are clipped: 5,5 to -3,1 covers columns 0 to 3 and rows
    // 1 to 3. A region wholly outside changes nothing. A disk takes cells whose distance is at
    // most the radius: 1 reaches the four neighbours, and 1.5 also the diagonals at about 1.41.
    // Around -0.5,0 with radius 1, cell 0,0 is 0.5 away and is taken, while 1,0 is 1.5 away and is
    // not.
    const Case cases[] = {
        {"ds_grid_set_region", {5, 5, -3, 1}, "0 0 0 0|1 1 1 1|1 1 1 1|1 1 1 1"},
        {"ds_grid_set_region", {2, 2, 2, 2}, "0 0 0 0|0 0 0 0|0 0 1 0|0 0 0 0"},
        {"ds_grid_set_region", {9, 9, 7, 7}, "0 0 0 0|0 0 0 0|0 0 0 0|0 0 0 0"},
        {"ds_grid_set_disk", {2, 2, 1, 0}, "0 0 0 0|0 0 1 0|0 1 1 1|0 0 1 0"},
        {"ds_grid_set_disk", {2, 2, 1.5, 0}, "0 0 0 0|0 1 1 1|0 1 1 1|0 1 1 1"},
        {"ds_grid_set_disk", {-0.5, 0, 1, 0}, "1 0 0 0|0 0 0 0|0 0 0 0|0 0 0 0"},
    };
    for (const Case& c : cases) {
        Ds_ResetAll();
        Call("ds_grid_create", 4, 4);
        if (std::string(c.name) == "ds_grid_set_region")
            Call(c.name, 0, c.a[0], c.a[1], c.a[2], c.a[3], 1);
        else
            Call(c.name, 0, c.a[0], c.a[1], c.a[2], 1);
        EXPECT_EQ(Rows(), c.rows) << c.name << " " << c.a[0] << "," << c.a[1] << "," << c.a[2];
    }
}

TEST_F(DsGrids, CellOperationsAddAndMultiply) {
    struct Case {
        Val cell, value;
        const char* op;
        const char* after;
    };
    // Adding joins two strings and sums two numbers; with mixed kinds the added value replaces the
    // cell. Multiplying changes the cell only when both are numbers, so even the string "2" stays
    // as it is.
    Case cases[] = {
        {Val("ab"), Val("cd"), "ds_grid_add", "ab"
                                              "cd"},
        {Val("ab"), Val(3), "ds_grid_add", "3"},
        {Val(2), Val("x"), "ds_grid_add", "x"},
        {Val(2), Val(3.5), "ds_grid_add", "5.50"},
        {Val(2), Val("x"), "ds_grid_multiply", "2"},
        {Val(2), Val(3), "ds_grid_multiply", "6"},
        {Val("2"), Val(3), "ds_grid_multiply", "2"},
    };
    Call("ds_grid_create", 1, 1);
    for (Case& c : cases) {
        Call("ds_grid_set", 0, 0, 0, Val::Ref(c.cell.v));
        Call(c.op, 0, 0, 0, Val::Ref(c.value.v));
        EXPECT_EQ(Rows(), c.after) << c.op << " " << c.cell.text() << " " << c.value.text();
    }
    // A region adds to every cell; a long concatenation keeps every character.
    Ds_ResetAll();
    Numbered(3, 2);
    // The corners 2,1 and 1,0 cover columns 1 and 2 in both rows, so 1, 2, 4 and 5 each gain 10.
    Call("ds_grid_add_region", 0, 2, 1, 1, 0, 10);
    EXPECT_EQ(Rows(), "0 11 12|3 14 15");
    Call("ds_grid_multiply_region", 0, 0, 0, 0, 1, 2);
    EXPECT_EQ(Rows(), "0 11 12|6 14 15");
    const std::string longText(800, 'q');
    Call("ds_grid_set", 0, 0, 0, longText);
    Call("ds_grid_add", 0, 0, 0, longText);
    EXPECT_EQ(Str("ds_grid_get", 0, 0, 0).size(), 1600u);
}

TEST_F(DsGrids, StatisticsOverRegions) {
    Call("ds_grid_create", 3, 1);
    Call("ds_grid_set", 0, 0, 0, 2);
    Call("ds_grid_set", 0, 1, 0, 4);
    Call("ds_grid_set", 0, 2, 0, "x");
    // The text "x" counts neither in the sum nor in the number of cells: (2 + 4) / 2 is 3, where
    // dividing by three cells would give 2.
    EXPECT_EQ(Num("ds_grid_get_mean", 0, 0, 0, 2, 0), 3);
    EXPECT_EQ(Num("ds_grid_get_disk_sum", 0, 1, 0, 1), 6);
    EXPECT_EQ(Num("ds_grid_get_disk_mean", 0, 1, 0, 5), 3);
    // Text that reads as a number does count, so the full row now sums to 2 + 4 + 4 = 10.
    Call("ds_grid_set", 0, 2, 0, "4");
    EXPECT_EQ(Num("ds_grid_get_sum", 0, 0, 0, 1, 0), 6);
    EXPECT_EQ(Num("ds_grid_get_sum", 0, 0, 0, 2, 0), 10);
    EXPECT_EQ(Num("ds_grid_get_sum", 0, 5, 5, 6, 6), 0);
    // With no cells to count, the mean is 0 and not a division by zero.
    EXPECT_EQ(Num("ds_grid_get_mean", 0, 5, 5, 6, 6), 0);
}

TEST_F(DsGrids, ExtremesTakeTheFirstOfEqualsAndWarnOnMixedKinds) {
    test::ConsoleCapture console;
    Call("ds_grid_create", 3, 1);
    Call("ds_grid_set", 0, 0, 0, 3);
    Call("ds_grid_set", 0, 1, 0, "a");
    Call("ds_grid_set", 0, 2, 0, 7);
    // The text ranks above both numbers here: it is the maximum of 3, "a" and 7, and the minimum
    // of "a" and 7 below is 7.
    EXPECT_EQ(Str("ds_grid_get_max", 0, 0, 0, 2, 0), "a");
    EXPECT_NE(console.Text().find("Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n"),
              std::string::npos);
    EXPECT_EQ(Str("ds_grid_get_min", 0, 2, 0, 0, 0), "n:3");
    // With no cell to choose from the answer is undefined, unlike the sum, which is 0.
    EXPECT_EQ(Str("ds_grid_get_max", 0, 5, 5, 9, 9), "<undefined>");
    EXPECT_EQ(Str("ds_grid_get_disk_min", 0, 2, 0, 1), "n:7");
    EXPECT_EQ(Str("ds_grid_get_disk_max", 0, 0, 0, 0.5), "n:3");
    EXPECT_EQ(Str("ds_grid_get_disk_max", 0, 50, 50, 1), "<undefined>");
}

// get_max over a region given back to front visits the same clipped rectangle.
TEST_F(DsGrids, RegionsGivenBackToFrontAndOutsideTheGrid) {
    Numbered(4, 3);
    Call("ds_grid_set", 0, 1, 1, 11.0);  // equal to the cell (3, 2)
    struct Case {
        double x1, y1, x2, y2;
        const char* max;
        double sum;
    };
    // The cells 0 to 11 sum to 66, and replacing the 5 by 11 makes 72. From 10,10 to 2,0 leaves
    // columns 2 and 3 over all three rows, which sum to 39.
    const Case cases[] = {
        {3, 2, 0, 0, "n:11", 72},      {0, 0, 3, 2, "n:11", 72}, {-5, -5, 1, 1, "n:11", 16},
        {10, 10, 2, 0, "n:11", 11 + 10 + 2 + 6 + 3 + 7}, {1, 1, 1, 1, "n:11", 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str("ds_grid_get_max", 0, c.x1, c.y1, c.x2, c.y2), c.max) << c.x1 << "," << c.y1;
        EXPECT_EQ(Num("ds_grid_get_sum", 0, c.x1, c.y1, c.x2, c.y2), c.sum) << c.x1 << "," << c.y1;
    }
    // The first of two equal maxima is the one met first, column by column.
    CDS_Grid* grid = DsGrid_Table().Get(0);
    ScriptValue* found = nullptr;
    // Returning false lets the walk continue through the whole rectangle; found keeps the first
    // match only.
    DsGrid_ForRect(*grid, 3, 2, 0, 0, [&](int32_t x, int32_t y, ScriptValue* cell) {
        if (!found && cell->real == 11) found = grid->Cell(x, y);
        return false;
    });
    EXPECT_EQ(found, grid->Cell(1, 1));
}

TEST_F(DsGrids, SearchesFindTheLeftmostThenTopmostCell) {
    Call("ds_grid_create", 3, 3);
    // Three cells match. Columns are searched from the left and each from the top, so 1,1 wins
    // over 1,2 and over 2,0, which a search by rows would have met first.
    Call("ds_grid_set", 0, 2, 0, 5);
    Call("ds_grid_set", 0, 1, 2, 5);
    Call("ds_grid_set", 0, 1, 1, 5);
    EXPECT_EQ(Num("ds_grid_value_exists", 0, 0, 0, 2, 2, 5), 1);
    EXPECT_EQ(Num("ds_grid_value_x", 0, 0, 0, 2, 2, 5), 1);
    EXPECT_EQ(Num("ds_grid_value_y", 0, 0, 0, 2, 2, 5), 1);
    EXPECT_EQ(Num("ds_grid_value_x", 0, 0, 0, 2, 2, 6), -1);
    EXPECT_EQ(Num("ds_grid_value_disk_exists", 0, 2, 0, 0.5, 5), 1);
    EXPECT_EQ(Num("ds_grid_value_disk_x", 0, 2, 0, 0.5, 5), 2);
    // This disk covers 0,0, 1,0 and 0,1, none of which holds 5.
    EXPECT_EQ(Num("ds_grid_value_disk_y", 0, 0, 0, 1, 5), -1);
}

TEST_F(DsGrids, GridRegionCopiesDoNotSmearWithinOneGrid) {
    Numbered(4, 4);
    // Source and destination overlap. Copying cell by cell from the top left would put 0 into 1,1
    // and then carry that 0 on to 2,2, where the old 5 belongs.
    Call("ds_grid_set_grid_region", 0, 0, 0, 0, 2, 2, 1, 1);
    EXPECT_EQ(Rows(), "0 1 2 3|4 0 1 2|8 4 5 6|12 8 9 10");
    Ds_ResetAll();
    Numbered(4, 4);
    // The same overlap in the other direction, so a copy that merely walked backwards would fail
    // here.
    Call("ds_grid_set_grid_region", 0, 0, 1, 1, 3, 3, 0, 0);
    EXPECT_EQ(Rows(), "5 6 7 3|9 10 11 7|13 14 15 11|12 13 14 15");
    // From another grid, clipped at the destination and shifted for a negative position.
    Call("ds_grid_create", 2, 2);
    Call("ds_grid_clear", 1, 1);
    // Source cell x,y lands on x-1,y+1. Only 1,0 and 2,0 fall inside the 2 x 2 grid, adding 6 and
    // 7 to its ones.
    Call("ds_grid_add_grid_region", 1, 0, 0, 0, 3, 3, -1, 1);
    EXPECT_EQ(Rows(1), "1 1|7 8");
    Call("ds_grid_multiply_grid_region", 1, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(Rows(1), "1 5|7 8");
}

TEST_F(DsGrids, ResizeCopyClearAndSort) {
    Numbered(2, 2);
    // Cells inside both sizes keep their values and new ones start at 0. The refused resize after
    // it leaves the grid as it was.
    Call("ds_grid_resize", 0, 3, 1);
    EXPECT_EQ(Rows(), "0 1 0");
    Call("ds_grid_resize", 0, 0, 1);
    EXPECT_EQ(errors.Take(), "Error: Can not resize a grid with a dimension of <=0\n");
    Call("ds_grid_create", 1, 1);
    // The destination also takes the source's size: 1 x 1 becomes 3 x 1.
    Call("ds_grid_copy", 1, 0);
    EXPECT_EQ(Rows(1), "0 1 0");
    Call("ds_grid_clear", 1, "z");
    EXPECT_EQ(Rows(1), "z z z");
    Ds_ResetAll();
    Call("ds_grid_create", 2, 4);
    // The letters in the second column show that the sort moves whole rows, not just the keys.
    const double keys[] = {3, 1, 4, 2};
    for (int y = 0; y < 4; ++y) {
        Call("ds_grid_set", 0, 0, y, keys[y]);
        Call("ds_grid_set", 0, 1, y, std::string(1, char('a' + y)));
    }
    Call("ds_grid_sort", 0, 0, 1);
    EXPECT_EQ(Rows(), "1 b|2 d|3 a|4 c");
    Call("ds_grid_sort", 0, 0, 0);
    EXPECT_EQ(Rows(), "4 c|3 a|2 d|1 b");
    // There is no column 5, so the rows keep their order.
    Call("ds_grid_sort", 0, 5, 1);
    EXPECT_EQ(Rows(), "4 c|3 a|2 d|1 b");
    // Mixed kinds in the key column keep the sort inside the grid.
    Call("ds_grid_set", 0, 0, 1, "s");
    Call("ds_grid_set", 0, 0, 2, Val());
    // Numbers, text and undefined have no order the test relies on, so only the height is checked.
    Call("ds_grid_sort", 0, 0, 1);
    EXPECT_EQ(Num("ds_grid_height", 0), 4);
}

TEST_F(DsGrids, ShuffleDrawsFourPositionsPerSwap) {
    Numbered(3, 2);
    Random_SetSeed(11);
    Call("ds_grid_shuffle", 0);
    const std::string shuffled = Rows();
    Random_SetSeed(11);
    int cells[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (int k = 0; k < 48; ++k) {
        // The draws must come in exactly this order, both columns before both rows, or the replay
        // from the same seed goes out of step.
        const uint32_t x1 = Random_Int(3), x2 = Random_Int(3), y1 = Random_Int(2), y2 = Random_Int(2);
        std::swap(cells[y1][x1], cells[y2][x2]);
    }
    std::string expected;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) expected += (y || x ? (x ? " " : "|") : "") + std::to_string(cells[y][x]);
    EXPECT_EQ(shuffled, expected);
    // The replay uses the same generator as the shuffle, so a change in the generator would go
    // unnoticed above; this fixed text catches it.
    EXPECT_EQ(shuffled, "1 0 5|3 2 4");
}

TEST_F(DsGrids, OutOfBoundsCellsPrintAndChangeNothing) {
    test::ConsoleCapture console;
    Call("ds_grid_create", 4, 4);
    EXPECT_EQ(Str("ds_grid_get", 0, 10, 0), "<undefined>");
    Call("ds_grid_set", 0, 0, -1, 3);
    // Column 4 is just past the last index, 3.
    EXPECT_EQ(Str("ds_grid_set_pre", 0, 4, 0, 3), "<undefined>");
    // The post form answers the value from before the write and the pre form the one just written.
    EXPECT_EQ(Str("ds_grid_set_post", 0, 1, 1, 3), "n:0");
    EXPECT_EQ(Str("ds_grid_set_pre", 0, 1, 1, 5), "n:5");
    const std::string text = console.Text();
    EXPECT_NE(text.find("Grid 0, index out of bounds writing [10,0] - size is [4,4]\n"), std::string::npos);
    EXPECT_NE(text.find("Grid 0, index out of bounds writing [0,-1] - size is [4,4]\n"), std::string::npos);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsGrids, ReleaseModeBindsTheUnguardedAccessors) {
    Call("ds_grid_create", 2, 2);
    DsGrid_SelectAccessors(false);
    {
        test::ConsoleCapture console;
        Call("ds_grid_set", 0, 1, 1, 7);
        EXPECT_EQ(Num("ds_grid_get", 0, 1, 1), 7);
        // With this binding neither a cell outside the grid nor a grid that does not exist prints
        // anything or raises an error; both simply answer undefined.
        EXPECT_EQ(Str("ds_grid_get", 0, 5, 5), "<undefined>");
        EXPECT_EQ(Str("ds_grid_get", 3, 0, 0), "<undefined>");
        EXPECT_EQ(console.Text(), "");
        EXPECT_EQ(errors.Take(), "");
    }
    // The binding is shared by the whole process, so it is switched back, and the last read shows
    // that the message returns.
    DsGrid_SelectAccessors(true);
    test::ConsoleCapture console;
    EXPECT_EQ(Str("ds_grid_get", 0, 5, 5), "<undefined>");
    EXPECT_NE(console.Text().find("index out of bounds"), std::string::npos);
}

TEST_F(DsGrids, MotionGridCellsCopyIntoAGridOfTheSameSize) {
    // The fixture registers only the data-structure and file built-ins, and mp_grid_to_ds_grid is
    // not among them.
    Game_RegisterFunctions();
    const int32_t motion = MotionGrid_Create(0, 0, 3, 2, 16, 16);
    MotionGrid_Get(motion)->SetCell(2, 1, -1);
    Call("ds_grid_create", 3, 2);
    // Filling with text first shows that every cell is overwritten, the free ones with 0.
    Call("ds_grid_clear", 0, "x");
    Call("mp_grid_to_ds_grid", motion, 0);
    EXPECT_EQ(Rows(), "0 0 0|0 0 -1");
    Call("ds_grid_create", 2, 2);
    Call("mp_grid_to_ds_grid", motion, 1);
    EXPECT_EQ(errors.Take(), "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    // A missing destination and, below, a missing source give the same message.
    Call("mp_grid_to_ds_grid", motion, 7);
    EXPECT_EQ(errors.Take(), "Invalid source or destination grid");
    Call("mp_grid_to_ds_grid", motion + 5, 0);
    EXPECT_EQ(errors.Take(), "Invalid source or destination grid");
    MotionGrid_Destroy(motion);
}
