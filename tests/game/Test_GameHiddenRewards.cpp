// The hidden rewards: the duck turning toward its heading and swimming its loop, and its
// achievement when the player comes near; the two pictures of a completed game at night; the
// picture that turns at 100 per cent and keeps the crocodile car at its place.
#include "tests/game/GameStoreSupport.h"
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

class GameHiddenRewards : public GameVehicle {
protected:
    // The store stands still: the tests set what its step would.
    void Begin() {
        Passive(obj::obj_Steam);
        Place(obj::obj_Steam, 0, 0, rm::rm_Game);
        StartCity(5000, 5000);
    }
};

// rot turns a quarter degree a step toward rot2 (100 at first), and from step 10 toward a heading
// drawn anew every 50 steps; the duck swims off along its loop, laid from where it stands.
TEST_F(GameHiddenRewards, TheDuckTurnsAndSwims) {
    Place(obj::obj_Duck, 41869, 47233, rm::rm_Game);
    GameData_AddPaths(file);
    beforeStart = [this] { LoadPaths(); };
    Begin();
    CInstance* duck = First(obj::obj_Duck);
    EXPECT_DOUBLE_EQ(Num(duck, "rot2"), 100);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(duck, "rot"), 0.25);
    Frames(9);
    EXPECT_DOUBLE_EQ(Num(duck, "rot"), 2.5);
    const double heading = Num(duck, "rot2");
    EXPECT_NE(heading, 100) << "drawn at step 10";
    EXPECT_GE(heading, 0);
    EXPECT_LT(heading, 360);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(duck, "rot"), heading > 2.5 ? 2.75 : 2.25);
    EXPECT_DOUBLE_EQ(Num(duck, "path_index"), game::pa_Duck);
    EXPECT_GT(std::hypot(Num(duck, "x") - 41869, Num(duck, "y") - 47233), 4) << "half a pixel a step along the loop";
    EXPECT_EQ(errors.Take(), "");
}

struct RotCase {
    double rot, rot2, after;
};

// At rest within a quarter degree below the heading; on it, nothing changes; above, it comes down.
TEST_F(GameHiddenRewards, TheDuckRestsNextToItsHeading) {
    Place(obj::obj_Duck, 41869, 47233, rm::rm_Game);
    Begin();
    CInstance* duck = First(obj::obj_Duck);
    for (const RotCase& c : {RotCase{99.9, 100, 99.9}, RotCase{100, 100, 100}, RotCase{101, 100, 100.75}}) {
        SetVar(duck, "rot", c.rot);
        SetVar(duck, "rot2", c.rot2);
        Frames(1);
        EXPECT_NEAR(Num(duck, "rot"), c.after, 1e-9) << c.rot;
    }
}

struct PictureCase {
    const char* name;
    double mission;
    const char* tallyLeft;  // a tally of the store still 0, or none
    double brassKnuckles, time;
    bool completed, shown;
};

// Both pictures follow the clock and the store's completion flag, which the store sets in its own
// step from the last stage, its tallies and the brass knuckles.
TEST_F(GameHiddenRewards, PicturesShowInACompletedGameAtNight) {
    Place(obj::obj_TIP, 29517, 21472, rm::rm_Game);
    Place(obj::obj_Penis, 12825, 34806, rm::rm_Game);
    Place(obj::obj_Steam, 0, 0, rm::rm_Game);
    StartCity(5000, 5000);
    CInstance* steam = First(obj::obj_Steam);
    for (const PictureCase& c : {PictureCase{"nightCompleted", 40, "", 1, 1.01, true, true},
                                 PictureCase{"clockAtOne", 40, "", 1, 1, true, false},
                                 PictureCase{"storyNotEnded", 39, "", 1, 1.2, false, false},
                                 PictureCase{"racesLeft", 40, "chal3", 1, 1.2, false, false},
                                 PictureCase{"knucklesLeft", 40, "", 0, 1.2, false, false}}) {
        SCOPED_TRACE(c.name);
        SetGlobal("Mission", c.mission);
        SetGlobal("BrassKnuckles", c.brassKnuckles);
        for (const char* tally : {"side", "chal1", "chal2", "chal3", "posters"})
            SetVar(steam, tally, std::string(tally) == c.tallyLeft ? 0 : 1);
        Frames(1);
        EXPECT_DOUBLE_EQ(Num(steam, "Complete_100"), c.completed ? 1 : 0);
        SetGlobal("Time", c.time);
        Frames(1);
        EXPECT_DOUBLE_EQ(Num(First(obj::obj_TIP), "visible"), c.shown ? 1 : 0);
        EXPECT_DOUBLE_EQ(Num(First(obj::obj_Penis), "visible"), c.shown ? 1 : 0);
    }
    EXPECT_EQ(errors.Take(), "");
}

// Below 100 per cent: frame 0 and no car. At 100: frame 1 and one crocodile at the picture; a car
// destroyed is made anew in the next step.
TEST_F(GameHiddenRewards, ComeLaterKeepsTheCrocodileAtOneHundred) {
    Place(obj::obj_ComeLater, 31137, 1974, rm::rm_Game);
    Begin();
    CInstance* picture = First(obj::obj_ComeLater);
    SetGlobal("Progress", 99);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(picture, "image_index"), 0);
    EXPECT_EQ(Count(obj::obj_Croco), 0u);
    SetGlobal("Progress", 100);
    Frames(2);
    EXPECT_DOUBLE_EQ(Num(picture, "image_index"), 1);
    EXPECT_DOUBLE_EQ(Num(picture, "image_speed"), 0);
    ASSERT_EQ(Count(obj::obj_Croco), 1u);
    CInstance* croco = First(obj::obj_Croco);
    EXPECT_DOUBLE_EQ(Num(croco, "xstart"), 31137);
    EXPECT_DOUBLE_EQ(Num(croco, "ystart"), 1974);
    qvl::fn::instance_destroy(qvl::Scope(croco, croco));
    Frames(1);
    EXPECT_EQ(Count(obj::obj_Croco), 1u);
    EXPECT_EQ(errors.Take(), "");
}

// The player 499 pixels from the duck with the store running and the achievement locked: it is
// unlocked; 500 pixels away, it is not.
class GameHiddenDuckStore : public GameHiddenRewards, public ::testing::WithParamInterface<double> {
protected:
    GameHiddenDuckStore() {
        store.fake->achievements["ach_I_Found"] = false;
        store.Start();
    }
    gametest::FakeStore store{folders.game};
};

TEST_P(GameHiddenDuckStore, UnlocksItsAchievementNearThePlayer) {
    const double gap = GetParam();
    Place(obj::obj_Duck, 5000, 5000, rm::rm_Game);
    StartCity(5000, 5000, true);
    SetGlobal("steam_api", 1);
    CInstance* duck = First(obj::obj_Duck);
    // Left of the player, bounding box to bounding box `gap` pixels apart, for the duck's next step.
    const auto distance = [&] { return qvl::fn::distance_to_object(qvl::Scope(duck, duck), obj::obj_Player).Real(); };
    SetVar(duck, "y", Num(player, "y"));
    SetVar(duck, "x", Num(player, "x") - 1000);
    SetVar(duck, "x", Num(duck, "x") + distance() - gap);
    ASSERT_DOUBLE_EQ(distance(), gap);
    Frames(1);
    EXPECT_EQ(store.fake->achievements["ach_I_Found"], gap < 500);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Gaps, GameHiddenDuckStore, ::testing::Values(499.0, 500.0));

}  // namespace
