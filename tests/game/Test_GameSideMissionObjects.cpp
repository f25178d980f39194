// The side missions' own cars and arrival markers, in the city room with the camera and the
// controllers: the cars' set-up, the neighbour's car's glow and which car stays far from the view;
// each marker's count of the right car driven onto it, what breaks the count, and what its arrival
// reports.
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

class GameSideMissionObjects : public GameVehicle {
protected:
    static CInstance* Mission() { return First(obj::obj_Mission); }
    static void Drive(CInstance* car) {
        SetGlobal("InCar", 1);
        SetGlobal("Car", Num(car, "id"));
        SetVar(car, "Driving", 2);
    }
    // The controller's m[n].
    static void SetActor(int32_t n, double id) {
        Value value(id);
        Variable_SetByIndex(Mission(), game::v::m.Id(), n, value.Raw());
    }
    static void Put(CInstance* i, double x, double y) {
        SetVar(i, "phy_position_x", x);
        SetVar(i, "phy_position_y", y);
    }
};

TEST_F(GameSideMissionObjects, TheTwoCarsSetThemselvesUpWithTheirOwnValues) {
    struct CarCase {
        int32_t object;
        double maxSpeed, acc, turn, maxDamage, horn, driveSound, spawn, centreX, family;
    };
    const CarCase cases[] = {
        {obj::obj_NeighborCar, 29, 630, 5000, 100, 2, 57, 1, 30, 14},
        {obj::obj_CarNabo, 36, 650, 2300, 120, 0, 55, 0, -70, 24},
    };
    StartCity();
    for (const CarCase& c : cases) {
        SCOPED_TRACE(c.object);
        CInstance* car = Make(c.object, 5000, 5600, 90);
        ASSERT_NE(car, nullptr);
        EXPECT_DOUBLE_EQ(Num(car, "MaxSpeed"), c.maxSpeed);
        EXPECT_DOUBLE_EQ(Num(car, "Acc"), c.acc);
        EXPECT_DOUBLE_EQ(Num(car, "Turn"), c.turn);
        EXPECT_DOUBLE_EQ(Num(car, "MaxDamage"), c.maxDamage);
        EXPECT_DOUBLE_EQ(Num(car, "MaxDamageExit"), c.maxDamage / 1.5);
        EXPECT_DOUBLE_EQ(Num(car, "Horn"), c.horn);
        EXPECT_DOUBLE_EQ(Num(car, "DriveSound"), c.driveSound);
        EXPECT_DOUBLE_EQ(Num(car, "Spawn"), c.spawn);
        EXPECT_STREQ(Var(car, "Name").Text(), "Parent") << "neither a police car nor a taxi";
        EXPECT_NEAR(Num(car, "phy_com_x"), Num(car, "phy_position_x") + c.centreX, 0.01);
        const game::Paint paint = game::PaintSet(int(c.family));
        EXPECT_DOUBLE_EQ(Num(car, "p1"), paint.q1);
        EXPECT_DOUBLE_EQ(Num(car, "p5"), paint.door);
        EXPECT_DOUBLE_EQ(Num(car, "sprite_index"), paint.mask);
        EXPECT_TRUE(Var(car, "Destroyed") == 0);
        EXPECT_TRUE(Var(car, "NPC_Object") == obj::obj_NPC);
        EXPECT_TRUE(Var(car, "KillCount") == 0);
        EXPECT_NEAR(Num(car, "AD"), 13, 1e-5);
        CInstance* light = Instance_FindById(int32_t(Num(car, "CarLights")));
        ASSERT_NE(light, nullptr);
        EXPECT_DOUBLE_EQ(Num(light, "Parent2"), Num(car, "id"));
        EXPECT_EQ(c.object == obj::obj_NeighborCar, Var(car, "efscale").IsNumber()) << "the glow is the neighbour's";
    }
    EXPECT_EQ(errors.Take(), "");
}

// The glow grows from 0.7 as it fades, turns at 1.2 (drawn at 1.195 twice) and at 0.9 (drawn
// there once); the car the script leaves at Spawn 0 goes like traffic far from the view, the
// neighbour's never does.
TEST_F(GameSideMissionObjects, TheNeighboursCarGlowsAndStaysFarFromTheView) {
    StartCity();
    CInstance* neighbour = Make(obj::obj_NeighborCar, 5000, 5600);
    Frames(1);
    EXPECT_NEAR(Num(neighbour, "efscale"), 0.705, 1e-9);
    EXPECT_NEAR(Num(neighbour, "effade"), 0.99, 1e-9);
    std::vector<double> drawn;
    for (int n = 0; n < 220; ++n) {
        Frames(1);
        drawn.push_back(Num(neighbour, "efscale"));
    }
    const auto top = std::max_element(drawn.begin(), drawn.end());
    ASSERT_NE(top + 1, drawn.end());
    EXPECT_NEAR(*top, 1.195, 1e-9);
    EXPECT_NEAR(*(top + 1), 1.195, 1e-9) << "turned and shrunk in the same frame";
    const auto bottom = std::min_element(top, drawn.end());
    EXPECT_NEAR(*bottom, 0.9, 1e-9);
    EXPECT_GT(*(bottom + 1), 0.9) << "drawn at 0.9 once";

    CInstance* nabo = Make(obj::obj_CarNabo, 5000, 9000);
    Put(neighbour, 5000, 9200);
    const int32_t naboId = nabo->id, neighbourId = neighbour->id;
    Put(nabo, 5000, 9000);
    Frames(2);
    EXPECT_FALSE(Exists(naboId)) << "Spawn 0: removed past 3500 pixels";
    EXPECT_TRUE(Exists(neighbourId));
    EXPECT_EQ(errors.Take(), "");
}

// Every marker: the right car counts 40 steps in a row; one step off starts again from 0; the
// arrival bursts, removes the marker and reports. A wrong car, or the right one while the mission
// is not at that marker's stage, never counts.
TEST_F(GameSideMissionObjects, TheRightCarFortyStepsOnAMarkerReachesIt) {
    struct MarkerCase {
        int32_t marker, car;
        bool missionCar;       // the car must be the controller's m[1]
        double won;            // the stage the marker needs
        int32_t wrongCar;      // a car that never counts
        bool final;            // banner, out of the car, no arrow; else Won 1.1
    };
    const MarkerCase cases[] = {
        {obj::obj_SideMission1Dest, obj::obj_Police, false, 0, obj::obj_Car5, true},
        {obj::obj_SideMission7Dest, obj::obj_Car5, false, 0, obj::obj_Police, true},
        {obj::obj_SideMission9Dest1, obj::obj_Car5, true, 0, obj::obj_Car4, false},
        {obj::obj_SideMission9Dest2, obj::obj_Car5, true, 1.1, obj::obj_Car4, true},
        {obj::obj_SideMission12Dest, obj::obj_CarNabo, true, 1.1, obj::obj_Car4, true},
    };
    StartCity(5000, 5000);
    double x = 3000;
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.marker);
        x += 1000;
        CInstance* marker = Make(c.marker, x, 5000);
        CInstance* car = Make(c.car, x, 5600);
        CInstance* wrong = Make(c.wrongCar, x, 5000);
        SetActor(1, c.missionCar ? double(car->id) : 0.0);
        SetVar(Mission(), "Won", 0);
        SetVar(Mission(), "Target", 7);
        // The wrong car on the marker, or the drop-off's car before its stage: no count.
        const bool early = c.marker == obj::obj_SideMission9Dest2;
        qvl::fn::instance_destroy(qvl::Scope(early ? wrong : car, nullptr));
        if (early) Put(car, x, 5000);
        Drive(early ? car : wrong);
        Frames(45);
        EXPECT_EQ(Num(marker, "Interacting"), 0);
        EXPECT_EQ(marker->visible, !early) << "the drop-off shows in its stage";
        SetVar(Mission(), "Won", c.won);
        if (!early) {
            qvl::fn::instance_destroy(qvl::Scope(wrong, wrong));
            car = Make(c.car, x, 5000);
            SetActor(1, c.missionCar ? double(car->id) : 0.0);
        }
        Drive(car);
        Frames(39);
        EXPECT_EQ(Num(marker, "Interacting"), 39);
        EXPECT_TRUE(marker->visible);
        Put(car, x, 5300);
        Frames(1);
        EXPECT_EQ(Num(marker, "Interacting"), 0) << "a step off starts again";
        Put(car, x, 5000);
        Frames(39);
        ASSERT_EQ(Num(marker, "Interacting"), 39);
        EXPECT_EQ(Count(obj::obj_ChallengeComplete), 0u);
        const int32_t markerId = marker->id;
        Frames(1);
        EXPECT_FALSE(Exists(markerId));
        if (c.final) {
            ASSERT_EQ(Count(obj::obj_ChallengeComplete), 1u);
            EXPECT_DOUBLE_EQ(First(obj::obj_ChallengeComplete)->x, x);
            EXPECT_EQ(Num(Mission(), "Target"), -4);
            EXPECT_EQ(Num(car, "Driving"), 3) << "the player gets out";
            qvl::fn::instance_destroy(qvl::Scope(First(obj::obj_ChallengeComplete), nullptr));
        } else {
            EXPECT_EQ(Count(obj::obj_ChallengeComplete), 0u);
            EXPECT_NEAR(Num(Mission(), "Won"), 1.1, 1e-12);
            EXPECT_EQ(Num(Mission(), "Target"), 7) << "the script turns the arrow";
            EXPECT_EQ(Num(car, "Driving"), 2) << "still at the wheel";
        }
        SetGlobal("InCar", 0);
        qvl::fn::instance_destroy(qvl::Scope(car, car));
    }
    EXPECT_EQ(errors.Take(), "");
}

// The friend greets once, when the mission car first touches the meeting point; on foot (the
// player out of the car) the count holds where it was.
TEST_F(GameSideMissionObjects, TheMeetingPointGreetsOnceAndHoldsItsCountOnFoot) {
    StartCity(5000, 5000);
    CInstance* marker = Make(obj::obj_SideMission9Dest1, 6000, 5000);
    CInstance* car = Make(obj::obj_Car5, 6000, 5300);
    CInstance* friendOf = Make(obj::obj_PedrosFriend, 6200, 4800);
    SetVar(friendOf, "LineSaid", 0);
    SetVar(friendOf, "saying", 0);
    SetActor(1, double(car->id));
    Drive(car);
    Frames(3);
    EXPECT_EQ(Num(friendOf, "saying"), 0);
    Put(car, 6000, 5000);
    Frames(10);
    EXPECT_EQ(Num(friendOf, "LineSaid"), 1);
    EXPECT_EQ(Num(friendOf, "saying"), 1);
    EXPECT_STREQ(Var(friendOf, "say_message").Text(), "Pedro called me, you must be Zuda.. Here take this.");
    SetVar(friendOf, "say_message", "");
    SetGlobal("InCar", 0);
    Frames(20);
    EXPECT_EQ(Num(marker, "Interacting"), 10) << "frozen on foot";
    Drive(car);
    Put(car, 6000, 5300);
    Frames(1);
    Put(car, 6000, 5000);
    Frames(5);
    EXPECT_EQ(Num(marker, "Interacting"), 5);
    EXPECT_STREQ(Var(friendOf, "say_message").Text(), "") << "said once";
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
