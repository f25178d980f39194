// The parts of the layout builder: the description's statements, the seeded generator and the
// builders of the three kinds of room (the city, the mission interiors, rooms placed by hand).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/game_data/GameLayout.h"

namespace layout {

// A generator of our own, so that the layout does not depend on a library's distributions.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1 (0 when n is 0).
    int32_t Below(int32_t n) { return n <= 0 ? 0 : int32_t(Next() % uint64_t(n)); }
    // a to b, both included.
    int32_t Range(int32_t a, int32_t b) { return a + Below(b - a + 1); }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[size_t(Below(int32_t(i)))]);
    }

private:
    uint64_t m_state;
};

// One statement of a description: its words, with the words of indented lines that continue it.
struct Statement {
    int32_t line = 0;
    std::vector<std::string> words;
    const std::string& Word(size_t i) const;
    bool Has(size_t i) const { return i < words.size(); }
    int32_t Int(size_t i) const;
    double Real(size_t i) const;
};

// A point "x,y".
struct Point {
    int32_t x = 0, y = 0;
};

// A count by angle or by scale, "90:249" or "0.97,0.5:22".
struct Share {
    float a = 0, b = 0;
    int32_t count = 0;
};

// Reading errors carry the description's line.
struct CDescriptionError {
    int32_t line;
    std::string text;
};

// The room's description, read.
struct Description {
    std::string room;
    uint64_t seed = 1;
    std::vector<Statement> statements;

    // The statements that begin with the word, in order.
    std::vector<const Statement*> All(const std::string& keyword) const;
    const Statement* One(const std::string& keyword) const;
};

bool Description_Parse(const std::string& text, Description& out, std::string& error);
// The embedded description texts by room name.
const std::map<std::string, std::string>& Description_Texts();

// Reading words.
int32_t Object_ByName(const std::string& name);  // throws CDescriptionError-free: -1 when unknown
int32_t Object_Require(const Statement& s, size_t word);
Point Point_Parse(const Statement& s, size_t word);
std::vector<Share> Shares_Parse(const Statement& s, size_t from);
// Colour "rrggbb" and alpha 0-255 into the record's colour word.
uint32_t Colour_Make(uint32_t rgb, uint32_t alpha);

// An instance record at a place, unscaled, white, without code.
inline LayoutInstance Instance_At(int32_t object, int32_t x, int32_t y, float angle = 0) {
    LayoutInstance i;
    i.object = object;
    i.x = x;
    i.y = y;
    i.rotation = angle;
    return i;
}

// Common statements: "place <object> <x> <y> [angle a] [scale sx sy] [alpha a] [colour rrggbb]".
LayoutInstance Place_Parse(const Statement& s);
// The records of a room's creation codes, in code order: object and code index.
struct CodedRecord {
    int32_t object;
    int32_t code;
};
std::vector<CodedRecord> Coded_Records(int32_t room);

// The builders. Each fills the layout's instances (after the table's own) and ground, and throws
// CDescriptionError for a description it cannot lay out.
void City_Build(const Description& d, RoomLayout& out);
void Interior_Build(const Description& d, RoomLayout& out);
void Plain_Build(const Description& d, RoomLayout& out);

}  // namespace layout
