// The fight club: its marker in the city, the opponent of the club's room with its nine forms, the
// controller that opens every fight with the fight card and the banner, and the crowd round the
// ring. The opponent is the hostile walker fighting bare-handed: it shares the enemy's alarms, car
// hit, room end and drawing, and the walkers' fall, punch and upkeep steps.
#include "Game/Code/Hostile.h"
#include "Game/Code/ResultScreens.h"

#include <cmath>

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace challenge_marker {
// The markers' glow: ready for the key from the first firing, every 50 steps a glow while shown.
void Alarm(const Scope& s);
}  // namespace challenge_marker

// ------------------------------------------------------------------------------------------------
// obj_FightClub, the marker: shown while opponents remain and the player is free.

QVL_FUNCTION(qvl_Object_obj_FightClub_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Depth] = self[b::depth];
    self[v::Ready] = 0;
    self[v::Hint] = 118;
    self[v::Trig] = 0;
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[b::alarm][0] = 25;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_FightClub_Alarm_0) {
    QVL_SCOPE(s);
    challenge_marker::Alarm(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_FightClub_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1. All nine beaten: hidden for good.
    if (global[g::FightClubEnemy] >= 10) {
        self[b::visible] = 0;
    } else if (global[g::OnMission] == 1 || global[g::OnChallenge] == 1) {
        self[b::visible] = 0;
    } else {
        self[b::visible] = 1;
    }
    // 2.
    if (self[b::visible] == 1) {
        self[b::depth] = self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x),
                                                            ObjectVar(obj::obj_Camera, b::y));
        self[b::phy_rotation] += 1;
        if (place_meeting(s, self[b::x], self[b::y], obj::obj_Player)) {
            self[v::Trig] = 1;
            global[g::Hint] = self[v::Hint];
            // The key counts while held; a start screen already up takes nothing more.
            if (self[v::Ready] == 1 && keyboard_check(s, global[g::KeyInteract]) &&
                !instance_exists(s, obj::obj_ChallengeStart)) {
                instance_create(s, self[b::x], self[b::y], obj::obj_ChallengeStart);
                global[g::SideMission] = 5;
            }
        } else if (self[v::Trig] == 1) {
            // Stepped off: back to the arrow's hint.
            global[g::Hint] = 2;
            self[v::Trig] = 0;
        }
    }
    return result;
}

// ------------------------------------------------------------------------------------------------
// obj_Fighter, the opponent.

namespace {

// One opponent: pause spread, reach, health, push, breaks and sprites.
struct Opponent {
    double punchSpeed, accuracy, maxHealth, maxRunSpeed;
    double walk2, legs, dead, punch;
    double breakTime;
};
constexpr Opponent kOpponents[9] = {
    {180, 75, 90, 0.68, spr_Man14Walk, spr_Man2Legs, spr_Man14Fall, spr_Man14Punch, 250},
    {150, 80, 100, 0.4, spr_Man15Walk, spr_Man16Legs, spr_Man15Fall, spr_Man15Punch, 500},
    {130, 85, 110, 0.6, spr_Man16Walk, spr_Man17Legs, spr_Man16Fall, spr_Man16Punch, 400},
    {100, 90, 120, 0.65, spr_Man13Walk, spr_Man2Legs, spr_Man13Fall, spr_Man13Punch, 380},
    {75, 95, 130, 0.67, spr_Man17Walk, spr_Man2Legs, spr_Man17Fall, spr_Man17Punch, 350},
    {50, 110, 150, 0.68, spr_Man18Walk, spr_Man2Legs, spr_Man18Fall, spr_Man18Punch, 300},
    {40, 120, 180, 0.69, spr_Man19Walk, spr_Man19Legs, spr_Man19Fall, spr_Man19Punch, 600},
    {10, 130, 220, 0.7, spr_Man20Walk, spr_Man2Legs, spr_Man20Fall, spr_Man20Punch, 0},
    {0, 140, 300, 0.72, spr_Man21Walk, spr_Man2Legs, spr_Man21Fall, spr_Man21Punch, 0},
};

// The taunts the opponent keeps, as every hostile does; it never says them.
constexpr const char* kFighterShouts[5] = {
    "Hey you shit dragon!", "Need backup!", "We have an uninvited guest here.", "You'll be sorry!",
    "I'll blast your fucking brains out.",
};

// Breaking off and attacking alike: the punch by its reach, the push (backward while breaking)
// beyond 67 pixels with the facing eased to the heading, else the body turned to the player.
void FightPlayer(Scope& s, double push) {
    Instance self = s.self;
    if (instance_exists(s, obj::obj_Player)) {
        self[v::Target] = obj::obj_Player;
        const Value px = ObjectVar(obj::obj_Player, b::phy_position_x);
        const Value py = ObjectVar(obj::obj_Player, b::phy_position_y);
        self[v::dpp] = point_distance(s, px, py, self[b::phy_position_x], self[b::phy_position_y]);
        if (self[v::Weapon] == 1) {
            if (self[v::Punch] == 0 && self[v::FireRate] == 0 && self[v::dpp] < self[v::Accuracy]) {
                self[v::Punch] = 1;
                self[v::FireRate] = 1;
            }
            if (self[v::dpp] > 67) {
                physics_apply_local_force(s, 0, 0, self[v::MaxRunSpeed] * push, 0);
                self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.5);
            } else {
                Walker_Face(s, px, py);
            }
        }
    } else {
        self[v::Target] = kNoone;
    }
    self[v::Shadow] = 2;
}

}  // namespace

QVL_FUNCTION(qvl_Object_obj_Fighter_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    self[v::Path] = 1;
    self[v::Alert] = 0;
    self[v::Weapon] = 1;
    // 2.
    const Value enemy = Global()[g::FightClubEnemy];
    bool opponent = false;
    for (int32_t n = 1; n <= 9; ++n) {
        if (!(enemy == n)) continue;
        opponent = true;
        const Opponent& o = kOpponents[n - 1];
        self[v::PunchSpeed] = o.punchSpeed;
        self[v::Accuracy] = o.accuracy;
        self[v::MaxHealth] = o.maxHealth;
        self[v::Health] = self[v::MaxHealth];
        self[v::MaxSpeed] = 0.42 - random(s, 0.1);
        self[v::MaxRunSpeed] = o.maxRunSpeed;
        self[v::Walk2] = o.walk2;
        self[v::Body] = spr_Man13Body;
        self[v::Legs] = o.legs;
        self[v::Dead] = o.dead;
        self[v::PunchSprite] = o.punch;
        self[v::Break] = o.breakTime;
    }
    if (enemy == 10) instance_destroy(s);
    // No opponent is left (or the number is none of theirs): the fighter is gone, and the rest of
    // its set-up would read a break time nothing has set.
    if (!opponent) return result;
    // 3.
    if (self[v::Break] > 0) self[b::alarm][3] = self[v::Break];
    // 4.
    self[v::BatSprite] = spr_Man6Bat;
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = 2;
    // 5.
    Walker_Counters(s);
    // 6.
    Hostile_PoseStart(s);
    self[v::DirVar] = 1;
    self[b::alarm][1] = 1;
    // 7.
    Hostile_RouteTargets(s);
    // 8 to 10.
    Hostile_PlannerStart(s);
    // 11.
    self[v::LOS] = 450;
    Hostile_LookStart(s);
    // 12.
    for (int32_t k = 0; k < 5; ++k) self[v::shout][k] = kFighterShouts[k];
    // 13.
    self[v::efreverse] = 0;
    self[v::efreverse2] = 0;
    self[v::efscale] = 0.3;
    self[v::effade] = 1;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. Nothing until the banner has gone.
    if (ObjectVar(obj::obj_FightClubController, v::Start) == 0) return result;
    // 2. The path (no path moves a body in a physics room).
    if (self[v::Target] != kNoone && instance_exists(s, self[v::Target]) && self[b::visible] == 1) {
        if (self[v::ptimer] == 0) {
            const Value tx = GetOn(self[v::Target], b::x);
            const Value ty = GetOn(self[v::Target], b::y);
            if (self[v::AI] == 0) mp_potential_path(s, self[v::path1], tx, ty, self[v::AIpathspeed], 1, 0);
            if (self[v::AI] == 1) mp_grid_path(s, Global()[g::Grid], self[v::path1], self[b::x], self[b::y], tx, ty, 1);
            path_start(s, self[v::path1], self[v::AIpathspeed], 2, 1);
            self[v::ptimer] = 25;
        }
        if (self[v::ptimer] > 0) self[v::ptimer] -= 1;
        self[b::speed] = self[v::AIpathspeed];
        self[v::tdir] = self[b::direction];
        self[v::dir] += sin(s, degtorad(s, self[v::tdir] - self[v::dir])) * 10;
    }
    // 3. Regaining health, never above the full.
    if (self[v::Health] < self[v::MaxHealth] && self[v::Health] > 0) self[v::Health] += 0.1;
    if (self[v::Health] > self[v::MaxHealth]) self[v::Health] = self[v::MaxHealth];
    // 4, 5.
    Walker_LookAbout(s);
    // 6.
    if (self[v::Walk] == -1) self[b::phy_rotation] = lerp(s, self[b::phy_rotation], self[v::SetRot2], 0.25);
    // 7. Breaking off: backing away.
    if (self[v::Walk] == 1) FightPlayer(s, -1);
    // 8. Attacking.
    if (self[v::Walk] == 2) FightPlayer(s, 1);
    // 9 to 12. The fall, lying and getting up.
    Walker_FallAndRise(s);
    // 13.
    Walker_WalkCycle(s, true);
    // 14. Bare hands only.
    if (self[v::Weapon] == 1) Walker_Punch(s);
    // 15. The pause spread drawn anew every step.
    if (self[v::FireRate] > 0 &&
        self[v::FireRate] < Global()[g::WeaponFR][Index(self[v::Weapon])] + random(s, self[v::PunchSpeed])) {
        self[v::FireRate] += 1;
    } else {
        self[v::FireRate] = 0;
    }
    // 16.
    Walker_Death(s);
    // 17, 18.
    Walker_DepthAndDamping(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Alarm_1) {
    QVL_SCOPE(s);
    Hostile_RouteTargets(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Alarm_2) {
    QVL_SCOPE(s);
    Hostile_IdleTalk(s);
    return result;
}

// Attack and break by turns: a break of half the period, then an attack of up to twice it.
QVL_FUNCTION(qvl_Object_obj_Fighter_Alarm_3) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (self[v::Walk] == 2) {
        self[v::Walk] = 1;
        self[b::alarm][3] = self[v::Break] / 2;
    } else {
        self[v::Walk] = 2;
        self[b::alarm][3] = self[v::Break] * random(s, 2);
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Destroy_0) {
    QVL_SCOPE(s);
    Hostile_DropWeapon(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Collision_11) {
    QVL_SCOPE(s);
    Hostile_CarHit(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Other_5) {
    QVL_SCOPE(s);
    Hostile_RoomEnd(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fighter_Draw_0) {
    QVL_SCOPE(s);
    Hostile_Draw(s, true);
    return result;
}

// ------------------------------------------------------------------------------------------------
// obj_FightClubController and obj_Fight: the fight card, then the banner, then the fight.

namespace {

// The cards by opponent; they read the same in every language.
constexpr const char* kFightCards[9] = {
    "ZUDA RIVIVUD#vs#DEAF JOHNNY",     "ZUDA RIVIVUD#vs#LIMP ZURAB",  "ZUDA RIVIVUD#vs#CHUCK GONZALEZ",
    "ZUDA RIVIVUD#vs#DAVE THE TEAPOT", "ZUDA RIVIVUD#vs#CRAZY RUBEN", "ZUDA RIVIVUD#vs#WISE JAMES",
    "ZUDA RIVIVUD#vs#RAY-RAY",         "ZUDA RIVIVUD#vs#KENNY RAZOWSKI", "ZUDA RIVIVUD#vs#TORMUZ",
};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_FightClubController_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1.
    self[v::Start] = 0;
    self[v::Scale] = 2;
    self[v::Fight] = 0;
    self[v::Wait] = 70;
    self[v::Text] = "";
    // 2.
    global[g::Health] = global[g::MaxHealth];
    // 3. By the whole part of the number.
    const Value enemy = global[g::FightClubEnemy];
    if (enemy.IsNumber()) {
        const double n = std::trunc(enemy.Real());
        if (n >= 1 && n <= 9) self[v::Text] = kFightCards[int32_t(n) - 1];
    }
    // 4. The player faces the opponent.
    SetOn(obj::obj_Player, b::phy_rotation, 180);
    SetOn(obj::obj_Player, v::dir2, 180);
    SetOn(obj::obj_Player, b::image_angle, 180);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_FightClubController_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1. The card zooms in; the player is held facing the opponent.
    if (self[v::Scale] > 1) {
        self[v::Scale] -= 0.05;
        SetOn(obj::obj_Player, b::phy_rotation, -180);
        SetOn(obj::obj_Player, v::dir2, 180);
        SetOn(obj::obj_Player, b::image_angle, 180);
        SetOn(obj::obj_Player, b::direction, 180);
        SetOn(obj::obj_Player, v::dir, -180);
    } else {
        // 2. The card held, then the banner.
        if (self[v::Fight] == 0 && self[v::Wait] == 0) {
            self[v::Text] = "";
            self[v::Fight] = 1;
            instance_create(s, self[b::x], self[b::y], obj::obj_Fight);
        }
        if (self[v::Wait] > 0) self[v::Wait] -= 1;
    }
    // 3. The game is held until the fight starts.
    Global()[g::Paused] = self[v::Start] == 0 ? 1 : 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_FightClubController_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    result_screen::GuiScale(s);
    // 2.
    draw_set_halign(s, fa_center);
    draw_set_valign(s, fa_middle);
    // 3.
    if (self[v::Text] != "")
        CallScript(qvl_Script_draw_text_shadow, s, 960 * self[v::GUIScale], 520 * self[v::GUIScale], 3854079, 0,
                   1.5 * self[v::GUIScale] * self[v::Scale], self[v::Text], 0);
    // 4. The horizontal alignment stays centred.
    draw_set_valign(s, fa_top);
    return result;
}

// Shown on the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_FightClubController_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fight_Create_0) {
    QVL_SCOPE(s);
    s.self[v::Scale] = 2;
    s.self[v::Wait] = 50;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fight_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (self[v::Scale] > 1) {
        self[v::Scale] -= 0.1;
    } else if (self[v::Wait] == 0) {
        // Gone: the fight is on.
        instance_destroy(s);
        SetOn(obj::obj_FightClubController, v::Start, 1);
    } else {
        self[v::Wait] -= 1;
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fight_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    result_screen::GuiScale(s);
    const Value scale = self[v::GUIScale] * self[v::Scale];
    draw_sprite_ext(s, self[b::sprite_index], self[b::image_index], 960 * self[v::GUIScale],
                    530 * self[v::GUIScale], scale, scale, 0, c_white, 1);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Fight_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

}  // namespace game
