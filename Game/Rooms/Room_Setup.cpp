// The rooms' setup code. Room start runs an instance creation code right after its instance's
// Create event, so whatever a code stores replaces that event's default; the room's own creation
// code runs once every placed instance has had both. The 1,213 codes are a handful of families:
// each code index gets an entry point of its own (a one-line template) that runs its family's
// routine with the values of its row, so every index keeps its own trace name without 1,213
// written-out bodies.
#include "Game/Rooms/Room_Setup.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Game/Code/Game_Scripts.h"
#include "Game/Code/Player.h"
#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_RoomCodes.h"
#include "Platform/Double.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;
namespace rc = roomcode;

namespace {

const char* RoomSetupRoomName(int32_t room) {
    for (int32_t i = 0; i < kRoomCount; ++i)
        if (kRooms[i].index == room) return kRooms[i].name;
    return "";
}

// The line texts a code stores, element 0 first: through translate, as they stand, or empty.
void StoreLines(Scope& s, const rc::Lines& lines) {
    Instance self = s.self;
    for (int32_t k = 0; k < 5; ++k) {
        switch (lines.form) {
            case rc::Form::Left: return;
            case rc::Form::Empty: self[v::line][k] = ""; break;
            case rc::Form::Plain: self[v::line][k] = lines.Text(k); break;
            case rc::Form::Translated: self[v::line][k] = CallScript(qvl_Script_translate, s, lines.Text(k)); break;
        }
    }
}

// One variable of self, when the row sets it.
void StoreNumber(Scope& s, GameVar variable, double value) {
    if (rc::IsSet(value)) s.self[variable] = value;
}

// An enemy: its weapon, guard (-1) or patrol (1), its family of route markers, its idle lines.
void EnemySetup(Scope& s, const rc::Row& row) {
    // 1. to 3.
    StoreNumber(s, v::Weapon, row.value[0]);
    StoreNumber(s, v::Walk, row.value[1]);
    StoreNumber(s, v::Path, row.value[2]);
    // 4.
    StoreLines(s, row.lines);
}

// A pedestrian: standing (-1) or walking (1), then its crowd lines.
void CrowdSetup(Scope& s, const rc::Row& row) {
    StoreNumber(s, v::Walk, row.value[0]);
    StoreLines(s, row.lines);
}

// A lying body with a frame of its fall and a pistol beside it.
void BodySetup(Scope& s) {
    constexpr double spr_Man6Fall = 279;
    Instance self = s.self;
    // 1. to 3.
    self[b::sprite_index] = spr_Man6Fall;
    self[b::image_single] = choose(s, 3, 4, 5);
    instance_create(s, self[b::x], self[b::y], obj::obj_Pistol);
}

// The mission rooms' own code: numbers the enemies in the order `with` visits them (the last
// placed first, the same at every start), keeps their count and, at a start after a checkpoint,
// removes the enemies killed before it and puts the player (and Boris) on the checkpoint.
void MissionRoomSetup(Scope& s, bool withBoris) {
    Instance self = s.self;
    Instance global = Global();
    // 1. to 2.
    s.Line(0);
    Value counter = 1;
    s.Line(2);
    With(s, obj::obj_Enemy1, [&](Scope& e) {
        e.self[v::N] = counter;
        if (global[g::GameCheckpoint] == 0) global[g::EnemyN][Double_ToInt32(e.self[v::N].Real())] = 1;
        global[g::EnemyMax] = counter;
        Value old;
        Value_PostIncrement(old.Raw(), counter.Raw());
    });
    // 4.
    s.Line(4);
    if (!(global[g::GameCheckpoint].Real() > Value_Epsilon())) return;
    s.Line(6);
    self[v::iii] = 1;
    while (Compare(self[v::iii].Get(), global[g::EnemyMax].Get()) <= 0) {
        s.Line(8);
        // The entry is read strictly: EnemyN that is no array, or too short, is an error here.
        ScriptValue* entry = Array_ElementForRead(Code_GlobalSelf()->SlotCell(g::EnemyN.slot),
                                                  Double_ToInt32(self[v::iii].Real()));
        if (entry && Value::Copy(*entry) == 0) {
            With(s, obj::obj_Enemy1, [&](Scope& e) {
                if (Compare(e.self[v::N].Get(), e.other[v::iii].Get()) == 0) instance_destroy(e);
            });
        }
        s.Line(6);
        Value next = self[v::iii].Get();
        Value old;
        Value_PostIncrement(old.Raw(), next.Raw());
        self[v::iii] = next;
    }
    // 5.
    s.Line(11);
    const int32_t marker = global[g::GameCheckpoint] == 1 ? obj::obj_GameCheckpoint : obj::obj_GameCheckpoint2;
    const int32_t line = marker == obj::obj_GameCheckpoint ? 13 : 18;
    s.Line(line);
    SetOn(obj::obj_Player, b::phy_position_x, ObjectVar(marker, b::x));
    s.Line(line + 1);
    SetOn(obj::obj_Player, b::phy_position_y, ObjectVar(marker, b::y));
    if (withBoris) {
        s.Line(line + 2);
        SetOn(obj::obj_Boris, b::phy_position_x, ObjectVar(marker, b::x));
        s.Line(line + 3);
        SetOn(obj::obj_Boris, b::phy_position_y, ObjectVar(marker, b::y));
    }
}

// Kept out of line: 1,213 entry points call it.
[[gnu::noinline]] void RunRoomCode(int32_t code, CInstance* self, CInstance* other) {
    const rc::Site& site = *rc::Site_At(code);
    Scope s(self, other, RoomSetup_TraceName(code));
    // Every statement of an instance creation code reports line 1.
    if (!site.IsRoomCode()) s.Line(1);
    const rc::Row* row = site.row;
    switch (site.family) {
        case rc::Family::MenuRoom: break;
        case rc::Family::MissionRoom: MissionRoomSetup(s, false); break;
        case rc::Family::MissionRoomWithBoris: MissionRoomSetup(s, true); break;
        case rc::Family::FightClubRoom: instance_create(s, 4297, 3301, obj::obj_FightClubBG); break;
        case rc::Family::Enemy: EnemySetup(s, *row); break;
        case rc::Family::Crowd: CrowdSetup(s, *row); break;
        case rc::Family::Character: StoreNumber(s, v::Walk, row->value[0]); break;
        case rc::Family::Body: BodySetup(s); break;
        case rc::Family::Light:
            // Flicker before Radius where a code sets both.
            StoreNumber(s, v::Flicker, row->value[1]);
            StoreNumber(s, v::Radius, row->value[0]);
            StoreNumber(s, v::Double, row->value[2]);
            break;
        case rc::Family::LightSetup:
            StoreNumber(s, v::Radius, row->value[0]);
            StoreNumber(s, v::Flicker, row->value[1]);
            break;
        case rc::Family::Door: StoreNumber(s, v::Open, row->value[0]); break;
        case rc::Family::Window:
            StoreNumber(s, v::Rays, row->value[0]);
            StoreNumber(s, v::Color, row->value[1]);
            break;
        case rc::Family::Car: StoreNumber(s, v::Spawn, row->value[0]); break;
        case rc::Family::Annex: StoreNumber(s, v::add, row->value[0]); break;
    }
}

template <int32_t Code>
ScriptValue* RoomCodeEntry(CInstance* self, CInstance* other, ScriptValue* result, int32_t, ScriptValue**) {
    RunRoomCode(Code, self, other);
    return result;
}

template <size_t... I>
constexpr std::array<CodeFunction, rc::kCount> RoomCodeEntries(std::index_sequence<I...>) {
    return {&RoomCodeEntry<rc::kFirst + int32_t(I)>...};
}
constexpr std::array<CodeFunction, rc::kCount> kRoomCodeEntries = RoomCodeEntries(std::make_index_sequence<rc::kCount>());

}  // namespace

CodeFunction RoomSetup_Function(int32_t code) {
    return rc::Site_At(code) ? kRoomCodeEntries[size_t(code - rc::kFirst)] : nullptr;
}

const char* RoomSetup_TraceName(int32_t code) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const rc::Site& site : rc::kSites) {
            const std::string room = RoomSetupRoomName(site.room);
            list.push_back(site.IsRoomCode() ? "qvl_Room_" + room + "_Create"
                                             : "qvl_RoomCC_" + room + "_" + std::to_string(site.code) + "_Create");
        }
        return list;
    }();
    return rc::Site_At(code) ? names[size_t(code - rc::kFirst)].c_str() : nullptr;
}

}  // namespace game
