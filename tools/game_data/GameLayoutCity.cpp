// The city: a square of cells (149 pixels in the shipped city) on which the builder lays a
// lattice of two-lane streets, the roads the scripts' routes drive and the squares of road their
// fixed places stand on; then buildings into the blocks between the streets, facing the street on
// their own side; then the traffic network (steering markers, spawners, stops and lights at the
// crossings), the pedestrians' pavement nodes, and the props of pavements and yards.
//
// Streets run along cell lines: the road of line L covers cells L - 2 to L + 1, its two lanes are
// two cells wide each and their middles lie on the cell lines L - 1 and L + 1. Traffic keeps to
// the right: on a street across the map the lower lane goes right (heading 0) and the upper one
// left (180); on a street down the map the left lane goes down (270) and the right one up (90).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameLayoutInternal.h"

namespace layout {

namespace {

[[noreturn]] void Fail(const Statement& s, const std::string& text) { throw CDescriptionError{s.line, text}; }
[[noreturn]] void FailAt(int32_t line, const std::string& text) { throw CDescriptionError{line, text}; }

enum GroundKind : uint8_t { kBlock = 0, kRoad = 1, kPave = 2 };
enum Use : uint8_t { kFootprint = 1, kMargin = 2, kTaken = 4, kLattice = 8, kKeep = 16, kOutside = 32 };

struct Cell {
    int32_t x, y;
};

// Headings: 0 right, 90 up, 180 left, 270 down; room y grows downwards.
int32_t StepX(int32_t heading) { return heading == 0 ? 1 : heading == 180 ? -1 : 0; }
int32_t StepY(int32_t heading) { return heading == 270 ? 1 : heading == 90 ? -1 : 0; }

// A summed-area table over a cell predicate, for rectangle queries in constant time.
class CSums {
public:
    template <class Pred>
    void Build(int32_t n, Pred pred) {
        // Every entry is written, so a table built again over the same grid needs no clearing.
        m_n = n;
        m_sum.resize(size_t(n + 1) * size_t(n + 1));
        for (int32_t x = 0; x <= n; ++x) At(x, 0) = 0;
        for (int32_t y = 0; y < n; ++y) {
            At(0, y + 1) = 0;
            int32_t row = 0;
            for (int32_t x = 0; x < n; ++x) {
                row += pred(x, y) ? 1 : 0;
                At(x + 1, y + 1) = At(x + 1, y) + row;
            }
        }
    }
    // Cells in [x0, x1) x [y0, y1), clipped to the grid; cells outside count as set.
    int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        int32_t outside = 0;
        const int32_t cx0 = std::max(0, x0), cy0 = std::max(0, y0), cx1 = std::min(m_n, x1), cy1 = std::min(m_n, y1);
        if (cx0 >= cx1 || cy0 >= cy1) return (x1 - x0) * (y1 - y0);
        outside = (x1 - x0) * (y1 - y0) - (cx1 - cx0) * (cy1 - cy0);
        return outside + At(cx1, cy1) - At(cx0, cy1) - At(cx1, cy0) + At(cx0, cy0);
    }

private:
    int32_t& At(int32_t x, int32_t y) { return m_sum[size_t(y) * size_t(m_n + 1) + size_t(x)]; }
    int32_t At(int32_t x, int32_t y) const { return m_sum[size_t(y) * size_t(m_n + 1) + size_t(x)]; }
    int32_t m_n = 0;
    std::vector<int32_t> m_sum;
};

// A marker of the traffic network as laid out: its object, heading, whether it is a choice
// marker, its scale and its place.
struct Marker {
    int32_t object;
    int32_t heading;
    bool choice;
    float scale;
    int32_t x, y;
};

// A marker object of the description and how many of it are still to place, by scale.
struct MarkerPool {
    int32_t object;
    int32_t heading;
    bool choice;
    int32_t full, half;
    int32_t line;
};

class CCity {
public:
    CCity(const Description& d, RoomLayout& out) : m_d(d), m_out(out), m_random(d.seed) {}

    void Build() {
        ReadGrid();
        LayStreets();
        LayRoutes();
        LaySpots();
        Connect();
        LayPavements();
        EmitGround();
        // Records in the order of the description's statements.
        for (const Statement& s : m_d.statements) Statement_Run(s);
        CheckCounts();
    }

private:
    // ---- the grid -------------------------------------------------------------------------
    void ReadGrid() {
        const Statement* cell = m_d.One("cell");
        if (!cell) FailAt(0, "the city needs its 'cell' size");
        m_cell = cell->Int(1);
        m_n = (std::max(m_out.width, m_out.height) + m_cell - 1) / m_cell;
        m_ground.assign(size_t(m_n) * size_t(m_n), kBlock);
        m_use.assign(m_ground.size(), 0);
        for (const Statement* s : m_d.All("streets")) {
            std::vector<int32_t>& lines = s->Word(1) == "x" ? m_xs : s->Word(1) == "y" ? m_ys : Bad(*s);
            for (size_t i = 2; i < s->words.size(); ++i) lines.push_back(s->Int(i));
            if (!std::is_sorted(lines.begin(), lines.end())) Fail(*s, "street lines go from low to high");
        }
        if (m_xs.size() < 2 || m_ys.size() < 2) FailAt(0, "the city needs two street lines on each axis");
    }
    static std::vector<int32_t>& Bad(const Statement& s) { Fail(s, "streets run along 'x' or 'y'"); }

    bool In(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_n && y < m_n; }
    uint8_t& GroundAt(int32_t x, int32_t y) { return m_ground[size_t(y) * size_t(m_n) + size_t(x)]; }
    uint8_t GroundAt(int32_t x, int32_t y) const { return m_ground[size_t(y) * size_t(m_n) + size_t(x)]; }
    uint8_t& UseAt(int32_t x, int32_t y) { return m_use[size_t(y) * size_t(m_n) + size_t(x)]; }
    // The middle of a cell, and the cell of a point.
    int32_t Mid(int32_t c) const { return c * m_cell + m_cell / 2; }
    int32_t CellOf(int32_t px) const { return px / m_cell; }

    void MarkRoad(int32_t x, int32_t y, bool lattice) {
        if (!In(x, y)) return;
        GroundAt(x, y) = kRoad;
        if (lattice) UseAt(x, y) |= kLattice;
    }

    void LayStreets() {
        const int32_t top = m_ys.front() - 2, bottom = m_ys.back() + 1, left = m_xs.front() - 2, right = m_xs.back() + 1;
        for (int32_t l : m_xs)
            for (int32_t y = top; y <= bottom; ++y)
                for (int32_t x = l - 2; x <= l + 1; ++x) MarkRoad(x, y, true);
        for (int32_t l : m_ys)
            for (int32_t x = left; x <= right; ++x)
                for (int32_t y = l - 2; y <= l + 1; ++y) MarkRoad(x, y, true);
        // Outside the ring road nothing stands: the room's borders cover it.
        for (int32_t y = 0; y < m_n; ++y)
            for (int32_t x = 0; x < m_n; ++x)
                if (x < left || x > right || y < top || y > bottom) UseAt(x, y) |= kOutside;
        // Roads that leave the ring westward to the room's edge.
        for (const Statement* s : m_d.All("exit")) {
            if (s->Word(1) != "west") Fail(*s, "exits lead 'west'");
            const int32_t l = s->Int(2);
            m_exits.push_back(l);
            for (int32_t x = 0; x < left; ++x)
                for (int32_t y = l - 2; y <= l + 1; ++y) MarkRoad(x, y, true);
        }
    }

    // A road along a polyline of room points, its cells those within the radius of the line.
    void RoadAlong(const std::vector<Point>& points, double radius) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const double ax = points[i].x, ay = points[i].y, bx = points[i + 1].x, by = points[i + 1].y;
            const int32_t x0 = CellOf(int32_t(std::max(0.0, std::min(ax, bx) - radius))), x1 = CellOf(int32_t(std::max(ax, bx) + radius));
            const int32_t y0 = CellOf(int32_t(std::max(0.0, std::min(ay, by) - radius))), y1 = CellOf(int32_t(std::max(ay, by) + radius));
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            for (int32_t y = y0; y <= y1; ++y) {
                for (int32_t x = x0; x <= x1; ++x) {
                    const double px = Mid(x), py = Mid(y);
                    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
                    t = std::clamp(t, 0.0, 1.0);
                    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
                    if (ex * ex + ey * ey <= radius * radius) MarkRoad(x, y, false);
                }
            }
        }
    }

    std::vector<Point> PointsOf(const Statement& s, size_t from) {
        std::vector<Point> points;
        for (size_t i = from; i < s.words.size(); ++i) points.push_back(Point_Parse(s, i));
        return points;
    }

    void LayRoutes() {
        // A route's road reaches two cells either side of the line the cars drive.
        for (const Statement* s : m_d.All("route")) {
            const std::vector<Point> points = PointsOf(*s, 2);
            if (points.size() < 2) Fail(*s, "a route needs two points");
            RoadAlong(points, 2.0 * m_cell);
            for (const Point& p : points) m_fixed.push_back(p);
        }
    }

    void LaySpots() {
        // A place stands on a square of road five cells wide around it.
        for (const Statement* s : m_d.All("spot")) {
            for (const Point& p : PointsOf(*s, 2)) {
                const int32_t cx = CellOf(p.x), cy = CellOf(p.y);
                for (int32_t y = cy - 2; y <= cy + 2; ++y)
                    for (int32_t x = cx - 2; x <= cx + 2; ++x) MarkRoad(x, y, false);
                m_fixed.push_back(p);
            }
        }
    }

    // Joins every piece of road that does not reach the streets to the nearest road that does,
    // by a lane two cells wide: a car can drive to every road cell.
    void Connect() {
        const size_t n = m_ground.size();
        auto neighbours = [&](int32_t i, auto visit) {
            const int32_t x = i % m_n, y = i / m_n;
            if (x + 1 < m_n) visit(i + 1);
            if (x > 0) visit(i - 1);
            if (y + 1 < m_n) visit(i + m_n);
            if (y > 0) visit(i - m_n);
        };
        std::vector<uint8_t> reached(n, 0);
        auto flood = [&] {
            std::fill(reached.begin(), reached.end(), 0);
            std::queue<int32_t> open;
            for (size_t i = 0; i < n; ++i)
                if (m_use[i] & kLattice) reached[i] = 1, open.push(int32_t(i));
            while (!open.empty()) {
                const int32_t i = open.front();
                open.pop();
                neighbours(i, [&](int32_t j) {
                    if (reached[size_t(j)] || m_ground[size_t(j)] != kRoad) return;
                    reached[size_t(j)] = 1;
                    open.push(j);
                });
            }
        };
        flood();
        std::vector<int32_t> from(n, -2), touched;
        for (size_t start = 0; start < n; ++start) {
            if (m_ground[start] != kRoad || reached[start]) continue;
            for (int32_t i : touched) from[size_t(i)] = -2;
            touched.clear();
            auto mark = [&](int32_t j, int32_t value) {
                from[size_t(j)] = value;
                touched.push_back(j);
            };
            // Breadth-first from the whole piece over any ground to the nearest reached road.
            std::queue<int32_t> open;
            std::vector<int32_t> piece{int32_t(start)};
            mark(int32_t(start), -1);
            for (size_t k = 0; k < piece.size(); ++k) {
                open.push(piece[k]);
                neighbours(piece[k], [&](int32_t j) {
                    if (from[size_t(j)] != -2 || m_ground[size_t(j)] != kRoad) return;
                    mark(j, -1);
                    piece.push_back(j);
                });
            }
            int32_t found = -1;
            while (!open.empty() && found < 0) {
                const int32_t i = open.front();
                open.pop();
                neighbours(i, [&](int32_t j) {
                    if (found >= 0 || from[size_t(j)] != -2 || (m_use[size_t(j)] & kOutside)) return;
                    mark(j, i);
                    if (reached[size_t(j)]) found = j;
                    else open.push(j);
                });
            }
            if (found < 0) FailAt(0, "a piece of road cannot be joined to the streets");
            // The lane back from the road found to the piece, two cells wide; the piece and the
            // lane now reach the streets.
            std::vector<int32_t> joined = piece;
            for (int32_t i = from[size_t(found)]; i >= 0 && from[size_t(i)] != -1; i = from[size_t(i)]) {
                const int32_t x = i % m_n, y = i / m_n, p = from[size_t(i)];
                MarkRoad(x, y, false);
                joined.push_back(i);
                const int32_t bx = p % m_n != x ? x : x + 1, by = p % m_n != x ? y + 1 : y;
                if (In(bx, by)) MarkRoad(bx, by, false), joined.push_back(by * m_n + bx);
            }
            std::queue<int32_t> more;
            for (int32_t i : joined)
                if (!reached[size_t(i)]) reached[size_t(i)] = 1, more.push(i);
            while (!more.empty()) {
                const int32_t i = more.front();
                more.pop();
                neighbours(i, [&](int32_t j) {
                    if (reached[size_t(j)] || m_ground[size_t(j)] != kRoad) return;
                    reached[size_t(j)] = 1;
                    more.push(j);
                });
            }
        }
    }

    void LayPavements() {
        for (int32_t y = 0; y < m_n; ++y)
            for (int32_t x = 0; x < m_n; ++x) {
                if (GroundAt(x, y) != kBlock) continue;
                bool nearRoad = false;
                for (int32_t dy = -1; dy <= 1 && !nearRoad; ++dy)
                    for (int32_t dx = -1; dx <= 1 && !nearRoad; ++dx)
                        nearRoad = In(x + dx, y + dy) && GroundAt(x + dx, y + dy) == kRoad;
                if (nearRoad) GroundAt(x, y) = kPave;
            }
        // The fixed places of the scripts are kept free of anything solid.
        for (const Point& p : m_fixed) {
            const int32_t cx = CellOf(p.x), cy = CellOf(p.y);
            if (In(cx, cy)) UseAt(cx, cy) |= kKeep;
        }
    }

    // The ground as tiles: runs of one kind along each row, runs of equal rows merged downwards.
    void EmitGround() {
        struct Run {
            int32_t x0, x1;
            uint8_t kind;
        };
        std::map<std::tuple<int32_t, int32_t, uint8_t>, size_t> open;  // run -> ground index
        std::map<std::tuple<int32_t, int32_t, uint8_t>, size_t> next;
        for (int32_t y = 0; y < m_n; ++y) {
            next.clear();
            for (int32_t x = 0; x < m_n;) {
                const uint8_t k = GroundAt(x, y);
                int32_t e = x;
                while (e < m_n && GroundAt(e, y) == k) ++e;
                {
                    const auto key = std::make_tuple(x, e, k);
                    if (auto it = open.find(key); it != open.end()) {
                        m_out.ground[it->second].height += m_cell;
                        next[key] = it->second;
                    } else {
                        const Ground g = k == kRoad ? Ground::Road : k == kPave ? Ground::Pavement : Ground::Yard;
                        m_out.ground.push_back({g, x * m_cell, y * m_cell, (e - x) * m_cell, m_cell});
                        next[key] = m_out.ground.size() - 1;
                    }
                }
                x = e;
            }
            open.swap(next);
        }
        // Clip to the room.
        for (LayoutGround& g : m_out.ground) {
            g.width = std::min(g.width, m_out.width - g.x);
            g.height = std::min(g.height, m_out.height - g.y);
        }
    }

    // ---- records ---------------------------------------------------------------------------
    void Add(int32_t object, int32_t x, int32_t y, float angle = 0, float sx = 1, float sy = 1, int32_t code = -1) {
        LayoutInstance& i = m_out.instances.emplace_back(Instance_At(object, x, y, angle));
        i.scaleX = sx;
        i.scaleY = sy;
        i.code = code;
    }

    void Statement_Run(const Statement& s) {
        const std::string& w = s.words[0];
        if (w == "place") m_out.instances.push_back(Place_Parse(s));
        else if (w == "footprint") Footprint(s);
        else if (w == "buildings") Buildings(s);
        else if (w == "markers") m_markerPools.push_back(MarkerPoolOf(s));
        else if (w == "traffic") Traffic(s);
        else if (w == "spawners") Spawners(s);
        else if (w == "stops") Stops(s);
        else if (w == "signals") Signals(s);
        else if (w == "nodes") Nodes(s);
        else if (w == "across") Across(s);
        else if (w == "kerb" || w == "pavement" || w == "yard" || w == "road" || w == "lot") Scatter(s);
        else if (w == "fence") Fences(s);
        else if (w == "room" || w == "seed" || w == "cell" || w == "streets" || w == "exit" || w == "route" || w == "spot") {
        } else Fail(s, "'" + w + "' is not a statement of the city");
    }

    // ---- buildings -------------------------------------------------------------------------
    struct Building {
        int32_t w = 0, h = 0;  // cells
        int32_t facing = 270;  // the side its front faces
    };
    std::map<int32_t, Building> m_footprints;

    void Footprint(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        const int32_t w = s.Int(2), h = s.Int(3);
        Building f;
        f.w = (w + m_cell / 2) / m_cell;
        f.h = (h + m_cell / 2) / m_cell;
        const std::string& face = s.Word(4);
        f.facing = face == "down" ? 270 : face == "up" ? 90 : face == "right" ? 0 : face == "left" ? 180 : -1;
        if (f.facing < 0) Fail(s, "a building faces down, up, right or left");
        m_footprints[object] = f;
    }

    // "buildings coded": the city's buildings that carry an annex code, in code order;
    // "buildings <object> <count>": buildings without a code. All of them find their places at
    // the first of these statements, the largest first; each statement then gives its records.
    struct BuildingRecord {
        int32_t object, code;
        Cell at;
    };
    std::map<const Statement*, std::vector<BuildingRecord>> m_buildings;

    std::vector<BuildingRecord> BuildingRecords(const Statement& s) {
        std::vector<BuildingRecord> records;
        if (s.Word(1) == "coded") {
            for (const CodedRecord& r : Coded_Records(m_out.roomIndex)) records.push_back({r.object, r.code, {}});
            if (records.empty()) Fail(s, "the room code table holds no coded building of this room");
        } else {
            const int32_t object = Object_Require(s, 1);
            for (int32_t i = s.Int(2); i > 0; --i) records.push_back({object, -1, {}});
        }
        return records;
    }

    void Buildings(const Statement& s) {
        if (m_buildings.empty()) {
            std::vector<std::pair<const Statement*, size_t>> all;
            for (const Statement* b : m_d.All("buildings")) {
                m_buildings[b] = BuildingRecords(*b);
                for (size_t i = 0; i < m_buildings[b].size(); ++i) all.push_back({b, i});
            }
            m_random.Shuffle(all);
            std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
                const Building& fa = FootprintOf(*a.first, m_buildings[a.first][a.second].object);
                const Building& fb = FootprintOf(*b.first, m_buildings[b.first][b.second].object);
                return fa.w * fa.h > fb.w * fb.h;
            });
            for (const auto& [st, i] : all) {
                BuildingRecord& r = m_buildings[st][i];
                r.at = PlaceBuilding(*st, FootprintOf(*st, r.object));
            }
        }
        for (const BuildingRecord& r : m_buildings[&s]) {
            const Building& f = FootprintOf(s, r.object);
            Add(r.object, r.at.x * m_cell + f.w * m_cell / 2, r.at.y * m_cell + f.h * m_cell / 2, 0, 1, 1, r.code);
            m_out.footprints.push_back({r.at.x * m_cell, r.at.y * m_cell, f.w * m_cell, f.h * m_cell});
        }
    }

    const Building& FootprintOf(const Statement& s, int32_t object) {
        const auto it = m_footprints.find(object);
        if (it == m_footprints.end()) Fail(s, std::string("no footprint is given for ") + game::Object(object).name);
        return it->second;
    }

    // The top-left cell of a free place for the footprint: no road under it or its ring of one
    // cell (where its annexes go), no other building in that ring, no pavement under it; a place
    // whose front lies along a pavement is taken first.
    Cell PlaceBuilding(const Statement& s, const Building& f) {
        CSums& blocked = m_sums[0];
        CSums& pave = m_sums[1];
        CSums& near = m_sums[2];
        blocked.Build(m_n, [&](int32_t x, int32_t y) {
            return GroundAt(x, y) == kRoad || (UseAt(x, y) & (kFootprint | kKeep | kOutside));
        });
        pave.Build(m_n, [&](int32_t x, int32_t y) { return GroundAt(x, y) == kPave; });
        // Of the places, those whose front lies along a pavement; of those, the ones that touch
        // the most of what is already there, so that the blocks fill up tightly.
        near.Build(m_n, [&](int32_t x, int32_t y) { return GroundAt(x, y) != kBlock || (UseAt(x, y) & (kFootprint | kMargin)); });
        std::vector<Cell> fronted, any;
        int32_t bestFront = -1, bestAny = -1;
        for (int32_t y = 1; y + f.h + 1 <= m_n; ++y) {
            for (int32_t x = 1; x + f.w + 1 <= m_n; ++x) {
                if (GroundAt(x, y) != kBlock || (UseAt(x, y) & (kFootprint | kMargin | kOutside))) continue;
                if (blocked.Count(x - 1, y - 1, x + f.w + 1, y + f.h + 1) || pave.Count(x, y, x + f.w, y + f.h)) continue;
                bool front = false;
                switch (f.facing) {
                    case 270: front = pave.Count(x, y + f.h, x + f.w, y + f.h + 1) == f.w; break;
                    case 90: front = pave.Count(x, y - 1, x + f.w, y) == f.w; break;
                    case 0: front = pave.Count(x + f.w, y, x + f.w + 1, y + f.h) == f.h; break;
                    default: front = pave.Count(x - 1, y, x, y + f.h) == f.h; break;
                }
                const int32_t touch = near.Count(x - 2, y - 2, x + f.w + 2, y + f.h + 2) - near.Count(x - 1, y - 1, x + f.w + 1, y + f.h + 1);
                std::vector<Cell>& list = front ? fronted : any;
                int32_t& best = front ? bestFront : bestAny;
                if (touch > best) best = touch, list.clear();
                if (touch == best) list.push_back({x, y});
            }
        }
        const std::vector<Cell>& from = fronted.empty() ? any : fronted;
        if (from.empty()) {
            int32_t used = 0, free = 0;
            for (size_t i = 0; i < m_use.size(); ++i) {
                used += (m_use[i] & kFootprint) != 0;
                free += m_ground[i] == kBlock && !(m_use[i] & (kFootprint | kMargin | kOutside));
            }
            Fail(s, "no room is left in the blocks for a building of " + std::to_string(f.w) + " x " + std::to_string(f.h) +
                        " cells (" + std::to_string(used) + " cells built on, " + std::to_string(free) + " free)");
        }
        const Cell c = from[size_t(m_random.Below(int32_t(from.size())))];
        for (int32_t y = c.y - 1; y <= c.y + f.h; ++y)
            for (int32_t x = c.x - 1; x <= c.x + f.w; ++x) {
                const bool inside = x >= c.x && x < c.x + f.w && y >= c.y && y < c.y + f.h;
                UseAt(x, y) |= inside ? kFootprint : kMargin;
            }
        return c;
    }

    // ---- props ----------------------------------------------------------------------------
    // "<where> <object> <count> [spacing n] [angles a:n ...]": scattered one to a cell over the
    // kind of ground named, no closer than the spacing (in cells) to another of the same line.
    void Scatter(const Statement& s) {
        const std::string& where = s.words[0];
        const int32_t object = Object_Require(s, 1);
        const int32_t count = s.Int(2);
        int32_t spacing = 1, size = 1;
        std::vector<Share> angles;
        bool invisible = false;
        for (size_t i = 3; i < s.words.size(); ++i) {
            if (s.words[i] == "spacing") spacing = s.Int(++i);
            else if (s.words[i] == "size") size = s.Int(++i);
            else if (s.words[i] == "marker") invisible = true;
            else if (s.words[i] == "angles") {
                angles = Shares_Parse(s, i + 1);
                break;
            } else Fail(s, "'" + s.words[i] + "' is not a setting of scattered props");
        }
        // A prop of more than one cell needs the square of cells round its own.
        const int32_t lo = -(size - 1) / 2, hi = size / 2;
        auto fitsAll = [&](int32_t x, int32_t y) {
            for (int32_t dy = lo; dy <= hi; ++dy)
                for (int32_t dx = lo; dx <= hi; ++dx)
                    if (!In(x + dx, y + dy) || !Fits(where, x + dx, y + dy)) return false;
            return true;
        };
        std::vector<Cell> cells;
        for (int32_t y = 0; y < m_n; ++y)
            for (int32_t x = 0; x < m_n; ++x)
                if (fitsAll(x, y)) cells.push_back({x, y});
        const std::vector<Cell> chosen = Spread(s, cells, count, std::max(spacing, size));
        std::vector<float> rotation = Angles(s, angles, count);
        for (size_t i = 0; i < chosen.size(); ++i) {
            const Cell c = chosen[i];
            for (int32_t dy = lo; dy <= hi; ++dy)
                for (int32_t dx = lo; dx <= hi; ++dx) UseAt(c.x + dx, c.y + dy) |= kTaken;
            // Markers stand in the middle of their cell; props a little off it.
            const int32_t jx = invisible ? 0 : m_random.Range(-30, 30), jy = invisible ? 0 : m_random.Range(-30, 30);
            Add(object, Mid(c.x) + jx, Mid(c.y) + jy, rotation[i]);
        }
    }

    bool Fits(const std::string& where, int32_t x, int32_t y) {
        const uint8_t g = GroundAt(x, y), u = UseAt(x, y);
        if (u & (kTaken | kFootprint | kKeep | kOutside)) return false;
        if (where == "pavement") return g == kPave;
        if (where == "road") return g == kRoad;
        if (where == "yard") return g == kBlock && !(u & kMargin);
        // The kerb: pavement beside a street; a lot: yard beside a pavement.
        auto beside = [&](auto pred) {
            const int32_t nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
            for (int d = 0; d < 4; ++d)
                if (In(nx[d], ny[d]) && pred(nx[d], ny[d])) return true;
            return false;
        };
        if (where == "kerb") return g == kPave && beside([&](int32_t a, int32_t b) { return (UseAt(a, b) & kLattice) != 0; });
        if (where == "lot")
            return g == kBlock && !(u & kMargin) && beside([&](int32_t a, int32_t b) { return GroundAt(a, b) == kPave; });
        return false;
    }

    // Picks count cells, none nearer than spacing cells to another picked here; the spacing
    // shrinks when the cells run out.
    std::vector<Cell> Spread(const Statement& s, std::vector<Cell> cells, int32_t count, int32_t spacing) {
        m_random.Shuffle(cells);
        std::vector<Cell> chosen;
        std::vector<uint8_t> near(m_ground.size(), 0), used(m_ground.size(), 0);
        for (int32_t gap = spacing; gap >= 1 && int32_t(chosen.size()) < count; --gap) {
            std::fill(near.begin(), near.end(), 0);
            for (const Cell& c : chosen)
                for (int32_t y = c.y - gap + 1; y <= c.y + gap - 1; ++y)
                    for (int32_t x = c.x - gap + 1; x <= c.x + gap - 1; ++x)
                        if (In(x, y)) near[size_t(y) * size_t(m_n) + size_t(x)] = 1;
            for (const Cell& c : cells) {
                if (int32_t(chosen.size()) >= count) break;
                const size_t i = size_t(c.y) * size_t(m_n) + size_t(c.x);
                if (near[i] || used[i]) continue;
                chosen.push_back(c);
                used[i] = 1;
                for (int32_t y = c.y - gap + 1; y <= c.y + gap - 1; ++y)
                    for (int32_t x = c.x - gap + 1; x <= c.x + gap - 1; ++x)
                        if (In(x, y)) near[size_t(y) * size_t(m_n) + size_t(x)] = 1;
            }
        }
        if (int32_t(chosen.size()) < count)
            Fail(s, "only " + std::to_string(chosen.size()) + " cells are free for " + std::to_string(count));
        return chosen;
    }

    // The rotations of count instances from the shares (all 0 without shares), shuffled.
    std::vector<float> Angles(const Statement& s, const std::vector<Share>& shares, int32_t count) {
        std::vector<float> angles;
        for (const Share& share : shares) angles.insert(angles.end(), size_t(share.count), share.a);
        if (shares.empty()) angles.assign(size_t(count), 0.0f);
        if (int32_t(angles.size()) != count) Fail(s, "the angles do not add up to the count");
        m_random.Shuffle(angles);
        return angles;
    }

    // "fence <object> <count> [run n]": panels one cell apart in straight runs along x or y.
    void Fences(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        int32_t left = s.Int(2);
        const int32_t run = s.Has(3) && s.Word(3) == "run" ? s.Int(4) : 5;
        for (int32_t tries = 0; left > 0 && tries < 100000; ++tries) {
            const int32_t len = std::min(left, run);
            const bool along = m_random.Below(2) == 0;
            const int32_t x = m_random.Below(m_n), y = m_random.Below(m_n);
            bool ok = true;
            for (int32_t k = -1; k <= len && ok; ++k) {
                const int32_t cx = along ? x + k : x, cy = along ? y : y + k;
                ok = In(cx, cy) && Fits("yard", cx, cy);
            }
            if (!ok) continue;
            for (int32_t k = 0; k < len; ++k) {
                const int32_t cx = along ? x + k : x, cy = along ? y : y + k;
                UseAt(cx, cy) |= kTaken;
                Add(object, Mid(cx), Mid(cy), along ? 0.0f : 90.0f);
            }
            left -= len;
        }
        if (left > 0) Fail(s, "no room is left for the fences");
    }

    // "across <object> 0:n 90:m": billboards over the streets, their posts 685 pixels either
    // side of the middle on ground that is neither road nor building; unturned ones span a
    // street that runs across the map, turned ones a street that runs down it.
    void Across(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        for (const Share& share : Shares_Parse(s, 2)) {
            const bool turned = share.a != 0;
            const std::vector<int32_t>& lines = turned ? m_xs : m_ys;
            const std::vector<int32_t>& other = turned ? m_ys : m_xs;
            int32_t placed = 0;
            for (int32_t tries = 0; placed < share.count && tries < 100000; ++tries) {
                const int32_t l = lines[size_t(m_random.Below(int32_t(lines.size())))];
                const int32_t along = m_random.Range(other.front() + 4, other.back() - 4);
                // Not over a crossing.
                bool crossing = false;
                for (int32_t o : other) crossing = crossing || std::abs(o - along) < 5;
                if (crossing) continue;
                const int32_t mid = l * m_cell, pos = Mid(along);
                const int32_t px1 = turned ? mid - 685 : pos, py1 = turned ? pos : mid - 685;
                const int32_t px2 = turned ? mid + 685 : pos, py2 = turned ? pos : mid + 685;
                auto postOk = [&](int32_t px, int32_t py) {
                    const int32_t cx = CellOf(px), cy = CellOf(py);
                    return In(cx, cy) && GroundAt(cx, cy) != kRoad && !(UseAt(cx, cy) & (kFootprint | kTaken | kKeep | kOutside));
                };
                if (!postOk(px1, py1) || !postOk(px2, py2)) continue;
                UseAt(CellOf(px1), CellOf(py1)) |= kTaken;
                UseAt(CellOf(px2), CellOf(py2)) |= kTaken;
                Add(object, turned ? mid : pos, turned ? pos : mid, turned ? 90.0f : 0.0f);
                ++placed;
            }
            if (placed < share.count) Fail(s, "no room is left for the street billboards");
        }
    }

    // ---- traffic ---------------------------------------------------------------------------
    // "markers <object> <heading> plain|choice <count> [half <count>]"
    MarkerPool MarkerPoolOf(const Statement& s) {
        MarkerPool p;
        p.object = Object_Require(s, 1);
        p.heading = s.Int(2);
        if (s.Word(3) != "plain" && s.Word(3) != "choice") Fail(s, "a marker is 'plain' or 'choice'");
        p.choice = s.Word(3) == "choice";
        p.full = s.Int(4);
        p.half = s.Has(5) && s.Word(5) == "half" ? s.Int(6) : 0;
        p.line = s.line;
        if (p.heading % 90 != 0 || p.heading < 0 || p.heading >= 360) Fail(s, "a heading is 0, 90, 180 or 270");
        return p;
    }

    // The four lane squares of a crossing: upper left, upper right, lower left, lower right, with
    // the headings of the two lanes through each.
    struct Quadrant {
        int32_t xl, yl;   // the crossing's street lines
        int32_t dx, dy;   // -1 or +1: the lane square's side of the crossing's middle
        int32_t across;   // heading of the lane across the map through it (0 or 180)
        int32_t down;     // heading of the lane down the map through it (90 or 270)
        int32_t Px(int32_t cell) const { return (xl + dx) * cell; }
        int32_t Py(int32_t cell) const { return (yl + dy) * cell; }
    };

    bool FirstX(int32_t l) const { return l == m_xs.front(); }
    bool LastX(int32_t l) const { return l == m_xs.back(); }
    bool FirstY(int32_t l) const { return l == m_ys.front(); }
    bool LastY(int32_t l) const { return l == m_ys.back(); }
    bool IsExit(int32_t l) const { return std::find(m_exits.begin(), m_exits.end(), l) != m_exits.end(); }

    // Whether a car in the quadrant going the heading stays on the road: to the crossing's next
    // lane square, or out of the crossing onto a street that goes on.
    bool Goes(const Quadrant& q, int32_t h) const {
        switch (h) {
            case 0: return q.dx < 0 || !LastX(q.xl);
            case 180: return q.dx > 0 || !FirstX(q.xl) || IsExit(q.yl);
            case 270: return q.dy < 0 || !LastY(q.yl);
            default: return q.dy > 0 || !FirstY(q.yl);
        }
    }

    // "traffic": lays the markers of the pools given so far at the crossings and along the lanes.
    void Traffic(const Statement& s) {
        std::vector<Quadrant> quadrants;
        for (int32_t yl : m_ys)
            for (int32_t xl : m_xs)
                for (int32_t dy : {-1, 1})
                    for (int32_t dx : {-1, 1}) quadrants.push_back({xl, yl, dx, dy, dy < 0 ? 180 : 0, dx < 0 ? 270 : 90});
        std::map<std::pair<int32_t, int32_t>, size_t> taken;  // quadrant place -> marker
        auto pool = [&](int32_t heading, bool choice) -> MarkerPool* {
            for (MarkerPool& p : m_markerPools)
                if (p.heading == heading && p.choice == choice && p.full > 0) return &p;
            return nullptr;
        };
        auto put = [&](MarkerPool& p, int32_t x, int32_t y, bool half) {
            m_markers.push_back({p.object, p.heading, p.choice, half ? 0.5f : 1.0f, x, y});
            (half ? p.half : p.full)--;
        };
        // First the turns the streets force: where a lane through a square runs off the road.
        for (const Quadrant& q : quadrants) {
            const bool a = Goes(q, q.across), d = Goes(q, q.down);
            if (a && d) continue;
            const int32_t heading = a ? q.across : q.down;
            MarkerPool* p = pool(heading, false);
            if (!p) Fail(s, "no plain marker of heading " + std::to_string(heading) + " is left for a forced turn");
            taken[{q.Px(m_cell), q.Py(m_cell)}] = m_markers.size();
            put(*p, q.Px(m_cell), q.Py(m_cell), false);
        }
        // Then choice markers at the inner crossings: a car turns or goes straight on.
        std::vector<size_t> order(quadrants.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        m_random.Shuffle(order);
        for (size_t i : order) {
            const Quadrant& q = quadrants[i];
            if (taken.count({q.Px(m_cell), q.Py(m_cell)}) || !Goes(q, q.across) || !Goes(q, q.down)) continue;
            const int32_t first = m_random.Below(2) ? q.across : q.down;
            for (int32_t heading : {first, first == q.across ? q.down : q.across}) {
                MarkerPool* p = pool(heading, true);
                if (!p) continue;
                taken[{q.Px(m_cell), q.Py(m_cell)}] = m_markers.size();
                put(*p, q.Px(m_cell), q.Py(m_cell), false);
                break;
            }
        }
        for (const MarkerPool& p : m_markerPools)
            if (p.choice && p.full > 0) FailAt(p.line, "no crossing is left for a choice marker");
        // Plain markers along the lanes, one in the middle of each stretch between crossings,
        // heading the lane's way; what is left turns cars at free squares of the crossings.
        std::vector<std::array<int32_t, 3>> stretches;  // x, y, heading of the stretch's middle
        for (size_t i = 0; i + 1 < m_ys.size(); ++i)
            for (int32_t xl : m_xs) {
                const int32_t y = Mid((m_ys[i] + m_ys[i + 1]) / 2);
                stretches.push_back({(xl - 1) * m_cell, y, 270});
                stretches.push_back({(xl + 1) * m_cell, y, 90});
            }
        for (size_t i = 0; i + 1 < m_xs.size(); ++i)
            for (int32_t yl : m_ys) {
                const int32_t x = Mid((m_xs[i] + m_xs[i + 1]) / 2);
                stretches.push_back({x, (yl - 1) * m_cell, 180});
                stretches.push_back({x, (yl + 1) * m_cell, 0});
            }
        m_random.Shuffle(stretches);
        for (const auto& st : stretches) {
            MarkerPool* p = pool(st[2], false);
            if (p) put(*p, st[0], st[1], false);
        }
        for (size_t i : order) {
            const Quadrant& q = quadrants[i];
            if (taken.count({q.Px(m_cell), q.Py(m_cell)})) continue;
            const int32_t first = m_random.Below(2) ? q.across : q.down;
            for (int32_t heading : {first, first == q.across ? q.down : q.across}) {
                MarkerPool* p = pool(heading, false);
                if (!p || !Goes(q, heading)) continue;
                taken[{q.Px(m_cell), q.Py(m_cell)}] = m_markers.size();
                put(*p, q.Px(m_cell), q.Py(m_cell), false);
                break;
            }
        }
        // Half-size markers, and any plain ones still left, a quarter along the stretches.
        m_random.Shuffle(stretches);
        size_t at = 0;
        for (MarkerPool& p : m_markerPools) {
            while (p.half > 0 || p.full > 0) {
                const bool half = p.half > 0;
                size_t tried = 0;
                while (tried < stretches.size() && stretches[at % stretches.size()][2] != p.heading) ++at, ++tried;
                if (tried == stretches.size()) FailAt(p.line, "no lane goes this marker's way");
                auto st = stretches[at++ % stretches.size()];
                // A quarter of a stretch back from its middle, against the lane's way.
                const int32_t back = 6 * m_cell;
                const int32_t x = st[0] - StepX(st[2]) * back, y = st[1] - StepY(st[2]) * back;
                m_markers.push_back({p.object, p.heading, p.choice, half ? 0.5f : 1.0f, x, y});
                (half ? p.half : p.full)--;
            }
        }
        for (const Marker& m : m_markers) {
            Add(m.object, m.x, m.y, 0, m.scale, m.scale);
            // Nothing else stands in a marker's lane square.
            for (int32_t y = CellOf(m.y) - 1; y <= CellOf(m.y); ++y)
                for (int32_t x = CellOf(m.x) - 1; x <= CellOf(m.x); ++x)
                    if (In(x, y)) UseAt(x, y) |= kTaken;
        }
    }

    // Whether a car sent from (x, y) along the heading meets a marker's box within 5,000 pixels:
    // the test a spawner makes for its car's first target.
    bool MarkerAhead(int32_t x, int32_t y, int32_t heading) const {
        const int32_t reach = 5000;
        for (const Marker& m : m_markers) {
            const double lo = -109.0 * m.scale, hi = 101.0 * m.scale;
            const double bx0 = m.x + lo, bx1 = m.x + hi, by0 = m.y + lo, by1 = m.y + hi;
            double sx0 = x, sx1 = x, sy0 = y, sy1 = y;
            if (heading == 0) sx1 = x + reach;
            if (heading == 180) sx0 = x - reach;
            if (heading == 270) sy1 = y + reach;
            if (heading == 90) sy0 = y - reach;
            if (sx1 >= bx0 && sx0 <= bx1 && sy1 >= by0 && sy0 <= by1) return true;
        }
        return false;
    }

    // "spawners <object> <heading> <count>": on the lanes of that heading, in the middle of a
    // lane cell line, apart from the crossings, with a marker ahead.
    void Spawners(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        const int32_t heading = s.Int(2);
        const int32_t count = s.Int(3);
        std::vector<Cell> places;  // pixel positions
        const bool vertical = heading == 90 || heading == 270;
        const std::vector<int32_t>& lines = vertical ? m_xs : m_ys;
        const std::vector<int32_t>& cross = vertical ? m_ys : m_xs;
        const int32_t side = heading == 270 || heading == 180 ? -1 : 1;
        for (int32_t l : lines) {
            for (int32_t c = cross.front() + 4; c <= cross.back() - 4; c += 2) {
                bool nearCrossing = false;
                for (int32_t o : cross) nearCrossing = nearCrossing || std::abs(o - c) < 5;
                if (nearCrossing) continue;
                const int32_t lane = (l + side) * m_cell, along = c * m_cell;
                const int32_t x = vertical ? lane : along, y = vertical ? along : lane;
                if (!FreeLanePlace(x, y) || !MarkerAhead(x, y, heading)) continue;
                places.push_back({x, y});
            }
        }
        m_random.Shuffle(places);
        int32_t placed = 0;
        for (const Cell& p : places) {
            if (placed == count) break;
            if (!FreeLanePlace(p.x, p.y)) continue;
            Add(object, p.x, p.y);
            TakeLane(p.x, p.y, 3);
            ++placed;
        }
        if (placed < count) Fail(s, "only " + std::to_string(placed) + " lane places have a marker ahead");
    }

    // A point on a lane's middle line: the two cells on each side of it are free.
    bool FreeLanePlace(int32_t x, int32_t y) {
        for (int32_t cy = CellOf(y) - 1; cy <= CellOf(y); ++cy)
            for (int32_t cx = CellOf(x) - 1; cx <= CellOf(x); ++cx)
                if (!In(cx, cy) || (UseAt(cx, cy) & kTaken)) return false;
        return true;
    }
    void TakeLane(int32_t x, int32_t y, int32_t reach) {
        for (int32_t cy = CellOf(y) - reach; cy < CellOf(y) + reach; ++cy)
            for (int32_t cx = CellOf(x) - reach; cx < CellOf(x) + reach; ++cx)
                if (In(cx, cy) && GroundAt(cx, cy) == kRoad) UseAt(cx, cy) |= kTaken;
    }

    // "stops <object> rows|columns <sx,sy:count> ...": bars across the streets. A bar one lane
    // wide (a scale under 0.6 across the street) holds the lane running into a crossing with
    // lights; a bar across both lanes stands between crossings.
    void Stops(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        const bool rows = s.Word(2) == "rows";
        if (!rows && s.Word(2) != "columns") Fail(s, "stops stand across 'rows' or 'columns'");
        for (const Share& share : Shares_Parse(s, 3)) {
            const float across = rows ? share.b : share.a;  // the scale across the street
            const bool lane = across < 0.6f;
            for (int32_t k = 0; k < share.count; ++k) {
                int32_t x = 0, y = 0;
                if (!StopPlace(rows, lane, x, y)) Fail(s, "no place is left for a traffic stop");
                Add(object, x, y, 0, share.a, share.b);
            }
        }
    }

    bool StopPlace(bool rows, bool lane, int32_t& x, int32_t& y) {
        for (int32_t tries = 0; tries < 10000; ++tries) {
            if (lane) {
                if (m_signals.empty()) PickSignals();
                const auto [xl, yl] = m_signals[size_t(m_random.Below(int32_t(m_signals.size())))];
                // The lane running into the crossing, a cell short of it.
                const int32_t side = m_random.Below(2) ? 1 : -1;
                if (rows) {
                    // Going right on the lower lane, from the left; going left on the upper.
                    x = side > 0 ? (xl - 2) * m_cell - 75 : (xl + 2) * m_cell + 75;
                    y = (yl + side) * m_cell;
                    if ((side > 0 && FirstX(xl)) || (side < 0 && LastX(xl))) continue;
                } else {
                    x = (xl - side) * m_cell;
                    y = side > 0 ? (yl - 2) * m_cell - 75 : (yl + 2) * m_cell + 75;
                    if ((side > 0 && FirstY(yl)) || (side < 0 && LastY(yl))) continue;
                }
            } else {
                // Between crossings, across both lanes, a third of the way along.
                const std::vector<int32_t>& lines = rows ? m_ys : m_xs;
                const std::vector<int32_t>& cross = rows ? m_xs : m_ys;
                const size_t i = size_t(m_random.Below(int32_t(cross.size()) - 1));
                const int32_t at = cross[i] + (cross[i + 1] - cross[i]) * (m_random.Below(2) ? 1 : 2) / 3;
                const int32_t l = lines[size_t(m_random.Below(int32_t(lines.size())))];
                x = rows ? Mid(at) : l * m_cell;
                y = rows ? l * m_cell : Mid(at);
            }
            if (m_stopPlaces.insert({x, y}).second) {
                TakeLane(x, y, 3);
                return true;
            }
        }
        return false;
    }

    // The crossings with traffic lights: the inner ones, in an order picked once.
    void PickSignals() {
        for (size_t i = 1; i + 1 < m_ys.size(); ++i)
            for (size_t j = 1; j + 1 < m_xs.size(); ++j) m_signals.push_back({m_xs[j], m_ys[i]});
        m_random.Shuffle(m_signals);
    }

    // "signals <object> <count> <object> <count>": traffic lights on the pavement corners of the
    // crossings with lights.
    void Signals(const Statement& s) {
        if (m_signals.empty()) PickSignals();
        std::vector<std::pair<int32_t, int32_t>> corners;  // cells
        for (const auto& [xl, yl] : m_signals)
            for (int32_t dy : {-3, 2})
                for (int32_t dx : {-3, 2}) {
                    const int32_t cx = xl + dx, cy = yl + dy;
                    if (In(cx, cy) && GroundAt(cx, cy) == kPave && !(UseAt(cx, cy) & (kTaken | kKeep | kOutside)))
                        corners.push_back({cx, cy});
                }
        m_random.Shuffle(corners);
        size_t at = 0;
        for (size_t w = 1; w + 1 < s.words.size(); w += 2) {
            const int32_t object = Object_Require(s, w);
            for (int32_t k = s.Int(w + 1); k > 0; --k) {
                if (at == corners.size()) Fail(s, "too few street corners for the traffic lights");
                const auto [cx, cy] = corners[at++];
                UseAt(cx, cy) |= kTaken;
                Add(object, Mid(cx), Mid(cy));
            }
        }
    }

    // ---- pedestrian nodes ------------------------------------------------------------------
    // "nodes loops <n> looped <total> <object>:<count> ...": the nodes of the pavement walks. The
    // objects are given in walking order. Loops go round blocks on the middle of their pavement;
    // the other nodes form open walks that end across a street from a node of a loop.
    struct Node {
        int32_t kind;
        double x, y;
    };

    // A point of a block's pavement ring by its distance along the ring, clockwise on the
    // screen from the upper left corner, and back.
    template <class Ring>
    static void RingPoint(const Ring& r, double t, double& x, double& y) {
        const double w = r.x1 - r.x0, h = r.y1 - r.y0, p = 2 * (w + h);
        t = std::fmod(std::fmod(t, p) + p, p);
        if (t < w) x = r.x0 + t, y = r.y0;
        else if ((t -= w) < h) x = r.x1, y = r.y0 + t;
        else if ((t -= h) < w) x = r.x1 - t, y = r.y1;
        else t -= w, x = r.x0, y = r.y1 - t;
    }
    template <class Ring>
    static double RingPosition(const Ring& r, double x, double y) {
        const double w = r.x1 - r.x0, h = r.y1 - r.y0;
        if (y == r.y0) return x - r.x0;
        if (x == r.x1) return w + (y - r.y0);
        if (y == r.y1) return w + h + (r.x1 - x);
        return 2 * w + h + (r.y1 - y);
    }

    void Nodes(const Statement& s) {
        if (s.Word(1) != "loops" || s.Word(3) != "looped") Fail(s, "nodes: loops <n> looped <total> <object>:<count> ...");
        const int32_t loops = s.Int(2), looped = s.Int(4);
        std::vector<int32_t> objects, counts;
        for (size_t i = 5; i < s.words.size(); ++i) {
            const std::string& w = s.words[i];
            const size_t colon = w.find(':');
            if (colon == std::string::npos) Fail(s, "'" + w + "' is not object:count");
            const int32_t object = Object_ByName(w.substr(0, colon));
            if (object < 0) Fail(s, "no object is named '" + w.substr(0, colon) + "'");
            objects.push_back(object);
            counts.push_back(atoi(w.c_str() + colon + 1));
        }
        const int32_t kinds = int32_t(objects.size());
        if (kinds < 2 || looped % kinds) Fail(s, "the looped nodes must share out evenly among the kinds");
        // The pavement ring of each block, as the rectangle through the middles of its cells.
        struct Ring {
            double x0, y0, x1, y1;
            double Perimeter() const { return 2 * (x1 - x0 + y1 - y0); }
            size_t i, j;
        };
        std::vector<Ring> rings;
        for (size_t j = 0; j + 1 < m_ys.size(); ++j)
            for (size_t i = 0; i + 1 < m_xs.size(); ++i)
                rings.push_back({double(Mid(m_xs[i] + 2)), double(Mid(m_ys[j] + 2)), double(Mid(m_xs[i + 1] - 3)),
                                 double(Mid(m_ys[j + 1] - 3)), i, j});
        // The largest blocks carry the loops; node counts round to whole turns of the kinds.
        std::vector<size_t> order(rings.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        m_random.Shuffle(order);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rings[a].Perimeter() > rings[b].Perimeter(); });
        if (int32_t(order.size()) < loops) Fail(s, "fewer blocks than loops");
        std::vector<size_t> loopRings(order.begin(), order.begin() + loops);
        std::vector<int32_t> sizes;
        double total = 0;
        for (size_t r : loopRings) total += rings[r].Perimeter();
        int32_t sum = 0;
        for (size_t r : loopRings) {
            const int32_t n = std::max(kinds, int32_t(std::lround(rings[r].Perimeter() / total * looped / kinds)) * kinds);
            sizes.push_back(n);
            sum += n;
        }
        for (size_t k = 0; sum != looped; k = (k + 1) % sizes.size()) {
            const int32_t step = sum < looped ? kinds : -kinds;
            if (sizes[k] + step < kinds) continue;
            sizes[k] += step;
            sum += step;
        }
        for (size_t k = 0; k < loopRings.size(); ++k)
            if (rings[loopRings[k]].Perimeter() / sizes[k] > 700)
                Fail(s, "a loop's nodes would stand more than 700 pixels apart: more looped nodes are needed");
        std::vector<std::vector<Node>> loopNodes;
        std::vector<int32_t> placedKinds(size_t(kinds), 0);
        for (size_t k = 0; k < loopRings.size(); ++k) {
            const Ring& r = rings[loopRings[k]];
            std::vector<Node> nodes;
            const double p = r.Perimeter(), gap = p / sizes[k], offset = m_random.Unit() * gap;
            for (int32_t n = 0; n < sizes[k]; ++n) {
                double x, y;
                RingPoint(r, offset + n * gap, x, y);
                nodes.push_back({n % kinds, x, y});
                placedKinds[size_t(n % kinds)]++;
            }
            loopNodes.push_back(nodes);
        }
        // Open walks: on the pavement of a block next to a loop, along the side that faces it,
        // ending across the street from a node of the loop whose kind comes after the walk's last.
        std::vector<int32_t> left(size_t(kinds), 0);
        int32_t open = 0;
        for (int32_t k = 0; k < kinds; ++k) {
            left[size_t(k)] = counts[size_t(k)] - placedKinds[size_t(k)];
            if (left[size_t(k)] < 0) Fail(s, "more nodes of a kind on the loops than the count");
            open += left[size_t(k)];
        }
        std::set<size_t> used(loopRings.begin(), loopRings.end());
        std::vector<Node> walks;
        for (int32_t tries = 0; open > 0 && tries < 100000; ++tries) {
            // A loop, a block beside it without nodes, and the loop's entry node facing it.
            const size_t lk = size_t(m_random.Below(int32_t(loopRings.size())));
            const Ring& a = rings[loopRings[lk]];
            const int32_t side = m_random.Below(4);
            const int32_t di = side == 0 ? 1 : side == 1 ? -1 : 0, dj = side == 2 ? 1 : side == 3 ? -1 : 0;
            const int32_t ni = int32_t(a.i) + di, nj = int32_t(a.j) + dj;
            if (ni < 0 || nj < 0 || ni + 1 >= int32_t(m_xs.size()) || nj + 1 >= int32_t(m_ys.size())) continue;
            const size_t b = size_t(nj) * (m_xs.size() - 1) + size_t(ni);
            if (used.count(b)) continue;
            const Ring& rb = rings[b];
            std::vector<const Node*> entries;
            for (const Node& n : loopNodes[lk]) {
                const bool onSide = (di > 0 && n.x == a.x1) || (di < 0 && n.x == a.x0) || (dj > 0 && n.y == a.y1) ||
                                    (dj < 0 && n.y == a.y0);
                const bool within = di ? (n.y > rb.y0 + 300 && n.y < rb.y1 - 300) : (n.x > rb.x0 + 300 && n.x < rb.x1 - 300);
                if (onSide && within) entries.push_back(&n);
            }
            if (entries.empty()) continue;
            const Node& entry = *entries[size_t(m_random.Below(int32_t(entries.size())))];
            // The walk back from its last node, across the street from the entry, round the
            // block's pavement; its kinds count down from the one before the entry's. It stays
            // well short of coming round to its own end.
            const double gap = m_random.Range(430, 560), sign = m_random.Below(2) ? 1 : -1;
            const double x = di ? (di > 0 ? rb.x0 : rb.x1) : entry.x, y = dj ? (dj > 0 ? rb.y0 : rb.y1) : entry.y;
            const double t0 = RingPosition(rb, x, y);
            const int32_t room = int32_t((rb.Perimeter() - 2 * 745) / gap);
            int32_t length = std::min({open, m_random.Range(6, 16), room});
            std::vector<int32_t> need = left;
            int32_t fits = 0;
            for (int32_t n = 0; n < length; ++n) {
                const int32_t k = ((entry.kind - 1 - n) % kinds + kinds) % kinds;
                if (--need[size_t(k)] < 0) break;
                ++fits;
            }
            if (fits == 0) continue;
            for (int32_t n = 0; n < fits; ++n) {
                const int32_t k = ((entry.kind - 1 - n) % kinds + kinds) % kinds;
                double px, py;
                RingPoint(rb, t0 + sign * n * gap, px, py);
                walks.push_back({k, px, py});
                left[size_t(k)]--;
            }
            open -= fits;
            used.insert(b);
        }
        if (open > 0) Fail(s, "no block is left for the open walks of pedestrian nodes");
        std::vector<Node> all;
        for (const auto& l : loopNodes) all.insert(all.end(), l.begin(), l.end());
        all.insert(all.end(), walks.begin(), walks.end());
        CheckNodes(s, all, kinds, loops, looped);
        for (const Node& n : all) Add(objects[size_t(n.kind)], int32_t(std::lround(n.x)), int32_t(std::lround(n.y)));
    }

    // The walking rule the nodes rely on: following the nearest node of the next kind from any
    // node ends in one of the loops, the loops are as many and as long as asked, and the nearest
    // node of the kind before leads back round each loop.
    void CheckNodes(const Statement& s, const std::vector<Node>& nodes, int32_t kinds, int32_t loops, int32_t looped) {
        const size_t n = nodes.size();
        auto nearest = [&](size_t from, int32_t kind) {
            size_t best = n;
            double bd = 1e300;
            for (size_t j = 0; j < n; ++j) {
                if (nodes[j].kind != kind) continue;
                const double dx = nodes[j].x - nodes[from].x, dy = nodes[j].y - nodes[from].y, d = dx * dx + dy * dy;
                if (d < bd) bd = d, best = j;
            }
            return best;
        };
        std::vector<size_t> next(n), prev(n);
        for (size_t i = 0; i < n; ++i) {
            next[i] = nearest(i, (nodes[i].kind + 1) % kinds);
            prev[i] = nearest(i, (nodes[i].kind + kinds - 1) % kinds);
        }
        std::vector<int32_t> state(n, 0);  // 0 unseen, 1 on the walk, 2 done
        int32_t cycles = 0, onCycles = 0;
        for (size_t i = 0; i < n; ++i) {
            std::vector<size_t> path;
            size_t k = i;
            while (state[k] == 0) state[k] = 1, path.push_back(k), k = next[k];
            if (state[k] == 1) {
                ++cycles;
                for (size_t c = k;;) {
                    ++onCycles;
                    if (next[prev[next[c]]] != next[c] || prev[next[c]] != c) Fail(s, "a loop of nodes does not lead back");
                    c = next[c];
                    if (c == k) break;
                }
            }
            for (size_t p : path) state[p] = 2;
        }
        if (cycles != loops || onCycles != looped)
            Fail(s, "the nodes make " + std::to_string(cycles) + " loops of " + std::to_string(onCycles) + " nodes");
    }

    // ---- counts ----------------------------------------------------------------------------
    void CheckCounts() {
        for (const MarkerPool& p : m_markerPools)
            if (p.full || p.half) FailAt(p.line, "markers are left over: 'traffic' must follow them");
    }

    const Description& m_d;
    RoomLayout& m_out;
    CRandom m_random;
    int32_t m_cell = 149, m_n = 0;
    std::vector<uint8_t> m_ground, m_use;
    std::vector<int32_t> m_xs, m_ys, m_exits;
    std::vector<Point> m_fixed;
    std::vector<MarkerPool> m_markerPools;
    std::vector<Marker> m_markers;
    CSums m_sums[3];
    std::vector<std::pair<int32_t, int32_t>> m_signals;
    std::set<std::pair<int32_t, int32_t>> m_stopPlaces;
};

}  // namespace

void City_Build(const Description& d, RoomLayout& out) {
    CCity city(d, out);
    city.Build();
}

}  // namespace layout
