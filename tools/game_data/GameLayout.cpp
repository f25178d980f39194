// The layout builder's common part: reading a description, the words it is made of, the coded
// records, and handing the result to the data file.
#include "tools/game_data/GameLayout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_RoomCodes.h"
#include "tools/game_data/GameLayoutInternal.h"
#include "tools/writer/DataWriter.h"

namespace layout {

namespace {

// Errors in a description travel as exceptions carrying the statement's line; Description_Parse
// and GameLayout_Build catch them and turn them into error text. Code calling the parsing helpers
// elsewhere has to catch CDescriptionError itself.
[[noreturn]] void Fail(const Statement& s, const std::string& text) { throw CDescriptionError{s.line, text}; }

}  // namespace

// Words count from 0, the keyword. Reading words[0] for the message relies on Description_Parse
// storing no statement without words.
const std::string& Statement::Word(size_t i) const {
    if (i >= words.size()) Fail(*this, "'" + words[0] + "' needs more words");
    return words[i];
}

int32_t Statement::Int(size_t i) const {
    const std::string& w = Word(i);
    char* end = nullptr;
    const long v = strtol(w.c_str(), &end, 10);
    // The number must fill the whole word: "12px" stops the conversion at 'p' and is refused, as
    // is a word with no digits.
    if (end == w.c_str() || *end) Fail(*this, "'" + w + "' is not a whole number");
    return int32_t(v);
}

double Statement::Real(size_t i) const {
    const std::string& w = Word(i);
    char* end = nullptr;
    const double v = strtod(w.c_str(), &end);
    if (end == w.c_str() || *end) Fail(*this, "'" + w + "' is not a number");
    return v;
}

// The pointers lead into this description's own statements, so they hold only while it lives and
// its statements are not changed.
std::vector<const Statement*> Description::All(const std::string& keyword) const {
    std::vector<const Statement*> found;
    for (const Statement& s : statements)
        if (s.words[0] == keyword) found.push_back(&s);
    return found;
}

// Null means the keyword is absent, which the caller must handle. A repeated keyword is reported
// at the line of its second use.
const Statement* Description::One(const std::string& keyword) const {
    const std::vector<const Statement*> found = All(keyword);
    if (found.size() > 1) Fail(*found[1], "'" + keyword + "' is given twice");
    return found.empty() ? nullptr : found[0];
}

// Statements are appended to out, so it should come in empty. Only 'room' and 'seed' are
// interpreted here; the other statements are left for the builder of the room's kind.
bool Description_Parse(const std::string& text, Description& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so that the numbers in error messages match the
        // text.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> found;
        for (std::string w; words >> w;) found.push_back(w);
        // Skipping empty lines here lets a comment or blank line stand between a statement and its
        // continuation. It also ensures that line[0] below exists.
        if (found.empty()) continue;
        // An indented line goes on with the statement above it.
        if (line[0] == ' ' || line[0] == '\t') {
            if (out.statements.empty()) {
                error = "line " + std::to_string(number) + ": a continued line with nothing above it";
                return false;
            }
            // The joined words keep the line number of the statement they continue, so an error in
            // one of them names the line where the statement starts.
            std::vector<std::string>& into = out.statements.back().words;
            into.insert(into.end(), found.begin(), found.end());
            continue;
        }
        out.statements.push_back({number, std::move(found)});
    }
    try {
        const Statement* room = out.One("room");
        if (!room) {
            error = "no 'room' statement";
            return false;
        }
        out.room = room->Word(1);
        if (const Statement* seed = out.One("seed")) out.seed = uint64_t(seed->Int(1));
    } catch (const CDescriptionError& e) {
        error = "line " + std::to_string(e.line) + ": " + e.text;
        return false;
    }
    return true;
}

// The map is built at the first call. Should two objects share a name, emplace keeps the lower
// index. An unknown name gives -1; Object_Require turns that into an error at the statement.
int32_t Object_ByName(const std::string& name) {
    static const std::unordered_map<std::string, int32_t> byName = [] {
        std::unordered_map<std::string, int32_t> map;
        for (int32_t i = 0; i < game::kObjectCount; ++i) map.emplace(game::Object(i).name, i);
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}

int32_t Object_Require(const Statement& s, size_t word) {
    const int32_t object = Object_ByName(s.Word(word));
    if (object < 0) Fail(s, "no object is named '" + s.Word(word) + "'");
    return object;
}

Point Point_Parse(const Statement& s, size_t word) {
    const std::string& w = s.Word(word);
    const size_t comma = w.find(',');
    if (comma == std::string::npos) Fail(s, "'" + w + "' is not a point x,y");
    char* end = nullptr;
    const long x = strtol(w.c_str(), &end, 10);
    // The first number has to end exactly at the comma, and the second at the end of the word:
    // "120,-40" gives 120 and -40, while "12.5,4" stops at the dot and fails.
    if (end != w.c_str() + comma) Fail(s, "'" + w + "' is not a point x,y");
    const long y = strtol(w.c_str() + comma + 1, &end, 10);
    if (*end || end == w.c_str() + comma + 1) Fail(s, "'" + w + "' is not a point x,y");
    return {int32_t(x), int32_t(y)};
}

// Reads the words from the given one to the end, each a value or a pair before the colon and a
// count after it: "0.5,1.5:3" gives a = 0.5, b = 1.5, count = 3, and "2:4" gives a = b = 2, count
// = 4. With no words left the list is empty.
std::vector<Share> Shares_Parse(const Statement& s, size_t from) {
    std::vector<Share> shares;
    for (size_t i = from; i < s.words.size(); ++i) {
        const std::string& w = s.words[i];
        const size_t colon = w.find(':');
        if (colon == std::string::npos) Fail(s, "'" + w + "' is not a share value:count");
        Share share;
        char* end = nullptr;
        share.a = strtof(w.c_str(), &end);
        share.b = share.a;
        if (*end == ',') share.b = strtof(end + 1, &end);
        if (end != w.c_str() + colon) Fail(s, "'" + w + "' is not a share value:count");
        share.count = int32_t(strtol(w.c_str() + colon + 1, &end, 10));
        if (*end || share.count < 0) Fail(s, "'" + w + "' is not a share value:count");
        shares.push_back(share);
    }
    return shares;
}

uint32_t Colour_Make(uint32_t rgb, uint32_t alpha) {
    // The record keeps the colour as blue, green, red from the high byte down, under the alpha.
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // For example, rgb 0xFF8000 with alpha 255 becomes 0xFF0080FF.
    return (alpha << 24) | (b << 16) | (g << 8) | r;
}

// The statement holds the object's name, x and y, then named settings in any order. A setting
// given twice takes its last value, and without settings for them the colour is white and fully
// opaque.
LayoutInstance Place_Parse(const Statement& s) {
    LayoutInstance instance;
    instance.object = Object_Require(s, 1);
    instance.x = s.Int(2);
    instance.y = s.Int(3);
    uint32_t rgb = 0xFFFFFF, alpha = 255;
    for (size_t i = 4; i < s.words.size(); ++i) {
        const std::string& w = s.words[i];
        if (w == "angle") {
            instance.rotation = float(s.Real(++i));
        } else if (w == "scale") {
            // Scale takes two words, so i moves on by two and the loop's own step then reaches the
            // next setting.
            instance.scaleX = float(s.Real(i + 1));
            instance.scaleY = float(s.Real(i + 2));
            i += 2;
        } else if (w == "alpha") {
            alpha = uint32_t(s.Int(++i));
        } else if (w == "colour") {
            rgb = uint32_t(strtoul(s.Word(++i).c_str(), nullptr, 16));
        } else {
            Fail(s, "'" + w + "' is not a setting of a placed instance");
        }
    }
    // The colour is put together after the loop, since 'alpha' and 'colour' may come in either
    // order.
    instance.colour = Colour_Make(rgb, alpha);
    return instance;
}

// Pairs of object and code for the sites in this room, in table order. Room creation codes are
// left out here; GameLayout_AddTo sets those on the room itself.
std::vector<CodedRecord> Coded_Records(int32_t room) {
    std::vector<CodedRecord> records;
    for (const game::roomcode::Site& site : game::roomcode::kSites)
        if (site.room == room && !site.IsRoomCode()) records.push_back({site.object, site.code});
    return records;
}

}  // namespace layout

using namespace layout;

std::vector<std::string> GameLayout_Rooms() {
    std::vector<std::pair<int32_t, std::string>> rooms;
    for (const auto& [name, text] : Description_Texts())
        for (int32_t i = 0; i < game::kRoomCount; ++i)
            if (name == game::kRooms[i].name) rooms.emplace_back(game::kRooms[i].index, name);
    // Pairs compare by their first member, so the names come out in the order of the room indices
    // and not in that of the descriptions. A description whose name matches no room of the table
    // is left out.
    std::sort(rooms.begin(), rooms.end());
    std::vector<std::string> names;
    for (const auto& r : rooms) names.push_back(r.second);
    return names;
}

// The name given finds the description, but the 'room' statement inside it decides which table
// record supplies index and size. When a builder fails, out may already be partly filled and
// should not be used.
bool GameLayout_Build(const std::string& room, RoomLayout& out, std::string& error) {
    const auto& texts = Description_Texts();
    const auto text = texts.find(room);
    if (text == texts.end()) {
        error = room + ": no description";
        return false;
    }
    Description d;
    if (!Description_Parse(text->second, d, error)) {
        error = room + ": " + error;
        return false;
    }
    out = RoomLayout{};
    out.room = d.room;
    for (int32_t i = 0; i < game::kRoomCount; ++i) {
        if (d.room != game::kRooms[i].name) continue;
        out.roomIndex = game::kRooms[i].index;
        out.width = game::kRooms[i].width;
        out.height = game::kRooms[i].height;
    }
    // This test counts on a fresh RoomLayout having a negative index, which the loop replaces when
    // a name matches.
    if (out.roomIndex < 0) {
        error = room + ": no room is named '" + d.room + "'";
        return false;
    }
    try {
        // The statement cannot be missing here, as Description_Parse has already required it. Its
        // third word picks the builder.
        const Statement* kind = d.One("room");
        const std::string& how = kind->Word(2);
        if (how == "city") City_Build(d, out);
        else if (how == "interior") Interior_Build(d, out);
        else if (how == "plain") Plain_Build(d, out);
        else throw CDescriptionError{kind->line, "'" + how + "' is not a kind of room (city, interior, plain)"};
    } catch (const CDescriptionError& e) {
        error = room + ", line " + std::to_string(e.line) + ": " + e.text;
        return false;
    }
    return true;
}

// The file must already hold the room at the layout's index. Instances and tiles are appended, so
// adding the same layout twice would double them.
void GameLayout_AddTo(Writer::CGameDataWriter& file, const RoomLayout& layout) {
    Writer::Room& room = file.Rooms()[layout.roomIndex];
    for (const game::roomcode::Site& site : game::roomcode::kSites)
        if (site.IsRoomCode() && site.room == layout.roomIndex) room.creationCode = site.code;
    for (const LayoutInstance& i : layout.instances) {
        Writer::RoomInstance& record = room.AddInstance(i.object, i.x, i.y);
        record.scaleX = i.scaleX;
        record.scaleY = i.scaleY;
        record.rotation = i.rotation;
        record.colour = i.colour;
        record.creationCode = i.code;
    }
    // Ground tiles from the ground tile set: each kind is one swatch of it, stretched.
    int32_t tileSet = -1;
    for (int32_t i = 0; i < game::kBackgroundCount; ++i)
        if (strcmp(game::kBackgrounds[i].name, "bg_Ground") == 0) tileSet = game::kBackgrounds[i].index;
    // Without the ground tile set the instances are still added and the room just gets no tiles.
    if (tileSet < 0) return;
    for (const LayoutGround& g : layout.ground) {
        Writer::RoomTile tile;
        tile.background = tileSet;
        tile.x = g.x;
        tile.y = g.y;
        // The middle of the swatch, so that the stretched tile takes no colour from its neighbour.
        tile.left = 16 * int32_t(g.kind) + 4;
        tile.top = 4;
        tile.width = tile.height = 8;
        // The scale stretches those 8 pixels to the size wanted: ground 64 wide gets a scale of 8.
        tile.scaleX = float(g.width) / 8.0f;
        tile.scaleY = float(g.height) / 8.0f;
        tile.depth = g.kind == Ground::Road ? 1000000 : 990000;
        room.tiles.push_back(tile);
    }
}

// All rooms named in the code table must be in the file before this call, as they are reached by
// index. It stops at the first layout that fails, and the rooms done before that keep what they
// were given.
bool GameLayout_AddRooms(Writer::CGameDataWriter& file, std::string& error) {
    // The rooms' own creation codes, the menu's too, which has no layout.
    for (const game::roomcode::Site& site : game::roomcode::kSites)
        if (site.IsRoomCode()) file.Rooms()[size_t(site.room)].creationCode = site.code;
    for (const std::string& name : GameLayout_Rooms()) {
        RoomLayout layout;
        if (!GameLayout_Build(name, layout, error)) return false;
        GameLayout_AddTo(file, layout);
    }
    return true;
}
