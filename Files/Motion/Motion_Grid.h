// Motion grids: cells over the room, blocked by rectangles or by instances, and a breadth-first
// search from a start cell to a goal cell whose route becomes a path. A grid's id is its slot
// in the grid table; slots of destroyed grids are reused.
#pragma once

#include <cstdint>
#include <vector>

class CInstance;
class CPath;

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid() = default;

    void ClearAll();
    // A cell outside the grid is left alone (and reads -1).
    void SetCell(int32_t h, int32_t v, int32_t value);
    int32_t GetCell(int32_t h, int32_t v) const;
    // The cells under a rectangle of room coordinates become value (0 free, -1 blocked).
    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    // The cells under the instance's box; with precise only those its shape meets.
    void AddInstance(CInstance* instance, bool precise);
    // Fills the path with a route from the start to the goal; false (the path untouched) when
    // there is none.
    bool FindPath(CPath* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal, bool diagonal);
    // Fills each cell's rectangle, red when blocked and green when free, column by column.
    void Draw() const;

    int32_t HorizontalCells() const { return m_hcells; }
    int32_t VerticalCells() const { return m_vcells; }

private:
    bool Inside(int32_t h, int32_t v) const { return h >= 0 && h < m_hcells && v >= 0 && v < m_vcells; }
    int32_t Index(int32_t h, int32_t v) const { return h * m_vcells + v; }
    // Column and row ranges under a rectangle, clamped to the grid; false when none.
    bool Range(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* i0, int32_t* i1, int32_t* j0,
               int32_t* j1) const;
    bool Search(int32_t start, int32_t goal, bool diagonal);
    void BuildPath(CPath* path, int32_t start, int32_t goal, int32_t xstart, int32_t ystart, int32_t xgoal,
                   int32_t ygoal, bool diagonal) const;

    int32_t m_left, m_top, m_hcells, m_vcells, m_cellWidth, m_cellHeight;
    std::vector<int32_t> m_cells;
};

int32_t MotionGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                          int32_t cellHeight);
void MotionGrid_Destroy(int32_t id);
// Null for an id that names no grid.
CGrid* MotionGrid_Get(int32_t id);
// Destroys every grid and frees the table (shutdown).
void MotionGrid_FreeAll();
