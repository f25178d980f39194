// The rooms' setup code: every room entered with all its coded records runs every code without a
// script error and leaves each instance its row's values; the figures of the placement tables
// recomputed from the rows the codes run; the named cases; a resume from a checkpoint; and the
// call stack of an error inside a code.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Debug/Debug_Error.h"
#include "tests/game/GameRoomSetupSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;
namespace v = game::v;
namespace g = game::g;
using gametest::RoomSetupTest;
using qvl::Value;
namespace rc = game::roomcode;

bool IsEnemy(int32_t object) {
    return object == obj::obj_Enemy1 || object == obj::obj_Kubo || object == obj::obj_Thomas ||
           object == obj::obj_Shuba;
}

// ---------------------------------------------------------------------------------------------
// Every room with all its coded records, in code order.

struct RoomCase {
    int32_t room;
    int32_t enemies;  // numbered by the room's own code (0: it numbers none)
};

class GameRoomSetupRooms : public RoomSetupTest, public ::testing::WithParamInterface<RoomCase> {
protected:
    // The value a variable the row leaves alone keeps: what the object's Create gives it (the room
    // light's three, a pedestrian's Walk, an enemy's fists (a boss its pistol), its patrol and its
    // first route), else unset (NaN).
    static double Default(int32_t object, qvl::GameVar variable) {
        if (IsEnemy(object)) {
            if (variable.slot == v::Weapon.slot) return object == obj::obj_Enemy1 ? 1 : 3;
            return 1;  // Walk, Path
        }
        if (object == obj::obj_RoomLight) {
            if (variable.slot == v::Radius.slot) return 2;
            if (variable.slot == v::Flicker.slot) return 1;
            return 0;  // Double
        }
        if (object == obj::obj_NPC && variable.slot == v::Walk.slot) return 1;
        return std::nan("");
    }
    static std::vector<qvl::GameVar> Variables(rc::Family family) {
        switch (family) {
            case rc::Family::Enemy: return {v::Weapon, v::Walk, v::Path};
            case rc::Family::Crowd:
            case rc::Family::Character: return {v::Walk};
            case rc::Family::Light: return {v::Radius, v::Flicker, v::Double};
            case rc::Family::LightSetup: return {v::Radius, v::Flicker};
            case rc::Family::Door: return {v::Open};
            case rc::Family::Window: return {v::Rays, v::Color};
            case rc::Family::Car: return {v::Spawn};
            case rc::Family::Annex: return {v::add};
            default: return {};
        }
    }
    void ExpectRow(CInstance* instance, const rc::Site& site) {
        SCOPED_TRACE("code " + std::to_string(site.code));
        const rc::Row& row = *site.row;
        const std::vector<qvl::GameVar> variables = Variables(site.family);
        for (size_t n = 0; n < variables.size(); ++n) {
            const Value held = Get(instance, variables[n]);
            if (rc::IsSet(row.value[n])) {
                EXPECT_EQ(Num(held), row.value[n]) << "variable " << n;
            } else if (std::isnan(Default(site.object, variables[n]))) {
                EXPECT_TRUE(Unset(held)) << "variable " << n << " is left alone";
            } else {
                EXPECT_EQ(Num(held), Default(site.object, variables[n])) << "variable " << n;
            }
        }
        if (row.lines.form == rc::Form::Left && (site.object == obj::obj_NPC || IsEnemy(site.object))) {
            // Left as the pedestrian's or the enemy's Create made them: five empty texts.
            for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(Text(Get(instance, v::line, k)), "");
        } else if (row.lines.form == rc::Form::Left) {
            EXPECT_TRUE(Unset(Get(instance, v::line)));
        } else {
            for (int32_t k = 0; k < 5; ++k)
                EXPECT_EQ(Text(Get(instance, v::line, k)), row.lines.form == rc::Form::Empty ? "" : row.lines.Text(k));
        }
        if (site.family == rc::Family::Body) {
            EXPECT_EQ(Num(Var(instance, "sprite_index")), 279);
            const double frame = Num(Var(instance, "image_index"));
            EXPECT_TRUE(frame == 3 || frame == 4 || frame == 5) << frame;
            EXPECT_EQ(Num(Var(instance, "image_speed")), 0);
            int pistols = 0;
            for (CInstance* p : All(obj::obj_Pistol)) pistols += p->x == instance->x && p->y == instance->y;
            EXPECT_EQ(pistols, 1);
        }
    }
};

TEST_P(GameRoomSetupRooms, EveryCodeRunsWithItsRowsValues) {
    const RoomCase& c = GetParam();
    EnemyFamily();
    Passive(obj::obj_Player);
    // The one enemy of mission 35 without a code, ahead of the coded ones.
    if (c.room == rm::rm_Mission35) Record(c.room, obj::obj_Enemy1);
    const int32_t uncoded = c.room == rm::rm_Mission35 ? 1 : 0;
    const std::vector<int32_t> codes = LayOut(c.room);
    Enter(c.room);
    ASSERT_EQ(errors.Take(), "");

    std::vector<CInstance*> enemies;
    if (uncoded) enemies.push_back(Placed(0, obj::obj_Enemy1));
    for (size_t n = 0; n < codes.size(); ++n) {
        CInstance* instance = Placed(int32_t(n) + uncoded, rc::Site_At(codes[n])->object);
        ASSERT_NE(instance, nullptr) << codes[n];
        ExpectRow(instance, *rc::Site_At(codes[n]));
        if (IsEnemy(instance->object_index)) enemies.push_back(instance);
    }
    // Numbered from the last enemy record up; all marked as present.
    if (c.enemies > 0) {
        ASSERT_EQ(int32_t(enemies.size()), c.enemies);
        EXPECT_EQ(Num(Global("EnemyMax")), c.enemies);
        for (int32_t k = 0; k < c.enemies; ++k) {
            EXPECT_EQ(Num(Get(enemies[size_t(k)], v::N)), c.enemies - k) << "enemy record " << k + 1;
            EXPECT_EQ(Num(Global("EnemyN", k + 1)), 1) << k + 1;
        }
    }
    if (c.room == rm::rm_FightClub) {
        const std::vector<CInstance*> pictures = All(obj::obj_FightClubBG);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->x, 4297);
        EXPECT_EQ(pictures[0]->y, 3301);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameRoomSetupRooms,
                         ::testing::Values(RoomCase{rm::rm_Menu, 0}, RoomCase{rm::rm_Game, 0},
                                           RoomCase{rm::rm_Mission3, 0}, RoomCase{rm::rm_Mission7, 0},
                                           RoomCase{rm::rm_Mission11, 29}, RoomCase{rm::rm_Mission15, 41},
                                           RoomCase{rm::rm_Mission19, 54}, RoomCase{rm::rm_Mission23, 108},
                                           RoomCase{rm::rm_Mission27, 54}, RoomCase{rm::rm_Mission31, 56},
                                           RoomCase{rm::rm_Mission35, 78}, RoomCase{rm::rm_Mission39, 94},
                                           RoomCase{rm::rm_FightClub, 0}),
                         [](const ::testing::TestParamInfo<RoomCase>& info) {
                             return std::string(game::kRooms[info.param.room].name);
                         });

// The two named cases of the numbering: mission 31's first enemy record is its 56th enemy, and
// Shuba, the last enemy record of mission 35, is its first.
TEST_F(RoomSetupTest, NumberingOfTheFirstAndLastEnemyRecords) {
    EnemyFamily();
    const std::vector<int32_t> codes = LayOut(rm::rm_Mission31);
    Enter(rm::rm_Mission31);
    int32_t first = 0;
    while (rc::Site_At(codes[size_t(first)])->family != rc::Family::Enemy) ++first;
    EXPECT_EQ(Num(Get(Placed(first, obj::obj_Enemy1), v::N)), 56);
    EXPECT_EQ(Num(Global("EnemyMax")), 56);
}

TEST_F(RoomSetupTest, ShubaTheLastEnemyRecordIsNumberOne) {
    EnemyFamily();
    Record(rm::rm_Mission35, obj::obj_Enemy1);  // the one enemy without a code
    LayOut(rm::rm_Mission35);
    Enter(rm::rm_Mission35);
    const std::vector<CInstance*> shuba = All(obj::obj_Shuba);
    ASSERT_EQ(shuba.size(), 1u);
    EXPECT_EQ(Num(Get(shuba[0], v::N)), 1);
    EXPECT_EQ(Num(Get(shuba[0], v::Walk)), -1);
    EXPECT_EQ(Num(Global("EnemyMax")), 78);
}

// ---------------------------------------------------------------------------------------------
// The figures the placement tables state, recomputed from the rows that the codes run.

// "k:n k:n ..." in the order of the keys.
template <class Key>
std::string Figures(const std::map<Key, int>& counts) {
    std::string out;
    for (const auto& [key, n] : counts) {
        std::ostringstream k;
        k << key;
        out += (out.empty() ? "" : " ") + k.str() + ":" + std::to_string(n);
    }
    return out;
}

// The codes of a family in a room, within first to last.
std::vector<const rc::Site*> Sites(rc::Family family, int32_t room, int32_t first = rc::kFirst,
                                   int32_t last = rc::kLast) {
    std::vector<const rc::Site*> out;
    for (const rc::Site& s : rc::kSites)
        if (s.family == family && s.room == room && s.code >= first && s.code <= last) out.push_back(&s);
    return out;
}

std::string Form(const rc::Lines& lines) {
    switch (lines.form) {
        case rc::Form::Left: return "left";
        case rc::Form::Empty: return "empty";
        case rc::Form::Translated: return "translated";
        case rc::Form::Plain: return "plain";
    }
    return "";
}
// A room's pool positions ("6,1,7,4,8"), or the shared line set A, B or C by its first text.
std::string SetName(const rc::Lines& lines, int32_t room) {
    if (room >= rm::rm_Mission31) {
        const std::string first = lines.Text(0);
        return first == "I'm getting hungry..." ? "A" : first == "I'm getting tired already." ? "B" : "C";
    }
    std::string out;
    for (int32_t k = 0; k < 5; ++k) out += (k ? "," : "") + std::to_string(lines.at[k]);
    return out;
}

struct EnemyFigures {
    const char* what;
    int32_t room, first, last, codes;
    const char* weapon;  // "" where the table states no figure
    const char* walk;
    const char* path;
    const char* forms;
    const char* sets;
};

class GameRoomSetupEnemyFigures : public ::testing::TestWithParam<EnemyFigures> {};

TEST_P(GameRoomSetupEnemyFigures, MatchTheTable) {
    const EnemyFigures& c = GetParam();
    std::map<double, int> weapon, walk, path;
    std::map<std::string, int> forms, sets;
    const std::vector<const rc::Site*> sites = Sites(rc::Family::Enemy, c.room, c.first, c.last);
    for (const rc::Site* s : sites) {
        ++weapon[s->row->value[0]];
        ++walk[s->row->value[1]];
        ++path[s->row->value[2]];
        ++forms[Form(s->row->lines)];
        if (s->row->lines.form == rc::Form::Translated) ++sets[SetName(s->row->lines, c.room)];
        // Only patrollers follow the second family of markers in the rooms that say so.
        if (c.room == rm::rm_Mission27 || c.room >= rm::rm_Mission31)
            EXPECT_TRUE(s->row->value[2] != 2 || s->row->value[1] == 1) << s->code;
    }
    EXPECT_EQ(int32_t(sites.size()), c.codes);
    if (*c.weapon) EXPECT_EQ(Figures(weapon), c.weapon);
    EXPECT_EQ(Figures(walk), c.walk);
    if (*c.path) EXPECT_EQ(Figures(path), c.path);
    EXPECT_EQ(Figures(forms), c.forms);
    if (*c.sets) EXPECT_EQ(Figures(sets), c.sets);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, GameRoomSetupEnemyFigures,
    ::testing::Values(
        EnemyFigures{"Mission11", rm::rm_Mission11, 2277, 2345, 28, "1:3 2:5 3:4 4:5 5:11", "-1:13 1:15", "1:18 2:10",
                     "empty:17 translated:11", ""},
        EnemyFigures{"Mission15", rm::rm_Mission15, 2368, 2408, 41, "1:5 2:5 3:8 4:5 5:6 6:12", "-1:20 1:21",
                     "1:36 2:5", "empty:31 translated:10", "1,2,3,4,5:2 6,7,8,9,10:3 7,11,12,9,13:5"},
        EnemyFigures{"Mission19", rm::rm_Mission19, 2431, 2486, 54, "1:1 2:5 3:10 4:13 5:10 6:15", "-1:32 1:22",
                     "1:24 2:30", "empty:39 translated:15", "1,2,3,4,5:6 6,1,7,4,8:5 9,10,11,12,13:4"},
        EnemyFigures{"Mission23First", rm::rm_Mission23, 2495, 2554, 51, "1:2 2:1 3:9 4:9 5:9 6:11 7:10", "-1:42 1:9",
                     "1:3 2:48", "empty:34 translated:17", "1,2,3,4,5:4 11,6,12,9,13:7 6,7,8,9,10:6"},
        EnemyFigures{"Mission23Second", rm::rm_Mission23, 2555, 2611, 57, "1:3 2:1 3:8 4:15 5:10 6:14 7:6", "-1:49 1:8",
                     "1:6 2:51", "empty:46 translated:11", "1,2,3,4,5:5 11,6,12,9,13:5 6,7,8,9,10:1"},
        EnemyFigures{"Mission27", rm::rm_Mission27, 2654, 2706, 53, "1:3 3:12 4:13 5:7 6:11 7:7", "-1:38 1:15",
                     "1:46 2:7", "empty:38 translated:15", "1,2,3,4,5:6 11,6,12,9,13:3 6,7,8,9,10:6"},
        EnemyFigures{"Mission31", rm::rm_Mission31, 2795, 2850, 56, "", "-1:37 1:19", "1:47 2:9",
                     "empty:43 translated:13", "A:6 B:4 C:3"},
        EnemyFigures{"Mission35", rm::rm_Mission35, 2948, 3023, 76, "", "-1:51 1:25", "", "empty:56 translated:20",
                     "A:7 B:6 C:7"},
        EnemyFigures{"Mission39First", rm::rm_Mission39, 3058, 3104, 47, "1:3 2:3 3:14 4:10 5:7 6:6 7:4",
                     "-1:35 1:12", "1:40 2:7", "empty:35 translated:12", "A:3 B:3 C:6"},
        EnemyFigures{"Mission39Second", rm::rm_Mission39, 3105, 3151, 47, "", "-1:40 1:7", "1:45 2:2",
                     "empty:43 translated:4", "A:2 B:2"}),
    [](const ::testing::TestParamInfo<EnemyFigures>& info) { return std::string(info.param.what); });

// The forms of the 298 enemy codes of the city's missions 3 to 27: the variables each sets and how
// it fills the lines, by room.
TEST(GameRoomSetupFigures, EnemyFormsOfMissions3To27) {
    std::map<std::string, std::map<std::string, int>> forms;
    int total = 0;
    for (int32_t room = rm::rm_Mission3; room <= rm::rm_Mission27; ++room) {
        for (const rc::Site* s : Sites(rc::Family::Enemy, room)) {
            std::string set;
            const char* names[] = {"Weapon", "Walk", "Path"};
            for (int n = 0; n < 3; ++n)
                if (rc::IsSet(s->row->value[n])) set += (set.empty() ? "" : " ") + std::string(names[n]);
            ++forms[set + " / " + Form(s->row->lines)][game::kRooms[room].name];
            ++total;
        }
    }
    EXPECT_EQ(total, 298);
    const std::map<std::string, std::map<std::string, int>> expected = {
        {"Weapon Walk Path / empty",
         {{"rm_Mission11", 17}, {"rm_Mission15", 31}, {"rm_Mission19", 39}, {"rm_Mission23", 80}, {"rm_Mission27", 38}}},
        {"Weapon Walk Path / translated",
         {{"rm_Mission7", 1},
          {"rm_Mission11", 11},
          {"rm_Mission15", 10},
          {"rm_Mission19", 15},
          {"rm_Mission23", 28},
          {"rm_Mission27", 15}}},
        {"Weapon Walk Path / left", {{"rm_Mission7", 1}}},
        {"Weapon Walk / translated", {{"rm_Mission7", 2}}},
        {"Weapon Walk / left", {{"rm_Mission7", 7}}},
        {"Weapon / translated", {{"rm_Mission3", 1}}},
        {"Weapon / left", {{"rm_Mission3", 1}}},
        {"Walk / translated", {{"rm_Mission3", 1}}},
    };
    EXPECT_EQ(forms, expected);
}

// Pedestrians and the three bosses: the statements each code runs, by room.
TEST(GameRoomSetupFigures, CrowdAndCharacterCodes) {
    struct Case {
        int32_t room;
        const char* statements;
    };
    const Case cases[] = {
        {rm::rm_Mission11, "Walk -1 + plain:10 plain:30"},
        {rm::rm_Mission23, "Walk -1 + left:1 Walk -1 + translated:31 plain:2 translated:12"},
        {rm::rm_Mission27, "Walk -1 + empty:6 Walk -1 + translated:1 Walk 1 + empty:3"},
        {rm::rm_Mission31, "Walk -1 + empty:1 Walk -1 + translated:28 plain:2 translated:22"},
    };
    int pedestrians = 0;
    for (const Case& c : cases) {
        std::map<std::string, int> statements;
        for (const rc::Site* s : Sites(rc::Family::Crowd, c.room)) {
            const double walk = s->row->value[0];
            char text[32] = "";
            if (rc::IsSet(walk)) snprintf(text, sizeof text, "Walk %g + ", walk);
            ++statements[text + Form(s->row->lines)];
            if (c.room != rm::rm_Mission31) ++pedestrians;
        }
        EXPECT_EQ(Figures(statements), c.statements) << game::kRooms[c.room].name;
    }
    EXPECT_EQ(pedestrians, 96);
    // The pedestrian of code 2712 says C2 in three of its five lines.
    const rc::Lines& lines = rc::Site_At(2712)->row->lines;
    EXPECT_EQ(SetName(lines, rm::rm_Mission27), "1,2,2,3,2");
    // Kubo, Thomas and Shuba each stand guard; the two bodies lie in mission 19.
    for (int32_t code : {2344, 2717, 3024}) {
        const rc::Site& s = *rc::Site_At(code);
        EXPECT_EQ(s.family, rc::Family::Character);
        EXPECT_EQ(s.row->value[0], -1);
    }
    EXPECT_EQ(Sites(rc::Family::Body, rm::rm_Mission19).size(), 2u);
}

// Room lights, doors, window blocks and the fight club's cars.
TEST(GameRoomSetupFigures, LightsDoorsWindowsAndCars) {
    std::map<double, int> radius, flicker, twice;
    int lights = 0, both = 0;
    for (int32_t room = rm::rm_Mission3; room <= rm::rm_Mission19; ++room) {
        for (const rc::Site* s : Sites(rc::Family::Light, room)) {
            ++lights;
            const double* value = s->row->value;
            if (rc::IsSet(value[0])) ++radius[value[0]];
            if (rc::IsSet(value[1])) ++flicker[value[1]];
            if (rc::IsSet(value[2])) ++twice[value[2]];
            both += rc::IsSet(value[0]) + rc::IsSet(value[1]) + rc::IsSet(value[2]) == 2;
        }
    }
    EXPECT_EQ(lights, 80);
    EXPECT_EQ(Figures(radius), "1:38 2:1 3:2");
    EXPECT_EQ(Figures(flicker), "0.8:3 0.99:38");
    EXPECT_EQ(Figures(twice), "1:1");
    EXPECT_EQ(both, 3);
    // Mission 23's three: the large light and two flickering ones.
    std::map<std::string, int> casino;
    for (const rc::Site* s : Sites(rc::Family::Light, rm::rm_Mission23))
        ++casino[rc::IsSet(s->row->value[0]) ? "Radius " + std::to_string(int(s->row->value[0])) : "Flicker 0.9"];
    EXPECT_EQ(Figures(casino), "Flicker 0.9:2 Radius 5:1");
    EXPECT_EQ(rc::Site_At(2493)->row->value[1], 0.9);

    // Missions 31, 35 and 39: Radius only, Flicker only, both.
    struct Setups {
        int32_t room;
        const char* figures;
    };
    for (const Setups& c : {Setups{rm::rm_Mission31, "Flicker:36 Radius:35 both:1"},
                            Setups{rm::rm_Mission35, "Flicker:5 Radius:31 both:2"},
                            Setups{rm::rm_Mission39, "Radius:29"}}) {
        std::map<std::string, int> forms;
        for (const rc::Site* s : Sites(rc::Family::LightSetup, c.room)) {
            EXPECT_TRUE(!rc::IsSet(s->row->value[0]) || s->row->value[0] == 1);
            EXPECT_TRUE(!rc::IsSet(s->row->value[1]) || s->row->value[1] == 0.99);
            ++forms[rc::IsSet(s->row->value[0]) && rc::IsSet(s->row->value[1]) ? "both"
                    : rc::IsSet(s->row->value[0])                                 ? "Radius"
                                                                                  : "Flicker"];
        }
        EXPECT_EQ(Figures(forms), c.figures) << game::kRooms[c.room].name;
    }

    // Doors stand open from the start: Open 2 in every door code.
    std::map<std::string, int> doors;
    for (const rc::Site& s : rc::kSites) {
        if (s.family != rc::Family::Door) continue;
        EXPECT_EQ(s.row->value[0], 2) << s.code;
        ++doors[game::kRooms[s.room].name];
    }
    EXPECT_EQ(Figures(doors),
              "rm_Mission11:5 rm_Mission19:6 rm_Mission23:4 rm_Mission27:4 rm_Mission3:2 rm_Mission31:4 "
              "rm_Mission35:5 rm_Mission39:3");

    const std::vector<const rc::Site*> windows = Sites(rc::Family::Window, rm::rm_Mission11);
    EXPECT_EQ(windows.size(), 12u);
    for (const rc::Site* s : windows) {
        EXPECT_EQ(s->row->value[0], 0);
        EXPECT_EQ(s->row->value[1], 14090382);
    }

    std::vector<int32_t> cars;
    for (const rc::Site* s : Sites(rc::Family::Car, rm::rm_FightClub)) {
        EXPECT_EQ(s->row->value[0], 1);
        cars.push_back(s->object);
    }
    EXPECT_EQ(cars, (std::vector<int32_t>{obj::obj_Car1, obj::obj_Car1, obj::obj_Car4, obj::obj_Car6, obj::obj_Car9}));
}

// The city's 253 building codes: by value (one list per value), by building, and the annexes they
// make.
TEST(GameRoomSetupFigures, CityBuildingAnnexValues) {
    const std::map<double, const char*> byValue = {
        {1, "1947, 1949, 1952, 1956, 1960, 1962, 1970-1971, 1975, 1978, 1982, 1987, 1990, 1993, 1998, 2002, 2006, "
            "2012, 2014, 2018, 2021-2023, 2039, 2045-2046, 2048, 2051, 2057, 2070, 2080, 2100, 2105, 2107, 2117, "
            "2123, 2125, 2135, 2141, 2152, 2158-2159, 2162, 2167-2168, 2170-2171, 2173-2175, 2179, 2184-2185, "
            "2187-2189, 2191-2192, 2194-2195, 2197-2198"},
        {2, "1946, 1948, 1950-1951, 1953-1955, 1957-1959, 1961, 1963-1969, 1972-1974, 1976-1977, 1979-1981, "
            "1983-1986, 1988-1989, 1991-1992, 1994-1997, 1999-2001, 2003-2005, 2007-2011, 2013, 2015-2017, "
            "2019-2020, 2024-2034, 2037-2038, 2040-2044, 2047, 2049-2050, 2052-2056, 2058-2067, 2071-2073, "
            "2076-2079, 2081-2082, 2084-2091, 2094-2099, 2101-2104, 2108-2116, 2118-2122, 2124, 2126-2129, "
            "2131-2134, 2136-2140, 2142-2151, 2153-2157, 2160-2161, 2163-2166, 2169, 2172, 2176-2178, "
            "2180-2183, 2186, 2190, 2193, 2196"},
        {4, "2035, 2075"},
        {6, "2074, 2093, 2130"},
        {8, "2036, 2068-2069, 2083, 2092, 2106"},
    };
    const std::map<double, int> counts = {{1, 62}, {2, 180}, {4, 2}, {6, 3}, {8, 6}};
    std::map<double, std::set<int32_t>> codes;
    std::map<int32_t, std::map<double, int>> byBuilding;
    int one = 0, two = 0;
    for (const rc::Site* s : Sites(rc::Family::Annex, rm::rm_Game)) {
        const double add = s->row->value[0];
        codes[add].insert(s->code);
        ++byBuilding[s->object][add];
        // One annex for 1 anywhere and for 2 on the buildings whose value picks a side; two else.
        const bool side = s->object == obj::obj_Building01D || s->object == obj::obj_Building07D ||
                          s->object == obj::obj_Building01R || s->object == obj::obj_Building07R;
        (add == 1 || (add == 2 && side) ? one : two) += 1;
    }
    for (const auto& [add, list] : byValue) {
        std::set<int32_t> expected;
        rc::ForEachCode(list, [&](int code) { expected.insert(code); });
        EXPECT_EQ(codes[add], expected) << "add " << add;
        EXPECT_EQ(int(expected.size()), counts.at(add)) << "add " << add;
    }
    EXPECT_EQ(one, 111);
    EXPECT_EQ(two, 142);
    EXPECT_EQ(one + 2 * two, 395);

    struct Building {
        int32_t object;
        int total, one, two, more;
    };
    const Building table[] = {
        {obj::obj_Building01D, 40, 12, 28, 0}, {obj::obj_Building03D, 11, 4, 7, 0},  {obj::obj_Building04D, 11, 3, 8, 0},
        {obj::obj_Building05D, 15, 3, 12, 0},  {obj::obj_Building06D, 11, 1, 5, 5},  {obj::obj_Building07D, 31, 14, 17, 0},
        {obj::obj_Building10D, 1, 1, 0, 0},    {obj::obj_Building03U, 7, 4, 3, 0},   {obj::obj_Building04U, 9, 1, 8, 0},
        {obj::obj_Building05U, 14, 4, 10, 0},  {obj::obj_Building06U, 7, 0, 1, 6},  {obj::obj_Building01R, 4, 2, 2, 0},
        {obj::obj_Building03R, 15, 1, 14, 0},  {obj::obj_Building04R, 21, 0, 21, 0}, {obj::obj_Building05R, 13, 3, 10, 0},
        {obj::obj_Building07R, 7, 5, 2, 0},    {obj::obj_Building03L, 15, 1, 14, 0}, {obj::obj_Building04L, 10, 3, 7, 0},
        {obj::obj_Building05L, 11, 0, 11, 0},
    };
    size_t buildings = 0;
    for (const Building& b : table) {
        std::map<double, int>& values = byBuilding[b.object];
        const int more = values[4] + values[6] + values[8];
        EXPECT_EQ(values[1] + values[2] + more, b.total) << b.object;
        EXPECT_EQ(values[1], b.one) << b.object;
        EXPECT_EQ(values[2], b.two) << b.object;
        EXPECT_EQ(more, b.more) << b.object;
        ++buildings;
    }
    // Every coded building's object is one of the table's.
    EXPECT_EQ(byBuilding.size(), buildings);
    EXPECT_EQ(codes[1].size() + codes[2].size() + codes[4].size() + codes[6].size() + codes[8].size(), 253u);
}

// Where each room's own code sits, that the room's record names it, and the names every code reports.
TEST(GameRoomSetupFigures, RoomCodesAndTraceNames) {
    std::map<int32_t, std::string> roomCodes;
    for (const rc::Site& s : rc::kSites) {
        if (s.IsRoomCode()) {
            roomCodes[s.code] = game::kCodeNames[s.code];
            EXPECT_EQ(game::kRooms[s.room].creationCode, s.code) << game::kRooms[s.room].name;
        } else {
            const std::string name =
                "qvl_RoomCC_" + std::string(game::kRooms[s.room].name) + "_" + std::to_string(s.code) + "_Create";
            EXPECT_EQ(game::kCodeNames[s.code], name);
        }
        EXPECT_TRUE(game::CodeBuilt(s.code)) << s.code;
    }
    const std::map<int32_t, std::string> expected = {
        {1945, "qvl_Room_rm_Menu_Create"},      {2221, "qvl_Room_rm_Mission11_Create"},
        {2358, "qvl_Room_rm_Mission15_Create"}, {2409, "qvl_Room_rm_Mission19_Create"},
        {2487, "qvl_Room_rm_Mission23_Create"}, {2649, "qvl_Room_rm_Mission27_Create"},
        {2718, "qvl_Room_rm_Mission31_Create"}, {2904, "qvl_Room_rm_Mission35_Create"},
        {3025, "qvl_Room_rm_Mission39_Create"}, {3152, "qvl_Room_rm_FightClub_Create"},
    };
    EXPECT_EQ(roomCodes, expected);
    EXPECT_STREQ(game::kCodeNames[1946], "qvl_RoomCC_rm_Game_1946_Create");
    EXPECT_STREQ(game::kCodeNames[2795], "qvl_RoomCC_rm_Mission31_2795_Create");
    EXPECT_STREQ(game::kCodeNames[3157], "qvl_RoomCC_rm_FightClub_3157_Create");
    EXPECT_EQ(rc::Site_At(1944), nullptr);
    EXPECT_EQ(rc::Site_At(3158), nullptr);
    // The instance codes of a room follow its own code without a gap.
    EXPECT_EQ(rc::Site_At(2718 + 1)->room, rm::rm_Mission31);
    EXPECT_EQ(rc::Site_At(2904 - 1)->room, rm::rm_Mission31);
}

// ---------------------------------------------------------------------------------------------
// Named cases.

// Code 2284 of mission 11: its first line is the sentence whose table entry translate holds, its
// third a sentence the table lacks.
struct LanguageCase {
    const char* language;
    const char* first;
    const char* third;
};

class GameRoomSetupLanguage : public RoomSetupTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(GameRoomSetupLanguage, TheKuboLineOfCode2284) {
    const LanguageCase& c = GetParam();
    Record(rm::rm_Mission11, obj::obj_Enemy1).creationCode = 2284;
    Enter(rm::rm_Mission11, [&] { SetGlobal("Language", c.language); });
    CInstance* enemy = Placed(0, obj::obj_Enemy1);
    EXPECT_EQ(Text(Get(enemy, v::line, 0)), c.first);
    EXPECT_EQ(Text(Get(enemy, v::line, 2)), c.third);
    // Stored as translated when the room started: a later language change leaves them.
    SetGlobal("Language", "ENG");
    EXPECT_EQ(Text(Get(enemy, v::line, 0)), c.first);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameRoomSetupLanguage,
                         ::testing::Values(LanguageCase{"ENG", "Kubo.. What a strange name...", "I wish I had a better job."},
                                           LanguageCase{"CHI", "", "I wish I had a better job."},
                                           LanguageCase{"RUS", "Kubo.. What a strange name...",
                                                        "I wish I had a better job."}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.language);
                         });

// An error inside a routine that a code calls names the code, at line 1, under the routine.
TEST_F(RoomSetupTest, AnErrorInsideABodyCodeNamesTheCodeAtLine1) {
    int32_t id = -1;
    ASSERT_TRUE(Code_Function_Find("instance_create", &id));
    BuiltinFunctionPtr original = nullptr;
    Code_Function_Get(id, nullptr, &original, nullptr, nullptr);
    // Only the pistol fails: the body's own Create makes its blood pool with the same built-in.
    static BuiltinFunctionPtr passOn = nullptr;
    passOn = original;
    Code_Function_Replace("instance_create", [](ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                                ScriptValue* args) {
        if (argc == 3 && Value_Kind(&args[2]) == VALUE_REAL && args[2].real == obj::obj_Pistol)
            Script_Error("the pistol cannot be made");
        else passOn(result, self, other, argc, args);
    });
    Record(rm::rm_Mission19, obj::obj_NPCDead).creationCode = 2432;
    Enter(rm::rm_Mission19);
    const std::string report = Error_GetLast() ? Error_GetLast() : "";
    Code_Function_Replace("instance_create", original);
    EXPECT_NE(report.find("the pistol cannot be made"), std::string::npos) << report;
    EXPECT_NE(report.find("called from - qvl_RoomCC_rm_Mission19_2432_Create (line 1)\n"), std::string::npos)
        << report;
    errors.Take();
}

// The resume pass reads EnemyN strictly: when it is no array the error names the room's code at
// the line of the read.
TEST_F(RoomSetupTest, AResumeWithoutTheEnemyRecordNamesTheRoomCodeAtLine8) {
    EnemyFamily();
    Passive(obj::obj_Player);
    file.Rooms()[rm::rm_Mission31].creationCode = 2718;
    Record(rm::rm_Mission31, obj::obj_Enemy1);
    Record(rm::rm_Mission31, obj::obj_Player);
    Record(rm::rm_Mission31, obj::obj_GameCheckpoint);
    Enter(rm::rm_Mission31, [] {
        SetGlobal("GameCheckpoint", 1);
        SetGlobal("EnemyN", 0);
    });
    const std::string report = Error_GetLast() ? Error_GetLast() : "";
    EXPECT_NE(report.find("trying to index variable that is not an array"), std::string::npos) << report;
    EXPECT_NE(report.find("called from - qvl_Room_rm_Mission31_Create (line 8)\n"), std::string::npos) << report;
    errors.Take();
}

// ---------------------------------------------------------------------------------------------
// The resume from a checkpoint: enemies 3 and 7 die before it and 9 after it; entering the room
// again from the checkpoint leaves 3 and 7 out and 9 in, and puts the player on the marker.
TEST_F(RoomSetupTest, ResumeFromTheCheckpointLeavesOutTheEnemiesKilledBeforeIt) {
    EnemyFamily();
    Passive(obj::obj_Player);
    // Stand-in of the enemies' Destroy: it records the kill only while no checkpoint is reached.
    GiveEvent(obj::obj_Enemy1, 1, 0, [](CInstance* self) {
        if (Global("GameCheckpoint") == 0) {
            const int32_t n = int32_t(Get(self, v::N).Real());
            qvl::Global()[g::EnemyN][n] = 0;
        }
    });
    constexpr int32_t kEnemies = 10;
    file.Rooms()[rm::rm_Mission31].creationCode = 2718;
    for (int32_t k = 0; k < kEnemies; ++k) Record(rm::rm_Mission31, obj::obj_Enemy1);
    Record(rm::rm_Mission31, obj::obj_Player);
    Writer::RoomInstance& marker = Record(rm::rm_Mission31, obj::obj_GameCheckpoint);
    marker.x = 7084;
    marker.y = 3019;
    Enter(rm::rm_Mission31, [] { SetGlobal("GameCheckpoint", 0); });
    ASSERT_EQ(errors.Take(), "");

    // The enemy numbered n is the record kEnemies - n (from 0).
    auto enemy = [](int32_t n) { return Placed(kEnemies - n, obj::obj_Enemy1); };
    auto kill = [](CInstance* e) { fntest::CallAs(e, e, "instance_destroy"); };
    kill(enemy(3));
    kill(enemy(7));
    SetGlobal("GameCheckpoint", 1);  // the player reaches the marker
    kill(enemy(9));
    Run_SetPendingRoom(rm::rm_Mission31);
    Frames(1);
    ASSERT_EQ(errors.Take(), "");

    std::set<int32_t> present;
    for (CInstance* e : All(obj::obj_Enemy1)) present.insert(int32_t(Get(e, v::N).Real()));
    EXPECT_EQ(present, (std::set<int32_t>{1, 2, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(enemy(3), nullptr);
    EXPECT_EQ(enemy(7), nullptr);
    EXPECT_NE(enemy(9), nullptr);
    EXPECT_EQ(Num(Global("EnemyMax")), kEnemies);
    for (int32_t n = 1; n <= kEnemies; ++n) EXPECT_EQ(Num(Global("EnemyN", n)), n == 3 || n == 7 ? 0 : 1) << n;
    CInstance* player = First(obj::obj_Player);
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(Num(Var(player, "phy_position_x")), 7084, 1e-3);
    EXPECT_NEAR(Num(Var(player, "phy_position_y")), 3019, 1e-3);
}

// Which marker a start puts the player on: the first for a GameCheckpoint equal to 1 (within the
// epsilon), the second for anything else above 0, a text "1" included; none at a normal start.
struct MarkerCase {
    const char* what;
    Value checkpoint;
    double x, y;  // where the player is afterwards
};

class GameRoomSetupMarker : public RoomSetupTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(GameRoomSetupMarker, ThePlayerGoesToTheMarkerReached) {
    const MarkerCase& c = GetParam();
    Passive(obj::obj_Player);
    file.Rooms()[rm::rm_Mission31].creationCode = 2718;
    Writer::RoomInstance& player = Record(rm::rm_Mission31, obj::obj_Player);
    player.x = 500;
    player.y = 600;
    Writer::RoomInstance& first = Record(rm::rm_Mission31, obj::obj_GameCheckpoint);
    first.x = 7084;
    first.y = 3019;
    Writer::RoomInstance& second = Record(rm::rm_Mission31, obj::obj_GameCheckpoint2);
    second.x = 8010;
    second.y = 5510;
    // No enemy: the numbering leaves the count and the record of an earlier room as they were.
    Enter(rm::rm_Mission31, [&] {
        SetGlobal("GameCheckpoint", c.checkpoint);
        SetGlobal("EnemyMax", 5);
        for (int32_t n = 1; n <= 5; ++n) qvl::Global()[g::EnemyN][n] = n == 2 ? 0 : 1;
    });
    ASSERT_EQ(errors.Take(), "");
    CInstance* p = First(obj::obj_Player);
    EXPECT_NEAR(Num(Var(p, "phy_position_x")), c.x, 1e-3);
    EXPECT_NEAR(Num(Var(p, "phy_position_y")), c.y, 1e-3);
    EXPECT_EQ(Num(Global("EnemyMax")), 5);
    EXPECT_EQ(Num(Global("EnemyN", 2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Checkpoints, GameRoomSetupMarker,
                         ::testing::Values(MarkerCase{"None", Value(0), 500, 600},
                                           MarkerCase{"First", Value(1), 7084, 3019},
                                           MarkerCase{"FirstWithinEpsilon", Value(1 + 1e-11), 7084, 3019},
                                           MarkerCase{"Second", Value(2), 8010, 5510},
                                           MarkerCase{"Third", Value(3), 8010, 5510},
                                           MarkerCase{"TextOne", Value("1"), 8010, 5510}),
                         [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.what); });

}  // namespace
