// The player turning toward the mouse and moving by forces on its body in the two control styles,
// running, the intro walk along its path, the walk cycle the drawing shows, and the footsteps.
#include "Game/Code/Player.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// A push along the heading just set, at the body's origin; negative pushes backwards.
void Push(Scope& s, const Value& force) { physics_apply_local_force(s, 0, 0, force, 0); }

bool Held(Scope& s, GameVar key) { return bool(keyboard_check(s, Global()[key])); }

// The pointer more than 35 pixels outside the player's box.
bool PointerFar(Scope& s) { return distance_to_point(s, s.self[b::mouse_x], s.self[b::mouse_y]) > 35; }

}  // namespace

// Turns by at most 15 degrees a step, fast when far off, slow near the pointer; never wrapped.
void Player_Facing(Scope& s) {
    // 1.
    s.self[v::tdir] = -point_direction(s, s.self[b::x], s.self[b::y], s.self[b::mouse_x], s.self[b::mouse_y]);
    // 2.
    s.self[v::dir] += sin(s, degtorad(s, s.self[v::tdir] - s.self[v::dir])) * 15;
}

// Keys relative to the facing: forward (the only one that runs), backward at half force, strafing.
void Player_MoveStyle0(Scope& s) {
    // 1.
    if (Held(s, g::KeyW) && PointerFar(s)) {
        if (Held(s, g::KeyShift)) {
            if (s.self[b::phy_speed] > 5) s.self[v::Running] = 1;
            s.self[b::phy_rotation] = s.self[v::dir];
            Push(s, s.self[v::MaxRunSpeed]);
        } else {
            s.self[v::Running] = 0;
            s.self[b::phy_rotation] = s.self[v::dir];
            Push(s, s.self[v::MaxSpeed]);
        }
    }
    // 2.
    if (Held(s, g::KeyS) && PointerFar(s)) {
        s.self[b::phy_rotation] = s.self[v::dir];
        Push(s, s.self[v::MaxSpeed] * -0.5);
    }
    // 3.
    if (Held(s, g::KeyA) && PointerFar(s)) {
        s.self[b::phy_rotation] = s.self[v::dir] - 90;
        Push(s, s.self[v::MaxSpeed] / 1.5);
    }
    // 4.
    if (Held(s, g::KeyD) && PointerFar(s)) {
        s.self[b::phy_rotation] = s.self[v::dir] + 90;
        Push(s, s.self[v::MaxSpeed] / 1.5);
    }
}

// Keys along the screen's axes; the facing keeps following the mouse meanwhile.
void Player_MoveStyle1(Scope& s) {
    struct KeyAngle {
        GameVar key;
        double angle;
    };
    static constexpr KeyAngle kKeys[] = {{g::KeyW, -90}, {g::KeyS, -270}, {g::KeyA, -180}, {g::KeyD, 0}};
    for (const KeyAngle& k : kKeys) {
        if (!Held(s, k.key)) continue;
        if (Held(s, g::KeyShift)) {
            // 1.
            if (s.self[b::phy_speed] > 5) s.self[v::Running] = 1;
            s.self[b::phy_rotation] = k.angle;
            Push(s, s.self[v::MaxRunSpeed]);
        } else {
            // 2.
            s.self[v::Running] = 0;
            s.self[b::phy_rotation] = k.angle;
            Push(s, s.self[v::MaxSpeed]);
        }
    }
}

void Player_RunningCleanUp(Scope& s) {
    if (!Held(s, g::KeyW) && !Held(s, g::KeyS) && !Held(s, g::KeyA) && !Held(s, g::KeyD)) s.self[v::Running] = 0;
    if (s.self[b::phy_speed] < 5) s.self[v::Running] = 0;
}

// The opening walk: the path gives the heading, the body is pushed along it; at its end the intro
// controller goes, paused or not.
void Player_IntroWalk(Scope& s) {
    // 1.
    s.self[v::dir] = s.self[b::direction];
    // 2.
    s.self[b::phy_rotation] = -s.self[b::direction];
    // 3.
    Push(s, s.self[v::MaxSpeed]);
    // 4.
    if (s.self[b::path_position] > 0.99) With(s, obj::obj_Intro, [&](Scope& w) { instance_destroy(w); });
}

void Player_WalkCycle(Scope& s) {
    const Value speed = s.self[b::phy_speed];
    // 1. Faster bodies step the legs faster; walking to a car keeps them moving even when slow.
    if (speed > 1 || s.self[v::GetIn] == 1) {
        if (speed >= 6) {
            s.self[v::Anim] += min(s, s.self[v::AnimSpeed] * 2, speed / 13);
        } else if (speed > 1 && speed < 6) {
            s.self[v::Anim] += min(s, s.self[v::AnimSpeed] * 2, speed / 15);
        } else if (speed < 1) {
            s.self[v::Anim] += min(s, s.self[v::AnimSpeed] * 2, s.self[v::MaxSpeed] / 1500);
        }
    } else {
        // 2.
        s.self[v::Anim] = 0;
    }
    // 3.
    if (s.self[v::Anim] > s.self[v::AnimFrames]) s.self[v::Anim] = 0;
}

// Unlooped footsteps, started again whenever the last one has ended and the speed still asks.
void Player_Footsteps(Scope& s) {
    // 1.
    if (s.self[b::phy_speed] > 1 && s.self[b::phy_speed] < 6) {
        audio_stop_sound(s, snd_Run);
        if (!audio_is_playing(s, snd_Walk)) CallScript(qvl_Script_audio_play_sound2, s, snd_Walk, 0, 0);
    }
    // 2.
    if (s.self[b::phy_speed] >= 6) {
        audio_stop_sound(s, snd_Walk);
        if (!audio_is_playing(s, snd_Run)) CallScript(qvl_Script_audio_play_sound2, s, snd_Run, 0, 0);
    }
    // 3.
    if (s.self[b::phy_speed] <= 1) {
        if (audio_is_playing(s, snd_Walk)) audio_stop_sound(s, snd_Walk);
        if (audio_is_playing(s, snd_Run)) audio_stop_sound(s, snd_Run);
    }
}

}  // namespace game
