// The city's crowd: the spawn markers under their cap and distance rules, the street characters
// who stand on their spot, the riot's protesters, and the corpses with their ambulance call.
#include <algorithm>
#include <set>

#include "tests/game/GameWalkerSupport.h"

namespace {

using namespace gamewalker;

class GameCrowd : public GameWalker {
protected:
    // Every walker of the family (officers and street characters included).
    size_t Crowd() {
        size_t n = 0;
        for (int32_t object : {obj::obj_NPC, obj::obj_Homeless, obj::obj_Smoker, obj::obj_Cop, obj::obj_CopRiot,
                               obj::obj_04, obj::obj_Protester})
            n += Count(object);
        return n;
    }
};

struct SpawnCase {
    const char* name;
    double dx;          // the marker's distance east of the camera
    double crowd;       // NPCCount when its alarm fires
    bool blocked;       // a parked car on its spot
    bool spawns;
};

class GameCrowdSpawn : public GameCrowd, public ::testing::WithParamInterface<SpawnCase> {};

// One alarm of a pedestrian marker: people only out of sight, on a free spot, below the cap.
TEST_P(GameCrowdSpawn, OneAlarm) {
    const SpawnCase& c = GetParam();
    Place(obj::obj_NPCSpawn, int32_t(5000 + c.dx), 5000, rm::rm_Game);
    StartCity();
    SetGlobal("Gfx", 0);
    CInstance* marker = First(obj::obj_NPCSpawn);
    const double first = Var(marker, "alarm", 0).Real();
    EXPECT_GE(first, 50);
    EXPECT_LE(first, 200);
    if (c.blocked) Make(obj::obj_Car1, marker->x, marker->y);
    SetAlarm(marker, 0, 2);
    Frames(1);
    SetGlobal("NPCCount", c.crowd);
    Frames(1);
    const size_t made = Count(obj::obj_NPC) + Count(obj::obj_Cop);
    if (c.spawns) {
        EXPECT_GE(made, 1u);
        EXPECT_LE(made, 3u);
        for (CInstance* w : All(obj::obj_NPC)) {
            EXPECT_LE(std::abs(w->x - marker->x), 60);
            EXPECT_LE(std::abs(w->y - marker->y), 60);
            const double dir = Num(w, "dir");
            EXPECT_TRUE(dir == 0 || dir == 180) << dir;
        }
    } else {
        EXPECT_EQ(made, 0u);
    }
    // Re-armed whatever happened: 5 + 0.03 d steps and a share below 125.
    const double next = Var(marker, "alarm", 0).Real();
    EXPECT_GE(next, 4 + 0.03 * (c.dx - 30) - 1);
    EXPECT_LE(next, 130 + 0.03 * c.dx + 1);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Markers, GameCrowdSpawn,
                         ::testing::Values(SpawnCase{"far", 2500, 0, false, true},
                                           SpawnCase{"inSight", 1200, 0, false, false},
                                           SpawnCase{"atTheCap", 2500, 42, false, false},
                                           SpawnCase{"belowTheCap", 2500, 41, false, true},
                                           SpawnCase{"blocked", 2500, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many markers around the camera for a long while: the crowd grows to the cap and stays near it
// (a group made at 41 may leave 44 until the next recount), all of it out of the camera's sight.
TEST_F(GameCrowd, TheMarkersFillTheCityUpToTheCapOfFortyTwo) {
    for (int k = 0; k < 24; ++k) {
        const double angle = k * 15.0 * 3.14159265358979 / 180;
        Place(obj::obj_NPCSpawn, int32_t(5000 + 2000 * std::cos(angle)), int32_t(5000 + 2000 * std::sin(angle)),
              rm::rm_Game);
    }
    StartCity();
    SetGlobal("Gfx", 0);
    size_t most = 0;
    std::set<int32_t> seen;
    for (int i = 0; i < 2400; ++i) {
        Frames(1);
        most = std::max(most, Crowd());
        // Each new one where it was made: within 50 px of a marker beyond 1,400 px of the camera.
        for (int32_t object : {obj::obj_NPC, obj::obj_Cop})
            for (CInstance* w : All(object))
                if (seen.insert(w->id).second) EXPECT_GT(std::hypot(w->x - 5000, w->y - 5000), 2000 - 75);
    }
    EXPECT_GE(seen.size(), 40u);
    EXPECT_GE(Crowd(), 40u);
    EXPECT_LE(most, 44u);
    EXPECT_LE(Count(obj::obj_Cop), 4u);
}

TEST_F(GameCrowd, AStreetMarkerMakesACharacterFacingItsWay) {
    file.Rooms()[rm::rm_Game].AddInstance(obj::obj_NPCSpawn2, 7500, 5000).rotation = 90;
    StartCity();
    CInstance* marker = First(obj::obj_NPCSpawn2);
    SetAlarm(marker, 0, 1);
    Frames(1);
    CInstance* one = Instance_FindById(int32_t(Num(marker, "i")));
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->object_index == obj::obj_Homeless || one->object_index == obj::obj_Smoker);
    EXPECT_LE(marker->x - one->x, 10.5);
    EXPECT_GE(marker->x - one->x, -0.5);
    EXPECT_NEAR(Num(one, "phy_rotation"), -90, 1e-6);
    EXPECT_NEAR(Num(one, "dir2"), 90, 1e-6);
    // The character on its spot keeps the marker from making another.
    SetAlarm(marker, 0, 1);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_Homeless) + Count(obj::obj_Smoker), 1u);
}

struct StreetCase {
    int32_t object;
    double health;
    double still;
    double legs;
    bool talks;
};

class GameCrowdStreet : public GameCrowd, public ::testing::WithParamInterface<StreetCase> {};

// Standing on the spot: the facing taken in the 11th step, glances within 30 degrees, the still
// pose running; the homeless asks for help, the smoker never speaks.
TEST_P(GameCrowdStreet, StandsGlancesAndTalks) {
    const StreetCase& c = GetParam();
    StartCity();
    CInstance* one = Create(c.object, 5000, 5300);
    SetVar(one, "phy_rotation", -90);
    EXPECT_TRUE(Var(one, "Walk") == -1);
    EXPECT_DOUBLE_EQ(Num(one, "Health"), c.health);
    EXPECT_DOUBLE_EQ(Num(one, "Still"), c.still);
    EXPECT_DOUBLE_EQ(Num(one, "Legs"), c.legs);
    EXPECT_STREQ(Var(one, "line", 3).Text(), "Help...");
    EXPECT_EQ(Var(one, "alarm", 1).Real() >= 200, c.talks);
    Frames(11);
    EXPECT_NEAR(Num(one, "SetRot"), -90, 0.5);
    double wide = 0;
    bool spoke = false;
    for (int i = 0; i < 1200; ++i) {
        Frames(1);
        wide = std::max(wide, std::abs(Num(one, "SetRot2") + 90));
        spoke = spoke || Var(one, "saying") == 1;
    }
    EXPECT_LE(wide, 30.5);
    EXPECT_EQ(spoke, c.talks);
    if (spoke) {
        CInstance* bubble = Instance_FindById(int32_t(Num(one, "say_i")));
        if (bubble) EXPECT_STREQ(Var(bubble, "say_message").Text(), "Help...");
    }
    EXPECT_TRUE(Var(one, "Walk") == -1);
    EXPECT_LT(std::abs(one->x - 5000) + std::abs(one->y - 5300), 1) << "no force while standing";
}

INSTANTIATE_TEST_SUITE_P(Characters, GameCrowdStreet,
                         ::testing::Values(StreetCase{obj::obj_Homeless, 100, game::spr_Man24Still, game::spr_Man24Legs, true},
                                           StreetCase{obj::obj_Smoker, 120, game::spr_Man25Still, game::spr_Man8Legs, false}));

// The first startle drops the homeless's help sign, once; the smoker drops none.
TEST_F(GameCrowd, TheHomelessDropsOneHelpSignWhenFirstStartled) {
    StartCity();
    CInstance* homeless = Create(obj::obj_Homeless, 5000, 5300);
    CInstance* smoker = Create(obj::obj_Smoker, 5300, 5300);
    Frames(1);
    for (CInstance* one : {homeless, smoker}) SetVar(one, "Walk", 2);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_HelpSign), 1u);
    EXPECT_TRUE(Var(homeless, "FirstFall") == 0);
    EXPECT_TRUE(Var(smoker, "FirstFall") == 0);
    SetVar(homeless, "Walk", 2);
    Frames(1);
    EXPECT_EQ(Count(obj::obj_HelpSign), 1u);
}

// A protester stands and keeps its given facing for 100 steps, is never removed for distance, and
// chants its own lines.
TEST_F(GameCrowd, AProtesterStandsChantsAndStaysFarFromTheCamera) {
    StartCity();
    CInstance* p = Create(obj::obj_Protester, 9000, 5000);
    SetVar(p, "phy_rotation", -180);
    EXPECT_TRUE(Var(p, "Walk") == -1);
    EXPECT_STREQ(Var(p, "line", 0).Text(), "FOR THE KING!");
    EXPECT_STREQ(Var(p, "line", 1).Text(), "Amdeni motmineba damtavrda...");
    EXPECT_FALSE(Var(p, "alarm", 11).Real() > 0) << "no alarm 11";
    Frames(99);
    EXPECT_NEAR(Num(p, "phy_rotation"), -180, 1e-6);
    Frames(1);
    bool spoke = false;
    for (int i = 0; i < 900 && !spoke; ++i) {
        Frames(1);
        spoke = Var(p, "saying") == 1;
    }
    EXPECT_TRUE(spoke);
    EXPECT_TRUE(Exists(Num(p, "id"))) << "4000 px from the camera";
    const double r = Num(p, "phy_rotation");
    EXPECT_GE(r, -270.5);
    EXPECT_LE(r, -89.5);
}

// A corpse lies under the walkers, stays near the camera, goes beyond 3,200 px.
TEST_F(GameCrowd, ACorpseStaysNearTheCameraAndGoesFarFromIt) {
    StartCity();
    CInstance* near = Create(obj::obj_NPCDead, 5000, 7000);
    const double far = Num(Create(obj::obj_NPCDead, 5000, 8400), "id");
    EXPECT_EQ(Count(obj::obj_BloodFloor), 2u);
    const double ambulance = Num(near, "Ambulance");
    EXPECT_TRUE(ambulance == 1 || ambulance == 2 || ambulance == 3);
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(near, "depth"), 5200);
    EXPECT_FALSE(Exists(far));
    Frames(300);
    EXPECT_TRUE(Exists(Num(near, "id")));
}

// The one corpse in three that calls: from the traffic marker nearest the camera beyond 1,300 px.
TEST_F(GameCrowd, ACorpseCallsAnAmbulanceFromTheNearestFarTrafficMarker) {
    Passive(obj::obj_CarSpawnR);
    Passive(obj::obj_CarSpawnL);
    Place(obj::obj_CarSpawnR, 5000, 6000, rm::rm_Game);  // too near
    Place(obj::obj_CarSpawnL, 5000, 7000, rm::rm_Game);
    Place(obj::obj_CarSpawnL, 5000, 9000, rm::rm_Game);
    StartCity();
    CInstance* corpse = Create(obj::obj_NPCDead, 5200, 5200);
    SetVar(corpse, "Ambulance", 1);
    Frames(50);
    ASSERT_EQ(Count(obj::obj_Ambulance), 1u);
    CInstance* ambulance = First(obj::obj_Ambulance);
    EXPECT_TRUE(Var(ambulance, "Driving") == 4.2 || Var(ambulance, "Driving") == 5);
    EXPECT_TRUE(Var(ambulance, "NPC") == 1);
    EXPECT_NEAR(Num(corpse, "n"), 2000 - 30, 80);
    // A second corpse finds it on its way.
    CInstance* second = Create(obj::obj_NPCDead, 5300, 5200);
    SetVar(second, "Ambulance", 1);
    Frames(50);
    EXPECT_EQ(Count(obj::obj_Ambulance), 1u);
}

}  // namespace
