/*
 * Keeps a table of cell grids and finds routes through them with a breadth-first search. A cell
 * holds 0 when free and -1 when blocked; while FindPath runs, positive numbers mark how far the
 * search has come. FindPath turns both end points into cells, Search numbers cells outwards from
 * the start, BuildPath follows the numbers back from the goal, and the marks are then cleared. One
 * search queue serves all grids, so two searches must not overlap. Callers hold ids; the table
 * here owns the grids.
 */
#include "Files/Motion/Motion_Grid.h"

#include <algorithm>
#include <cstdint>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Path/Path_Class.h"

namespace {

constexpr int32_t kBlocked = -1;
constexpr float kPathPointSpeed = 100.0f;
constexpr size_t kQueueStart = 4096;

std::vector<CGrid*> g_grids;

// The search queue, shared by every grid; it keeps its storage from one search to the next.
struct CellQueue {
    std::vector<int32_t> cells;
    // Popping only moves head forward; popped cells stay in the vector until Reset, so a search
    // needs room for every cell it reaches.
    size_t head = 0;

    void Reset() {
        if (cells.capacity() < kQueueStart) cells.reserve(kQueueStart);
        cells.clear();
        head = 0;
    }
    bool Empty() const { return head == cells.size(); }
    void Push(int32_t cell) { cells.push_back(cell); }
    // Does not check for an empty queue, so Empty must be asked first, as the loop in Search does.
    int32_t Pop() { return cells[head++]; }
};
CellQueue g_queue;

// Integer division that truncates toward zero, in 64 bits (no overflow, no INT_MIN / -1).
int64_t Div(int64_t a, int64_t b) { return a / b; }

}  // namespace

CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
    : m_left(left), m_top(top), m_hcells(std::max(hcells, 0)), m_vcells(std::max(vcells, 0)),
      m_cellWidth(cellWidth), m_cellHeight(cellHeight) {
    // A size whose cells cannot be counted in 32 bits gives an empty grid.
    if (int64_t(m_hcells) * m_vcells > INT32_MAX) m_hcells = m_vcells = 0;
    // With the check above every Index fits in int32_t; 50000 by 50000 cells would be 2500000000,
    // above INT32_MAX. Both counts drop to 0 together, so Inside then refuses every cell.
    m_cells.assign(size_t(m_hcells) * size_t(m_vcells), 0);
}

void CGrid::ClearAll() { std::fill(m_cells.begin(), m_cells.end(), 0); }

// Positive values are the search's own marks, and FindPath sets them to 0 after a search, so only
// 0 and negative values last.
void CGrid::SetCell(int32_t h, int32_t v, int32_t value) {
    if (Inside(h, v)) m_cells[size_t(Index(h, v))] = value;
}

int32_t CGrid::GetCell(int32_t h, int32_t v) const { return Inside(h, v) ? m_cells[size_t(Index(h, v))] : kBlocked; }

bool CGrid::Range(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* i0, int32_t* i1, int32_t* j0,
                  int32_t* j1) const {
    // Cells without a size cover nothing.
    if (m_cellWidth == 0 || m_cellHeight == 0) return false;
    // Corners may come in either order, and both ends count. With left 0 and a width of 32, x from
    // 40 to 100 gives columns 40 / 32 = 1 to 100 / 32 = 3.
    const int64_t a0 = Div(int64_t(std::min(x1, x2)) - m_left, m_cellWidth);
    const int64_t a1 = Div(int64_t(std::max(x1, x2)) - m_left, m_cellWidth);
    const int64_t b0 = Div(int64_t(std::min(y1, y2)) - m_top, m_cellHeight);
    const int64_t b1 = Div(int64_t(std::max(y1, y2)) - m_top, m_cellHeight);
    *i0 = int32_t(std::max<int64_t>(a0, 0));
    *i1 = int32_t(std::min<int64_t>(a1, m_hcells - 1));
    *j0 = int32_t(std::max<int64_t>(b0, 0));
    *j1 = int32_t(std::min<int64_t>(b1, m_vcells - 1));
    // True does not promise any cells: a rectangle right of a 10-column grid may give i0 = 12 and
    // i1 = 9, and the callers' loops then run zero times.
    return true;
}

void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
    int32_t i0, i1, j0, j1;
    if (!Range(x1, y1, x2, y2, &i0, &i1, &j0, &j1)) return;
    for (int32_t i = i0; i <= i1; ++i)
        for (int32_t j = j0; j <= j1; ++j) m_cells[size_t(Index(i, j))] = value;
}

void CGrid::AddInstance(CInstance* instance, bool precise) {
    // The box fields read below must match the instance's present place, so they are brought up to
    // date first.
    instance->UpdateBoundingBox();
    int32_t i0, i1, j0, j1;
    if (!Range(instance->bbox_left, instance->bbox_top, instance->bbox_right, instance->bbox_bottom, &i0, &i1, &j0,
               &j1))
        return;
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            int32_t& cell = m_cells[size_t(Index(i, j))];
            if (!precise) {
                cell = kBlocked;
                continue;
            }
            // Skips the shape test where its result could change nothing.
            if (cell == kBlocked) continue;
            // The cell's far edge is one unit short of the next cell: column 1 at left 0 and width
            // 32 spans 32 to 63, so neighbours share no edge.
            const double x = double(m_left) + double(i) * m_cellWidth, y = double(m_top) + double(j) * m_cellHeight;
            if (instance->CollisionRectangle(float(x), float(y), float(x + m_cellWidth - 1), float(y + m_cellHeight - 1),
                                             true))
                cell = kBlocked;
        }
    }
}

// Numbers cells in the order they are reached: the start gets 1, its neighbours 2, and so on, so a
// goal holding 5 lies four steps away. The numbers stay in m_cells for BuildPath, and FindPath
// removes them.
bool CGrid::Search(int32_t start, int32_t goal, bool diagonal) {
    m_cells[size_t(start)] = 1;
    g_queue.Push(start);
    while (!g_queue.Empty()) {
        const int32_t cell = g_queue.Pop();
        if (cell == goal) return true;
        // Undoes Index. m_vcells cannot be 0 here, because FindPath found a start cell inside the
        // grid.
        const int32_t h = cell / m_vcells, v = cell % m_vcells;
        const int32_t next = m_cells[size_t(cell)] + 1;
        // Only 0 counts as free, so cells already numbered are refused as well as blocked ones.
        // Each cell is therefore queued at most once, which bounds the loop.
        auto isFree = [&](int32_t a, int32_t b) { return Inside(a, b) && m_cells[size_t(Index(a, b))] == 0; };
        // Every test reads the cells as they were before this cell's neighbours are written.
        const bool left = isFree(h - 1, v), right = isFree(h + 1, v), up = isFree(h, v - 1), down = isFree(h, v + 1);
        // The search takes a diagonal only when both cells beside it are free too, so it does not
        // squeeze between two blocked cells that touch at a corner.
        const bool downLeft = diagonal && down && left && isFree(h - 1, v + 1);
        const bool upLeft = diagonal && up && left && isFree(h - 1, v - 1);
        const bool downRight = diagonal && down && right && isFree(h + 1, v + 1);
        const bool upRight = diagonal && up && right && isFree(h + 1, v - 1);
        auto reach = [&](bool ok, int32_t a, int32_t b) {
            if (!ok) return;
            m_cells[size_t(Index(a, b))] = next;
            g_queue.Push(Index(a, b));
        };
        reach(left, h - 1, v);
        reach(right, h + 1, v);
        reach(up, h, v - 1);
        reach(down, h, v + 1);
        reach(downLeft, h - 1, v + 1);
        reach(upLeft, h - 1, v - 1);
        reach(downRight, h + 1, v + 1);
        reach(upRight, h + 1, v - 1);
    }
    return false;
}

// Collects points from the goal back to the start: the exact goal, the centres of the cells
// between, then the exact start. Needs the numbers Search left, and the same diagonal flag, since
// each numbered cell was reached from a neighbour one lower.
void CGrid::BuildPath(CPath* path, int32_t start, int32_t goal, int32_t xstart, int32_t ystart, int32_t xgoal,
                      int32_t ygoal, bool diagonal) const {
    std::vector<PathPoint> points;
    points.push_back({float(xgoal), float(ygoal), kPathPointSpeed});
    // The four straight steps come first, so a straight neighbour wins over a diagonal one with
    // the same number.
    static const int32_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const int32_t directions = diagonal ? 8 : 4;
    int32_t cell = goal;
    // Each step goes to a cell one nearer the start, so the walk ends within the goal's value.
    for (int32_t guard = m_cells[size_t(goal)]; cell != start && guard > 0; --guard) {
        const int32_t h = cell / m_vcells, v = cell % m_vcells;
        const int32_t want = m_cells[size_t(cell)] - 1;
        int32_t found = -1;
        for (int32_t d = 0; d < directions && found < 0; ++d) {
            const int32_t a = h + kSteps[d][0], b = v + kSteps[d][1];
            if (Inside(a, b) && m_cells[size_t(Index(a, b))] == want) found = Index(a, b);
        }
        if (found < 0) break;
        cell = found;
        // Leaves before adding the start cell's centre; the exact start point is added after the
        // loop instead.
        if (cell == start) break;
        const int32_t ch = cell / m_vcells, cv = cell % m_vcells;
        // The centre of column 2 at left 0 and width 32 is 0 + 64 + 16 = 80.
        points.push_back({float(int64_t(m_left) + int64_t(ch) * m_cellWidth + m_cellWidth / 2),
                          float(int64_t(m_top) + int64_t(cv) * m_cellHeight + m_cellHeight / 2), kPathPointSpeed});
    }
    points.push_back({float(xstart), float(ystart), kPathPointSpeed});
    path->Clear();
    path->SetKind(CPath::kStraight);
    path->SetClosed(false);
    path->AppendPoints(points);
    // The points were gathered goal first, so the path is turned round once they are all in it.
    path->Reverse();
}

void CGrid::Draw() const {
    // Hides the cell value of the same name within Draw: here it is a colour, so the cell test
    // below compares with 0.
    constexpr uint32_t kBlocked = 255;  // red, colours being 0xBBGGRR
    constexpr uint32_t kFree = 32768;   // green
    for (int32_t i = 0; i < m_hcells; ++i) {
        for (int32_t j = 0; j < m_vcells; ++j) {
            const uint32_t colour = m_cells[size_t(Index(i, j))] < 0 ? kBlocked : kFree;
            Draw_RectangleColour(float(m_left + i * m_cellWidth), float(m_top + j * m_cellHeight),
                                 float(m_left + (i + 1) * m_cellWidth), float(m_top + (j + 1) * m_cellHeight), colour,
                                 colour, colour, colour, false);
        }
    }
}

bool CGrid::FindPath(CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal, bool diagonal) {
    g_queue.Reset();
    if (!path || m_cellWidth == 0 || m_cellHeight == 0) return false;
    auto cellOf = [&](int32_t x, int32_t y, int32_t* out) {
        const int64_t dx = int64_t(x) - m_left, dy = int64_t(y) - m_top;
        // Tested before dividing, because -5 / 32 is 0 and would pass for the first column. Ten
        // columns of 32 accept offsets 0 to 319. An empty grid or a negative cell size fails here
        // too.
        if (dx < 0 || dy < 0 || dx >= int64_t(m_cellWidth) * m_hcells || dy >= int64_t(m_cellHeight) * m_vcells)
            return false;
        const int32_t h = int32_t(dx / m_cellWidth), v = int32_t(dy / m_cellHeight);
        if (m_cells[size_t(Index(h, v))] == kBlocked) return false;
        *out = Index(h, v);
        return true;
    };
    int32_t start = 0, goal = 0;
    if (!cellOf(xstart, ystart, &start) || !cellOf(xgoal, ygoal, &goal)) return false;
    const bool found = Search(start, goal, diagonal);
    // Must come before the marks are cleared, since it reads them.
    if (found) BuildPath(path, start, goal, xstart, ystart, xgoal, ygoal, diagonal);
    // Runs after failed searches too: a mark left behind would look like an occupied cell to the
    // next search. Blocked cells keep their -1.
    for (int32_t& cell : m_cells)
        if (cell > 0) cell = 0;
    return found;
}

// ---------------------------------------------------------------------------------------------

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight) {
    auto* grid = new CGrid(left, top, hcells, vcells, cellWidth, cellHeight);
    // The lowest empty slot is taken: after ids 0, 1 and 2, destroying 1 makes the next grid 1
    // again. An id kept after its grid is destroyed may thus name a later one.
    for (size_t i = 0; i < g_grids.size(); ++i) {
        if (!g_grids[i]) {
            g_grids[i] = grid;
            return int32_t(i);
        }
    }
    g_grids.push_back(grid);
    return int32_t(g_grids.size() - 1);
}

void MotionGrid_Destroy(int32_t id) {
    // An unknown id, or one already destroyed, does nothing.
    if (CGrid* grid = MotionGrid_Get(id)) {
        delete grid;
        g_grids[size_t(id)] = nullptr;
    }
}

CGrid* MotionGrid_Get(int32_t id) {
    return (id >= 0 && size_t(id) < g_grids.size()) ? g_grids[size_t(id)] : nullptr;
}

void MotionGrid_FreeAll() {
    // Empty slots are null, which delete accepts. Ids start from 0 again afterwards.
    for (CGrid* grid : g_grids) delete grid;
    g_grids.clear();
    g_grids.shrink_to_fit();
    g_queue.cells.clear();
    g_queue.cells.shrink_to_fit();
}
