// The rows of the rooms' setup code; see Table_RoomCodes.h. Each block below is one room's table
// of one kind, in the order and notation of the game's placement tables: a code column ("2216-2217",
// "2797, 2806"), the numbers each statement stores (keep: the code leaves the variable alone) and
// the lines, as positions in the room's pool of texts (E1 ... for enemies, C1 ... for crowds) or as
// one of the named line sets. The index map at the end checks at compile time that every code
// index from 1945 to 3157 has exactly one row or room code.
#include "Game/Tables/Table_RoomCodes.h"

#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_RoomIds.h"

namespace game::roomcode {
namespace {

constexpr Lines Pool(Form form, const char* const* pool, int a, int b, int c, int d, int e) {
    // The explicit casts let plain int arguments into the byte array without a narrowing error,
    // but they also switch off the compiler's range check: 256 would quietly become 0. Nothing
    // here compares a position with the pool's length either, so whoever writes a row must keep
    // its numbers inside the pool.
    return Lines{form, pool, {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d), uint8_t(e)}};
}
// "-": line is left as the Create event made it; "empty": five empty texts stored directly.
constexpr Lines left{};
// Only the form is given, so the other members keep their defaults and no pool is involved.
// Swapping this for left in a row is a change of behaviour, not of notation: left writes no lines,
// while this form writes five empty ones over whatever the instance had.
constexpr Lines empty{Form::Empty};

// The three numbers go into the row's value slots in the order weapon, walk, path, the same order
// as the column heading above each room's enemies. All three are doubles, so swapped arguments
// still compile; Enemy("2215", 3, 1, 2, left) means weapon 3, walk 1, path 2. Any of them can be
// keep, as in 2202, which sets walk alone.
constexpr Row Enemy(const char* codes, double weapon, double walk, double path, Lines lines) {
    return Row{Family::Enemy, int16_t(obj::obj_Enemy1), codes, {weapon, walk, path}, lines};
}
// Crowd members use one number and five lines. The two spare value slots are filled with keep and
// not with 0, because 0 is a value that could be stored, as the Rays column of the window blocks
// shows.
constexpr Row Crowd(const char* codes, double walk, Lines lines) {
    return Row{Family::Crowd, int16_t(obj::obj_NPC), codes, {walk, keep, keep}, lines};
}
// Unlike the enemies and the crowd, the named characters share one family but not one object, so
// the caller passes the object: obj_Kubo in mission 11, obj_Thomas in mission 27 and obj_Shuba in
// mission 35. Their lines are fixed to left, so a character that needs lines of its own cannot be
// written with this helper.
constexpr Row Character(const char* codes, int object, double walk) {
    return Row{Family::Character, int16_t(object), codes, {walk, keep, keep}, left};
}
// A body row stores nothing: three keeps and left. It is still needed, because its codes have to
// belong to some row for the index map to be complete, and because it ties them to their family
// and object.
constexpr Row Body(const char* codes) { return Row{Family::Body, int16_t(obj::obj_NPCDead), codes, {keep, keep, keep}, left}; }
// Slot 0 is the radius, slot 1 the flicker and slot 2, the parameter twice, is the column the
// tables head Double. In the tables below, only mission 3's light 2199 sets that third slot; the
// other rows pass keep for it.
constexpr Row Light(const char* codes, double radius, double flicker, double twice) {
    return Row{Family::Light, int16_t(obj::obj_RoomLight), codes, {radius, flicker, twice}, left};
}
// Same object and same first two slots as Light, but a family of its own, so the two are told
// apart by family and not by values. There is no third number to give: that slot is fixed to keep.
// Missions 31, 35 and 39 use this helper and the earlier missions use Light, so a row moved
// between them must change helper too.
constexpr Row LightSetup(const char* codes, double radius, double flicker) {
    return Row{Family::LightSetup, int16_t(obj::obj_RoomLight), codes, {radius, flicker, keep}, left};
}
// The open value takes slot 0, the same slot that holds the weapon of an enemy or the radius of a
// light. A slot has a meaning only together with the row's family, so code that reads a row has to
// look at the family first.
constexpr Row Door(const char* codes, double open) {
    return Row{Family::Door, int16_t(obj::obj_Door), codes, {open, keep, keep}, left};
}
// The colour shares the double slots with the other numbers. That loses nothing: a double holds
// whole numbers exactly up to 2 to the power 53, far above a value such as the 14090382 used in
// mission 11.
constexpr Row Window(const char* codes, double rays, double colour) {
    return Row{Family::Window, int16_t(obj::obj_WindowBlock), codes, {rays, colour, keep}, left};
}
// The object is an argument because the parked cars are of several kinds: the five fight club rows
// name obj_Car1 twice and obj_Car4, obj_Car6 and obj_Car9 once each, all with a spawn value of 1.
constexpr Row Car(const char* codes, int object, double spawn) {
    return Row{Family::Car, int16_t(object), codes, {spawn, keep, keep}, left};
}
// The arguments come in another order than in the helpers above: object and add value first, the
// code list last, so that the long lists of the city table line up at the end of the line. The row
// itself is laid out like the others, with add in slot 0.
constexpr Row Annex(int object, double add, const char* codes) {
    return Row{Family::Annex, int16_t(object), codes, {add, keep, keep}, left};
}

// ---------------------------------------------------------------------------------------------
// rm_Game: the city's buildings and the add value that picks their annexes, by building object.
constexpr Row kCityBuildings[] = {
    Annex(obj::obj_Building01D, 1, "1952, 1978, 1982, 1993, 2021, 2070, 2080, 2100, 2107, 2125, 2135, 2152"),
    Annex(obj::obj_Building01D, 2, "1946, 1948, 1951, 1955, 1961, 1969, 1989, 1997, 2000, 2020, 2024, 2032, 2059, 2073, 2076, 2078, 2089, 2091, 2094-2095, 2108, 2121, 2127, 2133, 2136, 2148, 2151, 2153"),
    Annex(obj::obj_Building03D, 1, "1947, 1949, 1975, 2022"),
    Annex(obj::obj_Building03D, 2, "1981, 1991, 1996, 2049, 2058, 2060, 2147"),
    Annex(obj::obj_Building04D, 1, "1990, 2046, 2057"),
    Annex(obj::obj_Building04D, 2, "1973, 1976, 1988, 1992, 2031, 2067, 2072, 2079"),
    Annex(obj::obj_Building05D, 1, "2012, 2023, 2051"),
    Annex(obj::obj_Building05D, 2, "2003, 2010-2011, 2015, 2019, 2044, 2055, 2062, 2077, 2109-2110, 2146"),
    Annex(obj::obj_Building06D, 1, "2039"),
    Annex(obj::obj_Building06D, 2, "2033-2034, 2097, 2129, 2149"),
    Annex(obj::obj_Building06D, 4, "2075"),
    Annex(obj::obj_Building06D, 6, "2074"),
    Annex(obj::obj_Building06D, 8, "2036, 2069, 2106"),
    Annex(obj::obj_Building07D, 1, "2159, 2162, 2167-2168, 2170-2171, 2173-2175, 2179, 2184-2185, 2192, 2194"),
    Annex(obj::obj_Building07D, 2, "2160-2161, 2163-2166, 2169, 2172, 2176-2178, 2180-2183, 2186, 2193"),
    Annex(obj::obj_Building10D, 1, "2197"),
    Annex(obj::obj_Building03U, 1, "1960, 1970, 2002, 2048"),
    Annex(obj::obj_Building03U, 2, "1950, 1964, 2066"),
    Annex(obj::obj_Building04U, 1, "1998"),
    Annex(obj::obj_Building04U, 2, "1953, 1958, 1963, 1972, 1983, 2047, 2056, 2124"),
    Annex(obj::obj_Building05U, 1, "2006, 2018, 2045, 2117"),
    Annex(obj::obj_Building05U, 2, "2004, 2013, 2017, 2050, 2054, 2061, 2063, 2071, 2096, 2144"),
    Annex(obj::obj_Building06U, 2, "2084"),
    Annex(obj::obj_Building06U, 4, "2035"),
    Annex(obj::obj_Building06U, 6, "2093, 2130"),
    Annex(obj::obj_Building06U, 8, "2068, 2083, 2092"),
    Annex(obj::obj_Building01R, 1, "2123, 2198"),
    Annex(obj::obj_Building01R, 2, "2120, 2139"),
    Annex(obj::obj_Building03R, 1, "1962"),
    Annex(obj::obj_Building03R, 2, "1954, 1957, 1967, 1979, 1985-1986, 1994, 1999, 2029, 2099, 2102, 2112, 2122, 2132"),
    Annex(obj::obj_Building04R, 2, "1965, 1974, 1980, 1995, 2001, 2038, 2053, 2064-2065, 2082, 2086, 2090, 2098, 2101, 2103, 2115, 2119, 2134, 2143, 2154, 2157"),
    Annex(obj::obj_Building05R, 1, "2014, 2105, 2158"),
    Annex(obj::obj_Building05R, 2, "2005, 2008-2009, 2016, 2037, 2052, 2087, 2104, 2114, 2128"),
    Annex(obj::obj_Building07R, 1, "2187-2189, 2191, 2195"),
    Annex(obj::obj_Building07R, 2, "2190, 2196"),
    Annex(obj::obj_Building03L, 1, "1956"),
    Annex(obj::obj_Building03L, 2, "1968, 1977, 1984, 2025, 2040, 2043, 2088, 2113, 2116, 2137, 2142, 2145, 2155-2156"),
    Annex(obj::obj_Building04L, 1, "1971, 1987, 2141"),
    Annex(obj::obj_Building04L, 2, "1959, 1966, 2026, 2041, 2111, 2118, 2138"),
    Annex(obj::obj_Building05L, 2, "2007, 2027-2028, 2030, 2042, 2081, 2085, 2126, 2131, 2140, 2150"),
};

// ---------------------------------------------------------------------------------------------
// rm_Mission3.
namespace m3 {
// Entry 0 is a null that only fills the place, so that the numbers passed to E match the E1 to E10
// marks beside the texts. A 0 passed to E would therefore pick a null pointer and not a text.
// Inserting a sentence in the middle shifts the later positions and silently changes the lines of
// the rows that use them; adding at the end does not.
constexpr const char* kE[] = {
    nullptr,
    "I'm getting tired already.",  // E1
    "Maybe I'd be better off working elsewhere.",  // E2
    "I need something less risky.",  // E3
    "Time is passing slowly here...",  // E4
    "I think I heard some noise.",  // E5
    "I should start my own business.",  // E6
    "I'm getting hungry...",  // E7
    "I think I'm hearing things.",  // E8
    "I need to find a way to relax.",  // E9
    "These pills don't help at all.",  // E10
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
// These rows cover codes 2199 to 2204, grouped by kind and not by number. The order is free, since
// the map at the end files each row under its codes. The enemies are the most sparing with stores:
// 2202 leaves weapon and path alone, 2203 sets only the weapon, and 2204 sets the weapon and its
// lines.
constexpr Row kRows[] = {
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2202", keep, -1, keep, E(1, 2, 3, 4, 5)),
    Enemy("2203", 1, keep, keep, left),
    Enemy("2204", 3, keep, keep, E(6, 7, 8, 9, 10)),
    // Room lights: Radius, Flicker, Double.
    Light("2199", keep, keep, 1),
    // Doors: Open.
    Door("2200-2201", 2),
};
}  // namespace m3

// ---------------------------------------------------------------------------------------------
// rm_Mission7.
namespace m7 {
// The ten sentences are those of mission 3 with the two halves exchanged: E1 to E5 here are E6 to
// E10 there. The text is the same, the positions are not.
constexpr const char* kE[] = {
    nullptr,
    "I should start my own business.",  // E1
    "I'm getting hungry...",  // E2
    "I think I'm hearing things.",  // E3
    "I need to find a way to relax.",  // E4
    "These pills don't help at all.",  // E5
    "I'm getting tired already.",  // E6
    "Maybe I'd be better off working elsewhere.",  // E7
    "I need something less risky.",  // E8
    "Time is passing slowly here...",  // E9
    "I think I heard some noise.",  // E10
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
// Path is keep for all enemies here but two: 2215 stores 2 and 2219 stores 1. The lights 2206 to
// 2210 lie between enemies 2205 and 2211 in number, which is why the enemy codes jump. A range
// such as "2216-2217" gives two instances the same row, so an edit to it changes both.
constexpr Row kRows[] = {
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2205", 2, 1, keep, left),
    Enemy("2211", 4, 1, keep, E(1, 2, 3, 4, 5)),
    Enemy("2212", 2, 1, keep, E(6, 7, 8, 9, 10)),
    Enemy("2213", 2, -1, keep, left),
    Enemy("2214", 3, -1, keep, left),
    Enemy("2215", 3, 1, 2, left),
    Enemy("2216-2217", 4, -1, keep, left),
    Enemy("2218", 1, -1, keep, left),
    Enemy("2219", 3, 1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2220", 1, -1, keep, left),
    // Room lights: Radius, Flicker, Double.
    Light("2206-2210", 1, keep, keep),
};
}  // namespace m7

// ---------------------------------------------------------------------------------------------
// rm_Mission11: the club.
namespace m11 {
constexpr const char* kE[] = {
    nullptr,
    "Kubo seemed to be really angry today.",  // E1
    "I'm getting hungry...",  // E2
    "I love this DJ.",  // E3
    "I've heard that Kubo is planning to promote us soon.",  // E4
    "These pills don't help at all.",  // E5
    "Better to be working for Kubo than collecting garbage in the streets.",  // E6
    "I hate club music!",  // E7
    "I need to find a way to relax.",  // E8
    "I like working for Kubo.",  // E9
    "I feel really tired today.",  // E10
    "I think I might get promoted soon.",  // E11
    "I'm bored.",  // E12
    "Kubo.. What a strange name...",  // E13
    "I wish I had a better job.",  // E14
    "I should start my own business.",  // E15
    "I think I'm hearing things.",  // E16
};
constexpr const char* kC[] = {
    nullptr,
    "Music is my life.",  // C1
    "The best place in Dizezidi city!",  // C2
    "This DJ is the best!",  // C3
    "Why are there so many bodyguards?",  // C4
    "I'm having fun tonight!",  // C5
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
// The crowd's texts are picked in the same way as the enemies', but the row is marked Form::Plain
// where E marks Form::Translated. The form is the only thing that tells the two kinds of store
// apart, since a pool carries no such mark itself.
constexpr Lines CPlain(int a, int b, int c, int d, int e) { return Pool(Form::Plain, kC, a, b, c, d, e); }
// Light ranges with equal values are split where another kind of object takes a number. 2234-2237
// and 2239-2243 both store only a flicker of 0.99, but 2238 is a door; joining them as "2234-2243"
// would give 2238 twice and stop the build. The door at 2262 splits 2260-2261 from 2263-2275 in
// the same way.
constexpr Row kRows[] = {
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2277", 2, -1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2278", 5, 1, 1, E(6, 2, 7, 8, 5)),
    Enemy("2279", 1, -1, 1, empty),
    Enemy("2280", 4, 1, 2, empty),
    Enemy("2281", 5, 1, 1, empty),
    Enemy("2282", 3, 1, 1, E(9, 10, 11, 8, 12)),
    Enemy("2283", 3, -1, 1, empty),
    Enemy("2284", 4, 1, 2, E(13, 10, 14, 8, 12)),
    Enemy("2285", 3, -1, 1, empty),
    Enemy("2286", 5, -1, 1, empty),
    Enemy("2287", 5, 1, 1, E(15, 2, 16, 8, 5)),
    Enemy("2288", 5, 1, 2, empty),
    Enemy("2289", 4, -1, 1, E(2, 10, 14, 8, 12)),
    Enemy("2290", 1, -1, 1, empty),
    Enemy("2291", 2, -1, 1, empty),
    Enemy("2315", 1, -1, 1, E(2, 10, 14, 8, 12)),
    Enemy("2316", 5, 1, 2, empty),
    Enemy("2317", 4, 1, 1, empty),
    Enemy("2318", 3, 1, 1, empty),
    Enemy("2319", 5, -1, 1, empty),
    Enemy("2320", 5, 1, 2, E(15, 2, 16, 8, 5)),
    Enemy("2338", 5, 1, 2, empty),
    Enemy("2339", 2, -1, 2, E(2, 10, 14, 8, 12)),
    Enemy("2340", 4, 1, 1, E(15, 2, 16, 8, 5)),
    Enemy("2341", 2, -1, 2, E(2, 10, 14, 8, 12)),
    Enemy("2342", 2, -1, 2, empty),
    Enemy("2343", 5, 1, 1, empty),
    Enemy("2345", 5, 1, 2, empty),
    // The crowd: Walk, lines; and Kubo.
    Crowd("2292-2309", keep, CPlain(1, 2, 3, 4, 5)),
    Crowd("2310-2314", -1, CPlain(1, 2, 3, 4, 5)),
    Crowd("2321-2325", -1, CPlain(1, 2, 3, 4, 5)),
    Crowd("2326-2337", keep, CPlain(1, 2, 3, 4, 5)),
    Character("2344", obj::obj_Kubo, -1),
    // Room lights: Radius, Flicker, Double.
    Light("2224-2225", keep, 0.8, keep),
    Light("2226", 1, 0.8, keep),
    Light("2227-2230", keep, 0.99, keep),
    Light("2231-2233", 1, keep, keep),
    Light("2234-2237", keep, 0.99, keep),
    Light("2239-2243", keep, 0.99, keep),
    Light("2244-2248", 1, keep, keep),
    Light("2249", keep, 0.99, keep),
    Light("2250-2251", 3, 0.99, keep),
    Light("2252-2259", keep, 0.99, keep),
    Light("2260-2261", 1, keep, keep),
    Light("2263-2275", 1, keep, keep),
    // Doors: Open.
    Door("2222-2223", 2),
    Door("2238", 2),
    Door("2262", 2),
    Door("2276", 2),
    // Window blocks: Rays, Color.
    Window("2346-2357", 0, 14090382),
};
}  // namespace m11

// ---------------------------------------------------------------------------------------------
// rm_Mission15.
namespace m15 {
constexpr const char* kE[] = {
    nullptr,
    "I'm getting tired already.",  // E1
    "Maybe I'd be better off working elsewhere.",  // E2
    "I need something less risky.",  // E3
    "Time is passing slowly here...",  // E4
    "I think I heard some noise.",  // E5
    "I should start my own business.",  // E6
    "I'm getting hungry...",  // E7
    "I think I'm hearing things.",  // E8
    "I need to find a way to relax.",  // E9
    "These pills don't help at all.",  // E10
    "I feel really tired today.",  // E11
    "I wish I had a better job.",  // E12
    "I'm bored.",  // E13
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
// Every enemy of this room stores weapon, walk and path, with no keep among them, and its lines
// are either one of three sets or empty. Weapons run from 1 to 6, walk is 1 or -1 and path is 1 or
// 2. The lights take 2359 to 2367 and the enemies the rest, up to 2408.
constexpr Row kRows[] = {
    // Room lights: Radius, Flicker, Double.
    Light("2359-2363", 1, keep, keep),
    Light("2364", 2, keep, keep),
    Light("2365-2367", 1, keep, keep),
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2368", 6, 1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2369", 3, -1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2370", 6, 1, 1, empty),
    Enemy("2371", 6, 1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2372", 4, -1, 1, empty),
    Enemy("2373", 1, -1, 1, empty),
    Enemy("2374", 6, 1, 1, E(7, 11, 12, 9, 13)),
    Enemy("2375", 5, -1, 1, empty),
    Enemy("2376", 3, 1, 1, empty),
    Enemy("2377", 2, -1, 1, empty),
    Enemy("2378", 4, 1, 1, empty),
    Enemy("2379", 3, -1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2380", 5, 1, 1, E(7, 11, 12, 9, 13)),
    Enemy("2381", 5, 1, 2, empty),
    Enemy("2382", 6, -1, 1, empty),
    Enemy("2383", 1, -1, 1, empty),
    Enemy("2384", 3, 1, 1, empty),
    Enemy("2385", 4, -1, 1, E(7, 11, 12, 9, 13)),
    Enemy("2386-2387", 6, -1, 1, empty),
    Enemy("2388", 2, 1, 1, empty),
    Enemy("2389", 2, -1, 1, empty),
    Enemy("2390", 5, 1, 1, empty),
    Enemy("2391", 1, -1, 1, empty),
    Enemy("2392", 5, -1, 1, empty),
    Enemy("2393", 6, -1, 1, empty),
    Enemy("2394", 4, 1, 2, empty),
    Enemy("2395", 3, -1, 1, empty),
    Enemy("2396", 6, -1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2397", 3, -1, 1, E(7, 11, 12, 9, 13)),
    Enemy("2398", 6, 1, 1, empty),
    Enemy("2399", 4, 1, 2, empty),
    Enemy("2400", 1, -1, 1, empty),
    Enemy("2401", 6, 1, 1, empty),
    Enemy("2402", 5, 1, 1, empty),
    Enemy("2403", 2, -1, 1, E(7, 11, 12, 9, 13)),
    Enemy("2404", 6, 1, 1, empty),
    Enemy("2405", 3, 1, 1, empty),
    Enemy("2406", 2, 1, 1, empty),
    Enemy("2407", 3, 1, 1, empty),
    Enemy("2408", 1, 1, 2, empty),
};
}  // namespace m15

// ---------------------------------------------------------------------------------------------
// rm_Mission19.
namespace m19 {
// The same thirteen sentences as in the m15 block, numbered in another order. The set written
// there as E(7, 11, 12, 9, 13) is E(1, 2, 3, 4, 5) here, and E(1, 2, 3, 4, 5) there is E(9, 10,
// 11, 12, 13) here.
constexpr const char* kE[] = {
    nullptr,
    "I'm getting hungry...",  // E1
    "I feel really tired today.",  // E2
    "I wish I had a better job.",  // E3
    "I need to find a way to relax.",  // E4
    "I'm bored.",  // E5
    "I should start my own business.",  // E6
    "I think I'm hearing things.",  // E7
    "These pills don't help at all.",  // E8
    "I'm getting tired already.",  // E9
    "Maybe I'd be better off working elsewhere.",  // E10
    "I need something less risky.",  // E11
    "Time is passing slowly here...",  // E12
    "I think I heard some noise.",  // E13
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
// The enemy codes jump from 2431 to 2434 because 2432 and 2433 are the two bodies, listed at the
// end of the table. Their place in the list has no effect, but taking the row out would leave two
// indices without an owner and the build would fail.
constexpr Row kRows[] = {
    // Doors: Open.
    Door("2410-2415", 2),
    // Room lights: Radius, Flicker, Double.
    Light("2416-2429", keep, 0.99, keep),
    Light("2430", 1, keep, keep),
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2431", 3, 1, 1, empty),
    Enemy("2434", 3, 1, 2, empty),
    Enemy("2435", 4, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2436", 5, 1, 1, empty),
    Enemy("2437", 4, -1, 2, empty),
    Enemy("2438", 6, 1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2439", 6, -1, 2, empty),
    Enemy("2440", 6, 1, 2, empty),
    Enemy("2441", 2, -1, 1, empty),
    Enemy("2442", 4, 1, 1, empty),
    Enemy("2443", 6, 1, 2, E(6, 1, 7, 4, 8)),
    Enemy("2444", 5, -1, 2, empty),
    Enemy("2445", 4, 1, 2, E(6, 1, 7, 4, 8)),
    Enemy("2446", 5, -1, 2, empty),
    Enemy("2447", 2, -1, 2, E(6, 1, 7, 4, 8)),
    Enemy("2448-2449", 6, -1, 2, empty),
    Enemy("2450", 3, 1, 2, E(9, 10, 11, 12, 13)),
    Enemy("2451", 4, -1, 2, empty),
    Enemy("2452", 5, -1, 2, empty),
    Enemy("2453-2454", 6, -1, 2, empty),
    Enemy("2455", 1, -1, 2, empty),
    Enemy("2456", 6, 1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2457", 3, -1, 2, empty),
    Enemy("2458", 5, -1, 2, empty),
    Enemy("2459", 4, 1, 2, empty),
    Enemy("2460", 4, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2461", 5, -1, 2, empty),
    Enemy("2462", 6, -1, 2, empty),
    Enemy("2463", 6, 1, 1, empty),
    Enemy("2464", 4, 1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2465", 3, -1, 2, empty),
    Enemy("2466", 4, 1, 1, empty),
    Enemy("2467", 2, -1, 2, empty),
    Enemy("2468", 3, -1, 1, empty),
    Enemy("2469", 4, -1, 1, empty),
    Enemy("2470", 6, 1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2471", 5, 1, 1, empty),
    Enemy("2472", 2, -1, 1, E(6, 1, 7, 4, 8)),
    Enemy("2473", 4, 1, 1, empty),
    Enemy("2474", 5, 1, 2, empty),
    Enemy("2475", 6, -1, 1, empty),
    Enemy("2476", 2, -1, 1, E(6, 1, 7, 4, 8)),
    Enemy("2477", 6, 1, 1, empty),
    Enemy("2478", 3, 1, 1, empty),
    Enemy("2479", 3, -1, 1, E(9, 10, 11, 12, 13)),
    Enemy("2480", 3, -1, 1, empty),
    Enemy("2481", 4, -1, 1, empty),
    Enemy("2482", 5, -1, 1, E(9, 10, 11, 12, 13)),
    Enemy("2483", 6, 1, 2, E(9, 10, 11, 12, 13)),
    Enemy("2484", 3, -1, 1, empty),
    Enemy("2485", 5, -1, 1, empty),
    Enemy("2486", 4, 1, 1, empty),
    // The two bodies.
    Body("2432-2433"),
};
}  // namespace m19

// ---------------------------------------------------------------------------------------------
// rm_Mission23: the casino.
namespace m23 {
// Positions 1 to 5 and 6 to 10 are two whole sets. The third, E(11, 6, 12, 9, 13), borrows 6 and 9
// from the second, so editing either of those sentences changes two sets at once.
constexpr const char* kE[] = {
    nullptr,
    "I'm getting tired already.",  // E1
    "Maybe I'd be better off working elsewhere.",  // E2
    "I need something less risky.",  // E3
    "Time is passing slowly here...",  // E4
    "I think I heard some noise.",  // E5
    "I'm getting hungry...",  // E6
    "I feel really tired today.",  // E7
    "I wish I had a better job.",  // E8
    "I need to find a way to relax.",  // E9
    "I'm bored.",  // E10
    "I should start my own business.",  // E11
    "I think I'm hearing things.",  // E12
    "These pills don't help at all.",  // E13
};
constexpr const char* kC[] = {
    nullptr,
    "I'm going to win big today!",  // C1
    "Luck is on my side.",  // C2
    "It's time to win.",  // C3
    "I'm not going back empty handed.",  // C4
    "I hate luck!",  // C5
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
// C and CPlain below it pick from the same five texts and differ only in the form they record.
// Crowd rows 2507 and 2612 use the plain one and the other gamblers with lines use this one, so
// the helper has to be chosen for each code and not for the room.
constexpr Lines C(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kC, a, b, c, d, e); }
constexpr Lines CPlain(int a, int b, int c, int d, int e) { return Pool(Form::Plain, kC, a, b, c, d, e); }
// Enemies and gamblers alternate in number: enemies hold 2495 to 2501 and 2511 to 2611, gamblers
// 2502 to 2510 and 2612 to 2648. So the gap in the first enemy list is filled by the crowd rows
// further down. Gambler 2622 stands alone between two ranges with the same walk value because its
// lines are left, not stored; merging the three rows would give it lines.
constexpr Row kRows[] = {
    // Room lights: Radius, Flicker, Double.
    Light("2488", 5, keep, keep),
    Light("2493-2494", keep, 0.9, keep),
    // Doors: Open.
    Door("2489-2492", 2),
    // Enemies, codes 2495 to 2554: Weapon, Walk, Path, lines.
    Enemy("2495", 3, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2496", 4, -1, 2, empty),
    Enemy("2497", 7, -1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2498-2499", 7, -1, 2, empty),
    Enemy("2500", 5, 1, 1, empty),
    Enemy("2501", 5, 1, 2, empty),
    Enemy("2511", 6, -1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2512", 6, -1, 2, empty),
    Enemy("2513", 6, -1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2514", 6, -1, 2, empty),
    Enemy("2515", 4, -1, 2, empty),
    Enemy("2516", 5, 1, 1, empty),
    Enemy("2517", 3, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2518", 7, -1, 2, empty),
    Enemy("2519", 6, -1, 2, empty),
    Enemy("2520", 4, -1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2521", 7, -1, 2, empty),
    Enemy("2522", 7, 1, 2, empty),
    Enemy("2523", 4, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2524", 4, -1, 2, empty),
    Enemy("2525", 5, -1, 2, empty),
    Enemy("2526", 5, 1, 2, empty),
    Enemy("2527", 3, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2528", 6, -1, 2, empty),
    Enemy("2529", 5, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2530", 7, -1, 2, empty),
    Enemy("2531", 3, -1, 2, empty),
    Enemy("2532", 4, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2533", 5, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2534", 6, -1, 2, empty),
    Enemy("2535", 4, -1, 2, empty),
    Enemy("2536", 3, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2537", 7, -1, 2, empty),
    Enemy("2538", 3, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2539", 3, -1, 2, empty),
    Enemy("2540", 6, -1, 2, empty),
    Enemy("2541", 6, 1, 2, empty),
    Enemy("2542", 7, 1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2543", 4, 1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2544", 6, -1, 2, empty),
    Enemy("2545", 3, -1, 2, empty),
    Enemy("2546", 4, -1, 2, empty),
    Enemy("2547", 5, 1, 2, empty),
    Enemy("2548", 7, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2549", 6, -1, 2, empty),
    Enemy("2550", 5, -1, 2, empty),
    Enemy("2551", 2, -1, 2, empty),
    Enemy("2552", 1, -1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2553", 1, -1, 2, empty),
    Enemy("2554", 3, -1, 2, empty),
    // Enemies, codes 2555 to 2611.
    Enemy("2555", 4, -1, 2, empty),
    Enemy("2556-2557", 6, -1, 2, empty),
    Enemy("2558", 5, 1, 1, empty),
    Enemy("2559", 2, -1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2560", 4, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2561-2562", 7, -1, 2, empty),
    Enemy("2563", 5, -1, 2, empty),
    Enemy("2564", 6, -1, 2, empty),
    Enemy("2565", 5, -1, 2, empty),
    Enemy("2566", 4, 1, 1, empty),
    Enemy("2567", 5, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2568", 7, -1, 2, empty),
    Enemy("2569", 6, -1, 2, empty),
    Enemy("2570", 6, 1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2571", 3, -1, 2, empty),
    Enemy("2572", 4, -1, 2, E(11, 6, 12, 9, 13)),
    Enemy("2573", 5, -1, 2, empty),
    Enemy("2574", 4, -1, 2, empty),
    Enemy("2575", 6, -1, 2, empty),
    Enemy("2576", 4, -1, 2, empty),
    Enemy("2577-2578", 6, -1, 2, empty),
    Enemy("2579", 7, 1, 1, empty),
    Enemy("2580", 6, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2581", 4, -1, 2, empty),
    Enemy("2582", 1, -1, 2, empty),
    Enemy("2583-2584", 3, -1, 2, empty),
    Enemy("2585", 6, 1, 1, E(11, 6, 12, 9, 13)),
    Enemy("2586", 6, 1, 2, empty),
    Enemy("2587", 5, -1, 2, empty),
    Enemy("2588", 3, -1, 2, empty),
    Enemy("2589", 3, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2590", 5, -1, 2, empty),
    Enemy("2591", 4, -1, 2, empty),
    Enemy("2592", 6, -1, 2, empty),
    Enemy("2593", 7, -1, 2, empty),
    Enemy("2594", 5, 1, 1, empty),
    Enemy("2595", 4, -1, 2, empty),
    Enemy("2596", 4, 1, 1, empty),
    Enemy("2597", 3, -1, 2, empty),
    Enemy("2598", 5, -1, 2, empty),
    Enemy("2599", 6, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2600", 4, -1, 2, empty),
    Enemy("2601", 1, -1, 2, empty),
    Enemy("2602", 7, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2603", 4, -1, 2, empty),
    Enemy("2604", 3, -1, 2, empty),
    Enemy("2605-2607", 4, -1, 2, empty),
    Enemy("2608", 3, -1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2609", 6, -1, 2, empty),
    Enemy("2610", 5, -1, 2, empty),
    Enemy("2611", 1, -1, 2, empty),
    // The gamblers: Walk, lines.
    Crowd("2502-2506", -1, C(1, 2, 3, 4, 5)),
    Crowd("2507", keep, CPlain(1, 2, 3, 4, 5)),
    Crowd("2508-2510", keep, C(1, 2, 3, 4, 5)),
    Crowd("2612", keep, CPlain(1, 2, 3, 4, 5)),
    Crowd("2613-2615", keep, C(1, 2, 3, 4, 5)),
    Crowd("2616-2621", -1, C(1, 2, 3, 4, 5)),
    Crowd("2622", -1, left),
    Crowd("2623-2628", -1, C(1, 2, 3, 4, 5)),
    Crowd("2629-2631", keep, C(1, 2, 3, 4, 5)),
    Crowd("2632-2636", -1, C(1, 2, 3, 4, 5)),
    Crowd("2637-2639", keep, C(1, 2, 3, 4, 5)),
    Crowd("2640-2648", -1, C(1, 2, 3, 4, 5)),
};
}  // namespace m23

// ---------------------------------------------------------------------------------------------
// rm_Mission27.
namespace m27 {
// Text for text the same pool as in the m23 block, so here the positions do carry over between the
// two rooms. They are still two arrays, and a change to one does not reach the other.
constexpr const char* kE[] = {
    nullptr,
    "I'm getting tired already.",  // E1
    "Maybe I'd be better off working elsewhere.",  // E2
    "I need something less risky.",  // E3
    "Time is passing slowly here...",  // E4
    "I think I heard some noise.",  // E5
    "I'm getting hungry...",  // E6
    "I feel really tired today.",  // E7
    "I wish I had a better job.",  // E8
    "I need to find a way to relax.",  // E9
    "I'm bored.",  // E10
    "I should start my own business.",  // E11
    "I think I'm hearing things.",  // E12
    "These pills don't help at all.",  // E13
};
// There are three texts for five line slots, so the row that uses the pool repeats one: C(1, 2, 2,
// 3, 2) gives the first text, the second twice, the third, then the second again. The highest
// valid position is 3; C(1, 2, 3, 4, 5), which suits the other crowds, would run past the end of
// this array.
constexpr const char* kC[] = {
    nullptr,
    "I don't trust Big Boris.",  // C1
    "I shouldn't have drank this much...",  // C2
    "I don't think he even has a daughter.",  // C3
};
constexpr Lines E(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kE, a, b, c, d, e); }
constexpr Lines C(int a, int b, int c, int d, int e) { return Pool(Form::Translated, kC, a, b, c, d, e); }
// The crowd splits by walk and lines together. 2707 to 2709 store a walk of 1 explicitly, where
// the crowds of the other rooms store -1 or keep. The others store -1, and 2712 is cut out of its
// run because it alone has texts; its neighbours get five empty ones.
constexpr Row kRows[] = {
    // Doors: Open.
    Door("2650-2653", 2),
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2654", 7, -1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2655", 4, 1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2656", 3, -1, 1, E(11, 6, 12, 9, 13)),
    Enemy("2657-2658", 6, -1, 1, empty),
    Enemy("2659", 4, 1, 2, empty),
    Enemy("2660", 3, 1, 1, empty),
    Enemy("2661", 7, -1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2662", 4, 1, 2, empty),
    Enemy("2663", 3, -1, 1, empty),
    Enemy("2664", 1, -1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2665", 5, -1, 1, empty),
    Enemy("2666-2667", 7, -1, 1, empty),
    Enemy("2668", 6, 1, 1, E(11, 6, 12, 9, 13)),
    Enemy("2669", 6, -1, 1, empty),
    Enemy("2670", 4, -1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2671", 5, 1, 2, empty),
    Enemy("2672", 3, -1, 1, E(11, 6, 12, 9, 13)),
    Enemy("2673", 3, -1, 1, empty),
    Enemy("2674", 6, 1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2675", 1, -1, 1, empty),
    Enemy("2676", 4, 1, 2, empty),
    Enemy("2677", 3, -1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2678", 5, 1, 1, empty),
    Enemy("2679", 3, -1, 1, empty),
    Enemy("2680", 1, -1, 1, empty),
    Enemy("2681", 6, -1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2682", 5, -1, 1, empty),
    Enemy("2683", 4, -1, 1, empty),
    Enemy("2684", 6, -1, 1, empty),
    Enemy("2685", 7, -1, 1, empty),
    Enemy("2686", 4, 1, 2, E(6, 7, 8, 9, 10)),
    Enemy("2687", 6, -1, 1, empty),
    Enemy("2688", 6, 1, 1, E(6, 7, 8, 9, 10)),
    Enemy("2689", 3, -1, 1, empty),
    Enemy("2690", 4, -1, 1, empty),
    Enemy("2691", 5, -1, 1, empty),
    Enemy("2692", 7, 1, 2, E(1, 2, 3, 4, 5)),
    Enemy("2693", 4, -1, 1, empty),
    Enemy("2694", 5, -1, 1, empty),
    Enemy("2695", 3, 1, 1, E(1, 2, 3, 4, 5)),
    Enemy("2696", 6, -1, 1, empty),
    Enemy("2697", 4, 1, 2, empty),
    Enemy("2698", 3, 1, 1, empty),
    Enemy("2699", 3, -1, 1, empty),
    Enemy("2700-2701", 4, -1, 1, empty),
    Enemy("2702", 6, -1, 1, empty),
    Enemy("2703", 5, -1, 1, empty),
    Enemy("2704", 7, -1, 1, empty),
    Enemy("2705", 4, -1, 1, empty),
    Enemy("2706", 3, -1, 1, empty),
    // Pedestrians: Walk, lines; and Thomas.
    Crowd("2707-2709", 1, empty),
    Crowd("2710-2711", -1, empty),
    Crowd("2712", -1, C(1, 2, 2, 3, 2)),
    Crowd("2713-2716", -1, empty),
    Character("2717", obj::obj_Thomas, -1),
};
}  // namespace m27

// ---------------------------------------------------------------------------------------------
// Missions 31, 35 and 39 share their enemies' three line sets, and mission 31's crowd has one set.
namespace shootout {
constexpr const char* kSetA[] = {nullptr, "I'm getting hungry...", "I feel really tired today.",
                                 "I wish I had a better job.", "I need to find a way to relax.", "I'm bored."};
constexpr const char* kSetB[] = {nullptr, "I'm getting tired already.", "Maybe I'd be better off working elsewhere.",
                                 "I need something less risky.", "Time is passing slowly here...",
                                 "I think I heard some noise."};
constexpr const char* kSetC[] = {nullptr, "I should start my own business.", "I'm getting hungry...",
                                 "I think I'm hearing things.", "I need to find a way to relax.",
                                 "These pills don't help at all."};
constexpr const char* kCrowd[] = {nullptr, "I shouldn't drink too much.", "I don't even remember the last time I danced...",
                                  "I'm still not sure if I am an introvert or an extrovert.", "Am I too drunk?",
                                  "Maybe I should go home."};
// The sets are built once as named constants, so the rows of three rooms can say setA in place of
// five numbers. That also means a change here or in the arrays above reaches missions 31, 35 and
// 39 together.
constexpr Lines setA = Pool(Form::Translated, kSetA, 1, 2, 3, 4, 5);
constexpr Lines setB = Pool(Form::Translated, kSetB, 1, 2, 3, 4, 5);
constexpr Lines setC = Pool(Form::Translated, kSetC, 1, 2, 3, 4, 5);
// The silent enemy: five empty lines, stored although the Create event gave the same.
constexpr Lines silent = empty;
constexpr Lines crowd = Pool(Form::Translated, kCrowd, 1, 2, 3, 4, 5);
// The same five texts as crowd, recorded with the plain form. Mission 31 uses it for codes 2880
// and 2888 only.
constexpr Lines crowdPlain = Pool(Form::Plain, kCrowd, 1, 2, 3, 4, 5);
}  // namespace shootout

// rm_Mission31.
namespace m31 {
using namespace shootout;
// From this room on, instances with equal values are gathered into one row, so a row's codes may
// be scattered: "2797, 2806, 2811, 2825, 2842" is five enemies with weapon 1, walk -1, path 1 and
// no lines. To change one of them, take its code out of the list and give it a row of its own; the
// count noted at the end of the row must follow by hand. The 56 enemies cover 2795 to 2850.
constexpr Row kRows[] = {
    // Doors: Open.
    Door("2719-2722", 2),
    // Room lights: Radius, then Flicker.
    LightSetup("2723-2725, 2736, 2764-2794", 1, keep),
    LightSetup("2726-2734, 2737-2763", keep, 0.99),
    LightSetup("2735", 1, 0.99),
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("2797, 2806, 2811, 2825, 2842", 1, -1, 1, silent),  // 5 codes
    Enemy("2795, 2798, 2839", 2, -1, 1, setA),  // 3 codes
    Enemy("2835", 2, -1, 1, setC),  // 1 code
    Enemy("2808, 2824, 2843", 2, -1, 1, silent),  // 3 codes
    Enemy("2799, 2801, 2802, 2809, 2818, 2819, 2829, 2833, 2838, 2849", 3, -1, 1, silent),  // 10 codes
    Enemy("2796, 2832, 2837, 2840", 3, 1, 1, silent),  // 4 codes
    Enemy("2822", 3, 1, 2, silent),  // 1 code
    Enemy("2830", 4, -1, 1, setC),  // 1 code
    Enemy("2805, 2848", 4, -1, 1, silent),  // 2 codes
    Enemy("2803", 4, 1, 1, silent),  // 1 code
    Enemy("2800", 4, 1, 2, setB),  // 1 code
    Enemy("2812, 2831, 2850", 4, 1, 2, silent),  // 3 codes
    Enemy("2813", 5, -1, 1, setA),  // 1 code
    Enemy("2814, 2847", 5, -1, 1, silent),  // 2 codes
    Enemy("2807", 5, 1, 1, setC),  // 1 code
    Enemy("2821", 5, 1, 1, silent),  // 1 code
    Enemy("2834", 5, 1, 2, silent),  // 1 code
    Enemy("2817", 6, -1, 1, setA),  // 1 code
    Enemy("2827, 2845", 6, -1, 1, setB),  // 2 codes
    Enemy("2816, 2844", 6, -1, 1, silent),  // 2 codes
    Enemy("2815, 2823, 2846", 6, 1, 1, silent),  // 3 codes
    Enemy("2826", 6, 1, 2, setB),  // 1 code
    Enemy("2836", 6, 1, 2, silent),  // 1 code
    Enemy("2810, 2820, 2828, 2841", 7, -1, 1, silent),  // 4 codes
    Enemy("2804", 7, 1, 2, setA),  // 1 code
    // Pedestrians: Walk, lines.
    Crowd("2851-2866, 2868-2879", -1, crowd),
    Crowd("2867", -1, empty),
    Crowd("2881-2887, 2889-2903", keep, crowd),
    Crowd("2880, 2888", keep, crowdPlain),
};
}  // namespace m31

// rm_Mission35.
namespace m35 {
using namespace shootout;
// The enemies are grouped by line set first, A, B, C and then silent, and by weapon within each
// set, where mission 31 sorts by weapon first. To find an instance, search for its number and
// remember that it may lie inside a range. The lights show this: 2914 and 2945, which store both
// radius and flicker, are left out of the ranges around them, as in "2910-2913, 2918-2934".
constexpr Row kRows[] = {
    // Doors: Open.
    Door("2905-2909", 2),
    // Room lights: Radius, then Flicker.
    LightSetup("2910-2913, 2918-2934, 2937-2944, 2946, 2947", 1, keep),
    LightSetup("2915-2917, 2935, 2936", keep, 0.99),
    LightSetup("2914, 2945", 1, 0.99),
    // Enemies: Weapon, Walk, Path, lines.
    Enemy("3019", 2, -1, 1, setA),  // 1 code
    Enemy("2948", 3, 1, 1, setA),  // 1 code
    Enemy("2954", 3, -1, 1, setA),  // 1 code
    Enemy("2996", 4, -1, 1, setA),  // 1 code
    Enemy("3001", 5, 1, 1, setA),  // 1 code
    Enemy("2972", 6, 1, 1, setA),  // 1 code
    Enemy("2970", 6, 1, 2, setA),  // 1 code
    Enemy("2980", 1, 1, 2, setB),  // 1 code
    Enemy("2953, 2975", 2, -1, 1, setB),  // 2 codes
    Enemy("2957", 4, -1, 1, setB),  // 1 code
    Enemy("2960", 5, -1, 1, setB),  // 1 code
    Enemy("3004", 6, -1, 1, setB),  // 1 code
    Enemy("2967", 2, -1, 1, setC),  // 1 code
    Enemy("2985", 3, 1, 2, setC),  // 1 code
    Enemy("3005", 3, -1, 1, setC),  // 1 code
    Enemy("2951", 4, 1, 2, setC),  // 1 code
    Enemy("3018", 5, 1, 2, setC),  // 1 code
    Enemy("2962", 5, -1, 1, setC),  // 1 code
    Enemy("2992", 7, -1, 1, setC),  // 1 code
    Enemy("2958, 2963, 2977, 2987, 2994", 1, -1, 1, silent),  // 5 codes
    Enemy("2949, 2950, 2971, 2981, 2986", 2, -1, 1, silent),  // 5 codes
    Enemy("2956, 2989", 3, 1, 1, silent),  // 2 codes
    Enemy("2993, 3002", 3, 1, 2, silent),  // 2 codes
    Enemy("2952, 2959, 2964, 2965, 2974, 2988, 2995, 2997, 2999, 3008, 3010, 3012, 3014, 3016, 3022", 3, -1, 1, silent),  // 15 codes
    Enemy("2966, 2976, 2984, 3013", 4, 1, 1, silent),  // 4 codes
    Enemy("2955, 2973, 3003, 3023", 4, -1, 1, silent),  // 4 codes
    Enemy("2968, 2998, 3006", 5, 1, 1, silent),  // 3 codes
    Enemy("2961, 3007", 5, 1, 2, silent),  // 2 codes
    Enemy("2983, 3015, 3020", 5, -1, 1, silent),  // 3 codes
    Enemy("3011, 3021", 6, 1, 1, silent),  // 2 codes
    Enemy("3000", 6, 1, 2, silent),  // 1 code
    Enemy("2969, 2982, 3009", 6, -1, 1, silent),  // 3 codes
    Enemy("2991", 7, 1, 1, silent),  // 1 code
    Enemy("2978, 2979, 2990, 3017", 7, -1, 1, silent),  // 4 codes
    // Shuba.
    Character("3024", obj::obj_Shuba, -1),
};
}  // namespace m35

// rm_Mission39.
namespace m39 {
using namespace shootout;
// The enemies come in two runs of 47 codes, 3058 to 3104 and 3105 to 3151, each grouped by its
// values. The same values can therefore appear in both: 3065 and 3121 both have weapon 3, walk -1,
// path 1 and setA. They are separate rows, so a change meant for both has to be made in each. This
// room has no crowd and no named character.
constexpr Row kRows[] = {
    // Doors: Open.
    Door("3026-3028", 2),
    // Room lights: Radius, then Flicker.
    LightSetup("3029-3057", 1, keep),
    // Enemies, codes 3058 to 3104: Weapon, Walk, Path, lines.
    Enemy("3082, 3098, 3099", 1, -1, 1, silent),  // 3 codes
    Enemy("3072", 2, -1, 1, setB),  // 1 code
    Enemy("3060", 2, -1, 1, setC),  // 1 code
    Enemy("3081", 2, -1, 1, silent),  // 1 code
    Enemy("3102", 3, 1, 1, setC),  // 1 code
    Enemy("3058", 3, 1, 1, silent),  // 1 code
    Enemy("3059", 3, 1, 2, setB),  // 1 code
    Enemy("3065", 3, -1, 1, setA),  // 1 code
    Enemy("3094", 3, -1, 1, setB),  // 1 code
    Enemy("3084", 3, -1, 1, setC),  // 1 code
    Enemy("3061, 3062, 3068, 3076-3078, 3088, 3097", 3, -1, 1, silent),  // 8 codes
    Enemy("3063", 4, 1, 2, silent),  // 1 code
    Enemy("3064, 3103", 4, -1, 1, setA),  // 2 codes
    Enemy("3080", 4, -1, 1, setC),  // 1 code
    Enemy("3066, 3070, 3071, 3085, 3090, 3093", 4, -1, 1, silent),  // 6 codes
    Enemy("3073", 5, 1, 1, setC),  // 1 code
    Enemy("3083", 5, 1, 1, silent),  // 1 code
    Enemy("3067, 3096, 3104", 5, 1, 2, silent),  // 3 codes
    Enemy("3069, 3089", 5, -1, 1, silent),  // 2 codes
    Enemy("3091", 6, 1, 1, silent),  // 1 code
    Enemy("3075, 3087", 6, 1, 2, silent),  // 2 codes
    Enemy("3074, 3092, 3101", 6, -1, 1, silent),  // 3 codes
    Enemy("3095", 7, -1, 1, setC),  // 1 code
    Enemy("3079, 3086, 3100", 7, -1, 1, silent),  // 3 codes
    // Enemies, codes 3105 to 3151.
    Enemy("3121", 3, -1, 1, setA),  // 1 code
    Enemy("3113", 5, -1, 1, setA),  // 1 code
    Enemy("3136", 2, -1, 1, setB),  // 1 code
    Enemy("3125", 5, -1, 1, setB),  // 1 code
    Enemy("3123, 3137", 1, -1, 1, silent),  // 2 codes
    Enemy("3105, 3143", 2, -1, 1, silent),  // 2 codes
    Enemy("3107, 3109, 3110, 3116, 3117, 3128, 3131, 3134, 3135, 3141, 3149", 3, -1, 1, silent),  // 11 codes
    Enemy("3108", 4, 1, 1, silent),  // 1 code
    Enemy("3111, 3119, 3122, 3132, 3138, 3139", 4, -1, 1, silent),  // 6 codes
    Enemy("3118, 3133, 3142", 5, -1, 1, silent),  // 3 codes
    Enemy("3115, 3120, 3146, 3148", 6, 1, 1, silent),  // 4 codes
    Enemy("3130, 3145", 6, 1, 2, silent),  // 2 codes
    Enemy("3106, 3114, 3126, 3127, 3129, 3144, 3150, 3151", 6, -1, 1, silent),  // 8 codes
    Enemy("3112, 3124, 3140, 3147", 7, -1, 1, silent),  // 4 codes
};
}  // namespace m39

// ---------------------------------------------------------------------------------------------
// rm_FightClub: the parked cars around the ring (placed at, angle).
constexpr Row kFightClubCars[] = {
    Car("3153", obj::obj_Car1, 1),  // (2630, 3834) angle 0
    Car("3154", obj::obj_Car1, 1),  // (5327, 4136) angle 170
    Car("3155", obj::obj_Car4, 1),  // (2980, 4060) angle 60
    Car("3156", obj::obj_Car6, 1),  // (5204, 2568) angle 230
    Car("3157", obj::obj_Car9, 1),  // (3188, 2475) angle 300
};

// ---------------------------------------------------------------------------------------------
// The rooms' own creation codes: each sits just before its room's instance creation codes.
struct RoomCode {
    int16_t code;
    // A byte is enough for the room numbers, which reach 22. The entries below are constants in
    // braces, so one that did not fit would be refused by the compiler, unlike the explicit casts
    // in the row helpers.
    int8_t room;
    Family family;
};
// These ten numbers also stand as creation codes in the room table of Table_Resources.cpp, and the
// two lists must be changed together; the check below does not compare them. Rooms without such a
// code there, for example rm_Game, rm_Mission3 and rm_Mission7, have no entry here. Missions 15
// and 19 differ from the other missions in their family.
constexpr RoomCode kRoomCodes[] = {
    {1945, rm::rm_Menu, Family::MenuRoom},
    {2221, rm::rm_Mission11, Family::MissionRoom},
    {2358, rm::rm_Mission15, Family::MissionRoomWithBoris},
    {2409, rm::rm_Mission19, Family::MissionRoomWithBoris},
    {2487, rm::rm_Mission23, Family::MissionRoom},
    {2649, rm::rm_Mission27, Family::MissionRoom},
    {2718, rm::rm_Mission31, Family::MissionRoom},
    {2904, rm::rm_Mission35, Family::MissionRoom},
    {3025, rm::rm_Mission39, Family::MissionRoom},
    {3152, rm::rm_FightClub, Family::FightClubRoom},
};

// Reduces a room's rows to a pointer and a count, so that arrays of different lengths can stand in
// one list. The rows stay where they are, and the pointer is good because they are namespace-scope
// constants.
struct Table {
    int8_t room;
    const Row* rows;
    size_t count;
};
// Taking the array by reference keeps its length in the type, so N is worked out by the compiler
// and the count cannot fall out of step when rows are added or removed. A plain pointer parameter
// would lose it.
template <size_t N>
constexpr Table Rows(int room, const Row (&rows)[N]) {
    return Table{int8_t(room), rows, N};
}
// A table takes part only if it is listed here. Leaving one out does not pass unnoticed: its codes
// would have no owner and the last check in MapSites would stop the build. rm_Menu has no table
// because its single code, 1945, is the room's own.
constexpr Table kTables[] = {
    Rows(rm::rm_Game, kCityBuildings), Rows(rm::rm_Mission3, m3::kRows),   Rows(rm::rm_Mission7, m7::kRows),
    Rows(rm::rm_Mission11, m11::kRows), Rows(rm::rm_Mission15, m15::kRows), Rows(rm::rm_Mission19, m19::kRows),
    Rows(rm::rm_Mission23, m23::kRows), Rows(rm::rm_Mission27, m27::kRows), Rows(rm::rm_Mission31, m31::kRows),
    Rows(rm::rm_Mission35, m35::kRows), Rows(rm::rm_Mission39, m39::kRows), Rows(rm::rm_FightClub, kFightClubCars),
};

// Every code index once: a compile error names the row that breaks the rule.
consteval std::array<Site, kCount> MapSites() {
    // Each site starts out unclaimed, marked by a code below zero. Both later checks lean on that
    // default: a slot still negative is free, and one still negative at the end was missed.
    std::array<Site, kCount> sites{};
    // Claims one slot for one code. The whole function runs during compilation, so a throw here is
    // not an exception at run time: reaching it makes the initialiser of kSites invalid, and the
    // compiler reports it.
    auto place = [&](int code, const Site& site) {
        // The range test must come before the index is formed. A code below kFirst would give a
        // negative difference, which the cast to size_t turns into a huge index. For a valid code
        // such as 2221 the slot is 2221 - 1945 = 276.
        if (code < kFirst || code > kLast) throw "a code index outside 1945 to 3157";
        Site& at = sites[size_t(code - kFirst)];
        if (at.code >= 0) throw "a code index given twice";
        at = site;
        // The site arrives with code -1, so its real code has to be written after the copy. The
        // other way round, the copy would wipe it out: the slot would still look free, a duplicate
        // would slip through and the final loop would report a gap.
        at.code = int16_t(code);
    };
    // A room's own code has no instance behind it, so its site carries object -1 and a null row.
    // Whoever looks up a site must go by the family before following the row pointer.
    for (const RoomCode& r : kRoomCodes) place(r.code, Site{-1, r.room, -1, r.family, nullptr});
    for (const Table& t : kTables)
        for (size_t i = 0; i < t.count; ++i) {
            // This has to be a reference. Its address is stored in the sites below, and the
            // address of a local copy would be dead after this pass of the loop.
            const Row& row = t.rows[i];
            // The row's text list is taken apart here and each code gets a site of its own, while
            // the row is shared: "2216-2217" fills slots 271 and 272 with pointers to the same
            // row. Listing a code twice, in one row or in two, ends in the duplicate error.
            ForEachCode(row.codes, [&](int code) { place(code, Site{-1, t.room, row.object, row.family, &row}); });
        }
    // Together with the duplicate check this proves that each index has exactly one owner. It can
    // run only after both loops above, since rooms and rows fill the array in no numeric order.
    for (const Site& s : sites)
        if (s.code < 0) throw "a code index without a code";
    return sites;
}

}  // namespace

// The array is computed by the compiler and is complete before any code runs, so static
// initialisers elsewhere can read it without an ordering problem. Looking up a code is one
// subtraction of kFirst, with no search, but the range is the caller's to check: the tests above
// cover the tables, not later lookups.
const std::array<Site, kCount> kSites = MapSites();

}  // namespace game::roomcode
