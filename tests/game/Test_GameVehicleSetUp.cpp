// A car's set-up: the parent car's own values, every model's tuning, paint and sounds, the lights it
// makes and the engine-wide planner settings it leaves.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

// One row of expected values for a model. The numbers are doubles because they are compared with
// script variables, and centreX is the offset of the centre of mass from the body's position,
// negative towards the rear.
struct ModelCase {
    const char* name;
    int32_t object;
    double maxSpeed, acc, turn, maxDamage, horn, driveSound, spawn, npcObject;
    const char* carName;
    double centreX;
};

class GameVehicleModels : public GameVehicle, public ::testing::WithParamInterface<ModelCase> {};

// No frame is run after the car is made, so these are the values creation itself leaves, before
// any step can change them.
TEST_P(GameVehicleModels, CreateGivesTheModelsValues) {
    const ModelCase& m = GetParam();
    StartCity();
    CInstance* car = Make(m.object, 5000, 5400);
    ASSERT_NE(car, nullptr);
    EXPECT_DOUBLE_EQ(Num(car, "MaxSpeed"), m.maxSpeed);
    EXPECT_DOUBLE_EQ(Num(car, "Acc"), m.acc);
    EXPECT_DOUBLE_EQ(Num(car, "Turn"), m.turn);
    EXPECT_DOUBLE_EQ(Num(car, "MaxDamage"), m.maxDamage);
    // The limit is derived, not stored in the table: Car1 with 140 gives 93.333..., and a rounded
    // 93 would fail.
    EXPECT_DOUBLE_EQ(Num(car, "MaxDamageExit"), m.maxDamage / 1.5) << "not rounded";
    EXPECT_DOUBLE_EQ(Num(car, "Horn"), m.horn);
    EXPECT_DOUBLE_EQ(Num(car, "DriveSound"), m.driveSound);
    EXPECT_DOUBLE_EQ(Num(car, "Spawn"), m.spawn);
    EXPECT_DOUBLE_EQ(Num(car, "NPC_Object"), m.npcObject);
    EXPECT_STREQ(Var(car, "Name").Text(), m.carName);
    // The parent car alone has 0.1 here, so this shows that the models replace the inherited
    // damping.
    EXPECT_NEAR(Num(car, "AD"), 13, 1e-5) << "the models' angular damping";
    EXPECT_NEAR(Num(car, "phy_com_x"), Num(car, "phy_position_x") + m.centreX, 0.01) << "centre of mass behind";
    EXPECT_TRUE(Var(car, "Driving") == 0);
    EXPECT_TRUE(Var(car, "NPC") == 0);
    EXPECT_TRUE(Var(car, "Target") == -4);
    EXPECT_TRUE(Var(car, "PrevTarget") == -4);
    EXPECT_TRUE(Var(car, "DamageReady") == 1);
    EXPECT_TRUE(Var(car, "TurnAdd") == 0.25);
    // The alarm still reads its full 10 because no step has counted it down.
    EXPECT_DOUBLE_EQ(Var(car, "alarm", 2).Real(), 10);
    // The parent sets this variable to 0, so code that reads it must allow for a model where it
    // does not exist.
    EXPECT_FALSE(Var(car, "pfwaiting").IsNumber()) << "the models leave it unset";
    // The lights at the front and rear edges of the paint's mask.
    const double mask = Num(car, "sprite_index");
    const double xo = Num(car, "sprite_xoffset");
    // Both distances are measured from the sprite's origin to the edge of its mask: right edge
    // minus origin for the front, origin minus left edge for the rear. A new mask or origin
    // therefore moves the lights with it.
    EXPECT_NEAR(Num(car, "CLDIS"), fntest::Call("sprite_get_bbox_right", mask).real() - xo, 1e-3);
    EXPECT_NEAR(Num(car, "CLDIS2"), xo - fntest::Call("sprite_get_bbox_left", mask).real(), 1e-3);
    CInstance* light = Instance_FindById(int32_t(Num(car, "CarLights")));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->object_index, obj::obj_CarLight);
    // The link runs both ways: the car holds the light's id and the light holds the car's.
    EXPECT_DOUBLE_EQ(Num(light, "Parent2"), Num(car, "id"));
    CInstance* rear = Instance_FindById(int32_t(Num(car, "CarLights2")));
    ASSERT_NE(rear, nullptr) << "Gfx is 1 at start";
    EXPECT_EQ(rear->object_index, obj::obj_CarLight2);
    EXPECT_EQ(errors.Take(), "");
}

// The fourteen numbered models share this driver object; the police car and the ambulance name
// their own.
constexpr double kNPC = obj::obj_NPC;
// The first field also becomes the test's name through the function at the end, so it must be
// unique and hold only letters and digits. In the other columns Car2 is the only row with spawn 1,
// and Car7 the only one with its centre at -60.
INSTANTIATE_TEST_SUITE_P(
    Models, GameVehicleModels,
    ::testing::Values(ModelCase{"Car1", obj::obj_Car1, 36, 620, 2310, 140, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car2", obj::obj_Car2, 28, 1550, 8500, 300, 1, 56, 1, kNPC, "Parent", -70},
                      ModelCase{"Car3", obj::obj_Car3, 33, 650, 2340, 160, 1, 57, 0, kNPC, "Parent", -70},
                      ModelCase{"Car4", obj::obj_Car4, 33, 670, 2700, 175, 1, 57, 0, kNPC, "Parent", -70},
                      ModelCase{"Car5", obj::obj_Car5, 29, 680, 2300, 150, 2, 57, 0, kNPC, "Taxi", -70},
                      ModelCase{"Car6", obj::obj_Car6, 36, 690, 2500, 150, 1, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car7", obj::obj_Car7, 28, 560, 2600, 100, 0, 55, 0, kNPC, "Parent", -60},
                      ModelCase{"Car8", obj::obj_Car8, 29, 630, 2100, 220, 2, 57, 0, kNPC, "Parent", -70},
                      ModelCase{"Car9", obj::obj_Car9, 35, 560, 2300, 120, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car10", obj::obj_Car10, 36, 620, 2320, 140, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car11", obj::obj_Car11, 36, 650, 2300, 130, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car12", obj::obj_Car12, 46, 730, 2400, 120, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car13", obj::obj_Car13, 46, 740, 2330, 130, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Car14", obj::obj_Car14, 46, 800, 1800, 180, 0, 55, 0, kNPC, "Parent", -70},
                      ModelCase{"Police", obj::obj_Police, 34, 930, 2300, 200, 2, 55, 0, obj::obj_Cop, "Police Car", -70},
                      ModelCase{"Ambulance", obj::obj_Ambulance, 30, 1200, 2300, 300, 2, 55, 0, obj::obj_04, "Ambulance",
                                -70}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the bare parent, whose values differ from the models' in places: the damping is far
// lower, the centre of mass lies in front of the position instead of behind, and pfwaiting is set.
TEST_F(GameVehicle, TheParentCarSetsItselfUp) {
    StartCity();
    CInstance* car = Make(obj::obj_ParentCar, 5000, 5600);
    EXPECT_DOUBLE_EQ(Num(car, "MaxSpeed"), 36);
    EXPECT_DOUBLE_EQ(Num(car, "Acc"), 600);
    EXPECT_DOUBLE_EQ(Num(car, "Turn"), 6000);
    // This is 100 / 1.5, the same ratio the models use.
    EXPECT_NEAR(Num(car, "MaxDamageExit"), 66.6667, 1e-4);
    EXPECT_NEAR(Num(car, "AD"), 0.1, 1e-6);
    EXPECT_NEAR(Num(car, "PDISE"), 130.42, 0.01);
    EXPECT_NEAR(Num(car, "PDIRE"), 101.05, 0.01);
    // Each light is placed by a distance and a direction from the origin: 164 px at 0 degrees is
    // the front, 165 px at 180 degrees the rear.
    EXPECT_NEAR(Num(car, "CLDIS"), 164, 1e-4);
    EXPECT_NEAR(Num(car, "CLDIR"), 0, 1e-4);
    EXPECT_NEAR(Num(car, "CLDIS2"), 165, 1e-4);
    EXPECT_NEAR(Num(car, "CLDIR2"), 180, 1e-4);
    EXPECT_NEAR(Num(car, "phy_com_x"), Num(car, "phy_position_x") + 30, 0.01) << "30 px towards the front";
    EXPECT_TRUE(Var(car, "pfwaiting") == 0);
    EXPECT_STREQ(Var(car, "Name").Text(), "Parent");
    for (const char* quarter : {"p1", "p2", "p3", "p4", "p5"}) EXPECT_TRUE(Var(car, quarter).IsNumber());
    EXPECT_DOUBLE_EQ(Num(car, "p5"), 4);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicle, APlacedAngleTurnsTheBody) {
    // The rotation belongs to the room's instance, so it has to be added before the city starts
    // and creates the car.
    file.Rooms()[rm::rm_Game].AddInstance(obj::obj_Car1, 5000, 5600).rotation = 90;
    StartCity();
    CInstance* car = First(obj::obj_Car1);
    ASSERT_NE(car, nullptr);
    EXPECT_DOUBLE_EQ(Num(car, "direction"), 90);
    // Physics angles run the other way round, so a placed 90 becomes -90 on the body. DirPath
    // keeps the sign of direction, while dir takes the sign of the body.
    EXPECT_NEAR(Num(car, "phy_rotation"), -90, 1e-4);
    EXPECT_DOUBLE_EQ(Num(car, "DirPath"), 90);
    EXPECT_NEAR(Num(car, "dir"), -90, 1e-4);
}

TEST_F(GameVehicle, BothPaintsOccurAndMatchTheirMask) {
    StartCity();
    // Slot 0 stays empty, as the paints are numbered 1 and 2. The assertion in the loop guards the
    // index before it is used.
    int seen[3] = {0, 0, 0};
    for (int n = 0; n < 40; ++n) {
        // Steps of 600 px keep the cars apart, each being about 330 px long.
        CInstance* car = Make(obj::obj_Car1, 1000 + n * 600, 9000);
        const int paint = int(Num(car, "color"));
        ASSERT_TRUE(paint == 1 || paint == 2);
        ++seen[paint];
        const game::Paint p = game::PaintSet(paint);
        EXPECT_DOUBLE_EQ(Num(car, "sprite_index"), p.mask);
        EXPECT_DOUBLE_EQ(Num(car, "p5"), p.door);
        // The two masks differ by one pixel at the front edge, so the headlight distance shows
        // that it was taken from the paint actually chosen.
        EXPECT_NEAR(Num(car, "CLDIS"), paint == 1 ? 164 : 165, 1e-4);
    }
    // An even pick would give about 20 of each in 40 cars; asking for at least nine leaves room
    // for chance.
    EXPECT_GT(seen[1], 8);
    EXPECT_GT(seen[2], 8);
}

// Without the full graphics setting no rear light is made, and destroying the car is quiet.
TEST_F(GameVehicle, LowGraphicsMakesNoRearLight) {
    // The setting has to be changed through this hook, ahead of the car's creation, because the
    // game starts with Gfx at 1.
    beforeStart = [] { SetGlobal("Gfx", 0); };
    StartCity();
    CInstance* car = Make(obj::obj_Car3, 5000, 5600);
    // The variable is left unset, not given an empty value, so destroying the car has to cope with
    // its absence. The empty error list at the end checks that.
    EXPECT_FALSE(Var(car, "CarLights2").IsNumber());
    EXPECT_EQ(Count(obj::obj_CarLight2), 0u);
    Frames(2);
    qvl::fn::instance_destroy(qvl::Scope(car, car));
    EXPECT_EQ(Count(obj::obj_CarLight), 0u);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicle, DestroyTakesTheLightsAndTheRoofLight) {
    StartCity();
    CInstance* police = Make(obj::obj_Police, 5000, 5600);
    CInstance* car = Make(obj::obj_Car1, 5000, 6200);
    EXPECT_EQ(Count(obj::obj_PoliceLight), 1u);
    // Each of the two cars has its own headlight, but only the police car has a roof light.
    // Destroying the police car must leave exactly the other car's pair.
    EXPECT_EQ(Count(obj::obj_CarLight), 2u);
    qvl::fn::instance_destroy(qvl::Scope(police, police));
    EXPECT_EQ(Count(obj::obj_PoliceLight), 0u);
    EXPECT_EQ(Count(obj::obj_CarLight), 1u);
    EXPECT_EQ(Count(obj::obj_CarLight2), 1u);
    // A car whose headlight is gone leaves its rear light alone.
    qvl::fn::instance_destroy(qvl::Scope(Instance_FindById(int32_t(Num(car, "CarLights"))), nullptr));
    // The rear light is removed only along with a headlight that still exists, so here it outlives
    // its car.
    qvl::fn::instance_destroy(qvl::Scope(car, car));
    EXPECT_EQ(Count(obj::obj_CarLight2), 1u);
    // The destroyed car's variables can still be read at this point, as no frame has run since.
    EXPECT_STREQ(Var(car, "obj_name").Text(), "obj_Car1");
}

// Enter matters to a ridden crocodile, but a car nobody is in must keep its Driving value when the
// key is held for a frame.
TEST_F(GameVehicle, EnterKeyDoesNothingToACar) {
    StartCity();
    CInstance* car = Make(obj::obj_Car9, 5000, 5600);
    const double driving = Num(car, "Driving");
    Hold(13, 1);
    EXPECT_DOUBLE_EQ(Num(car, "Driving"), driving);
}

}  // namespace
