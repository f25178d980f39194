// The police car's warnings and the one siren, the parked-car spawner, the rideable crocodile and
// the car-name banner.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

// The shout needs both a driver (NPC 1) and PoliceAlert 1, so the test sets the two by hand and
// one frame is enough to trigger it. The next test leaves out one condition at a time.
TEST_F(GameVehicle, AnAlertedPoliceCarShoutsCallsTheWantedLevelAndSounds) {
    StartCity(5000, 5000);
    CInstance* police = Make(obj::obj_Police, 5000, 5400);
    SetVar(police, "NPC", 1);
    SetVar(police, "PoliceAlert", 1);
    Frames(1);
    EXPECT_TRUE(Var(police, "saying") == 1);
    CInstance* bubble = Instance_FindById(int32_t(Num(police, "say_i")));
    ASSERT_NE(bubble, nullptr);
    // Either line is accepted, because which of the two the car shouts is not fixed.
    const std::string line = Var(bubble, "say_message").Text();
    EXPECT_TRUE(line == "STOP RIGHT NOW!" || line == "Stop or we'll shoot!") << line;
    EXPECT_DOUBLE_EQ(Num(bubble, "say_y"), -100);
    // The shout loads the timer with 2000 and each frame takes one off, so the second frame reads
    // 1999. While it runs the car is still on alert, yet the count of obj_Wanted must stay at 1.
    EXPECT_DOUBLE_EQ(Num(police, "SayTimer"), 2000);
    EXPECT_EQ(Count(obj::obj_Wanted), 1u);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(police, "SayTimer"), 1999);
    EXPECT_EQ(Count(obj::obj_Wanted), 1u);
    EXPECT_EQ(errors.Take(), "");
}

// Each car fails one condition: the first is alerted but has no driver, the second has a driver
// and an alert but is already destroyed. An untouched SayTimer of 0 shows that the wreck never
// began a shout, rather than finished one.
TEST_F(GameVehicle, AnEmptyOrWreckedPoliceCarNeverShouts) {
    StartCity(5000, 5000);
    CInstance* empty = Make(obj::obj_Police, 5000, 5400);
    CInstance* wreck = Make(obj::obj_Police, 5000, 6000);
    SetVar(empty, "PoliceAlert", 1);
    SetVar(wreck, "PoliceAlert", 1);
    SetVar(wreck, "NPC", 1);
    SetVar(wreck, "Destroyed", 2);
    Frames(2);
    EXPECT_FALSE(Var(empty, "saying") == 1);
    EXPECT_FALSE(Var(wreck, "saying") == 1);
    EXPECT_DOUBLE_EQ(Num(wreck, "SayTimer"), 0);
    EXPECT_EQ(Count(obj::obj_Wanted), 0u);
    EXPECT_TRUE(Var(wreck, "siren") == -4);
}

// It gets the same two settings that make a police car shout, so the silence comes from the model
// and not from a missing condition.
TEST_F(GameVehicle, TheAmbulanceSaysNothing) {
    StartCity(5000, 5000);
    CInstance* ambulance = Make(obj::obj_Ambulance, 5000, 5400);
    SetVar(ambulance, "NPC", 1);
    SetVar(ambulance, "PoliceAlert", 1);
    Frames(2);
    EXPECT_FALSE(Var(ambulance, "saying") == 1);
    EXPECT_EQ(Count(obj::obj_Wanted), 0u);
    // The ambulance keeps its roof light in the same PoliceLight variable as the police car; only
    // the sprite differs. The position check shows that the light is still on the body after two
    // frames.
    CInstance* light = Instance_FindById(int32_t(Num(ambulance, "PoliceLight")));
    ASSERT_NE(light, nullptr);
    EXPECT_DOUBLE_EQ(Num(light, "sprite_index"), game::spr_AmbulanceLight);
    EXPECT_NEAR(light->x, Num(ambulance, "phy_position_x"), 0.01);
}

// A police car left at a road block stays however far the camera goes, on alert, with a light
// that stays put when the car is gone.
TEST_F(GameVehicle, AStandingPoliceCarStaysOnAlertFarFromTheCamera) {
    StartCity(5000, 5000);
    CInstance* near = Make(obj::obj_PoliceFixed, 5000, 5400);
    // This one stands 4000 px from the city's start point, the other 400 px, so the same
    // expectations cover both sides of any distance rule.
    CInstance* far = Make(obj::obj_PoliceFixed, 5000, 9000);
    Frames(2);
    ASSERT_NE(Instance_FindById(far->id), nullptr);
    for (CInstance* car : {near, far}) {
        // Nothing in the test sets PoliceAlert, so the object must put itself on alert.
        EXPECT_DOUBLE_EQ(Num(car, "PoliceAlert"), 1);
        EXPECT_DOUBLE_EQ(Num(car, "Spawn"), 1);
        EXPECT_DOUBLE_EQ(Num(car, "MaxSpeed"), 29);
        EXPECT_EQ(std::string(Var(car, "Name").Text()), "Parent");
        CInstance* light = Instance_FindById(int32_t(Num(car, "PoliceLight")));
        ASSERT_NE(light, nullptr);
        EXPECT_DOUBLE_EQ(Num(light, "Fixed"), 1);
    }
    // The alert alone makes no shout and no wanted level here, unlike the manned police car in the
    // first test.
    EXPECT_FALSE(Var(near, "saying") == 1);
    EXPECT_EQ(Count(obj::obj_Wanted), 0u);
    EXPECT_EQ(errors.Take(), "");
}

// The parked-car spawner: far from the camera and with its point free, a car ten steps later.
TEST_F(GameVehicle, AParkingPlaceFarFromTheCameraMakesAParkedCar) {
    // The place is added before the city starts, so the room creates it with its rotation. At 3000
    // px from the camera point it is far enough away to become due in the first frame.
    file.Rooms()[rm::rm_Game].AddInstance(obj::obj_ParkedCar, 8000, 5000).rotation = 140;
    StartCity(5000, 5000);
    CInstance* place = First(obj::obj_ParkedCar);
    ASSERT_NE(place, nullptr);
    Frames(1);
    EXPECT_TRUE(Var(place, "Spawning") == 1);
    // Spawning marks the place as due while alarm 0 counts down from 10. The ten frames that
    // follow run the alarm out, which makes the car and clears the mark.
    EXPECT_DOUBLE_EQ(Var(place, "alarm", 0).Real(), 10);
    Frames(10);
    EXPECT_TRUE(Var(place, "Spawning") == 0);
    CInstance* car = Instance_FindById(int32_t(Num(place, "i")));
    ASSERT_NE(car, nullptr);
    // The model is picked from a set, so the test checks membership instead of one fixed object.
    // The place must also remember the pick in ParkedModel.
    const int32_t models[] = {obj::obj_Car1, obj::obj_Car7, obj::obj_Car6, obj::obj_Car4,
                              obj::obj_Car3, obj::obj_Car8, obj::obj_Car9, obj::obj_Car11};
    EXPECT_NE(std::find(std::begin(models), std::end(models), car->object_index), std::end(models));
    EXPECT_DOUBLE_EQ(Num(place, "ParkedModel"), car->object_index);
    EXPECT_NEAR(Num(car, "image_angle"), 140, 1e-4);
    EXPECT_NEAR(Num(car, "direction"), 140, 1e-4);
    EXPECT_NEAR(Num(car, "dir"), 140, 1e-4);
    // The physics body turns the opposite way to the drawn angle, so a place at 140 gives a
    // phy_rotation of -140.
    EXPECT_NEAR(Num(car, "phy_rotation"), -140, 1e-4);
    // A parked car is told apart by Driving -1; a freshly made model has 0 there.
    EXPECT_TRUE(Var(car, "Driving") == -1);
    EXPECT_TRUE(Var(car, "NPC") == 0);
    // The car on the spot keeps the place idle.
    Frames(30);
    // Thirty frames are three times the spawn delay, so a place that ignored the car standing on
    // it would have become due again by now.
    EXPECT_TRUE(Var(place, "Spawning") == 0);
    EXPECT_EQ(All(car->object_index).size() >= 1, true);
}

// The place is 1000 px from the camera point here, against 3000 px in the test above, so it must
// never become due.
TEST_F(GameVehicle, AParkingPlaceNearTheCameraMakesNothing) {
    Place(obj::obj_ParkedCar, 6000, 5000, rm::rm_Game);
    StartCity(5000, 5000);
    Frames(30);
    EXPECT_TRUE(Var(First(obj::obj_ParkedCar), "Spawning") == 0);
    // Counting headlights catches a spawned car of any model, as each model makes one for itself.
    EXPECT_EQ(Count(obj::obj_CarLight), 0u);
}

// The first frame finds the point free and starts the ten-step delay. The taxi is then put on the
// point, so the alarm runs out over an occupied place: no car is made and Spawning stays at 1.
TEST_F(GameVehicle, ACarEnteringDuringTheDelayLeavesThePlaceDueForGood) {
    Place(obj::obj_ParkedCar, 8000, 5000, rm::rm_Game);
    StartCity(5000, 5000);
    Frames(1);
    Make(obj::obj_Car5, 8000, 5000);
    Frames(10);
    EXPECT_TRUE(Var(First(obj::obj_ParkedCar), "Spawning") == 1);
    EXPECT_EQ(Count(obj::obj_CarLight), 1u) << "only the car that drove in";
}

// The crocodile: mounted in five steps, ridden with its own forces, never wrecked.
TEST_F(GameVehicle, TheCrocodileIsMountedRiddenAndLeft) {
    StartCity(5000, 5000, true);
    CInstance* croco = Make(obj::obj_Croco, 5000, 5400);
    EXPECT_STREQ(Var(croco, "Name").Text(), "Croco");
    EXPECT_NEAR(Num(croco, "CLDIS"), 161, 1e-4);
    EXPECT_NEAR(Num(croco, "CLDIS2"), 50, 1e-4);
    EXPECT_NEAR(Num(croco, "MaxDamageExit"), 666666, 1e-6);
    // The global Car names the animal and Driving 1 starts the mounting, so the test enters that
    // state without walking the player up to it.
    SetGlobal("Car", Num(croco, "id"));
    SetVar(croco, "Driving", 1);
    // The five steps are split as 3 + 1 + 1 to pin the order: the player is still there after the
    // third, gone after the fourth, and riding (Driving 2) begins with the fifth.
    Frames(3);
    EXPECT_NE(First(obj::obj_Player), nullptr);
    Frames(1);
    EXPECT_EQ(First(obj::obj_Player), nullptr) << "the 4th step, Door 6";
    Frames(1);
    EXPECT_TRUE(Var(croco, "Driving") == 2);
    const double x0 = Num(croco, "x");
    // Key 87 is W. It moves right because the crocodile was made with no rotation, so forward is
    // along x.
    Hold(87, 60);
    EXPECT_GT(Num(croco, "x"), x0 + 30);
    EXPECT_LT(Num(croco, "phy_speed"), 13);
    // This is far above the limit of any car model in the set-up table, where the highest is 300.
    SetVar(croco, "Damage", 5000);
    Frames(1);
    EXPECT_TRUE(Var(croco, "Destroyed") == 0) << "the damage is cleared every Begin Step";
    Frames(200);
    // Enter moves Driving from 2 to 3, the state of getting off. Six frames later it must be back
    // at 0 with the player made again.
    Hold(13, 1);
    EXPECT_TRUE(Var(croco, "Driving") == 3);
    Frames(6);
    EXPECT_TRUE(Var(croco, "Driving") == 0);
    EXPECT_NE(First(obj::obj_Player), nullptr);
    EXPECT_TRUE(Global("InCar") == 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameVehicle, TheCrocodileFrightensCalmPedestriansButNotCops) {
    // Pedestrians that keep the Walk they are given: without pavement nodes their own Step would
    // stop the walking ones.
    Passive(obj::obj_NPC);
    StartCity(5000, 5000);
    // The calm walker is 200 px from the crocodile and the cop about 224 px, so only the kind
    // differs between them in effect. The third walker, 1100 px away, tests the range.
    CInstance* calm = Create(obj::obj_NPC, 5000, 5600);
    CInstance* cop = Create(obj::obj_Cop, 5100, 5600);
    CInstance* far = Create(obj::obj_NPC, 5000, 6500);
    for (CInstance* walker : {calm, cop, far}) SetVar(walker, "Walk", 1);
    Make(obj::obj_Croco, 5000, 5400);
    Frames(1);
    // 2.2 is the fleeing state of a walker; 1 is ordinary walking.
    EXPECT_TRUE(Var(calm, "Walk") == 2.2);
    EXPECT_TRUE(Var(cop, "Walk") == 1);
    EXPECT_TRUE(Var(far, "Walk") == 1);
}

// Pairs a car object with the image_index its banner must show.
struct BannerCase {
    int32_t car;
    double frame;
};

class GameVehicleBanner : public GameVehicle, public ::testing::WithParamInterface<BannerCase> {};

// The global Car must be set before the banner is made: the frame is checked without running a
// step, so creation alone has to choose it.
TEST_P(GameVehicleBanner, ShowsTheCarsFrame) {
    StartCity(5000, 5000);
    CInstance* car = Make(GetParam().car, 5000, 5400);
    SetGlobal("Car", Num(car, "id"));
    CInstance* banner = Create(obj::obj_CarNames, 5000, 5000);
    EXPECT_DOUBLE_EQ(Num(banner, "image_index"), GetParam().frame);
}

// Frame 17 is also what the banner shows when there is no car, as the next test checks, so the
// enemy car and the bare parent share that fallback.
INSTANTIATE_TEST_SUITE_P(Cars, GameVehicleBanner,
                         ::testing::Values(BannerCase{obj::obj_Police, 2}, BannerCase{obj::obj_Ambulance, 1},
                                           BannerCase{obj::obj_Croco, 18}, BannerCase{obj::obj_Car1, 13},
                                           BannerCase{obj::obj_Car11, 16}, BannerCase{obj::obj_EnemyCar, 17},
                                           BannerCase{obj::obj_ParentCar, 17}));

// Up to 3 in 60 frames, down again, gone on the 122nd frame; the frame read once.
TEST_F(GameVehicle, TheBannerFadesInAndOut) {
    StartCity(5000, 5000);
    SetGlobal("Car", -4);
    CInstance* banner = Create(obj::obj_CarNames, 5000, 5000);
    EXPECT_DOUBLE_EQ(Num(banner, "image_index"), 17);
    // The id is kept because the banner is gone by the end, when only a lookup by id can tell.
    const double id = Num(banner, "id");
    // The alpha rises by 0.05 a frame: 19 frames give 0.95 and 60 give 3.0. The 61st frame leaves
    // it at 3.0 and turns Alpha to 1, which starts the way down.
    Frames(19);
    EXPECT_NEAR(Num(banner, "image_alpha"), 0.95, 1e-5);
    Frames(42);
    EXPECT_TRUE(Var(banner, "Alpha") == 1);
    EXPECT_NEAR(Num(banner, "image_alpha"), 3.0, 1e-4);
    // 19 + 42 + 60 is 121 frames, the last on which the banner still exists.
    Frames(60);
    EXPECT_TRUE(Exists(id));
    Frames(1);
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
