// obj_NPC, the pedestrian and the base of the walker family: its record of start values, its Step
// (steering along the pavement markers, reactions, the fall and death into a corpse) and the alarms
// that make it talk, get up and keep its depth and damping.
#include "Game/Code/Walker.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

// The row is Skin - 1, not the number in the sprite names, which skips some bodies: Skin 6 takes
// row 5, the Man7 sprites, and Skin 10 takes row 9, Man12. The loop in Walker_Create tries Skin 1
// to 10, so the number of rows, that loop and its choose list have to change together.
const WalkerLook kPedestrianLooks[10] = {
    {spr_Man1Walk, spr_Man1Body, spr_Man1Legs, spr_Man1Fall, spr_Man1Punch},
    {spr_Man2Walk, spr_Man2Body, spr_Man2Legs, spr_Man2Fall, spr_Man2Punch},
    {spr_Man3Walk, spr_Man3Body, spr_Man3Legs, spr_Man3Fall, spr_Man3Punch},
    {spr_Man4Walk, spr_Man4Body, spr_Man4Legs, spr_Man4Fall, spr_Man4Punch},
    {spr_Man5Walk, spr_Man5Body, spr_Man5Legs, spr_Man5Fall, spr_Man5Punch},
    {spr_Man7Walk, spr_Man7Body, spr_Man7Legs, spr_Man7Fall, spr_Man7Punch},
    {spr_Man8Walk, spr_Man8Body, spr_Man8Legs, spr_Man8Fall, spr_Man8Punch},
    {spr_Man10Walk, spr_Man10Body, spr_Man10Legs, spr_Man10Fall, spr_Man10Punch},
    // There is no legs sprite of this body's own.
    {spr_Man11Walk, spr_Man11Body, spr_Man1Legs, spr_Man11Fall, spr_Man11Punch},
    {spr_Man12Walk, spr_Man12Body, spr_Man12Legs, spr_Man12Fall, spr_Man12Punch},
};

void Walker_SetLook(const Instance& self, const WalkerLook& look) {
    self[v::Walk2] = look.walk2;
    self[v::Body] = look.body;
    self[v::Legs] = look.legs;
    self[v::Dead] = look.dead;
    self[v::PunchSprite] = look.punch;
}

// Gives the same body, speeds, weapon and health as the start of Walker_Create with no street
// character. MaxSpeed lands between 0.32 and 0.42 and MaxRunSpeed between 0.63 and 0.68, so even
// the slowest runner is faster than the quickest walker.
void Walker_Start(Scope& s) {
    Instance self = s.self;
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    self[v::MaxSpeed] = 0.42 - random(s, 0.1);
    self[v::MaxRunSpeed] = 0.68 - random(s, 0.05);
    self[v::Weapon] = 1;
    self[v::Health] = 100;
}

// DampL and DampA are the resting dampings that Walker_DepthAndDamping eases back to after a hit
// or a fall. DeadAnim starts at 2 because a fall plays the frames downwards from there, and
// because it must differ from DeadI (3 to 5): Walker_Death takes equality as the end of the fall.
void Walker_Counters(Scope& s) {
    Instance self = s.self;
    self[v::DampL] = 30;
    self[v::DampA] = 1;
    self[v::FireRate] = 0;
    self[v::Punch] = 0;
    self[v::PunchAnim] = 0;
    self[v::Anim] = 0;
    self[v::AnimSpeed] = 0.5;
    self[v::AnimFrames] = 20;
    self[v::DeadAnim] = 2;
}

// DirVar decides which of the two marker kinds is walked to and which is remembered as lying
// behind. PrevTarget has to be filled as well, since a walker that reacts turns back to it.
void Walker_FirstNodes(Scope& s, int32_t ahead, int32_t behind) {
    Instance self = s.self;
    if (self[v::DirVar] == 1) {
        self[v::Target] = instance_nearest(s, self[b::x], self[b::y], ahead);
        self[v::PrevTarget] = instance_nearest(s, self[b::x], self[b::y], behind);
    } else {
        self[v::Target] = instance_nearest(s, self[b::x], self[b::y], behind);
        self[v::PrevTarget] = instance_nearest(s, self[b::x], self[b::y], ahead);
    }
}

// Replans the way round obstacles only when rp has run down to 0: a replan of 20 gives one
// planning step and then 20 counting steps, so one plan in 21 steps. Target must be an instance,
// because its position is read without a test here.
void Walker_Steer(Scope& s, const Value& replan, bool setSpeed) {
    Instance self = s.self;
    if (self[v::rp] == 0) {
        mp_potential_step(s, GetOn(self[v::Target], b::x), GetOn(self[v::Target], b::y), self[v::MaxSpeed] * 100,
                          false);
        self[v::rp] = replan;
    } else {
        self[v::rp] -= 1;
    }
    if (setSpeed) self[b::speed] = self[v::MaxSpeed] * 100;
    self[v::tdir] = self[b::direction];
    // The sine turns dir the shorter way and slows the turn as it closes in: 90 degrees off turns
    // it by 10, 30 degrees off by 5. Since dir is only added to and not wrapped at 360, the lerps
    // of phy_rotation towards -dir meet no jump from 359 to 0.
    self[v::dir] += sin(s, degtorad(s, self[v::tdir] - self[v::dir])) * 10;
    // Completes the retargeting in Walker_Step, which leaves Walk at 0 for the step in which it
    // picks a marker.
    if (self[v::Walk] == 0) self[v::Walk] = 1;
}

// Ties the animation to the real speed of the body: with AnimSpeed 0.5 a phy_speed of 3.5 advances
// it by half a frame, and from 7 upwards by the limit of one. At a speed of 1 or less the legs
// snap to frame 0. With bySpeed false the caller advances Anim itself and only the wrap at
// AnimFrames is done here.
void Walker_WalkCycle(Scope& s, bool bySpeed) {
    Instance self = s.self;
    if (bySpeed) {
        if (self[b::phy_speed] > 1) {
            self[v::Anim] += min(s, self[v::AnimSpeed] * 2, self[b::phy_speed] / 7);
        } else {
            self[v::Anim] = 0;
        }
    }
    if (self[v::Anim] > self[v::AnimFrames]) self[v::Anim] = 0;
}

// A punch lasts 15 steps: PunchAnim climbs from 0 to 14, then both variables return to 0 and the
// next punch may start. Walker_Confront starts one by setting Punch to 1.
void Walker_Punch(Scope& s) {
    Instance self = s.self;
    if (self[v::Punch] == 1) {
        // PunchAnim moves on to 8 in this same step, so one punch makes exactly one hit object, 50
        // pixels ahead of the body. The minus before phy_rotation is needed because physics angles
        // run clockwise and lengthdir angles anticlockwise.
        if (self[v::PunchAnim] == 7) {
            self[v::i] = instance_create(s, self[b::phy_position_x] + lengthdir_x(s, 50, -self[b::phy_rotation]),
                                         self[b::phy_position_y] + lengthdir_y(s, 50, -self[b::phy_rotation]),
                                         obj::obj_PunchHit);
            SetOn(self[v::i], v::From, self[b::id]);
        }
        if (self[v::PunchAnim] < 14) {
            self[v::PunchAnim] += 1;
        } else {
            self[v::PunchAnim] = 0;
            self[v::Punch] = 0;
        }
    }
}

// Turns by the sine of the remaining angle, at most 15 degrees a step: 90 degrees off gives 15, 30
// degrees off gives 7.5. The direction is negated to match the clockwise physics rotation.
void Walker_Face(Scope& s, const Value& px, const Value& py) {
    Instance self = s.self;
    self[b::phy_rotation] +=
        sin(s, degtorad(s, -point_direction(s, self[b::phy_position_x], self[b::phy_position_y], px, py) -
                               self[b::phy_rotation])) *
        15;
}

// Pushes along the body's own x axis, so the force follows the facing; the facing in turn closes
// half of its gap to the steering direction dir in each call.
void Walker_Run(Scope& s) {
    Instance self = s.self;
    physics_apply_local_force(s, 0, 0, self[v::MaxRunSpeed], 0);
    self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.5);
}

// FireRate 0 means ready. An attack sets it to 1, and from there it counts up to the WeaponFR
// entry of the weapon in hand and drops back to 0; Weapon must therefore be a valid index into
// that table.
void Walker_Cooldown(Scope& s) {
    Instance self = s.self;
    if (self[v::FireRate] > 0 && self[v::FireRate] < Global()[g::WeaponFR][Index(self[v::Weapon])]) {
        self[v::FireRate] += 1;
    } else {
        self[v::FireRate] = 0;
    }
}

// Death waits for the fall to finish: the first call without health only sets Walk to 3, and the
// corpse comes once Walker_FallAndRise has brought DeadAnim to DeadI. A walker already lying has
// that equality, so losing its last health there makes the corpse at once.
void Walker_Death(Scope& s) {
    Instance self = s.self;
    if (self[v::Health] <= 0) {
        if (self[v::Walk] < 3) self[v::Walk] = 3;
        if (self[v::DeadAnim] == self[v::DeadI]) {
            self[v::i] = instance_create(s, self[b::phy_position_x], self[b::phy_position_y], obj::obj_NPCDead);
            SetOn(self[v::i], b::sprite_index, self[v::Dead]);
            // The corpse takes over the final frame and the drawn angle of the fall, so the change
            // of instance does not show.
            SetOn(self[v::i], b::image_single, self[v::DeadI]);
            SetOn(self[v::i], b::image_angle, -self[b::phy_rotation]);
            instance_destroy(s);
        }
    }
}

// With street null this makes a walking pedestrian with a random look; otherwise a standing
// character (Walk -1) with the look, health and still pose of its entry. DirVar must be drawn
// before Walker_FirstNodes, which reads it, and Walker_SetLook must have a look for the sprites
// that Walker_Draw uses.
void Walker_Create(Scope& s, const StreetCharacter* street) {
    Instance self = s.self;
    // 1.
    self[v::Height] = 50;
    self[v::Shadow] = 2;
    self[v::ShadowSprite] = spr_ShadowMan;
    if (street) self[v::FirstFall] = 1;
    // 2.
    self[v::MaxSpeed] = 0.42 - random(s, 0.1);
    self[v::MaxRunSpeed] = 0.68 - random(s, 0.05);
    // 3.
    self[v::Weapon] = 1;
    self[v::Health] = street ? street->health : 100;
    // 4.
    if (street) {
        self[v::Still] = street->still;
        Walker_SetLook(self, street->look);
    } else {
        self[v::Skin] = choose(s, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
        for (int skin = 1; skin <= 10; ++skin)
            if (self[v::Skin] == skin) Walker_SetLook(self, kPedestrianLooks[skin - 1]);
    }
    // 5.
    self[v::DeadI] = choose(s, 3, 4, 5);
    self[v::Walk] = street ? -1 : 1;
    // 6.
    Walker_Counters(s);
    // 7.
    self[b::image_speed] = 0;
    self[b::image_single] = 0;
    self[v::dir] = 0;
    self[b::direction] = 0;
    self[v::Depth] = -99;
    // 8.
    self[v::DirVar] = choose(s, 1, 2);
    Walker_FirstNodes(s, obj::obj_Path2, obj::obj_Path1);
    // 9.
    mp_potential_settings(s, 360, 20, 2, false);
    // 10.
    self[v::rp] = 0;
    self[v::After] = 0;
    self[v::FirstAlert] = 0;
    // 11.
    if (!street || street->talks) self[b::alarm][1] = random(s, 600) + 200;
    // 12.
    self[v::saying] = 0;
    for (int n = 0; n < 5; ++n)
        self[v::line][n] = street ? CallScript(qvl_Script_translate, s, "Help...") : Value("");
    // 13.
    self[v::VarSet] = 10;
    self[v::VarSet2] = 0;
    self[v::SetRot] = self[b::phy_rotation];
    self[v::SetRot2] = self[b::phy_rotation];
    self[v::RandomRot] = 100;
    // 14.
    self[b::alarm][11] = 1;
}

QVL_FUNCTION(qvl_Object_obj_NPC_Create_0) {
    QVL_SCOPE(s);
    Walker_Create(s, nullptr);
    return result;
}

// The ring between 67 and 75 pixels is deliberate in its effect: from 75 down a punch can start,
// while the push forward ends at 67, so the walker stops within reach instead of shoving into the
// player.
void Walker_Confront(Scope& s) {
    Instance self = s.self;
    if (self[v::Walk] == 2.1) {
        if (instance_exists(s, obj::obj_Player)) {
            const Value px = ObjectVar(obj::obj_Player, b::phy_position_x);
            const Value py = ObjectVar(obj::obj_Player, b::phy_position_y);
            self[v::dpp] = point_distance(s, px, py, self[b::phy_position_x], self[b::phy_position_y]);
            if (self[v::Punch] == 0 && self[v::FireRate] == 0 && self[v::dpp] < 75) {
                self[v::Punch] = 1;
                self[v::FireRate] = 1;
            }
            self[b::phy_rotation] +=
                sin(s, degtorad(s, -point_direction(s, self[b::phy_position_x], self[b::phy_position_y], px, py) -
                                       self[b::phy_rotation])) *
                15;
            if (self[v::dpp] > 67) physics_apply_local_force(s, 0, 0, self[v::MaxRunSpeed], 0);
        } else {
            // Without a player there is no one to face. Walker_Flee runs next in Walker_Step, so
            // the walker starts fleeing within the same step.
            self[v::Walk] = 2.2;
        }
    }
}

// Runs along dir, which Walker_Steer keeps turning towards Target; on a reaction that is the
// former PrevTarget, so the flight leads back the way the walker came. Only 15% of the turn is
// made per step, which gives a wider curve than walking.
void Walker_Flee(Scope& s) {
    Instance self = s.self;
    if (self[v::Walk] == 2.2) {
        self[v::Shadow] = 2;
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.15);
        physics_apply_local_force(s, 0, 0, self[v::MaxRunSpeed], 0);
    }
}

// Plays the fall by two counters. Twenty additions of 0.05 take Walk from 3 to 4, two of them in
// the first step because the falling branch follows at once. Meanwhile DeadAnim goes from 2 to 0
// in eight steps and jumps to DeadI in the ninth, so the body lies still before Walk reaches 4.
void Walker_FallAndRise(Scope& s) {
    Instance self = s.self;
    // Knocked down.
    if (self[v::Walk] == 3) {
        self[v::DeadI] = choose(s, 3, 4, 5);
        self[v::Walk] += 0.05;
        // Armed once per knock-down: after 70 to 100 steps Walker_GetUp sets Walk to 5. That is
        // well past the 19 steps of the fall, so the alarm finds the walker lying.
        self[b::alarm][0] = random(s, 30) + 70;
    }
    // Falling.
    if (self[v::Walk] > 3 && self[v::Walk] < 4) {
        self[v::Walk] += 0.05;
        self[v::Shadow] = 0;
        if (self[v::DeadAnim] > 0 && self[v::DeadAnim] != self[v::DeadI]) {
            self[v::DeadAnim] -= 0.25;
        } else {
            self[v::DeadAnim] = self[v::DeadI];
        }
    }
    // Lying.
    if (self[v::Walk] == 4) {
        // Heavy damping all but pins the lying body. Walker_DepthAndDamping skips Walk 4 for this
        // reason and would otherwise ease the values away again.
        self[b::phy_angular_damping] = 250;
        self[b::phy_linear_damping] = 250;
    }
    // Getting up.
    if (self[v::Walk] == 5) {
        if (self[v::DeadAnim] < 2) {
            self[v::DeadAnim] += 0.25;
        } else {
            // DeadAnim is back at 2, ready for another fall. Walk 2 is handled earlier in
            // Walker_Step, so the reaction is chosen in the following step.
            self[v::Walk] = 2;
        }
    }
}

// Walk is the state this step turns on: -1 stands, 1 walks, 2 awaits a reaction, 2.1 confronts,
// 2.2 flees, 3 to 4 falls, 4 lies and 5 gets up. The order matters: a 2 is resolved before
// Walker_Confront and Walker_Flee test for it, and Walker_Death comes after the fall so that it
// sees the finished frame in the same step. A null standing means the plain pedestrian.
void Walker_Step(Scope& s, const StandingVariant* standing) {
    Instance self = s.self;
    // 1.
    if (self[b::room] == rm::rm_Game && distance_to_object(s, obj::obj_Camera) > 2500) instance_destroy(s);
    // 2.
    const Value replan = self[b::visible] == 1 ? 20 : 60;
    // 3.
    if (self[v::Target] != kNoone) {
        Walker_Steer(s, replan, true);
    }
    // 4.
    if (self[v::Target] == kNoone) {
        if (self[v::Walk] == 1) {
            // Walk rests at 0 for one step; with a marker found, Walker_Steer sets it back to 1 in
            // the next. If instance_nearest finds none, Target stays noone and Walk stays 0.
            self[v::Walk] = 0;
            self[v::Target] = instance_nearest(s, self[b::x], self[b::y], obj::obj_Path2);
        }
    }
    // 5. Those who stand take the facing they were turned to as their glance too.
    if (self[v::VarSet2] == 0) {
        if (self[v::VarSet] > 0) {
            self[v::VarSet] -= 1;
        } else {
            self[v::SetRot] = self[b::phy_rotation];
            if (standing) self[v::SetRot2] = self[b::phy_rotation];
            self[v::VarSet2] = 1;
        }
    }
    // 6.
    if (self[v::RandomRot] > 0) {
        self[v::RandomRot] -= 1;
    } else {
        self[v::RandomRot] = random(s, 400) + 100;
        // Drawn in the order written: the added share first.
        const double range = standing ? 30 : 90;
        const Value plus = random(s, range);
        const Value minus = random(s, range);
        // Two independent shares make small glances likelier than wide ones: 70 and 20 out of 90
        // turn the walker 50 degrees from SetRot. Starting from SetRot and not from the present
        // rotation keeps the glances from drifting.
        self[v::SetRot2] = self[v::SetRot] + plus - minus;
    }
    // 7. Those who stand keep the rotation they were given until their facing is taken.
    if (self[v::Walk] == -1 && (!standing || self[v::VarSet2] == 1))
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], self[v::SetRot2], 0.25);
    // 8.
    if (self[v::Walk] == 1) {
        self[v::Shadow] = 2;
        self[b::phy_rotation] = lerp(s, self[b::phy_rotation], -self[v::dir], 0.25);
        physics_apply_local_force(s, 0, 0, self[v::MaxSpeed], 0);
    }
    // 9.
    if (self[v::Walk] == 2) {
        if (standing && self[v::FirstFall] == 1) {
            // Cleared at the first reaction, so a help sign appears at most once per character.
            self[v::FirstFall] = 0;
            if (standing->helpSign) instance_create(s, self[b::x], self[b::y], obj::obj_HelpSign);
        }
        self[v::Walk] = choose(s, 2.1, 2.2);
        // Turns the walker back to the marker behind it, and DirVar is flipped to agree with the
        // new direction.
        self[v::Target] = self[v::PrevTarget];
        self[v::DirVar] = self[v::DirVar] == 1 ? 2 : 1;
        self[v::Shadow] = 2;
    }
    // 10 to 15.
    Walker_Confront(s);
    Walker_Flee(s);
    Walker_FallAndRise(s);
    // The still pose, while standing.
    if (standing) {
        if (self[v::Walk] == -1) {
            self[v::Anim] += standing->stillRate;
            if (standing->stillFrames > 0) self[v::AnimFrames] = standing->stillFrames;
        } else if (standing->stillFrames > 0) {
            // Restores the length of the walk cycle, which a still pose with its own frame count
            // had replaced.
            self[v::AnimFrames] = 20;
        }
    }
    // 16. Standing, the still pose is neither advanced by speed nor reset.
    Walker_WalkCycle(s, !standing || !(self[v::Walk] == -1));
    // 17 to 19.
    Walker_Punch(s);
    Walker_Cooldown(s);
    Walker_Death(s);
}

QVL_FUNCTION(qvl_Object_obj_NPC_Step_0) {
    QVL_SCOPE(s);
    Walker_Step(s, nullptr);
    return result;
}

// The glance part of Walker_Step on its own, with the pedestrian's range of 90 degrees. It only
// chooses SetRot2; turning the body towards it is left to the caller.
void Walker_LookAbout(Scope& s) {
    Instance self = s.self;
    if (self[v::VarSet2] == 0) {
        if (self[v::VarSet] > 0) {
            self[v::VarSet] -= 1;
        } else {
            self[v::SetRot] = self[b::phy_rotation];
            self[v::VarSet2] = 1;
        }
    }
    if (self[v::RandomRot] > 0) {
        self[v::RandomRot] -= 1;
    } else {
        self[v::RandomRot] = 100 + random(s, 400);
        // Two separate statements fix which share is drawn first; within one expression C++ leaves
        // the order of the two calls open.
        const Value plus = random(s, 90);
        const Value minus = random(s, 90);
        self[v::SetRot2] = self[v::SetRot] + plus - minus;
    }
}

// DeadAnim starts from 0 so that the fall frames play back up to 2. It also parts DeadAnim from
// DeadI, so a walker out of health cannot turn into a corpse until it has fallen again.
void Walker_GetUp(Scope& s) {
    s.self[v::Walk] = 5;
    s.self[v::DeadAnim] = 0;
}

QVL_FUNCTION(qvl_Object_obj_NPC_Alarm_0) {
    QVL_SCOPE(s);
    Walker_GetUp(s);
    return result;
}

namespace {

// The idle lines of the city, said at random.
constexpr const char* kCityLines[35] = {
    "Why am I always tired...",
    "Why does it always rain?",
    "Shit, I think I left my phone home again.",
    "Now, where did I park my car?",
    "I wish I had a car.",
    "I love this city.",
    "I think dolphins are weird.",
    "I love cats.",
    "This is the city of my dreams.",
    "I've got so much work to do...",
    "Just 3 more days and I can finally get some rest.",
    "This city needs more garbage collectors.",
    "Sometimes I think too much...",
    "I'm going to have some fun tonight!",
    "Hmm... Maybe I should get a Vedu's burger.",
    "Did someone steal my car? I'm sure I parked it right there!",
    "This place reminds me of my childhood.",
    "Sometimes I feel like a robot...",
    "What is the purpose of life?",
    "What am I living for...",
    "I should see my psychologist tomorrow.",
    "It's been a productive week.",
    "I need a new job.",
    "Maybe I should've stayed home all day.",
    "I hate rainy days!",
    "I hope it doesn't rain tomorrow.",
    "Ah, I forgot to buy dog food.",
    "It's better to be walking than sitting in those traffic jams.",
    "I need to give up smoking.",
    "There are so many traffic jams these days.",
    "I forgot where I was going to...",
    "Why am I so nervous all the time...",
    "I'm getting depressed day by day.",
    "I love my job.",
    "I feel like the happiest person alive.",
};

}  // namespace

QVL_FUNCTION(qvl_Object_obj_NPC_Alarm_1) {
    QVL_SCOPE(s);
    Instance self = s.self;
    // 1.
    self[b::alarm][1] = random(s, 650) + 250;
    // 2.
    if (self[v::Walk] == 1 || self[v::Walk] == -1) {
        if (self[b::room] == rm::rm_Game) {
            // 3.
            const int n = Index(irandom(s, 34));
            CallScript(qvl_Script_say_show, s, 130, 0, -100, CallScript(qvl_Script_translate, s, kCityLines[n]));
        } else if (self[v::line][0] != "") {
            // 4.
            const int n = Index(irandom(s, 4));
            CallScript(qvl_Script_say_show, s, 130, 0, -100, self[v::line][n]);
        }
    }
    return result;
}

// The upright are sorted by distance from the camera, nearer ones on top since a lower depth is
// drawn later: with Depth -99, 30 pixels gives -69 and 200 gives 101. From Walk 3 the depth is a
// flat -40. A camera must exist, as its position is read untested.
void Walker_DepthAndDamping(Scope& s) {
    Instance self = s.self;
    // 1.
    if (self[v::Walk] < 3) {
        self[b::depth] = self[v::Depth] + distance_to_point(s, ObjectVar(obj::obj_Camera, b::x),
                                                            ObjectVar(obj::obj_Camera, b::y));
    } else {
        self[b::depth] = -40;
    }
    // 2.
    if (self[v::Walk] != 4) {
        // Closes a tenth of the gap per call: after lying, a linear damping of 250 first falls to
        // 228 on its way to 30, so the body regains its freedom gradually.
        self[b::phy_linear_damping] = lerp(s, self[b::phy_linear_damping], self[v::DampL], 0.1);
        self[b::phy_angular_damping] = lerp(s, self[b::phy_angular_damping], self[v::DampA], 0.1);
    }
}

// Re-arms its own alarm, so depth and damping are refreshed every third step; without that line
// both would freeze after one run.
void Walker_Upkeep(Scope& s) {
    // 1, 2.
    Walker_DepthAndDamping(s);
    // 3.
    s.self[b::alarm][11] = 3;
}

QVL_FUNCTION(qvl_Object_obj_NPC_Alarm_11) {
    QVL_SCOPE(s);
    Walker_Upkeep(s);
    return result;
}

// Runs in the walker's collision event, with the car as other. Only a car faster than 8 hurts; a
// slower one just changes the damping at the end. Damage is 10 to 20 plus twice the speed, so a
// car at 20 takes 50 to 60 of the 100 health.
void Walker_CarHit(Scope& s, bool onlyPlayersPoliceCar, bool countsRunOver) {
    Instance self = s.self;
    Instance car = s.other;
    Instance global = Global();
    // 1.
    if (car[b::phy_speed] > 8) {
        // 2.
        const bool police = countsRunOver && car[v::Name] == "Police Car";
        const bool counts = police && (!onlyPlayersPoliceCar || car[b::id] == global[g::Car]);
        if (counts && global[g::steam_api] == 1) {
            // The count is raised before it is tested, so the fiftieth hit itself unlocks the
            // achievement.
            steam_set_stat_int(s, "runover", steam_get_stat_int(s, "runover") + 1);
            if (steam_get_stat_int(s, "runover") >= 50 && !(steam_get_achievement(s, "ach_First_Time") > 0.5))
                steam_set_achievement(s, "ach_First_Time");
        }
        // 3.
        if (self[v::Walk] < 3) {
            // Starts the fall that Walker_FallAndRise plays. The test for Walk below 3 keeps
            // further contacts from restarting it or repeating the sound.
            self[v::Walk] = 3;
            CallScript(qvl_Script_audio_play_sound2, s, snd_CarHit, 0, 0);
        }
        // 4.
        if (instance_exists(s, obj::obj_Cop) && global[g::InCar] == 1) {
            With(s, obj::obj_Cop, [](Scope& w) {
                // Only officers whose After is still 0 are changed, so one in another state keeps
                // it.
                if (distance_to_object(w, Global()[g::Car]) < 500 && w.self[v::After] == 0) w.self[v::After] = 1;
            });
        }
        // 5.
        self[v::Health] = self[v::Health] - ((random(s, 10) + 10) + car[b::phy_speed] * 2);
        // 6.
        part_particles_create(s, global[g::ParticleB], self[b::x], self[b::y], ObjectVar(obj::obj_Game, v::Blood),
                              random(s, 10) + 2);
    }
    // 7.
    self[b::phy_linear_damping] = self[v::DampL] - car[b::phy_speed] * 3;
    // Both dampings depend on the car's speed: at 4, with the resting values 30 and 1, the linear
    // one becomes 18 and the angular one 5. Walker_DepthAndDamping then eases them back.
    self[b::phy_angular_damping] = self[v::DampA] + car[b::phy_speed];
}

namespace {


// The drop-shadow layers and the body: offset, colour and alpha.
struct ShadowLayer {
    double offset, colour, alpha;
};
// Where the far and near shadows overlap, the darkness is 1 - 0.8 x 0.74, about 0.41, which
// matches the 0.4 of the single shadow used at lower quality.
constexpr ShadowLayer kFar{-6, c_black, 0.2};
constexpr ShadowLayer kNear{-3, c_black, 0.26};
constexpr ShadowLayer kSingle{-3, c_black, 0.4};
constexpr ShadowLayer kBody{0, c_white, 1};

void DrawElement(Scope& s, const Value& sprite, const Value& frame, const Value& angle, const ShadowLayer& layer) {
    Instance self = s.self;
    draw_sprite_ext(s, sprite, frame, self[b::x] + layer.offset, self[b::y] + layer.offset, 1, 1, angle, layer.colour,
                    layer.alpha);
}

// The upper body: unarmed walking or punching, or holding a weapon.
void DrawUpper(Scope& s, const ShadowLayer& layer, double armedShift) {
    Instance self = s.self;
    if (self[v::Weapon] < 2) {
        if (self[v::Punch] == 0) {
            DrawElement(s, self[v::Walk2], self[v::frame], self[v::dir2], layer);
        } else {
            DrawElement(s, self[v::PunchSprite], self[v::PunchAnim], self[v::dir2], layer);
        }
    } else {
        DrawElement(s, self[v::Body], self[v::Weapon] + armedShift, self[v::dir2], layer);
    }
}

// DeadAnim serves falling, lying and getting up alike: frames 2 to 0 are the movement and DeadI is
// the lying pose.
void DrawFall(Scope& s, const ShadowLayer& layer) {
    Instance self = s.self;
    DrawElement(s, self[v::Dead], round(s, self[v::DeadAnim]), -self[b::phy_rotation], layer);
}

}  // namespace

// Paints shadows first and the body last, since later sprites cover earlier ones. ShadowQuality 3
// or more gives two shadow layers, values above -1 and below 3 give one, and -1 gives none. Walk
// alone picks the pose: still, upright, treating or fallen.
void Walker_Draw(Scope& s, const WalkerDrawStyle& style) {
    Instance self = s.self;
    const bool still = style.still;
    const double armedShift = style.armedShift;
    // Those with a still pose stand in it at Walk -1 and are upright only from 0; a paramedic
    // kneeling at a corpse shows only its treatment.
    const double lowestUpright = still ? 0 : -1;
    const auto upright = [&] {
        return self[v::Walk] >= lowestUpright && self[v::Walk] <= 2.2 && !(style.treats && self[v::Walk] == 1.9);
    };
    const auto standing = [&] { return still && self[v::Walk] == -1; };
    // 1, 2.
    self[v::dir2] = -self[b::phy_rotation];
    self[v::frame] = round(s, self[v::Anim]);
    const Value quality = Global()[g::ShadowQuality];
    // 3.
    if (quality >= 3) {
        if (standing()) {
            DrawElement(s, self[v::Still], self[v::frame], self[v::dir2], kFar);
            DrawElement(s, self[v::Still], self[v::frame], self[v::dir2], kNear);
        }
        if (upright()) {
            DrawElement(s, self[v::Legs], self[v::frame], self[v::dir2], kFar);
            DrawElement(s, self[v::Legs], self[v::frame], self[v::dir2], kNear);
            DrawUpper(s, kFar, armedShift);
            DrawUpper(s, kNear, armedShift);
        }
        if (self[v::Walk] >= 3) {
            DrawFall(s, kFar);
            DrawFall(s, kNear);
        }
    }
    // 4.
    if (quality > -1 && quality < 3) {
        if (standing()) DrawElement(s, self[v::Still], self[v::frame], self[v::dir2], kSingle);
        if (upright()) {
            DrawElement(s, self[v::Legs], self[v::frame], self[v::dir2], kSingle);
            DrawUpper(s, kSingle, armedShift);
        }
        if (self[v::Walk] >= 3) DrawFall(s, kSingle);
    }
    // 5.
    if (standing()) DrawElement(s, self[v::Still], self[v::frame], self[v::dir2], kBody);
    if (upright()) {
        DrawElement(s, self[v::Legs], self[v::frame], self[v::dir2], kBody);
        DrawUpper(s, kBody, armedShift);
    }
    if (self[v::Walk] >= 3) DrawFall(s, kBody);
    // The treatment, turned towards the corpse.
    if (style.treats && self[v::Walk] == 1.9)
        draw_sprite_ext(s, self[v::Try], self[v::frame], self[b::x], self[b::y], 1, 1,
                        point_direction(s, self[b::x], self[b::y], GetOn(self[v::Target], b::x),
                                        GetOn(self[v::Target], b::y)),
                        c_white, 1);
}

QVL_FUNCTION(qvl_Object_obj_NPC_Collision_11) {
    QVL_SCOPE(s);
    Walker_CarHit(s, true);
    return result;
}

QVL_FUNCTION(qvl_Object_obj_NPC_Draw_0) {
    QVL_SCOPE(s);
    Walker_Draw(s, WalkerDrawStyle{});
    return result;
}

}  // namespace game
