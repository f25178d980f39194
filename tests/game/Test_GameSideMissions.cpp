// The side missions of the car deliveries, the target killings, the car wrecking and the guarded
// car theft through the mission driver: each sets itself up behind the start fade, is lost (the
// failure screen, then given up: not marked done) and then won (marked done, and the free-roam
// stage's save writes the mark to the progress file). Each run starts in the city at the
// free-roam stage the side mission interrupts. Every side mission but the club is also started
// from its giver here: the whole conversation, the hand-over and the set-up behind the start fade.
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
            // Damaged past its limit the car burns, and explodes 50 steps later: only the
            // explosion wins.
            EXPECT_TRUE(IsTarget(actor));
            Awake();
            SetVar(actor, "Damage", Num(actor, "MaxDamage") + 1);
            ASSERT_GE(Until(3, [actor] { return Num(actor, "Destroyed") == 1; }), 0);
            Frames(2);
            EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "burning is not yet wrecked";
            ASSERT_GE(Until(60, [actor] { return Num(actor, "Destroyed") == 2; }), 40);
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

namespace {

// Each side mission started from its giver as a player starts it: the giver placed where the city
// has it and shown by the done flags, the player walked up to it, its whole conversation, the
// hand-over to the start fade, and the side mission's set-up behind the black, which saves.
struct Giver {
    const char* name;
    int32_t giver;
    double x, y;                // where the city places it
    std::vector<int32_t> done;  // the side missions done before
    double number, hint;
    int32_t end;                // the conversation's end moment
};

class GameSideMissionGiver : public MissionDriver, public ::testing::WithParamInterface<Giver> {
protected:
    GameSideMissionGiver() { GameData_AddTimelines(file); }
};

TEST_P(GameSideMissionGiver, TheConversationHandsTheSideMissionOver) {
    const Giver& c = GetParam();
    Place(c.giver, int32_t(c.x), int32_t(c.y), rm::rm_Game);
    // The cats beside the cat giver, who join one of its conversations.
    if (c.giver == obj::obj_Cat2) {
        Place(obj::obj_Cat1, 30250, 34505, rm::rm_Game);
        Place(obj::obj_Cat3, 30238, 34713, rm::rm_Game);
    }
    Activity stage;
    stage.mission = 6;
    Enter(rm::rm_Game, stage, [this, &c] {
        LoadTimelines();
        for (int32_t n : c.done) Variable_SetByIndex(Code_GlobalSelf(), GlobalId("SideMissions"), n, Value(1.0).Raw());
    });
    Frames(1);
    ASSERT_EQ(State(), 1);
    // Walked up to it from 300 pixels below: the conversation starts in the Step the player comes
    // within reach, and pauses the game.
    Jump(Player(), c.x, c.y + 300);
    Frames(2);
    CInstance* giver = First(c.giver);
    ASSERT_NE(giver, nullptr);
    EXPECT_TRUE(giver->visible);
    EXPECT_EQ(Num(giver, "SideMission"), c.number);
    ASSERT_GE(WalkTo(c.x, c.y, 0, 120, [giver] { return Num(giver, "TalkState") == 2; }), 0);
    EXPECT_EQ(Global("Paused").Real(), 1);
    EXPECT_EQ(All(obj::obj_IntroOther).size(), 1u);
    // The hand-over in the step after the end moment's: the end moment at t runs t + 1 frames
    // after the giver's step, and the walk let go of its key a frame after that step.
    std::remove((folders.save + "skarrow_data.dat").c_str());
    const int32_t talked = Until(c.end + 10, [giver] { return Num(giver, "TalkState") == 3; });
    EXPECT_EQ(talked, c.end);
    EXPECT_EQ(Global("SideMission").Real(), c.number);
    EXPECT_EQ(All(obj::obj_ChallengeStart).size(), 1u);
    EXPECT_EQ(All(obj::obj_IntroOther).size(), 0u);
    // Black, the controller switches over and the side mission sets itself up, saving.
    ASSERT_GE(Until(30, [] { return Global("OnChallenge").Real() == 1; }), 0);
    ASSERT_GE(Until(2, [] { return State() == 1; }), 0);
    EXPECT_EQ(Global("Hint").Real(), c.hint);
    EXPECT_EQ(Global("SideMission").Real(), c.number);
    EXPECT_FALSE(giver->visible) << "a giver hides while its side mission runs";
    EXPECT_EQ(Progress()["mission"], 6) << "saved by the set-up";
    EXPECT_EQ(Progress()["sidemission" + std::to_string(int32_t(c.number))], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Givers, GameSideMissionGiver,
    ::testing::Values(Giver{"SideMission1", obj::obj_SideMission1, 7748, 40528, {}, 1, 150, 1098},
                      Giver{"SideMission2", obj::obj_SideMission2, 23340, 36157, {1}, 2, 151, 1386},
                      Giver{"SideMission3", obj::obj_SideMission3, 30715, 7748, {1, 2}, 3, 152, 1242},
                      Giver{"SideMission4", obj::obj_SideMission4, 36781, 37309, {1, 2, 3}, 4, 153, 1098},
                      Giver{"Cat6", obj::obj_Cat2, 30305, 34622, {}, 6, 154, 1242},
                      Giver{"Cat7", obj::obj_Cat2, 30305, 34622, {6}, 7, 155, 1242},
                      Giver{"Cat8", obj::obj_Cat2, 30305, 34622, {6, 7}, 8, 156, 1098},
                      Giver{"Pedro9", obj::obj_Pedro1, 11423, 17508, {}, 9, 157, 1530},
                      Giver{"Pedro10", obj::obj_Pedro2, 45589, 3508, {9}, 10, 158, 954},
                      Giver{"Nabo11", obj::obj_Nabo, 8470, 25188, {}, 11, 159, 1242},
                      Giver{"Nabo12", obj::obj_Nabo, 8470, 25188, {11}, 12, 160, 1530}),
    [](const ::testing::TestParamInfo<Giver>& info) { return std::string(info.param.name); });

}  // namespace
