// The car models: each Create repeats the parent car's set-up with the model's own paint, tuning,
// door spot and sounds (the parent's Create never runs for them); the police car and the ambulance
// add their roof light and emergency values. The first mission's truck moves the objective on.
#include "Game/Code/Vehicle.h"

namespace game {

using namespace qvl;
using namespace qvl::fn;

namespace {

void CarPaint(Scope& s, const Paint& p) {
    Instance self = s.self;
    self[v::p1] = p.q1;
    self[v::p2] = p.q2;
    self[v::p3] = p.q3;
    self[v::p4] = p.q4;
    self[v::p5] = p.door;
    self[b::sprite_index] = p.mask;
}

}  // namespace

void CarModel_Create(Scope& s, const CarModel& m) {
    Instance self = s.self;
    // 1.
    physics_mass_properties(s, self[b::phy_mass], m.centreX, 0, self[b::phy_inertia]);
    // 2. The paint; a second paint is a coin toss.
    if (m.paint2.mask != 0) {
        self[v::color] = choose(s, 1, 2);
        if (self[v::color] == 1) CarPaint(s, m.paint1);
        if (self[v::color] == 2) CarPaint(s, m.paint2);
    } else {
        CarPaint(s, m.paint1);
    }
    // 3.
    self[v::Spawn] = m.spawn;
    // 4.
    Car_ClearState(s);
    // 5.
    self[v::AD] = self[b::phy_angular_damping];
    // 6.
    self[v::Name] = m.name;
    // 7.
    self[v::MaxSpeed] = m.maxSpeed;
    self[v::Acc] = m.acc;
    self[v::Turn] = m.turn;
    self[v::MaxDamage] = m.maxDamage;
    // 8.
    Car_DoorOffset(s, m.doorX, m.doorY);
    // 9.
    Car_PlaceBody(s);
    // 10.
    self[v::Target] = noone;
    self[v::PrevTarget] = noone;
    self[v::DirPath] = self[b::direction];
    self[v::dir] = self[b::phy_rotation];
    self[v::NPC] = 0;
    self[v::NPC_Object] = m.npcObject;
    // 11.
    mp_potential_settings(s, 360, 20, 5, 0);
    // 12. The lights at the edges of the chosen paint's mask.
    Car_LightOffsets(s);
    // 13.
    Car_MakeLights(s);
    if (m.police) {
        self[v::PoliceLight] = instance_create(s, self[b::x], self[b::y], obj::obj_PoliceLight);
        SetOn(self[v::PoliceLight], v::Parent2, self[b::id]);
        if (m.fixed) SetOn(self[v::PoliceLight], v::Fixed, 1);
    }
    // 14.
    self[v::Horn] = m.horn;
    self[v::chk] = 0;
    self[v::placefree] = 1;
    self[v::DriveSound] = m.driveSound;
    self[v::saying] = 0;
    // 15.
    self[v::SpeedCheck] = 0;
    self[b::alarm][2] = 10;
    self[v::TurnAdd] = 0.25;
    self[v::Forward] = 1;
    self[v::CollisionBreak] = 0;
    if (m.police) {
        self[v::PoliceAlert] = m.fixed ? 1 : 0;
        self[v::SayTimer] = 0;
    }
    self[v::MaxDamageExit] = self[v::MaxDamage] / 1.5;
    // A car that stands at a road block never waits in a chase, counts no kills and has no siren of
    // its own.
    if (m.fixed) return;
    self[v::CarWait] = 0;
    self[v::KillCount] = 0;
    if (m.ambulance) self[v::Target2] = noone;
    if (m.police) self[v::siren] = noone;
}

namespace {

constexpr Paint kNoPaint{0, 0, 0, 0, 0, 0};
constexpr double kDoorX = 225, kDoorY = 122;
constexpr double obj_NPCDriver = obj::obj_NPC;

//                        paint 1       paint 2       centre spawn name  top acc  turn  damage door         horn       drive       driver
constexpr CarModel kCar1{PaintSet(1), PaintSet(2), -70, 0, "Parent", 36, 620, 2310, 140, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar2{PaintSet(3), kNoPaint, -70, 1, "Parent", 28, 1550, 8500, 300, 440, 175, snd_Horn2, snd_Drive2, obj_NPCDriver};
constexpr CarModel kCar3{PaintSet(5), PaintSet(4), -70, 0, "Parent", 33, 650, 2340, 160, kDoorX, kDoorY, snd_Horn2, snd_Drive3, obj_NPCDriver};
constexpr CarModel kCar4{PaintSet(6), PaintSet(7), -70, 0, "Parent", 33, 670, 2700, 175, kDoorX, kDoorY, snd_Horn2, snd_Drive3, obj_NPCDriver};
constexpr CarModel kCar5{PaintSet(8), kNoPaint, -70, 0, "Taxi", 29, 680, 2300, 150, kDoorX, kDoorY, snd_Horn3, snd_Drive3, obj_NPCDriver};
constexpr CarModel kCar6{PaintSet(9), PaintSet(10), -70, 0, "Parent", 36, 690, 2500, 150, kDoorX, kDoorY, snd_Horn2, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar7{PaintSet(11), PaintSet(12), -60, 0, "Parent", 28, 560, 2600, 100, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar8{PaintSet(14), PaintSet(15), -70, 0, "Parent", 29, 630, 2100, 220, kDoorX, kDoorY, snd_Horn3, snd_Drive3, obj_NPCDriver};
constexpr CarModel kCar9{PaintSet(16), PaintSet(17), -70, 0, "Parent", 35, 560, 2300, 120, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar10{PaintSet(20), PaintSet(21), -70, 0, "Parent", 36, 620, 2320, 140, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar11{PaintSet(22), PaintSet(23), -70, 0, "Parent", 36, 650, 2300, 130, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar12{PaintSet(25), PaintSet(26), -70, 0, "Parent", 46, 730, 2400, 120, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar13{PaintSet(27), PaintSet(28), -70, 0, "Parent", 46, 740, 2330, 130, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kCar14{PaintSet(30), PaintSet(31), -70, 0, "Parent", 46, 800, 1800, 180, kDoorX, kDoorY, snd_Horn1, snd_Drive1, obj_NPCDriver};
constexpr CarModel kPolice{PaintSet(18), kNoPaint, -70, 0, "Police Car", 34, 930, 2300, 200, kDoorX, kDoorY, snd_Horn3, snd_Drive1, obj::obj_Cop, true};
// The police car that stands at a road block, with its lights on.
constexpr CarModel kPoliceFixed{PaintSet(18), kNoPaint, 30, 1, "Parent", 29, 630, 5000, 200, kDoorX, kDoorY, snd_Horn3, snd_Drive1, obj::obj_Cop, true, false, true};
constexpr CarModel kAmbulance{PaintSet(29), kNoPaint, -70, 0, "Ambulance", 30, 1200, 2300, 300, kDoorX, kDoorY, snd_Horn3, snd_Drive1, obj::obj_04, true, true};

}  // namespace

#define CAR_MODEL_CREATE(object, model)            \
    QVL_FUNCTION(qvl_Object_##object##_Create_0) { \
        QVL_SCOPE(s);                              \
        CarModel_Create(s, model);                 \
        return result;                             \
    }
CAR_MODEL_CREATE(obj_Car1, kCar1)
CAR_MODEL_CREATE(obj_Car2, kCar2)
CAR_MODEL_CREATE(obj_Car3, kCar3)
CAR_MODEL_CREATE(obj_Car4, kCar4)
CAR_MODEL_CREATE(obj_Car5, kCar5)
CAR_MODEL_CREATE(obj_Car6, kCar6)
CAR_MODEL_CREATE(obj_Car7, kCar7)
CAR_MODEL_CREATE(obj_Car8, kCar8)
CAR_MODEL_CREATE(obj_Car9, kCar9)
CAR_MODEL_CREATE(obj_Car10, kCar10)
CAR_MODEL_CREATE(obj_Car11, kCar11)
CAR_MODEL_CREATE(obj_Car12, kCar12)
CAR_MODEL_CREATE(obj_Car13, kCar13)
CAR_MODEL_CREATE(obj_Car14, kCar14)
CAR_MODEL_CREATE(obj_Police, kPolice)
CAR_MODEL_CREATE(obj_Ambulance, kAmbulance)
CAR_MODEL_CREATE(obj_PoliceFixed, kPoliceFixed)
#undef CAR_MODEL_CREATE

// The first mission's truck: once the player drives it, the objective moves to the rubbish.
QVL_FUNCTION(qvl_Object_obj_Car2_Step_0) {
    QVL_SCOPE(s);
    Instance global = Global();
    // 1.
    event_inherited(s);
    // 2.
    if (global[g::Mission] == 1 && global[g::Car] == s.self[b::id] &&
        GetOn(obj::obj_Mission, v::Target) == s.self[b::id])
        SetOn(obj::obj_Mission, v::Target, GetOn(obj::obj_Mission, v::m).At(2));
    return result;
}

}  // namespace game
