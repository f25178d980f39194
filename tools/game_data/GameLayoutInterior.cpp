// The mission interiors: a building outline on a grid of 75-pixel cells, split into rooms by
// partitions (each room reachable through a gap in the partition that made it), doors in some of
// the gaps, windows and glass in the outline, and the furniture, lights, characters, patrol
// markers and pedestrian nodes on the floor. The wall segments stand one to a cell, unscaled and
// unturned, so that neighbouring segments touch; their number is brought to the one asked for
// by widening open gaps or by pillars.
#include <algorithm>
#include <cmath>
#include <map>

#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameLayoutInternal.h"

namespace layout {

namespace {

[[noreturn]] void Fail(const Statement& s, const std::string& text) { throw CDescriptionError{s.line, text}; }

enum CellKind : uint8_t { kOutside = 0, kFloor = 1, kWall = 2, kGap = 3, kPaint = 4 };
enum CellUse : uint8_t { kKeep = 1, kSwing = 2, kTaken = 4, kJunction = 8 };

struct Rect {
    int32_t x0, y0, x1, y1;  // cells, both ends included
    int32_t W() const { return x1 - x0 + 1; }
    int32_t H() const { return y1 - y0 + 1; }
    int32_t Area() const { return W() * H(); }
};

struct Partition {
    bool across;  // a row of walls (its gaps take doors at 0 or 180) or a column (90 or 270)
    int32_t line, from, to;
    int32_t gaps = 0;
    int32_t ways = 0;  // the gaps a walker can go through: all but those of locked doors
};

// A place in the walls for a door, a window or a pane: the record's position and angle.
struct Slot {
    int32_t x, y;
    float angle;
};

class CInterior {
public:
    CInterior(const Description& d, RoomLayout& out) : m_d(d), m_out(out), m_random(d.seed) {}

    void Build() {
        const Statement* grid = m_d.One("grid");
        m_g = grid ? grid->Int(1) : 75;
        m_nx = m_out.width / m_g;
        m_ny = m_out.height / m_g;
        m_kind.assign(size_t(m_nx) * size_t(m_ny), kOutside);
        m_use.assign(m_kind.size(), 0);
        const Statement* building = m_d.One("building");
        if (!building) throw CDescriptionError{0, "an interior needs its 'building' outline"};
        const Point a = Point_Parse(*building, 1), b = Point_Parse(*building, 2);
        m_outline = {a.x / m_g, a.y / m_g, b.x / m_g - 1, b.y / m_g - 1};
        if (m_outline.x0 < 1 || m_outline.y0 < 1 || m_outline.x1 >= m_nx - 1 || m_outline.y1 >= m_ny - 1 ||
            m_outline.W() < 12 || m_outline.H() < 12)
            Fail(*building, "the building does not fit the room");
        for (int32_t y = m_outline.y0; y <= m_outline.y1; ++y)
            for (int32_t x = m_outline.x0; x <= m_outline.x1; ++x) {
                const bool edge = x == m_outline.x0 || x == m_outline.x1 || y == m_outline.y0 || y == m_outline.y1;
                Kind(x, y) = edge ? kWall : kFloor;
            }
        m_out.ground.push_back({Ground::Floor, a.x, a.y, b.x - a.x, b.y - a.y});
        // Places given by the description stay floor: the fixed instances and kept points.
        for (const Statement* s : m_d.All("place")) Keep(*s, s->Int(2), s->Int(3), 2);
        for (const Statement* s : m_d.All("keep"))
            for (size_t i = 1; i < s->words.size(); ++i) {
                const Point p = Point_Parse(*s, i);
                Keep(*s, p.x, p.y, 2);
            }
        Plan();
        // The gaps first, then the walls round them, whatever order the records come in.
        for (const Statement& s : m_d.statements) {
            const std::string& w = s.words[0];
            if (w == "doors" || w == "locked" || w == "windows" || w == "glass") m_gapSlots[&s] = GapSlots(s);
            if (s.words[0] == "painting") m_gapSlots[&s] = PaintedCells(s);
        }
        FinishWalls(*m_d.One("walls"));
        for (const Statement& s : m_d.statements) Run(s);
        if (!m_codedDone && !Coded_Records(m_out.roomIndex).empty())
            throw CDescriptionError{0, "the room has coded records but no 'coded' statement"};
    }

private:
    uint8_t& Kind(int32_t x, int32_t y) { return m_kind[size_t(y) * size_t(m_nx) + size_t(x)]; }
    uint8_t& Use(int32_t x, int32_t y) { return m_use[size_t(y) * size_t(m_nx) + size_t(x)]; }
    bool In(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_nx && y < m_ny; }
    int32_t Mid(int32_t c) const { return c * m_g + m_g / 2; }

    void Keep(const Statement& s, int32_t px, int32_t py, int32_t reach) {
        const int32_t cx = px / m_g, cy = py / m_g;
        if (cx <= m_outline.x0 || cx >= m_outline.x1 || cy <= m_outline.y0 || cy >= m_outline.y1)
            Fail(s, "the point " + std::to_string(px) + "," + std::to_string(py) + " lies outside the building");
        for (int32_t y = cy - reach; y <= cy + reach; ++y)
            for (int32_t x = cx - reach; x <= cx + reach; ++x)
                if (In(x, y)) Use(x, y) |= kKeep;
    }

    // ---- the plan --------------------------------------------------------------------------
    // Rooms split from the inside of the outline until the walls, less the gaps they will get,
    // reach the number asked for.
    void Plan() {
        const Statement* walls = m_d.One("walls");
        if (!walls) throw CDescriptionError{0, "an interior needs its 'walls'"};
        m_wallTarget = walls->Int(2);
        // Doors go into the partitions, panes into the outline; every partition gets a gap.
        int32_t doorGaps = 0, paneGaps = 0;
        for (const char* k : {"doors", "locked", "windows", "glass"})
            for (const Statement* s : m_d.All(k))
                for (const Share& sh : Shares_Parse(*s, 2)) (k[0] == 'd' || k[0] == 'l' ? doorGaps : paneGaps) += sh.count;
        int32_t painted = 0;
        for (const Statement* p : m_d.All("painting")) painted += p->Int(2);
        m_rooms.push_back({m_outline.x0 + 1, m_outline.y0 + 1, m_outline.x1 - 1, m_outline.y1 - 1});
        const int32_t minSide = 8;
        for (;;) {
            int32_t wallCells = 0;
            for (uint8_t k : m_kind) wallCells += k == kWall;
            const int32_t expected =
                wallCells - painted - 2 * (paneGaps + std::max<int32_t>(int32_t(m_partitions.size()), doorGaps));
            if (expected >= m_wallTarget) break;
            // The largest room that can be split, across its longer side.
            bool split = false;
            for (size_t r : RoomsByArea())
                if ((split = Split(r, minSide))) break;
            if (!split) break;
        }
        // A partition of each way that doors need, even where the walls are enough without it.
        for (bool across : {true, false}) {
            int32_t needed = 0;
            for (const char* k : {"doors", "locked"})
                for (const Statement* s : m_d.All(k))
                    for (const Share& sh : Shares_Parse(*s, 2)) needed += (sh.a == 0 || sh.a == 180) == across ? sh.count : 0;
            bool have = false;
            for (const Partition& p : m_partitions) have = have || p.across == across;
            if (!needed || have) continue;
            bool split = false;
            for (size_t r : RoomsByArea())
                if ((split = Split(r, minSide, across ? 1 : 0))) break;
            if (!split) throw CDescriptionError{0, "the building is too small for its doors"};
        }
        MarkJunctions();
    }

    // Junctions: wall cells where walls meet; no gap goes there.
    void MarkJunctions() {
        for (int32_t y = 1; y + 1 < m_ny; ++y)
            for (int32_t x = 1; x + 1 < m_nx; ++x) {
                if (Kind(x, y) != kWall) continue;
                const bool h = Kind(x - 1, y) == kWall || Kind(x + 1, y) == kWall;
                const bool v = Kind(x, y - 1) == kWall || Kind(x, y + 1) == kWall;
                if (h && v) Use(x, y) |= kJunction;
            }
    }

    // The rooms from the largest down, ties in the order given.
    std::vector<size_t> RoomsByArea(std::vector<size_t> order = {}) const {
        if (order.empty())
            for (size_t i = 0; i < m_rooms.size(); ++i) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_rooms[a].Area() > m_rooms[b].Area(); });
        return order;
    }

    // Splits a room across its longer side, or the way asked (1 across, 0 down, -1 either).
    bool Split(size_t index, int32_t minSide, int32_t way = -1) {
        const Rect r = m_rooms[index];
        const bool across = way >= 0 ? way == 1 : r.H() > r.W() || (r.H() == r.W() && m_random.Below(2));
        const int32_t lo = (across ? r.y0 : r.x0) + minSide, hi = (across ? r.y1 : r.x1) - minSide;
        if (lo > hi) return false;
        for (int32_t tries = 0; tries < 20; ++tries) {
            const int32_t at = m_random.Range(lo, hi);
            bool clear = true;
            for (int32_t k = across ? r.x0 : r.y0; k <= (across ? r.x1 : r.y1) && clear; ++k) {
                const int32_t x = across ? k : at, y = across ? at : k;
                clear = !(Use(x, y) & kKeep);
            }
            if (!clear) continue;
            for (int32_t k = across ? r.x0 : r.y0; k <= (across ? r.x1 : r.y1); ++k) {
                const int32_t x = across ? k : at, y = across ? at : k;
                Kind(x, y) = kWall;
            }
            m_partitions.push_back({across, at, across ? r.x0 : r.y0, across ? r.x1 : r.y1});
            Rect first = r, second = r;
            if (across) first.y1 = at - 1, second.y0 = at + 1;
            else first.x1 = at - 1, second.x0 = at + 1;
            m_rooms[index] = first;
            m_rooms.push_back(second);
            return true;
        }
        return false;
    }

    // A free place for a gap of two cells in a partition or in the outline: both cells walls,
    // no junction, floor on both sides (inside on one side for the outline), a wall cell left
    // between it and any other gap.
    bool GapFits(bool across, int32_t line, int32_t at, bool outline) {
        for (int32_t k = at - 1; k <= at + 2; ++k) {
            const int32_t x = across ? k : line, y = across ? line : k;
            if (!In(x, y)) return false;
            const uint8_t kind = Kind(x, y);
            if (k == at - 1 || k == at + 2) {
                if (kind == kGap) return false;
                continue;
            }
            if (kind != kWall || (Use(x, y) & kJunction)) return false;
            const int32_t ax = across ? x : x - 1, ay = across ? y - 1 : y, bx = across ? x : x + 1, by = across ? y + 1 : y;
            const bool aFloor = In(ax, ay) && Kind(ax, ay) == kFloor, bFloor = In(bx, by) && Kind(bx, by) == kFloor;
            if (outline ? !(aFloor || bFloor) : !(aFloor && bFloor)) return false;
        }
        return true;
    }

    // Opens the gap; the two cells on either side stay clear, where a door's leaf swings and
    // where the way through runs.
    void CutGap(bool across, int32_t line, int32_t at) {
        for (int32_t k = at; k <= at + 1; ++k) {
            const int32_t x = across ? k : line, y = across ? line : k;
            Kind(x, y) = kGap;
            for (int32_t d = -2; d <= 2; ++d) {
                const int32_t sx = across ? x : x + d, sy = across ? y + d : y;
                if (In(sx, sy)) Use(sx, sy) |= kSwing;
            }
        }
    }

    // A gap of two cells in a random partition of the orientation; `passable` unless a locked door
    // will stand in it.
    bool PartitionGap(bool across, int32_t& line, int32_t& at, bool passable = true) {
        std::vector<size_t> order;
        for (size_t i = 0; i < m_partitions.size(); ++i)
            if (m_partitions[i].across == across) order.push_back(i);
        m_random.Shuffle(order);
        // Partitions without a gap first.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_partitions[a].gaps < m_partitions[b].gaps; });
        for (size_t i : order) {
            Partition& p = m_partitions[i];
            std::vector<int32_t> places;
            for (int32_t k = p.from; k + 1 <= p.to; ++k)
                if (GapFits(across, p.line, k, false)) places.push_back(k);
            if (places.empty()) continue;
            at = places[size_t(m_random.Below(int32_t(places.size())))];
            line = p.line;
            CutGap(across, line, at);
            ++p.gaps;
            if (passable) ++p.ways;
            return true;
        }
        return false;
    }

    // A gap of two cells in the outline: a row of it (top or bottom) or a column (left or right).
    bool OutlineGap(bool across, int32_t& line, int32_t& at) {
        for (int32_t tries = 0; tries < 1000; ++tries) {
            line = across ? (m_random.Below(2) ? m_outline.y0 : m_outline.y1) : (m_random.Below(2) ? m_outline.x0 : m_outline.x1);
            at = across ? m_random.Range(m_outline.x0 + 2, m_outline.x1 - 3) : m_random.Range(m_outline.y0 + 2, m_outline.y1 - 3);
            if (!GapFits(across, line, at, true)) continue;
            CutGap(across, line, at);
            return true;
        }
        return false;
    }

    // The record's position for a leaf hinged at one end of the gap, or for a pane set in it:
    // origin offsets along the gap for the angles 0, 90, 180, 270.
    Slot SlotOf(bool across, int32_t line, int32_t at, float angle, int32_t near0, int32_t near180) {
        const int32_t start = at * m_g, wall = Mid(line);
        const int32_t a = int32_t(angle);
        // Unturned and at 180 the object runs along x; at 90 and 270 along y, with its own x axis
        // pointing up (90) or down (270).
        int32_t offset = a == 0 || a == 270 ? near0 : near180;
        return across ? Slot{start + offset, wall, angle} : Slot{wall, start + offset, angle};
    }

    // ---- statements ------------------------------------------------------------------------
    void Run(const Statement& s) {
        const std::string& w = s.words[0];
        if (w == "place") {
            m_out.instances.push_back(Place_Parse(s));
        } else if (w == "walls") {
            Walls(s);
        } else if (w == "painting") {
            for (const Slot& c : m_gapSlots[&s]) Add(Object_Require(s, 1), c.x, c.y);
        } else if (w == "doors" || w == "locked" || w == "windows" || w == "glass") {
            Emit(s, Object_Require(s, 1), m_gapSlots[&s]);
        } else if (w == "lights") {
            Lights(s);
        } else if (w == "floor" || w == "start") {
            Floor(s);
        } else if (w == "tabletop") {
            Tabletop(s);
        } else if (w == "dance") {
            Dance(s);
        } else if (w == "patrol") {
            Patrol(s);
        } else if (w == "loops") {
            Loops(s);
        } else if (w == "coded") {
            Coded(s);
        } else if (w != "room" && w != "seed" && w != "grid" && w != "building" && w != "keep" && w != "code") {
            Fail(s, "'" + w + "' is not a statement of an interior");
        }
    }

    void Add(int32_t object, int32_t x, int32_t y, float angle = 0, uint32_t colour = 0xFFFFFFFFu) {
        m_out.instances.emplace_back(Instance_At(object, x, y, angle)).colour = colour;
    }

    // The angles of count things from the shares, shuffled.
    std::vector<float> AnglesOf(const Statement& s, size_t from, int32_t& count) {
        std::vector<float> angles;
        for (const Share& sh : Shares_Parse(s, from)) angles.insert(angles.end(), size_t(sh.count), sh.a);
        m_random.Shuffle(angles);
        count = int32_t(angles.size());
        return angles;
    }

    // "doors|locked <object> <angle:count> ...": doors in the partitions, where one more room is
    // split the way a door needs when the partitions of that way are full; "windows|glass ...":
    // panes in the outline. A door's leaf reaches 150 pixels from its hinge, at the gap's left
    // (0) or upper (270) end or at its right (180) or lower (90) end; a pane's sprite runs 37
    // pixels behind its origin and 113 ahead. Of obj_Door, obj_WindowBlock and the lights, as many
    // places as the room has coded records take those codes (see 'coded').
    std::vector<Slot> GapSlots(const Statement& s) {
        const bool door = s.words[0] == "doors" || s.words[0] == "locked";
        int32_t count = 0;
        std::vector<Slot> slots;
        for (float angle : AnglesOf(s, 2, count)) {
            const bool across = angle == 0 || angle == 180;
            int32_t line = 0, at = 0;
            if (door) {
                while (!PartitionGap(across, line, at, s.words[0] != "locked")) {
                    bool split = false;
                    for (size_t r : RoomsByArea())
                        if ((split = Split(r, 6, across ? 1 : 0))) break;
                    if (!split) Fail(s, "no partition has room for another door");
                    MarkJunctions();
                }
                slots.push_back(SlotOf(across, line, at, angle, 0, 2 * m_g));
            } else {
                if (!OutlineGap(across, line, at)) Fail(s, "the outline has no room for another pane");
                slots.push_back(SlotOf(across, line, at, angle, 37, 2 * m_g - 37));
            }
        }
        return slots;
    }

    // Slots of an object: the first ones, in a random order, go to the room's coded records of
    // that object; the others are placed here.
    void Emit(const Statement& s, int32_t object, std::vector<Slot> slots) {
        m_random.Shuffle(slots);
        int32_t coded = 0;
        for (const CodedRecord& r : Coded_Records(m_out.roomIndex)) coded += r.object == object;
        if (coded > int32_t(slots.size())) Fail(s, "fewer places than the room's coded records of the object");
        std::vector<Slot>& codedSlots = m_slots[object];
        codedSlots.assign(slots.begin(), slots.begin() + coded);
        for (size_t i = size_t(coded); i < slots.size(); ++i) Add(object, slots[i].x, slots[i].y, slots[i].angle);
    }

    // "walls <object> <count>": the segments, one to a wall cell, row by row. Open gaps are
    // widened, or pillars stood in the rooms, until the count is met.
    void FinishWalls(const Statement& s) {
        // Every partition gets a way through, a doorway without a door where no door went or only
        // a locked one: a locked door never opens, and the enemies' planner never goes through it.
        for (Partition& p : m_partitions) {
            if (p.ways) continue;
            int32_t line = 0, at = 0;
            std::vector<int32_t> places;
            for (int32_t k = p.from; k + 1 <= p.to; ++k)
                if (GapFits(p.across, p.line, k, false)) places.push_back(k);
            if (places.empty()) Fail(s, "a partition has no room for a doorway");
            at = places[size_t(m_random.Below(int32_t(places.size())))];
            line = p.line;
            CutGap(p.across, line, at);
            m_doorways.push_back({p.across, line, at});
            ++p.gaps;
            p.ways = 1;
        }
        int32_t walls = 0;
        for (uint8_t k : m_kind) walls += k == kWall;
        // Too many: widen the doorways a cell at a time, opening new ones where they run out.
        for (int32_t tries = 0; walls > m_wallTarget && tries < 100000; ++tries) {
            if (m_doorways.empty() || tries % 200 == 199) {
                int32_t line = 0, at = 0;
                const bool across = m_random.Below(2) == 0;
                if (walls - 2 < m_wallTarget || !PartitionGap(across, line, at)) continue;
                m_doorways.push_back({across, line, at});
                walls -= 2;
                continue;
            }
            Doorway& d = m_doorways[size_t(m_random.Below(int32_t(m_doorways.size())))];
            const int32_t side = m_random.Below(2) ? d.at - 1 : d.at + d.width;
            const int32_t x = d.across ? side : d.line, y = d.across ? d.line : side;
            if (!In(x, y) || Kind(x, y) != kWall || (Use(x, y) & kJunction)) continue;
            const int32_t ax = d.across ? x : x - 1, ay = d.across ? y - 1 : y, bx = d.across ? x : x + 1, by = d.across ? y + 1 : y;
            if (Kind(ax, ay) != kFloor || Kind(bx, by) != kFloor) continue;
            Kind(x, y) = kGap;
            if (side < d.at) d.at = side;
            ++d.width;
            --walls;
        }
        // Too few: pillars, one cell each, with floor all round.
        std::vector<std::pair<int32_t, int32_t>> free;
        for (int32_t y = m_outline.y0 + 2; y <= m_outline.y1 - 2; ++y)
            for (int32_t x = m_outline.x0 + 2; x <= m_outline.x1 - 2; ++x) free.push_back({x, y});
        m_random.Shuffle(free);
        for (const auto& [x, y] : free) {
            if (walls >= m_wallTarget) break;
            bool open = !(Use(x, y) & (kKeep | kSwing));
            for (int32_t dy = -2; dy <= 2 && open; ++dy)
                for (int32_t dx = -2; dx <= 2 && open; ++dx) open = Kind(x + dx, y + dy) == kFloor;
            if (!open) continue;
            Kind(x, y) = kWall;
            ++walls;
        }
        if (walls != m_wallTarget)
            Fail(s, "the plan holds " + std::to_string(walls) + " wall segments, not " + std::to_string(m_wallTarget));
    }

    void Walls(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        for (int32_t y = 0; y < m_ny; ++y)
            for (int32_t x = 0; x < m_nx; ++x)
                if (Kind(x, y) == kWall) Add(object, Mid(x), Mid(y));
    }

    // "painting <object> <count>": painted segments in the outline, in place of plain ones.
    std::vector<Slot> PaintedCells(const Statement& s) {
        std::vector<Slot> cells;
        for (int32_t k = s.Int(2); k > 0; --k) {
            for (int32_t tries = 0;; ++tries) {
                if (tries > 1000) Fail(s, "no outline wall is left for a painting");
                const int32_t x = m_random.Range(m_outline.x0 + 2, m_outline.x1 - 2);
                const int32_t y = m_random.Below(2) ? m_outline.y0 : m_outline.y1;
                if (Kind(x, y) != kWall || (Use(x, y) & kJunction)) continue;
                Kind(x, y) = kPaint;
                cells.push_back({Mid(x), Mid(y), 0});
                break;
            }
        }
        return cells;
    }

    // A floor cell free of everything, in a given room (or any, with room -1), not in the rooms
    // to avoid.
    bool FreeCell(int32_t room, int32_t& cx, int32_t& cy, bool avoidStart) {
        for (int32_t tries = 0; tries < 4000; ++tries) {
            const int32_t ri = room >= 0 ? room : m_random.Below(int32_t(m_rooms.size()));
            if (room < 0 && avoidStart && ri == m_startRoom && m_rooms.size() > 1) continue;
            const Rect& r = m_rooms[size_t(ri)];
            const int32_t x = m_random.Range(r.x0, r.x1), y = m_random.Range(r.y0, r.y1);
            if (Kind(x, y) != kFloor || (Use(x, y) & (kKeep | kSwing | kTaken))) continue;
            cx = x;
            cy = y;
            return true;
        }
        return false;
    }

    // Whether a walker can plan its way to and from the cell's middle: the motion grid, in squares
    // of 32 pixels, blocks every square that a solid thing's box touches, and the square must be
    // one from which the room's ways out can be reached.
    bool Clear(int32_t x, int32_t y) {
        if (!In(x, y) || Kind(x, y) != kFloor || (Use(x, y) & (kKeep | kSwing | kTaken))) return false;
        const double left = double(Mid(x) / 32 * 32), top = double(Mid(y) / 32 * 32);
        for (const LayoutInstance& i : m_out.instances) {
            double l, t, r, b;
            if (SolidBox(i, l, t, r, b) && r >= left && l < left + 32 && b >= top && t < top + 32) return false;
        }
        return WaysJoined(RoomOf(x, y), nullptr, Mid(x), Mid(y));
    }

    // Whether, on the motion grid's squares within the room and its walls, the middles of the gaps
    // in its walls (a shut door frees its squares; a locked one does not) are joined to each other,
    // and to the point (px, py) when one is given, with the thing `extra` stood there as well.
    bool WaysJoined(int32_t room, const LayoutInstance* extra, int32_t px = -1, int32_t py = -1) {
        if (room < 0) return true;
        const Rect& r = m_rooms[size_t(room)];
        const int32_t sx0 = (r.x0 - 1) * m_g / 32, sx1 = ((r.x1 + 2) * m_g - 1) / 32;
        const int32_t sy0 = (r.y0 - 1) * m_g / 32, sy1 = ((r.y1 + 2) * m_g - 1) / 32;
        const int32_t w = sx1 - sx0 + 1, h = sy1 - sy0 + 1;
        std::vector<uint8_t> blocked(size_t(w) * size_t(h), 0);
        auto block = [&](const LayoutInstance& i) {
            double l, t, rr, b;
            if (i.object == game::obj::obj_Door || !SolidBox(i, l, t, rr, b)) return;
            const int32_t i0 = std::max(sx0, int32_t(std::floor(l / 32))), i1 = std::min(sx1, int32_t(std::floor(rr / 32)));
            const int32_t j0 = std::max(sy0, int32_t(std::floor(t / 32))), j1 = std::min(sy1, int32_t(std::floor(b / 32)));
            for (int32_t j = j0; j <= j1; ++j)
                for (int32_t k = i0; k <= i1; ++k) blocked[size_t(j - sy0) * size_t(w) + size_t(k - sx0)] = 1;
        };
        for (const LayoutInstance& i : m_out.instances) block(i);
        if (extra) block(*extra);
        auto square = [&](int32_t x, int32_t y) { return (y / 32 - sy0) * w + (x / 32 - sx0); };
        std::vector<int32_t> anchors;
        for (int32_t y = r.y0 - 1; y <= r.y1 + 1; ++y)
            for (int32_t x = r.x0 - 1; x <= r.x1 + 1; ++x) {
                const bool ring = x == r.x0 - 1 || x == r.x1 + 1 || y == r.y0 - 1 || y == r.y1 + 1;
                if (ring && In(x, y) && Kind(x, y) == kGap && !blocked[size_t(square(Mid(x), Mid(y)))])
                    anchors.push_back(square(Mid(x), Mid(y)));
            }
        if (px >= 0) {
            if (blocked[size_t(square(px, py))]) return false;
            anchors.push_back(square(px, py));
        }
        if (anchors.size() < 2) return true;
        std::vector<uint8_t> seen(blocked.size(), 0);
        std::vector<int32_t> queue{anchors[0]};
        seen[size_t(anchors[0])] = 1;
        for (size_t k = 0; k < queue.size(); ++k) {
            const int32_t at = queue[k], x = at % w, y = at / w;
            const int32_t next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const size_t c = size_t(n[1]) * size_t(w) + size_t(n[0]);
                if (seen[c] || blocked[c]) continue;
                seen[c] = 1;
                queue.push_back(int32_t(c));
            }
        }
        for (int32_t a : anchors)
            if (!seen[size_t(a)]) return false;
        return true;
    }

    // The box of a solid thing as its room will have it: its sprite's box about the origin, scaled,
    // and when turned the box round the turned corners (either way round).
    static bool SolidBox(const LayoutInstance& i, double& l, double& t, double& r, double& b) {
        static const std::map<int32_t, const game::SpriteRecord*> sprites = [] {
            std::map<int32_t, const game::SpriteRecord*> out;
            for (int32_t k = 0; k < game::kSpriteCount; ++k) out[game::kSprites[k].index] = &game::kSprites[k];
            return out;
        }();
        bool solid = false;
        for (int32_t o = i.object; o >= 0 && !solid; o = game::Object(o).parent)
            solid = o == game::obj::obj_ParentBlock || o == game::obj::obj_ParentBlockPass ||
                    o == game::obj::obj_ParentBlockJump;
        if (!solid) return false;
        const auto found = sprites.find(game::Object(i.object).sprite);
        if (found == sprites.end()) return false;
        const game::SpriteRecord& sp = *found->second;
        const double x0 = (sp.bboxLeft >= 0 ? sp.bboxLeft : 0) - sp.xOrigin;
        const double x1 = (sp.bboxRight >= 0 ? sp.bboxRight + 1 : sp.width) - sp.xOrigin;
        const double y0 = (sp.bboxTop >= 0 ? sp.bboxTop : 0) - sp.yOrigin;
        const double y1 = (sp.bboxBottom >= 0 ? sp.bboxBottom + 1 : sp.height) - sp.yOrigin;
        const double a = i.rotation * M_PI / 180, c = std::cos(a), sn = std::sin(a);
        l = t = 1e18;
        r = b = -1e18;
        for (double px : {x0 * i.xScale, x1 * i.xScale}) {
            for (double py : {y0 * i.yScale, y1 * i.yScale}) {
                for (double k : {1.0, -1.0}) {
                    const double qx = px * c + k * py * sn, qy = -k * px * sn + py * c;
                    l = std::min(l, i.x + qx);
                    r = std::max(r, i.x + qx);
                    t = std::min(t, i.y + qy);
                    b = std::max(b, i.y + qy);
                }
            }
        }
        return true;
    }

    // The clear cell of the same room nearest to (cx, cy), ring by ring and without a draw, so that
    // the rest of the layout stays as it was; the cell itself when the room has none.
    void NearestClear(int32_t& cx, int32_t& cy) {
        const int32_t room = RoomOf(cx, cy);
        if (room < 0) return;
        const Rect& r = m_rooms[size_t(room)];
        const int32_t reach = std::max(r.x1 - r.x0, r.y1 - r.y0);
        for (int32_t ring = 0; ring <= reach; ++ring) {
            for (int32_t y = cy - ring; y <= cy + ring; ++y) {
                for (int32_t x = cx - ring; x <= cx + ring; ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != ring) continue;
                    if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1 || !Clear(x, y)) continue;
                    cx = x;
                    cy = y;
                    return;
                }
            }
        }
    }

    int32_t RoomOf(int32_t cx, int32_t cy) const {
        for (size_t i = 0; i < m_rooms.size(); ++i) {
            const Rect& r = m_rooms[i];
            if (cx >= r.x0 && cx <= r.x1 && cy >= r.y0 && cy <= r.y1) return int32_t(i);
        }
        return -1;
    }

    // "floor <object> <count> [angles a:n ...]": on free floor cells, a few pixels off their
    // middle, turned by a quarter turn at random unless angles are given; characters keep out of
    // the start room. "start <object> [x,y]": the player's room, at the point or anywhere; later
    // starts go into the same room.
    void Floor(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        if (s.words[0] == "start") {
            int32_t cx = 0, cy = 0;
            if (s.Has(2)) {
                const Point p = Point_Parse(s, 2);
                Add(object, p.x, p.y);
                m_startRoom = RoomOf(p.x / m_g, p.y / m_g);
                return;
            }
            if (!FreeCell(m_startRoom, cx, cy, false)) Fail(s, "no floor is free in the start room");
            if (m_startRoom < 0) m_startRoom = RoomOf(cx, cy);
            Use(cx, cy) |= kTaken;
            Add(object, Mid(cx), Mid(cy));
            return;
        }
        const int32_t count = s.Int(2);
        std::vector<float> angles;
        if (s.Has(3)) {
            if (s.Word(3) != "angles") Fail(s, "floor props take 'angles'");
            int32_t n = 0;
            angles = AnglesOf(s, 4, n);
            if (n != count) Fail(s, "the angles do not add up to the count");
        }
        for (int32_t i = 0; i < count; ++i) {
            // A solid prop that would close off part of its room from the ways out (a row of props
            // across it, or a pocket against a wall) goes elsewhere; its cell stays taken.
            for (;;) {
                int32_t cx = 0, cy = 0;
                if (!FreeCell(-1, cx, cy, IsCharacter(object))) Fail(s, "no floor is left");
                Use(cx, cy) |= kTaken;
                const float angle = angles.empty() ? float(90 * m_random.Below(4)) : angles[size_t(i)];
                const int32_t jitter = IsCharacter(object) ? 0 : 15;
                const int32_t x = Mid(cx) + m_random.Range(-jitter, jitter), y = Mid(cy) + m_random.Range(-jitter, jitter);
                const LayoutInstance candidate = Instance_At(object, x, y, IsCharacter(object) ? 0.0f : angle);
                if (!WaysJoined(RoomOf(cx, cy), &candidate)) continue;
                Add(object, x, y, IsCharacter(object) ? 0.0f : angle);
                break;
            }
            m_placed[object].push_back(int32_t(m_out.instances.size() - 1));
        }
    }

    bool IsCharacter(int32_t object) const {
        const std::string name = game::Object(object).name;
        return name == "obj_Enemy1" || name == "obj_NPC" || name == "obj_Kubo" || name == "obj_Thomas" ||
               name == "obj_Shuba" || name == "obj_Boris" || name == "obj_NPCDead";
    }

    // "tabletop <object> <count> on <object> ...": on the props named, a little off their middle.
    void Tabletop(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        const int32_t count = s.Int(2);
        if (s.Word(3) != "on") Fail(s, "tabletop props stand 'on' other props");
        std::vector<int32_t> under;
        for (size_t i = 4; i < s.words.size(); ++i) {
            const auto it = m_placed.find(Object_Require(s, i));
            if (it != m_placed.end()) under.insert(under.end(), it->second.begin(), it->second.end());
        }
        if (under.empty()) Fail(s, "none of the props to stand on is placed yet");
        m_random.Shuffle(under);
        for (int32_t i = 0; i < count; ++i) {
            const LayoutInstance& base = m_out.instances[size_t(under[size_t(i) % under.size()])];
            Add(object, base.x + m_random.Range(-25, 25), base.y + m_random.Range(-25, 25), float(m_random.Below(360)));
        }
    }

    // "dance <object>:<count> ...": floor tiles two cells apart, row by row over the largest
    // rooms, the objects mixed.
    void Dance(const Statement& s) {
        std::vector<int32_t> tiles;
        for (size_t i = 1; i < s.words.size(); ++i) {
            const std::string& w = s.words[i];
            const size_t colon = w.find(':');
            if (colon == std::string::npos) Fail(s, "'" + w + "' is not object:count");
            const int32_t object = Object_ByName(w.substr(0, colon));
            if (object < 0) Fail(s, "no object is named '" + w.substr(0, colon) + "'");
            tiles.insert(tiles.end(), size_t(atoi(w.c_str() + colon + 1)), object);
        }
        m_random.Shuffle(tiles);
        size_t next = 0;
        for (size_t r : RoomsByArea()) {
            const Rect& room = m_rooms[r];
            for (int32_t y = room.y0 + 2; y + 1 <= room.y1 - 2 && next < tiles.size(); y += 2)
                for (int32_t x = room.x0 + 2; x + 1 <= room.x1 - 2 && next < tiles.size(); x += 2) {
                    bool free = true;
                    for (int32_t dy = 0; dy <= 1; ++dy)
                        for (int32_t dx = 0; dx <= 1; ++dx)
                            free = free && Kind(x + dx, y + dy) == kFloor && !(Use(x + dx, y + dy) & (kTaken | kKeep | kSwing));
                    if (!free) continue;
                    for (int32_t dy = 0; dy <= 1; ++dy)
                        for (int32_t dx = 0; dx <= 1; ++dx) Use(x + dx, y + dy) |= kTaken;
                    Add(tiles[next++], (x + 1) * m_g, (y + 1) * m_g);
                }
            if (next == tiles.size()) return;
        }
        Fail(s, "the rooms have no floor left for the dance tiles");
    }

    // "lights <object> <total> [colours rrggbb ...]": lights over every room, more over the
    // larger ones, each room in one colour; the room's coded lights take the first of them.
    void Lights(const Statement& s) {
        const int32_t object = Object_Require(s, 1);
        const int32_t total = s.Int(2);
        std::vector<uint32_t> palette;
        if (s.Has(3)) {
            if (s.Word(3) != "colours") Fail(s, "lights take 'colours'");
            for (size_t i = 4; i < s.words.size(); ++i) palette.push_back(uint32_t(strtoul(s.words[i].c_str(), nullptr, 16)));
        }
        std::vector<size_t> order(m_rooms.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        m_random.Shuffle(order);
        order = RoomsByArea(order);
        std::vector<Slot> slots;
        std::vector<uint32_t> colours;
        for (int32_t i = 0; i < total; ++i) {
            const Rect& r = m_rooms[order[size_t(i) % order.size()]];
            const int32_t x = m_random.Range(r.x0, r.x1), y = m_random.Range(r.y0, r.y1);
            slots.push_back({Mid(x), Mid(y), 0});
            const uint32_t rgb = palette.empty() ? 0xFFFFFF : palette[order[size_t(i) % order.size()] % palette.size()];
            colours.push_back(Colour_Make(rgb, 255));
        }
        int32_t coded = 0;
        for (const CodedRecord& r : Coded_Records(m_out.roomIndex)) coded += r.object == object;
        if (coded > total) Fail(s, "more coded lights than lights");
        m_slots[object].assign(slots.begin(), slots.begin() + coded);
        m_lightColours.assign(colours.begin(), colours.begin() + coded);
        for (int32_t i = coded; i < total; ++i) Add(object, slots[size_t(i)].x, slots[size_t(i)].y, 0, colours[size_t(i)]);
    }

    // "patrol <object> <object> <object> <object> <sets>": sets of route markers, each in four
    // rooms near one another.
    void Patrol(const Statement& s) {
        std::vector<int32_t> objects;
        for (size_t i = 1; i + 1 < s.words.size(); ++i) objects.push_back(Object_Require(s, i));
        const int32_t sets = s.Int(s.words.size() - 1);
        for (int32_t k = 0; k < sets; ++k) {
            const size_t first = size_t(m_random.Below(int32_t(m_rooms.size())));
            std::vector<size_t> near(m_rooms.size());
            for (size_t i = 0; i < near.size(); ++i) near[i] = i;
            auto centre = [&](size_t i, double& x, double& y) {
                x = (m_rooms[i].x0 + m_rooms[i].x1) / 2.0;
                y = (m_rooms[i].y0 + m_rooms[i].y1) / 2.0;
            };
            double fx, fy;
            centre(first, fx, fy);
            std::sort(near.begin(), near.end(), [&](size_t a, size_t b) {
                double ax, ay, bx, by;
                centre(a, ax, ay);
                centre(b, bx, by);
                return std::hypot(ax - fx, ay - fy) < std::hypot(bx - fx, by - fy);
            });
            for (size_t n = 0; n < objects.size(); ++n) {
                int32_t cx = 0, cy = 0;
                if (!FreeCell(int32_t(near[n % near.size()]), cx, cy, false)) Fail(s, "no floor for a route marker");
                // The enemies plan their way to it on the motion grid.
                NearestClear(cx, cy);
                Add(objects[n], Mid(cx), Mid(cy));
            }
        }
    }

    // "loops <object> <object> <object> <object> <count>": loops of pedestrian nodes, one node of
    // each kind at the corners of a square of six cells in its own room, the rooms far apart.
    void Loops(const Statement& s) {
        std::vector<int32_t> objects;
        for (size_t i = 1; i + 1 < s.words.size(); ++i) objects.push_back(Object_Require(s, i));
        const int32_t count = s.Int(s.words.size() - 1);
        const int32_t side = 6;
        std::vector<size_t> chosen;
        std::vector<size_t> order(m_rooms.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        m_random.Shuffle(order);
        auto cx = [&](size_t i) { return (m_rooms[i].x0 + m_rooms[i].x1) / 2; };
        auto cy = [&](size_t i) { return (m_rooms[i].y0 + m_rooms[i].y1) / 2; };
        for (size_t i : order) {
            if (int32_t(chosen.size()) == count) break;
            if (m_rooms[i].W() < side + 4 || m_rooms[i].H() < side + 4) continue;
            bool far = true;
            for (size_t c : chosen) far = far && std::hypot(cx(i) - cx(c), cy(i) - cy(c)) > 4 * side;
            if (far) chosen.push_back(i);
        }
        if (int32_t(chosen.size()) < count) Fail(s, "too few rooms far enough apart for the node loops");
        for (size_t i : chosen) {
            const int32_t x0 = (cx(i) - side / 2) * m_g, y0 = (cy(i) - side / 2) * m_g, d = side * m_g;
            const int32_t xs[4] = {x0, x0 + d, x0 + d, x0}, ys[4] = {y0, y0, y0 + d, y0 + d};
            for (size_t k = 0; k < objects.size(); ++k) Add(objects[k], xs[k % 4], ys[k % 4]);
        }
    }

    // "coded": the room's records that carry a creation code, in code order; doors, windows and
    // lights on the places kept for them, the others on the floor, out of the start room.
    // "code <index> [at x,y] [angle a]" pins one.
    void Coded(const Statement& s) {
        std::map<int32_t, const Statement*> pins;
        for (const Statement* p : m_d.All("code")) pins[p->Int(1)] = p;
        std::map<int32_t, size_t> used;
        size_t lights = 0;
        for (const CodedRecord& r : Coded_Records(m_out.roomIndex)) {
            LayoutInstance i{};
            i.object = r.object;
            i.creationCode = r.code;
            const auto slots = m_slots.find(r.object);
            if (slots != m_slots.end()) {
                size_t& k = used[r.object];
                if (k >= slots->second.size()) Fail(s, std::string("too few places for the coded ") + game::Object(r.object).name);
                const Slot& slot = slots->second[k++];
                i.x = slot.x;
                i.y = slot.y;
                i.rotation = slot.angle;
                if (game::Object(r.object).name == std::string("obj_RoomLight") && lights < m_lightColours.size())
                    i.colour = m_lightColours[lights++];
            } else {
                int32_t cx = 0, cy = 0;
                if (!FreeCell(-1, cx, cy, true)) Fail(s, "no floor is left for the coded records");
                // The walkers among them plan their ways from here on the motion grid.
                NearestClear(cx, cy);
                Use(cx, cy) |= kTaken;
                i.x = Mid(cx);
                i.y = Mid(cy);
            }
            if (const auto pin = pins.find(r.code); pin != pins.end()) {
                const Statement& p = *pin->second;
                for (size_t w = 2; w < p.words.size(); ++w) {
                    if (p.words[w] == "at") {
                        const Point at = Point_Parse(p, ++w);
                        i.x = at.x;
                        i.y = at.y;
                    } else if (p.words[w] == "angle") {
                        i.rotation = float(p.Real(++w));
                    } else Fail(p, "a pinned code takes 'at' and 'angle'");
                }
            }
            m_out.instances.push_back(i);
        }
        m_codedDone = true;
    }

    struct Doorway {
        bool across;
        int32_t line, at;
        int32_t width = 2;
    };

    const Description& m_d;
    RoomLayout& m_out;
    CRandom m_random;
    int32_t m_g = 75, m_nx = 0, m_ny = 0, m_wallTarget = 0, m_startRoom = -1;
    bool m_codedDone = false;
    Rect m_outline{};
    std::vector<uint8_t> m_kind, m_use;
    std::vector<Rect> m_rooms;
    std::vector<Partition> m_partitions;
    std::vector<Doorway> m_doorways;
    std::map<int32_t, std::vector<Slot>> m_slots;
    std::map<const Statement*, std::vector<Slot>> m_gapSlots;
    std::vector<uint32_t> m_lightColours;
    std::map<int32_t, std::vector<int32_t>> m_placed;
};

}  // namespace

void Interior_Build(const Description& d, RoomLayout& out) {
    CInterior interior(d, out);
    interior.Build();
}

}  // namespace layout
