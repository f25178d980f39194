#include "tools/game_data/GamePeopleArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using gameart::Canvas;
using gameart::Rgba;
using gameart::Shade;

double Hash(const std::string& text, uint32_t salt) { return gameart::Hash(text.c_str(), salt); }

// The poses a person's sprite can hold, by the end of its name.
enum class Pose { Still, Walk, Legs, Body, Punch, Punch2, Bat, Try, Jump, Throw, Fall, Dead };

struct PoseName {
    const char* suffix;
    Pose pose;
};
constexpr PoseName kPoses[] = {{"Walk", Pose::Walk},   {"Legs", Pose::Legs},     {"Body", Pose::Body},
                               {"Punch2", Pose::Punch2}, {"Punch", Pose::Punch}, {"Bat", Pose::Bat},
                               {"Try", Pose::Try},     {"Jump", Pose::Jump},     {"Throw", Pose::Throw},
                               {"Fall", Pose::Fall},   {"Dead", Pose::Dead},     {"Still", Pose::Still}};

// The characters whose sprites are people, by the start of the name after "spr_"; the rest of
// the name is the pose.
constexpr const char* kPeople[] = {"Player", "Man",  "Boris",   "Doctor", "Keath", "Virtha", "Hui",
                                   "John",   "Civilian", "Enemy", "SideMan", "Cat",  "Pedro",  "Nabo"};

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

Pose PoseOf(const std::string& name) {
    for (const PoseName& p : kPoses)
        if (EndsWith(name, p.suffix)) return p.pose;
    return Pose::Still;
}

// What one character wears: the player in green, passers-by in the city's muted colours, every
// hostile in red, the police in navy with a cap, the doctor in white; the story's hostiles each
// in a red of their own, Boris broader than anyone.
struct Look {
    Rgba shirt, trousers, skin, hair;
    bool cap = false, bald = false;
    double broad = 1;
};

Look LookOf(const std::string& who) {
    static const Rgba kSkins[] = {{236, 196, 160, 255}, {200, 150, 110, 255}, {150, 100, 70, 255}, {100, 66, 46, 255}};
    static const Rgba kHair[] = {{30, 24, 20, 255}, {90, 60, 34, 255}, {200, 170, 100, 255}, {140, 140, 140, 255}};
    static const Rgba kShirts[] = {{70, 100, 150, 255}, {130, 100, 70, 255}, {190, 170, 70, 255}, {100, 120, 70, 255},
                                   {110, 80, 140, 255}, {80, 130, 130, 255}, {200, 190, 160, 255}, {120, 120, 126, 255}};
    static const Rgba kTrousers[] = {{50, 70, 110, 255}, {50, 50, 56, 255}, {150, 130, 90, 255}, {26, 26, 30, 255}};
    auto pick = [&](const auto& table, uint32_t salt) {
        const size_t n = sizeof(table) / sizeof(table[0]);
        return table[std::min(n - 1, size_t(Hash(who, salt) * n))];
    };
    Look look{pick(kShirts, 1), pick(kTrousers, 2), pick(kSkins, 3), pick(kHair, 4)};
    auto hostile = [&] {
        const double v = Hash(who, 5);
        look.shirt = {uint8_t(150 + v * 80), uint8_t(24 + v * 30), uint8_t(24 + Hash(who, 6) * 30), 255};
        look.trousers = {34, 30, 30, 255};
    };
    const int number = who.rfind("Man", 0) == 0 ? atoi(who.c_str() + 3) : 0;
    if (who == "Player") {
        look = {{46, 150, 90, 255}, {40, 48, 66, 255}, {226, 186, 150, 255}, {44, 30, 20, 255}};
    } else if (who == "Doctor") {
        look = {{238, 240, 242, 255}, {190, 204, 216, 255}, {226, 186, 150, 255}, {70, 50, 36, 255}};
    } else if (number == 9) {
        look = {{34, 54, 118, 255}, {26, 30, 58, 255}, pick(kSkins, 3), {18, 22, 48, 255}};
        look.cap = true;
    } else if (who == "Boris") {
        look = {{112, 20, 28, 255}, {28, 28, 28, 255}, {214, 170, 136, 255}, {214, 170, 136, 255}};
        look.bald = true;
        look.broad = 1.25;
    } else if (who == "Keath") {
        look = {{176, 26, 26, 255}, {20, 20, 20, 255}, {226, 186, 150, 255}, {16, 16, 16, 255}};
    } else if (who == "Virtha") {
        look = {{196, 40, 100, 255}, {60, 20, 40, 255}, {236, 200, 170, 255}, {226, 196, 96, 255}};
    } else if (who == "Hui") {
        look = {{214, 84, 28, 255}, {40, 30, 26, 255}, {220, 180, 130, 255}, {12, 12, 12, 255}};
    } else if (who == "Enemy" || number == 6 || (number >= 13 && number <= 21)) {
        hostile();
    }
    return look;
}

// The figure, in sprite pixels about its origin, facing +x (the drawing angle turns it); k scales
// the figure's units to pixels. Hands and feet are where the pose puts them, relative to the body.
struct Figure {
    Canvas& c;
    const Look& look;
    double ox, oy, k;
    double X(double x) const { return ox + x * k; }
    double Y(double y) const { return oy + y * k; }
    void Leg(double side, double footX, double footY) const {
        c.Segment(X(-2), Y(side * 7), X(footX), Y(side * footY), 5.5 * k, look.trousers);
        c.Ellipse(X(footX + 2), Y(side * footY), 5 * k, 4 * k, 0, Shade(look.trousers, 0.45));
    }
    void Arm(double side, double handX, double handY) const {
        const double sx = X(-1), sy = Y(side * 18 * look.broad);
        c.Segment(sx, sy, X(handX), Y(side * handY), 5 * k * look.broad, Shade(look.shirt, 0.85));
        c.Disc(X(handX), Y(side * handY), 4.5 * k * look.broad, look.skin);
    }
    void Torso(double cx, double along, double across) const {
        c.Ellipse(X(cx), Y(0), (along + 1.5) * k, (across + 1.5) * k * look.broad, 0, Shade(look.shirt, 0.5));
        c.Ellipse(X(cx), Y(0), along * k, across * k * look.broad, 0, look.shirt);
    }
    void Head(double hx) const {
        c.Disc(X(hx), Y(0), 9.5 * k, Shade(look.hair, 0.6));
        c.Disc(X(hx), Y(0), 8.5 * k, look.hair);
        // The face shows which way the person looks.
        if (!look.bald) c.Ellipse(X(hx + 4), Y(0), 4.5 * k, 6 * k, 0, look.skin);
        if (look.cap) {
            c.Disc(X(hx), Y(0), 9 * k, look.hair);
            c.Ellipse(X(hx + 9), Y(0), 4 * k, 7 * k, 0, Shade(look.hair, 0.6));
        }
    }
};

}  // namespace

std::string GameData_PersonOf(const std::string& name) {
    if (name.rfind("spr_", 0) != 0) return "";
    const std::string rest = name.substr(4);
    for (const char* person : kPeople) {
        if (rest.rfind(person, 0) != 0) continue;
        size_t end = strlen(person);
        while (end < rest.size() && isdigit(uint8_t(rest[end]))) ++end;
        // "Man" must carry its number, and no other word may follow a name that is not a pose.
        if (strcmp(person, "Man") == 0 && end == 3) return "";
        if (end < rest.size() && PoseOf(rest) == Pose::Still && !EndsWith(rest, "Still")) return "";
        return rest.substr(0, end);
    }
    return "";
}

void GameData_DrawPerson(Canvas& c, const game::SpriteRecord& s, int frame) {
    const std::string name = s.name, who = GameData_PersonOf(name);
    const Look look = LookOf(who);
    const Pose pose = PoseOf(name);
    const bool lying = pose == Pose::Fall || pose == Pose::Dead;
    // The lying sprites are half as large again as the standing ones, round the same person, who
    // fills about the walkers' round body (seventy pixels across in a hundred).
    const double k = 1.3 * std::min(s.width, s.height) / (lying ? 150.0 : 100.0);
    const Figure f{c, look, double(s.xOrigin), double(s.yOrigin), k};
    const int n = std::max(1, s.frames);
    const double phase = 2 * M_PI * frame / n, t = n > 1 ? double(frame) / (n - 1) : 1;
    switch (pose) {
        case Pose::Legs: {
            // Feet that step: one forward while the other goes back.
            const double stride = std::sin(phase) * 16;
            f.Leg(-1, stride, 7);
            f.Leg(1, -stride, 7);
            return;
        }
        case Pose::Fall:
        case Pose::Dead: {
            // Falling on the back, frame by frame, until lying flat with arms and legs spread.
            const double u = pose == Pose::Dead ? 1 : t;
            if (u > 0.15) {
                f.Leg(-1, 30 * u, 7 + 4 * u);
                f.Leg(1, 30 * u, 7 + 4 * u);
            }
            f.Arm(-1, -24 * u, 18 + 14 * u);
            f.Arm(1, -24 * u, 18 + 14 * u);
            f.Torso(-14 * u, 11 + 9 * u, 21 - 4 * u);
            f.Head(2 - 40 * u);
            return;
        }
        case Pose::Walk: {
            const double stride = std::sin(phase) * 16, swing = std::sin(phase) * 10;
            f.Leg(-1, stride, 7);
            f.Leg(1, -stride, 7);
            f.Arm(-1, 4 - swing, 21);
            f.Arm(1, 4 + swing, 21);
            break;
        }
        case Pose::Punch:
        case Pose::Punch2: {
            // One fist reaches out and comes back, then the other.
            const int half = std::max(1, n / 2);
            const bool second = (frame >= half) != (pose == Pose::Punch2);
            const double reach = std::sin(M_PI * (frame % half) / half) * 24;
            f.Arm(-1, 8 + (second ? 0 : reach), second ? 18 : 18 - reach * 0.5);
            f.Arm(1, 8 + (second ? reach : 0), second ? 18 - reach * 0.5 : 18);
            break;
        }
        case Pose::Bat: {
            // Both hands on the bat, which sweeps across the front.
            const double a = (-110 + 170 * t) * M_PI / 180, hx = 10 + 6 * std::cos(a), hy = 6 * std::sin(a);
            c.Segment(f.X(hx), f.Y(hy), f.X(hx + 24 * std::cos(a)), f.Y(hy + 24 * std::sin(a)), 3.5 * k, {150, 104, 56, 255});
            f.Arm(-1, hx, -hy + 4);
            f.Arm(1, hx, hy + 4);
            break;
        }
        case Pose::Try: {
            // Both hands pressing down in front, again and again.
            const double press = 12 + 8 * std::sin(phase);
            f.Arm(-1, press, 8);
            f.Arm(1, press, 8);
            break;
        }
        case Pose::Jump:
            f.Arm(-1, -4, 30);
            f.Arm(1, -4, 30);
            break;
        case Pose::Throw:
            f.Arm(-1, 8, 16);
            f.Arm(1, -26, 24);
            break;
        case Pose::Body:
            // Each frame holds the hands a little further forward.
            f.Arm(-1, 6 + 18 * t, 18 - 8 * t);
            f.Arm(1, 6 + 18 * t, 18 - 8 * t);
            break;
        case Pose::Still:
            f.Arm(-1, 4, 21);
            f.Arm(1, 4, 21);
            break;
    }
    f.Torso(-2, 11, 21);
    f.Head(2);
}
