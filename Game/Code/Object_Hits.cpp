// Steps that several hit objects take word for word: knocking props over, marking windows, the
// noise of a shot, the police alarm, the storefront's achievements and statistics, and the jolt,
// push and blood of a character hit.
#include "Game/Code/Hits.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// Copies the physics position at the time of the call, so xx and yy keep that place when the
// object moves on.
void Hit_Start(Scope& s) {
    Instance self = s.self;
    self[v::xx] = self[b::phy_position_x];
    self[v::yy] = self[b::phy_position_y];
    self[v::ab] = 1;
    self[v::hs] = 0;
}

// The prop is the caller's other. Frame 0 is the only one acted on, so a second hit leaves the
// fallen prop's angles alone.
void Hit_KnockProp(Scope& s) {
    Instance prop = s.other;
    if (prop[b::image_single] == 0) {
        prop[b::image_single] = 1;
        prop[b::image_angle] = random(s, 360);
        prop[b::phy_rotation] = random(s, 360);
    }
}

void Hit_BreakWindow(Scope& s) {
    if (s.other[v::Broken] == 0) s.other[v::Broken] = 1;
}

// Inside With, other is the object that called, so distances run from each walker to it. Walk is
// only raised: a walker already at 2 or above keeps its state.
void Hit_AlertOnLaunch(Scope& s, bool pedestrians) {
    // Each test ends at its first failing condition.
    if (instance_exists(s, obj::obj_Enemy1)) {
        With(s, obj::obj_Enemy1, [](Scope& w) {
            if (distance_to_object(w, w.other[b::id]) < 1000 && w.self[v::Walk] < 2) w.self[v::Walk] = 2;
        });
    }
    if (!pedestrians) return;
    if (instance_exists(s, obj::obj_NPC)) {
        With(s, obj::obj_NPC, [](Scope& w) {
            // The test compares the exact object_index, so it excludes obj_Cop itself but not
            // objects derived from it.
            if (w.self[b::object_index] != obj::obj_Cop && distance_to_object(w, w.other[b::id]) < 600 &&
                w.self[v::Walk] < 2)
                w.self[v::Walk] = 2.2;
        });
    }
}

namespace {

// The range is asked for once per officer, which lets each use its own AlertDistance. It is
// measured to the player, not to the place of the hit.
template <class Range>
void AlarmOfficers(Scope& s, Range range) {
    if (!instance_exists(s, obj::obj_Cop)) return;
    With(s, obj::obj_Cop, [&](Scope& w) {
        if (distance_to_object(w, obj::obj_Player) < range(w) && w.self[v::After] == 0) w.self[v::After] = 1;
    });
}

}  // namespace

void Hit_AlarmPolice(Scope& s) {
    AlarmOfficers(s, [](Scope& w) { return w.self[v::AlertDistance].Get(); });
}

void Hit_AlarmPolice(Scope& s, double range) {
    AlarmOfficers(s, [range](Scope&) { return Value(range); });
}

void Hit_Unlock(Scope& s, const char* name) {
    if (!steam_get_achievement(s, name)) steam_set_achievement(s, name);
}

Value Hit_CountStat(Scope& s, const char* name) {
    // Returns the figure read back after the write, not the sum computed here.
    steam_set_stat_int(s, name, steam_get_stat_int(s, name) + 1);
    return steam_get_stat_int(s, name);
}

// Must run before Hit_Push and Hit_Jolt, which read this pd through other.
void Hit_Direction(Scope& s) {
    s.self[v::pd] = point_direction(s, s.self[b::x], s.self[b::y], s.other[b::x], s.other[b::y]);
}

void Hit_Jolt(Scope& w, double f) {
    w.self[b::phy_rotation] += choose(w, 0, 5, -5);
    Hit_Push(w, f);
}

// Both components are negated, so a positive f acts against pd and a negative one along it: with
// pd 0 and f 100 the force is (-100, 0).
void Hit_Push(Scope& w, double f) {
    const Value pd = w.other[v::pd];
    physics_apply_force(w, w.self[b::x], w.self[b::y], -lengthdir_x(w, f, pd), -lengthdir_y(w, f, pd));
}

void Hit_Spray(Scope& w) {
    Instance self = w.self;
    self[v::bs] = instance_create(w, self[b::x], self[b::y], obj::obj_BloodSplat);
    SetOn(self[v::bs], b::image_angle, -w.other[b::phy_rotation].Get());
    const Value r = w.other[b::phy_rotation];
    // Drawn in its own statement, ahead of the other bound, because C++ leaves the order of
    // argument evaluation open. With r = 90 the spray runs from between -100 and -90 to between
    // -90 and -80.
    const Value from = -r - random(w, 10);
    // This alters the shared particle type, so it has to come before the burst that uses it.
    part_type_direction(w, ObjectVar(obj::obj_Game, v::Blood3), from, random(w, 10) - r, 0.1, -0.1);
    part_particles_create(w, Global()[g::ParticleB], self[b::phy_position_x], self[b::phy_position_y],
                          ObjectVar(obj::obj_Game, v::Blood3), 50);
}

// The count for Blood2 comes first in the parameters. Each count gets its own draw: n2 = 5 gives 5
// to 15.
void Hit_Bleed(Scope& s, const Value& x, const Value& y, double n2, double n) {
    Instance global = Global();
    part_particles_create(s, global[g::ParticleA], x, y, ObjectVar(obj::obj_Game, v::Blood2), n2 + random(s, 10));
    part_particles_create(s, global[g::ParticleB], x, y, ObjectVar(obj::obj_Game, v::Blood), n + random(s, 10));
}

}  // namespace game
