// Side missions 2 (the neighbour's car), 4 (the riot), 9 (Pedro's friend) and 10 (the alley
// revenge) through the mission driver: each starts from free roam as a giver's conversation leaves it (SideMission set, then the
// start fade's switch), is lost by its own failure or the player's death, retried or given up, and
// won; the done flag reaches the progress file with the free-roam stage's save.
#include "tests/game/GameMissionDriver.h"

namespace {

using namespace gamemission;

class GameSideMissions2 : public MissionDriver {
protected:
    // Free roam at stage 6 with the side mission handed over: the giver has set SideMission and the
    // start fade, once black, switches the controller to it; its set-up runs in that frame.
    void Start(double sideMission) {
        Activity stage;
        stage.mission = 6;
        Enter(rm::rm_Game, stage, [] { SetGlobal("MaxHealth", 100); });
        Frames(1);
        ASSERT_EQ(State(), 1);
        SetGlobal("SideMission", sideMission);
        SetGlobal("OnChallenge", 1);
        SetVar(Controller(), "MissionCreated", 0);
        Frames(1);
        ASSERT_EQ(State(), 1);
        Awake();
    }
    static void Destroy(CInstance* i) { qvl::fn::instance_destroy(qvl::Scope(i, i)); }
    // The player dies; the frames until the failure screen shows, or -1.
    int32_t Die() {
        SetGlobal("Health", -1);
        return Until(120, [] { return First(obj::obj_ChallengeFailed) != nullptr; });
    }
    // The success screen's 110 steps, then free roam's save; the frames it took, or -1.
    int32_t Done(double sideMission) {
        const int32_t n = Until(120, [] { return Global("SideMission").Real() == 0; });
        if (n < 0) return -1;
        EXPECT_EQ(Global("SideMissions", int32_t(sideMission)).Real(), 1);
        EXPECT_EQ(Global("OnChallenge").Real(), 0);
        Frames(1);
        return n;
    }
    // Gives up on the failure screen: the side mission ends, not done.
    void GiveUpSide(double sideMission) {
        CallAs(First(obj::obj_BtnContinue2), game::qvl_Object_obj_BtnContinue2_Mouse_7);
        ASSERT_GE(Until(3, [] { return Global("SideMission").Real() == 0; }), 0);
        EXPECT_EQ(Global("SideMissions", int32_t(sideMission)).Real(), 0);
        EXPECT_EQ(Global("OnChallenge").Real(), 0);
    }
};

// The neighbour's car: the car and its owner turned to it, three grenade rounds selected and the
// arrow on the car; a death and Retry give the rounds back; the car blown up wins, and the done
// clean-up takes the wreck and the neighbour and leaves the player.
TEST_F(GameSideMissions2, TheNeighboursCarIsWonWhenItExplodes) {
    Start(2);
    EXPECT_EQ(Global("Hint").Real(), 151);
    ASSERT_NE(Actor(1), nullptr);
    ASSERT_NE(Actor(2), nullptr);
    EXPECT_EQ(Actor(1)->object_index, obj::obj_NeighborCar);
    EXPECT_EQ(Actor(2)->object_index, obj::obj_Neighbor);
    EXPECT_NEAR(Num(Actor(2), "phy_rotation"), -270, 1e-3);
    EXPECT_EQ(Num(Actor(2), "Walk"), -1) << "he stands by his car";
    EXPECT_EQ(Global("Weapon", 8).Real(), 3);
    EXPECT_EQ(Global("SelWeapon").Real(), 8);
    EXPECT_TRUE(IsTarget(Actor(1)));
    SetGlobal("SelWeapon", 1);
    ASSERT_GE(Die(), 0);
    ASSERT_GE(Retry(), 0);
    Awake();
    EXPECT_EQ(Global("SelWeapon").Real(), 8) << "the rounds given again";
    EXPECT_EQ(Progress()["sidemission2"], 0);

    const int32_t car = Actor(1)->id, neighbour = Actor(2)->id;
    // Damaged past its limit of 100 (the grenades' work) it burns and explodes 50 steps later.
    EXPECT_EQ(Num(Actor(1), "MaxDamage"), 100);
    SetVar(Actor(1), "Damage", 101);
    ASSERT_GE(Until(60, [car] { return Gone(car) || Num(Instance_FindById(car), "Destroyed") == 2; }), 45);
    Frames(1);
    EXPECT_EQ(Num(Controller(), "Target"), -4);
    EXPECT_EQ(Num(Controller(), "Won"), 2);
    EXPECT_EQ(All(obj::obj_ChallengeComplete).size(), 1u);
    ASSERT_GE(Done(2), 0);
    EXPECT_TRUE(Gone(car));
    EXPECT_TRUE(Gone(neighbour));
    EXPECT_NE(Player(), nullptr) << "the player stays";
    EXPECT_EQ(Progress()["sidemission2"], 1);
}

// The riot: 34 actors with their rounds; a death and Retry rebuild the scene with the count at 0;
// seven riot officers dead win, and the done clean-up leaves the player and the five cars.
TEST_F(GameSideMissions2, TheRiotIsWonBySevenOfficersDead) {
    Start(4);
    EXPECT_EQ(Global("Hint").Real(), 153);
    EXPECT_EQ(Num(Controller(), "ii"), 34);
    EXPECT_EQ(Num(Controller(), "Dead"), 0);
    const int32_t expected[] = {obj::obj_PoliceFixed, obj::obj_PoliceFixed, obj::obj_PoliceFixed,
                                obj::obj_Car5,        obj::obj_Car4};
    for (int32_t n = 1; n <= 5; ++n) {
        ASSERT_NE(Actor(n), nullptr) << n;
        EXPECT_EQ(Actor(n)->object_index, expected[n - 1]) << n;
        EXPECT_EQ(Num(Actor(n), "Spawn"), 1) << n;
    }
    for (int32_t n = 12; n <= 18; ++n) EXPECT_EQ(Actor(n)->object_index, obj::obj_CopRiot) << n;
    EXPECT_TRUE(IsTarget(Actor(18)));
    EXPECT_EQ(Num(Actor(30), "dir"), 270) << "a protester sets off the way it is turned";
    EXPECT_EQ(Num(Actor(30), "direction"), 270);
    const double rounds[] = {15, 6, 30, 30, 5, 2};
    for (int32_t slot = 3; slot <= 8; ++slot) EXPECT_EQ(Global("Weapon", slot).Real(), rounds[slot - 3]) << slot;

    // Three dead, then the player: the retry brings all seven back and counts from 0.
    for (int32_t n = 12; n <= 14; ++n) Destroy(Actor(n));
    EXPECT_EQ(Num(Controller(), "Dead"), 3);
    EXPECT_EQ(Num(Controller(), "Target"), -4) << "the first death clears the arrow";
    ASSERT_GE(Die(), 0);
    ASSERT_GE(Retry(), 0);
    Awake();
    EXPECT_EQ(Num(Controller(), "Dead"), 0);
    EXPECT_EQ(Progress()["sidemission4"], 0);
    for (int32_t n = 12; n <= 18; ++n) ASSERT_NE(Actor(n), nullptr) << n;

    // Six do not win; the seventh does.
    for (int32_t n = 12; n <= 17; ++n) Destroy(Actor(n));
    Frames(1);
    EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr);
    Destroy(Actor(18));
    Frames(1);
    EXPECT_NE(First(obj::obj_ChallengeComplete), nullptr);
    EXPECT_EQ(Num(Controller(), "Won"), 2);
    std::vector<int32_t> kept, cleared;
    for (int32_t n = 0; n <= 5; ++n) kept.push_back(Actor(n)->id);
    for (int32_t n = 19; n <= 33; ++n) cleared.push_back(Actor(n)->id);
    ASSERT_GE(Done(4), 0);
    for (int32_t id : kept) EXPECT_FALSE(Gone(id)) << id;
    for (int32_t id : cleared) EXPECT_TRUE(Gone(id)) << id;
    EXPECT_EQ(Progress()["sidemission4"], 1);
}

// Pedro's friend: the car, the two points and the friend; the arrow follows the car, the meeting
// and the way back; the friend run down to 1 point fails the side mission, which is given up and
// not done; started again, the mission car driven onto the meeting point and then onto the
// drop-off, whose success screen marks it done.
TEST_F(GameSideMissions2, TheFriendVisitFailsWithTheFriendAndIsWonAtTheDropOff) {
    Start(9);
    EXPECT_EQ(Global("Hint").Real(), 157);
    CInstance* car = Actor(1);
    CInstance* meeting = Actor(2);
    CInstance* pedrosFriend = Actor(3);
    CInstance* dropOff = Actor(4);
    ASSERT_TRUE(car && meeting && pedrosFriend && dropOff);
    const int32_t friendId = pedrosFriend->id;
    EXPECT_EQ(car->object_index, obj::obj_Car5);
    EXPECT_EQ(Num(car, "Spawn"), 1);
    EXPECT_EQ(pedrosFriend->object_index, obj::obj_PedrosFriend);
    EXPECT_EQ(Num(pedrosFriend, "Walk"), -1);
    EXPECT_EQ(Num(pedrosFriend, "LineSaid"), 0);
    EXPECT_TRUE(IsTarget(car));
    // At the wheel of the mission car: the meeting, then the way back.
    SetGlobal("Car", car->id);
    Frames(1);
    EXPECT_TRUE(IsTarget(meeting));
    SetVar(Controller(), "Won", 1.1);
    Frames(1);
    EXPECT_TRUE(IsTarget(dropOff));
    // The friend knocked down to his last point: lost, and given up.
    SetVar(pedrosFriend, "Health", 1);
    Frames(1);
    ASSERT_NE(First(obj::obj_ChallengeFailed), nullptr);
    GiveUpSide(9);
    EXPECT_TRUE(Gone(friendId));

    // Again, and won: at the wheel of the mission car, onto the meeting point for its 40 steps,
    // then back onto the drop-off, which shows from the meeting on and opens the success screen.
    SetGlobal("SideMission", 9);
    SetGlobal("OnChallenge", 1);
    SetVar(Controller(), "MissionCreated", 0);
    ASSERT_GE(Until(4, [] { return State() == 1 && Global("SideMission").Real() == 9; }), 0);
    Awake();
    ASSERT_NE(Actor(3), nullptr);
    EXPECT_EQ(Num(Actor(3), "Health"), 100) << "a new friend";
    EXPECT_EQ(Num(Controller(), "Won"), 0);
    car = Actor(1);
    meeting = Actor(2);
    dropOff = Actor(4);
    ASSERT_TRUE(car && meeting && dropOff);
    const int32_t carId = car->id, friendAgain = Actor(3)->id;
    EXPECT_FALSE(dropOff->visible) << "the drop-off waits for the meeting";
    Seat(car);
    Frames(1);
    EXPECT_TRUE(IsTarget(meeting));
    Jump(car, meeting->x, meeting->y);
    ASSERT_GE(Until(80, [] { return Num(Controller(), "Won") > 1; }), 40);
    EXPECT_NEAR(Num(Controller(), "Won"), 1.1, 1e-12);
    EXPECT_EQ(First(obj::obj_SideMission9Dest1), nullptr) << "the meeting point went";
    EXPECT_EQ(First(obj::obj_ChallengeFailed), nullptr);
    Frames(1);
    EXPECT_TRUE(IsTarget(dropOff));
    EXPECT_TRUE(dropOff->visible);
    Jump(car, dropOff->x, dropOff->y);
    ASSERT_GE(Until(80, [] { return First(obj::obj_ChallengeComplete) != nullptr; }), 40);
    EXPECT_EQ(First(obj::obj_ChallengeFailed), nullptr);
    EXPECT_EQ(First(obj::obj_SideMission9Dest2), nullptr) << "the drop-off went";
    ASSERT_GE(Done(9), 0);
    EXPECT_TRUE(Gone(carId));
    EXPECT_TRUE(Gone(friendAgain));
    EXPECT_NE(Player(), nullptr) << "the player, let out at the drop-off, stays";
    EXPECT_EQ(Progress()["sidemission9"], 1);
}

// The alley: seven men, the last with a pistol, and seven pistol rounds; four dead do not win, the
// fifth does even with two alive, and the arrow leaves with the first man. A death first, retried:
// all seven back and the count from 0.
TEST_F(GameSideMissions2, TheAlleyIsWonByFiveOfSeven) {
    Start(10);
    EXPECT_EQ(Global("Hint").Real(), 158);
    EXPECT_EQ(Global("Weapon", 3).Real(), 7);
    EXPECT_EQ(Num(Controller(), "leaveafter"), 1);
    for (int32_t n = 1; n <= 7; ++n) {
        ASSERT_NE(Actor(n), nullptr) << n;
        EXPECT_EQ(Actor(n)->object_index, obj::obj_HuiGuard) << n;
        EXPECT_EQ(Num(Actor(n), "Weapon"), n == 7 ? 3 : 2) << n;
    }
    EXPECT_TRUE(IsTarget(Actor(1)));
    Destroy(Actor(2));
    Frames(1);
    EXPECT_EQ(Num(Controller(), "Dead"), 1);
    ASSERT_GE(Die(), 0);
    ASSERT_GE(Retry(), 0);
    Awake();
    EXPECT_EQ(Num(Controller(), "Dead"), 0);
    for (int32_t n = 1; n <= 7; ++n) ASSERT_NE(Actor(n), nullptr) << n;

    Destroy(Actor(1));
    Frames(1);
    EXPECT_EQ(Num(Controller(), "Target"), -4) << "only the first man has the arrow";
    for (int32_t n = 2; n <= 4; ++n) Destroy(Actor(n));
    Frames(1);
    EXPECT_EQ(First(obj::obj_ChallengeComplete), nullptr) << "four are not five";
    const int32_t survivor = Actor(7)->id;
    Destroy(Actor(5));
    Frames(1);
    EXPECT_NE(First(obj::obj_ChallengeComplete), nullptr);
    ASSERT_GE(Done(10), 0);
    EXPECT_TRUE(Gone(survivor)) << "the living are cleared when done";
    EXPECT_NE(Player(), nullptr) << "the player stays";
    EXPECT_EQ(Progress()["sidemission10"], 1);
}

}  // namespace
