// Rooms placed by hand: every instance at the place its description gives, the coded records in
// code order at the places pinned for them, and a ring of instances facing its middle.
#include <cmath>
#include <map>
#include <vector>

#include "tools/game_data/GameLayoutInternal.h"

namespace layout {

namespace {

[[noreturn]] void Fail(const Statement& s, const std::string& text) { throw CDescriptionError{s.line, text}; }

constexpr double kPi = 3.14159265358979323846;

// "ring <object> <count> x0,y0 x1,y1 [corners a b ...]": instances spaced evenly round the
// rectangle, each turned to face its middle: 0 on the left side, 270 on the top, 180 on the
// right, 90 on the bottom, and near the corners the angle of the list nearest to the direction
// of the middle (to ten degrees without a list).
void Ring(const Statement& s, CRandom& random, RoomLayout& out) {
    const int32_t object = Object_Require(s, 1);
    const int32_t count = s.Int(2);
    const Point a = Point_Parse(s, 3), b = Point_Parse(s, 4);
    std::vector<double> corners;
    if (s.Has(5)) {
        if (s.Word(5) != "corners") Fail(s, "a ring takes 'corners'");
        for (size_t i = 6; i < s.words.size(); ++i) corners.push_back(s.Real(i));
    }
    const double w = b.x - a.x, h = b.y - a.y, perimeter = 2 * (w + h), gap = perimeter / count;
    const double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0, start = random.Unit() * gap;
    for (int32_t i = 0; i < count; ++i) {
        double t = start + i * gap, x, y;
        if (t < w) x = a.x + t, y = a.y;
        else if ((t -= w) < h) x = b.x, y = a.y + t;
        else if ((t -= h) < w) x = b.x - t, y = b.y;
        else t -= w, x = a.x, y = b.y - t;
        const bool nearCorner = (std::min(x - a.x, b.x - x) < w * 0.15) && (std::min(y - a.y, b.y - y) < h * 0.15);
        double angle;
        if (nearCorner) {
            const double toMiddle = std::fmod(std::atan2(y - cy, cx - x) * 180.0 / kPi + 360.0, 360.0);
            angle = std::fmod(std::round(toMiddle / 10.0) * 10.0, 360.0);
            double best = 360;
            for (double c : corners) {
                const double d = std::min(std::fabs(c - toMiddle), 360 - std::fabs(c - toMiddle));
                if (d < best) best = d, angle = c;
            }
        } else if (x == a.x) angle = 0;
        else if (y == a.y) angle = 270;
        else if (x == b.x) angle = 180;
        else angle = 90;
        LayoutInstance instance;
        instance.object = object;
        instance.x = int32_t(std::lround(x));
        instance.y = int32_t(std::lround(y));
        instance.rotation = float(angle);
        out.instances.push_back(instance);
    }
}

}  // namespace

void Plain_Build(const Description& d, RoomLayout& out) {
    CRandom random(d.seed);
    // Places pinned for coded records: "code <index> <x> <y> [angle a]".
    std::map<int32_t, LayoutInstance> pins;
    for (const Statement* s : d.All("code")) {
        LayoutInstance pin;
        pin.code = s->Int(1);
        pin.x = s->Int(2);
        pin.y = s->Int(3);
        if (s->Has(4)) {
            if (s->Word(4) != "angle") Fail(*s, "a pinned code takes 'angle'");
            pin.rotation = float(s->Real(5));
        }
        pins[pin.code] = pin;
    }
    for (const Statement& s : d.statements) {
        const std::string& w = s.words[0];
        if (w == "place") {
            out.instances.push_back(Place_Parse(s));
        } else if (w == "ring") {
            Ring(s, random, out);
        } else if (w == "ground") {
            const Point a = Point_Parse(s, 2), b = Point_Parse(s, 3);
            const Ground kind = s.Word(1) == "road" ? Ground::Road : s.Word(1) == "pavement" ? Ground::Pavement
                              : s.Word(1) == "yard"  ? Ground::Yard
                                                     : Ground::Floor;
            out.ground.push_back({kind, a.x, a.y, b.x - a.x, b.y - a.y});
        } else if (w == "coded") {
            for (const CodedRecord& r : Coded_Records(out.roomIndex)) {
                const auto pin = pins.find(r.code);
                if (pin == pins.end()) Fail(s, "no place is pinned for code " + std::to_string(r.code));
                LayoutInstance instance = pin->second;
                instance.object = r.object;
                out.instances.push_back(instance);
            }
        } else if (w != "room" && w != "seed" && w != "code") {
            Fail(s, "'" + w + "' is not a statement of a room placed by hand");
        }
    }
}

}  // namespace layout
