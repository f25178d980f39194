// The setup code of the rooms, as data: every room creation code and instance creation code of
// code indices 1945 to 3157, with the room that runs it, the object of the instance record that
// carries it and the values its statements set. The compiled codes (Game/Rooms) read their values
// from here, and the data-file tool lays the coded instance records out from the same sites, so a
// record's code index and the code's values cannot drift apart.
//
// The rows themselves are in Table_RoomCodes.cpp, one per row of the game's placement tables:
// runs of codes with identical values share a row, the codes written as the tables write them
// ("2216-2217", "2797, 2806, 2811").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game::roomcode {

constexpr int32_t kFirst = 1945;
constexpr int32_t kLast = 3157;
constexpr int32_t kCount = kLast - kFirst + 1;

// What a code does; one compiled routine for each.
enum class Family : uint8_t {
    MenuRoom,             // the main menu's room code: nothing
    MissionRoom,          // numbers the enemies; on a resume removes the dead and moves the player
    MissionRoomWithBoris, // the same, moving obj_Boris after the player
    FightClubRoom,        // puts up the club's background picture
    Enemy,                // Weapon, Walk, Path, then line[0] to line[4]
    Crowd,                // a pedestrian: Walk, then line[0] to line[4]
    Character,            // a boss: Walk
    Body,                 // a lying body: its sprite, a frame picked at random, a pistol beside it
    Light,                // a room light: Flicker, Radius, Double
    LightSetup,           // a room light: Radius, then Flicker
    Door,                 // Open
    Window,               // Rays, then Color
    Car,                  // Spawn
    Annex,                // a city building's add
};

// How a code fills line[0] to line[4].
enum class Form : uint8_t {
    Left,        // it does not touch line
    Empty,       // five empty texts, stored directly
    Translated,  // each text through translate
    Plain,       // each text stored as it is
};

// A number a code does not set: the Create event's value stays.
inline constexpr double keep = -1.0e300;
constexpr bool IsSet(double v) { return v != keep; }

// The five texts of line[0] to line[4]: positions in a pool of texts (1 is the pool's first).
struct Lines {
    Form form = Form::Left;
    const char* const* pool = nullptr;
    uint8_t at[5] = {};
    constexpr const char* Text(int k) const { return pool[at[k]]; }
};

// One row of a placement table: the codes it covers and the numbers their statements store, in
// the family's statement order (a Light's are Radius, Flicker, Double as its table lists them).
struct Row {
    Family family;
    int16_t object;
    const char* codes;
    double value[3];
    Lines lines;
};

// Calls f for every code of a code column: numbers and runs "a-b", separated by ", ".
template <class F>
constexpr void ForEachCode(const char* list, F&& f) {
    auto number = [&](int& at) {
        if (list[at] < '0' || list[at] > '9') throw "a code column holds something else than code numbers";
        int n = 0;
        while (list[at] >= '0' && list[at] <= '9') n = n * 10 + (list[at++] - '0');
        return n;
    };
    int at = 0;
    while (list[at]) {
        const int first = number(at);
        int last = first;
        if (list[at] == '-') last = number(++at);
        if (last < first) throw "a run of codes that goes backwards";
        for (int code = first; code <= last; ++code) f(code);
        if (list[at] == ',') {
            if (list[++at] != ' ') throw "codes are separated by \", \"";
            ++at;
        } else if (list[at]) {
            throw "a code column holds something else than code numbers";
        }
    }
}

// A code index: its room, the object of the record that carries it (-1 for the room's own
// creation code), its family and, for an instance creation code, its row.
struct Site {
    int16_t code = -1;
    int8_t room = -1;
    int16_t object = -1;
    Family family = Family::MenuRoom;
    const Row* row = nullptr;
    constexpr bool IsRoomCode() const { return object < 0; }
};

// Every code index from kFirst to kLast, in code order. The instance creation codes of a room are
// carried by its records in this order, and the room creation code sits just before them.
extern const std::array<Site, kCount> kSites;

// The site of a code index; null outside kFirst to kLast.
inline const Site* Site_At(int32_t code) {
    return code >= kFirst && code <= kLast ? &kSites[size_t(code - kFirst)] : nullptr;
}

}  // namespace game::roomcode
