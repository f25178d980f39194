/*
 * Stores a width by height table of script values in one row-major array. SetCell, ClearTo and
 * CopyFrom write copies through Ds_Store, while Resize, SortRows and Shuffle move the contents of
 * cells as they stand, so a moved value keeps a single owner. The destructor releases whatever the
 * cells still hold.
 */
#include <functional>
#include <utility>

#include "Files/Base/Common.h"
#include "Files/DS/DS_Containers.h"

CDS_Grid::CDS_Grid(int32_t width, int32_t height) { Resize(width, height); }

CDS_Grid::~CDS_Grid() {
    for (ScriptValue& v : m_cells) Value_Free(&v);
}

void CDS_Grid::SetCell(int32_t x, int32_t y, const ScriptValue* value) { Ds_Store(Cell(x, y), value); }

// A negative dimension makes an empty grid of that side.
void CDS_Grid::Resize(int32_t width, int32_t height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    std::vector<ScriptValue> cells(size_t(width) * size_t(height), ScriptValue{});
    // Kept cells are swapped with the fresh zeros, so freeing the old array afterwards releases
    // just the values that were cut off. Going from 3x2 to 2x3, cell (1, 1) moves from index 4 to
    // index 3.
    for (int32_t y = 0; y < height && y < m_height; ++y)
        for (int32_t x = 0; x < width && x < m_width; ++x) std::swap(cells[size_t(x) + size_t(y) * size_t(width)], *Cell(x, y));
    for (ScriptValue& v : m_cells) Value_Free(&v);
    m_cells = std::move(cells);
    m_width = width;
    m_height = height;
}

void CDS_Grid::ClearTo(const ScriptValue* value) {
    for (ScriptValue& v : m_cells) Ds_Store(&v, value);
}

void CDS_Grid::CopyFrom(const CDS_Grid& source) {
    if (&source == this) return;
    for (ScriptValue& v : m_cells) Value_Free(&v);
    // Ds_Store releases a slot's old value, so the freed slots must be reset to 0 before it runs.
    m_cells.assign(source.m_cells.size(), ScriptValue{});
    m_width = source.m_width;
    m_height = source.m_height;
    for (size_t i = 0; i < m_cells.size(); ++i) Ds_Store(&m_cells[i], &source.m_cells[i]);
}

namespace {

// A merge sort of row numbers: it stays inside its arrays whatever the comparison answers
// (comparisons between mismatched kinds are not a consistent order).
void MergeSort(std::vector<int32_t>& rows, std::vector<int32_t>& scratch, size_t lo, size_t hi,
               const std::function<bool(int32_t, int32_t)>& before) {
    if (hi - lo < 2) return;
    const size_t mid = lo + (hi - lo) / 2;
    MergeSort(rows, scratch, lo, mid, before);
    MergeSort(rows, scratch, mid, hi, before);
    // The right half wins only when strictly before, so equal rows keep their order in both
    // directions: keys 2, 1, 2 ascending give rows 1, 0, 2.
    size_t i = lo, j = mid, k = lo;
    while (i < mid && j < hi) scratch[k++] = before(rows[j], rows[i]) ? rows[j++] : rows[i++];
    while (i < mid) scratch[k++] = rows[i++];
    while (j < hi) scratch[k++] = rows[j++];
    for (k = lo; k < hi; ++k) rows[k] = scratch[k];
}

}  // namespace

void CDS_Grid::SortRows(int32_t column, bool ascending) {
    if (column < 0 || column >= m_width) return;
    std::vector<int32_t> rows(static_cast<size_t>(m_height)), scratch(static_cast<size_t>(m_height));
    for (int32_t y = 0; y < m_height; ++y) rows[size_t(y)] = y;
    MergeSort(rows, scratch, 0, rows.size(), [&](int32_t a, int32_t b) {
        const int c = Ds_Compare(Cell(column, a), Cell(column, b));
        return ascending ? c < 0 : c > 0;
    });
    // rows holds each row number once, so plain copies hand over each cell's contents exactly
    // once, and the old array is dropped without Value_Free.
    std::vector<ScriptValue> cells(m_cells.size());
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
            cells[size_t(x) + size_t(y) * size_t(m_width)] = *Cell(x, rows[size_t(y)]);
    m_cells = std::move(cells);
}

void CDS_Grid::Shuffle() {
    // Eight swaps per cell, so 800 for a 10x10 grid. An empty side gives no swaps, and Random_Int
    // is then not called.
    const int64_t swaps = int64_t(m_width) * m_height * 8;
    for (int64_t k = 0; k < swaps; ++k) {
        const auto x1 = int32_t(Random_Int(m_width));
        const auto x2 = int32_t(Random_Int(m_width));
        const auto y1 = int32_t(Random_Int(m_height));
        const auto y2 = int32_t(Random_Int(m_height));
        if (x1 != x2 || y1 != y2) std::swap(*Cell(x1, y1), *Cell(x2, y2));
    }
}
