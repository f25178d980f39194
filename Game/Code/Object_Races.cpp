// The player's side of a race: the gates, which take the player's car in order, keep the mission
// objective on the next gate and award the win at the finish; the start countdown, which holds
// every car while it shows; and the turn arrow that a gate blinks on the screen.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

// obj_Mission.Checkpoint[n]: the race's gate of that number (-4 where there is none).
Value GateNumber(const Value& n) {
    Value out;
    Variable_GetOn(obj::obj_Mission, v::Checkpoint.slot, Index(n), out.Raw());
    return out;
}

// The arrow and the countdown picture share one point of the screen, scaled with its width.
Value GuiScale(Scope& s) {
    Instance self = s.self;
    self[v::gx] = window_get_width(s);
    self[v::GUIScale] = clamp(s, self[v::gx] / 1920, 0.2, 5);
    return self[v::GUIScale];
}

}  // namespace

// Runs inside the race script's instance_create: the script sets Long, the rotation, Turn and End after it.
QVL_FUNCTION(qvl_Object_obj_Checkpoint_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    // 2.
    self[v::End] = 0;
    // 3. Creation order is race order.
    self[v::No] = ObjectVar(obj::obj_Mission, v::CheckpointN);
    {
        Value id = self[b::id];
        Variable_SetOn(obj::obj_Mission, v::Checkpoint.slot, Index(self[v::No]), id.Raw());
    }
    SetOn(obj::obj_Mission, v::CheckpointN, ObjectVar(obj::obj_Mission, v::CheckpointN) + 1);
    // 4.
    self[v::Long] = 0;
    self[v::Turn] = 0;
    self[v::scale] = 1;
    self[v::scale_r] = 0;
    self[v::Won] = 0;
    self[v::TurnAngle] = 0;
    self[v::rev] = 0;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Checkpoint_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    Instance global = Global();
    // 1. The passing zone lies on the band's side; Long widens it across the road. At 90 and 270
    // it also reaches 50 pixels behind the origin.
    const Value px = self[b::phy_position_x], py = self[b::phy_position_y];
    const Value rotation = self[b::phy_rotation];
    const Value across = Value(600) * self[v::Long];
    if (rotation == 0) {
        self[v::x1] = px + 50;
        self[v::y1] = py + 300;
        self[v::x2] = px + 456;
        self[v::y2] = py - 300 - across;
    }
    if (rotation == 90) {
        self[v::x1] = px - 300;
        self[v::y1] = py - 50;
        self[v::x2] = px + 300 + across;
        self[v::y2] = py + 456;
    }
    if (rotation == 180) {
        self[v::x1] = px - 50;
        self[v::y1] = py - 300;
        self[v::x2] = px - 456;
        self[v::y2] = py + 300 + across;
    }
    if (rotation == 270) {
        self[v::x1] = px + 300;
        self[v::y1] = py + 50;
        self[v::x2] = px - 300 - across;
        self[v::y2] = py - 456;
    }
    // 2. On foot the gates neither test nor change.
    if (global[g::Car] == noone) return result;
    // 3.
    self[v::idd] =
        collision_rectangle(s, self[v::x1], self[v::y1], self[v::x2], self[v::y2], obj::obj_ParentCar, true, false);
    // 4.
    if (self[v::idd] == global[g::Car]) {
        // 4.1. A gate counts once the one before it is passed; the finish counts whatever came before.
        if (self[v::No] > 0) {
            if (self[v::End] == 1) {
                self[b::image_single] = 2;
            } else if (GetOn(GateNumber(self[v::No] - 1), b::image_single) == 2) {
                self[b::image_single] = 2;
                SetOn(obj::obj_Mission, v::Target, GateNumber(self[v::No] + 1));
            }
        }
        // 4.2. The first gate always counts.
        if (self[v::No] == 0) {
            SetOn(obj::obj_Mission, v::Target, GateNumber(1));
            self[b::image_single] = 2;
        }
        // 4.3. The win, once, unless a race car finished first.
        if (self[v::End] == 1 && self[v::Won] == 0 && !(ObjectVar(obj::obj_Mission, v::RaceFailed) == 1)) {
            self[v::Won] = 1;
            if (global[g::Mission] == 13) {
                CallScript(qvl_Script_show_cutscene, s, "14-1", "14-2", 3, 2);
            } else {
                instance_create(s, self[b::x], self[b::y], obj::obj_ChallengeComplete);
            }
        }
        // 4.4. The arrow for the turn after this gate, restarted every step the car is in it. The
        // writes go to every arrow there is, and without one they are simply lost.
        if (!(self[v::End] == 1)) {
            const Value turn = self[v::Turn], rot = self[v::TurnAngle], rev = self[v::rev];
            With(s, obj::obj_RaceTurn, [&](Scope& w) {
                Instance arrow = w.self;
                arrow[b::alarm][1] = -1;
                arrow[b::alarm][2] = -1;
                arrow[v::Turn] = turn;
                arrow[v::Rot] = rot;
                arrow[v::Blink] = 1;
                arrow[v::rev] = rev;
            });
        }
    }
    // 5. A passed gate stays grey; the finish shows red until passed.
    if (!(self[b::image_single] == 2)) {
        if (self[v::End] == 1) {
            self[b::image_single] = 1;
        } else {
            self[b::image_single] = 0;
        }
    }
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Checkpoint_Draw_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value angle = -self[b::phy_rotation];
    // 1. A long gate has a second band one sprite length on across the road.
    draw_sprite_ext(s, self[b::sprite_index], self[b::image_single], self[b::x], self[b::y], 1, 1, angle, c_white, 1);
    if (!(self[v::Long] == 0)) {
        draw_sprite_ext(s, self[b::sprite_index], self[b::image_single],
                        self[b::x] - lengthdir_x(s, self[b::sprite_width], -90 - self[b::phy_rotation]),
                        self[b::y] - lengthdir_y(s, self[b::sprite_height], -90 - self[b::phy_rotation]), 1, 1, angle,
                        c_white, 1);
    }
    // 2. The turn sign: on the gates crossed up or down it stands 400 pixels along the road and is
    // turned round, so that it reads in map directions.
    if (!(self[v::Turn] == 0)) {
        self[v::TurnAngle] = -self[b::phy_rotation];
        const Value rotation = self[b::phy_rotation];
        if (rotation == 0) {
            self[v::xxx] = 0;
            self[v::yyy] = 0;
            self[v::rev] = 0;
        }
        if (rotation == 270) {
            self[v::xxx] = 0;
            self[v::yyy] = 400;
            self[v::rev] = 180;
        }
        if (rotation == 90) {
            self[v::xxx] = 0;
            self[v::yyy] = -400;
            self[v::rev] = 180;
        }
        if (rotation == 180) {
            self[v::xxx] = 0;
            self[v::yyy] = 0;
            self[v::rev] = 0;
        }
        draw_sprite_ext(s, spr_CheckTurn, self[v::Turn] - 1, self[b::x] - self[v::xxx], self[b::y] - self[v::yyy],
                        self[v::scale], self[v::scale], -self[b::phy_rotation] + self[v::rev], c_white, 1);
    }
    // 3. The sign pulses between half and full size.
    if (self[v::scale] < 1 && self[v::scale_r] == 0) self[v::scale] += 0.01;
    if (self[v::scale] == 1 && self[v::scale_r] == 0) self[v::scale_r] = 1;
    if (self[v::scale] > 0.5 && self[v::scale_r] == 1) self[v::scale] -= 0.01;
    if (self[v::scale] == 0.5 && self[v::scale_r] == 1) self[v::scale_r] = 0;
    return result;
}

// While a countdown exists no car moves: the parent car's Step reads the flag.
QVL_FUNCTION(qvl_Object_obj_Countdown_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::spd] = 0.01;
    self[b::image_single] = 0;
    Global()[g::Countdown] = 1;
    return result;
}

// However the countdown goes, the cars are free again.
QVL_FUNCTION(qvl_Object_obj_Countdown_Destroy_0) {
    QVL_SCOPE(s);
    Global()[g::Countdown] = 0;
    return result;
}

// 3 and 2 last about 100 steps each, 1 and GO about 40; a comic page holds the count.
QVL_FUNCTION(qvl_Object_obj_Countdown_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    if (instance_exists(s, obj::obj_CutScene)) {
        self[b::image_speed] = 0;
    } else if (self[b::image_index] > 2) {
        self[b::image_speed] = 0.025;
    } else {
        self[b::image_speed] = self[v::spd];
    }
    return result;
}

// The picture has run once: the race is on.
QVL_FUNCTION(qvl_Object_obj_Countdown_Other_7) {
    QVL_SCOPE(s);
    instance_destroy(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_Countdown_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value scale = GuiScale(s);
    draw_sprite_ext(s, self[b::sprite_index], self[b::image_single], 960 * scale, 500 * scale, scale, scale, 0, c_white,
                    1);
    return result;
}

// Shown on the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_Countdown_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceTurn_Create_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::image_single] = 0;
    self[b::image_speed] = 0;
    self[b::visible] = 0;
    self[v::Blink] = 0;
    self[v::Turn] = 1;
    self[v::Rot] = 0;
    self[v::rev] = 0;
    return result;
}

// A gate asks for a blink with Blink 1: shown at once, dark the next step for 15, shown 15 more.
QVL_FUNCTION(qvl_Object_obj_RaceTurn_Step_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    if (self[v::Blink] == 1) {
        self[b::alarm][1] = -1;
        self[b::alarm][2] = -1;
        self[b::visible] = 1;
        self[b::alarm][0] = 1;
        self[v::Blink] = 2;
    }
    // 2.
    self[b::x] = ObjectVar(obj::obj_Camera, b::x);
    self[b::y] = ObjectVar(obj::obj_Camera, b::y);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceTurn_Alarm_0) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[b::alarm][1] = 15;
    self[b::visible] = 0;
    self[v::Blink] = 3;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceTurn_Alarm_1) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Blink] = 4;
    self[b::visible] = 1;
    self[b::alarm][2] = 15;
    return result;
}

QVL_FUNCTION(qvl_Object_obj_RaceTurn_Alarm_2) {
    QVL_SCOPE(s);
    Instance self = s.self;
    self[v::Blink] = 0;
    self[b::visible] = 0;
    return result;
}

// The arrow turned from the gate's travel direction into the screen direction to drive.
QVL_FUNCTION(qvl_Object_obj_RaceTurn_Draw_64) {
    QVL_SCOPE(s);
    Instance self = s.self;
    const Value scale = GuiScale(s);
    draw_sprite_ext(s, self[b::sprite_index], self[v::Turn] - 1, 960 * scale, 500 * scale, scale, scale,
                    self[v::Rot] - self[v::rev], c_white, 1);
    return result;
}

// Shown on the GUI layer only.
QVL_FUNCTION(qvl_Object_obj_RaceTurn_Draw_0) {
    QVL_SCOPE(s);
    return result;
}

}  // namespace game
