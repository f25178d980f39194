// The side missions of the car deliveries, the target killings, the car wrecking and the guarded
// car theft through the mission driver: each sets itself up behind the start fade, is lost (the
// failure screen, then given up: not marked done) and then won (marked done, and the free-roam
// stage's save writes the mark to the progress file). Each run starts in the city at the
// free-roam stage the side mission interrupts.
#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

class GameSideMissions : public MissionDriver {
protected:
    void FreeRoam() {
        Activity stage;
        stage.mission = 6;
        Enter(rm::rm_Game, stage);
        Frames(1);
        ASSERT_EQ(State(), 1);
    }
    // What the start fade does once the screen is black: the controller switches to the side
    // mission, whose set-up runs in the next frame.
    void Switch(double sideMission) {
        SetGlobal("SideMission", sideMission);
        SetGlobal("OnChallenge", 1);
        SetVar(Controller(), "MissionCreated", 0);
        Frames(1);
        ASSERT_EQ(State(), 1);
    }
};

// How a case is won.
enum class Win { Deliver, Kill, Wreck, Steal };

TEST_F(GameSideMissions, EachSideMissionStartsIsLostAndIsWon) {
    struct Case {
        int32_t number;
        double hint;
        Win win;
        int32_t actor1;     // the object at m[1]
        double x1, y1;      // and where
        double count;       // ii
        int32_t carKind;    // the car to deliver (deliveries)
        int32_t wrongKind;  // a car of another name (deliveries)
        double hostiles;    // the kills that win (killings)
    };
    const Case cases[] = {
        {1, 150, Win::Deliver, obj::obj_SideMission1Dest, 34813, 16250, 2, obj::obj_Police, obj::obj_Car5, 0},
        {7, 155, Win::Deliver, obj::obj_SideMission7Dest, 6424, 42187, 2, obj::obj_Car5, obj::obj_Police, 0},
        {3, 152, Win::Kill, obj::obj_Car10, 27994, 30661, 9, 0, 0, 6},
        {6, 154, Win::Kill, obj::obj_Car4, 19084, 2202, 8, 0, 0, 5},
        {8, 156, Win::Kill, obj::obj_Car4, 5851, 46041, 9, 0, 0, 7},
        {11, 159, Win::Wreck, obj::obj_Car10, 8611, 24055, 2, 0, 0, 0},
        {12, 160, Win::Steal, obj::obj_CarNabo, 13199, 46558, 9, 0, 0, 0},
    };
    FreeRoam();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Lost: the player dead (side mission 12: the car blown up), then given up.
        Switch(c.number);
        EXPECT_EQ(Global("Hint").Real(), c.hint);
        EXPECT_EQ(Num(Controller(), "ii"), c.count);
        CInstance* first = Actor(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->object_index, c.actor1);
        EXPECT_NEAR(first->x, c.x1, 1);
        EXPECT_NEAR(first->y, c.y1, 1);
        if (c.win == Win::Steal) {
            SetVar(first, "Destroyed", 2);
        } else {
            SetGlobal("PlayerDead", 1);
        }
        Frames(1);
        ASSERT_NE(First(obj::obj_BtnContinue2), nullptr);
        EXPECT_EQ(All(obj::obj_ChallengeFailed).size(), 1u);
        CallAs(First(obj::obj_BtnContinue2), game::qvl_Object_obj_BtnContinue2_Mouse_7);
        ASSERT_GE(Until(4, [] { return Mission() == 6 && State() == 1; }), 0);
        EXPECT_EQ(Global("SideMission").Real(), 0);
        EXPECT_EQ(Global("OnChallenge").Real(), 0);
        EXPECT_EQ(Global("SideMissions", c.number).Real(), 0);
        EXPECT_EQ(Progress()["sidemission" + std::to_string(c.number)], 0);

        // Won.
        Switch(c.number);
        CInstance* actor = Actor(1);
        ASSERT_NE(actor, nullptr);
        if (c.win == Win::Deliver) {
            EXPECT_EQ(Num(Controller(), "Target"), -4) << "no arrow on foot";
            Seat(Make(Player()->x, Player()->y - 400, c.wrongKind));
            Frames(1);
            EXPECT_EQ(Num(Controller(), "Target"), -4) << "no arrow in a car of another name";
            CInstance* camera = First(obj::obj_Camera);
            CInstance* car = Make(camera->x, camera->y + 400, c.carKind);
            Seat(car);
            Frames(1);
            EXPECT_TRUE(IsTarget(actor)) << "the arrow while the right car is driven";
            // Driven across the city onto the marker.
            Jump(car, c.x1, c.y1);
        } else if (c.win == Win::Kill) {
            // The target and its guards, m[ii - N] to m[ii - 1], the target first, each killed
            // where it stands: their deaths are what the controller counts.
            EXPECT_EQ(Num(Controller(), "Dead"), 0);
            Awake();
            const int32_t target = int32_t(c.count - c.hostiles);
            ASSERT_TRUE(IsTarget(Actor(target)));
            for (int32_t n = target; n < int32_t(c.count); ++n) {
                CInstance* hostile = Actor(n);
                ASSERT_NE(hostile, nullptr) << n;
                const int32_t id = hostile->id;
                SetVar(hostile, "Health", 0);
                ASSERT_GE(Until(60, [id] { return Gone(id); }), 0) << n;
                if (n == target) EXPECT_EQ(Num(Controller(), "Target"), -4) << "the arrow goes with the target";
                if (n + 1 < int32_t(c.count)) {
                    Frames(1);
                    EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "a hostile still alive";
                }
            }
            EXPECT_EQ(Num(Controller(), "Dead"), c.hostiles);
        } else if (c.win == Win::Wreck) {
            EXPECT_TRUE(IsTarget(actor));
            SetVar(actor, "Destroyed", 1);
            Frames(2);
            EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "burning is not yet wrecked";
            SetVar(actor, "Destroyed", 2);
        } else {
            EXPECT_TRUE(IsTarget(actor));
            // Gone to the guarded car and into it.
            Jump(Player(), actor->x, actor->y + 300);
            Seat(actor);
            Frames(1);
            EXPECT_NEAR(Num(Controller(), "Won"), 1.1, 1e-12);
            CInstance* drop = Actor(2);
            ASSERT_NE(drop, nullptr);
            EXPECT_TRUE(IsTarget(drop));
            Jump(actor, drop->x, drop->y);
        }
        ASSERT_GE(Until(45, [] { return First(obj::obj_ChallengeComplete) != nullptr; }), 0);
        EXPECT_EQ(All(obj::obj_ChallengeComplete).size(), 1u);
        ASSERT_GE(Until(120, [] { return Global("OnChallenge").Real() == 0; }), 0);
        EXPECT_EQ(Global("SideMissions", c.number).Real(), 1);
        EXPECT_EQ(Global("SideMission").Real(), 0);
        Frames(1);
        EXPECT_EQ(State(), 1) << "free roam set itself up again";
        EXPECT_EQ(Progress()["sidemission" + std::to_string(c.number)], 1);
        // The next side mission sets itself up once the banner has faded.
        ASSERT_GE(Until(40, [] { return First(obj::obj_ChallengeComplete) == nullptr; }), 0);
        // Back on foot for the next case.
        if (Global("InCar").Real() == 1) {
            SetGlobal("InCar", 0);
            Make(First(obj::obj_Camera)->x, First(obj::obj_Camera)->y, obj::obj_Player);
        }
    }
}

}  // namespace
