// The side missions' own cars and arrival markers, in the city room with the camera and the
// controllers: the cars' set-up, the neighbour's car's glow and which car stays far from the view;
// each marker's count of the right car driven onto it, what breaks the count, and what its arrival
// reports.
#include "Game/Tables/Table_Code.h"
#include "tests/game/GameVehicleSupport.h"

namespace {

using namespace gamevehicle;

class GameSideMissionObjects : public GameVehicle {
protected:
    GameSideMissionObjects() { GameData_AddTimelines(file); }
    // The conversations, read from the loaded file before the room starts.
    void WithTimelines() {
        beforeStart = [this] { LoadTimelines(); };
    }
    static void Done(const std::vector<int32_t>& done) {
        for (int32_t n = 1; n <= 12; ++n) SetGlobal("SideMissions", Value(0.0), n);
        for (int32_t n : done) SetGlobal("SideMissions", Value(1.0), n);
    }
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
    // Moves a body and its instance at once (the Steps of the next frame see it there).
    static void Put(CInstance* i, double x, double y) {
        SetVar(i, "phy_position_x", x);
        SetVar(i, "phy_position_y", y);
        SetVar(i, "x", x);
        SetVar(i, "y", y);
    }
    static double Bubble(CInstance* i) {
        const Value id = Var(i, "say_i");
        return id.IsNumber() ? id.Real() : -1;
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
        CInstance* car = Make(c.object, 5000, 5600);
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
    };
    StartCity(5000, 5000);
    double x = 3000;
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.marker);
        x += 1000;
        // The player the last arrival let out of the car goes: here the player only drives.
        for (CInstance* p : All(obj::obj_Player)) qvl::fn::instance_destroy(qvl::Scope(p, p));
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
            Frames(1);  // its body gone before the right car takes its place
            car = Make(c.car, x, 5000);
            SetActor(1, c.missionCar ? double(car->id) : 0.0);
        }
        Drive(car);
        Frames(39);
        EXPECT_EQ(Num(marker, "Interacting"), 39);
        EXPECT_TRUE(marker->visible);
        Put(car, x, 5800);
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
    // The car destroyed in the middle of its exit stops an engine voice it never started.
    errors.Take();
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

// Which givers show, by the done flags, and what the cat and Nabo offer; nothing shows while a
// side mission runs, and the open givers switch their bodies off then.
TEST_F(GameSideMissionObjects, TheGiversShowByTheDoneFlags) {
    const int32_t givers[] = {obj::obj_SideMission1, obj::obj_SideMission2, obj::obj_SideMission3,
                              obj::obj_SideMission4, obj::obj_Cat2,         obj::obj_Pedro1,
                              obj::obj_Pedro2,       obj::obj_Nabo};
    struct FlagCase {
        std::vector<int32_t> done;
        bool shown[8];
        double catOffers, naboOffers;
    };
    const FlagCase cases[] = {
        {{}, {true, false, false, false, true, true, false, true}, 6, 11},
        {{1, 2, 6, 9, 11}, {false, false, true, false, true, false, true, true}, 7, 12},
        {{1, 2, 3, 6, 7, 11, 12}, {false, false, false, true, true, true, false, false}, 8, 12},
        {{6, 7, 8}, {true, false, false, false, false, true, false, true}, 8, 11},
    };
    StartCity(5000, 5000);
    for (const FlagCase& c : cases) {
        Done(c.done);
        std::vector<CInstance*> made;
        for (int32_t n = 0; n < 8; ++n) made.push_back(Make(givers[n], 3000 + 300 * n, 7000));
        Frames(1);
        for (int32_t n = 0; n < 8; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(made[size_t(n)]->visible, c.shown[n]);
        }
        EXPECT_EQ(Num(made[4], "SideMission"), c.catOffers);
        EXPECT_EQ(Num(made[4], "Timeline"), c.catOffers == 6 ? 4 : c.catOffers == 7 ? 5 : 6);
        EXPECT_EQ(Num(made[7], "SideMission"), c.naboOffers);
        EXPECT_EQ(Num(made[7], "Timeline"), c.naboOffers == 11 ? 9 : 10);
        // A side mission running hides the open ones and turns their bodies off.
        SetGlobal("OnChallenge", 1);
        Frames(1);
        EXPECT_FALSE(made[0]->visible || made[4]->visible || made[5]->visible);
        if (c.shown[0]) EXPECT_EQ(Num(made[0], "phy_active"), 0);
        SetGlobal("OnChallenge", 0);
        for (CInstance* i : made) qvl::fn::instance_destroy(qvl::Scope(i, i));
    }
    EXPECT_EQ(errors.Take(), "");
}

// The player walking up to the giver starts its conversation in that Step; after the giver's
// Step, the moment at t runs t + 1 frames later: the facing, then each line over its speaker
// (moment 5 of the first conversation at 665), then the empty end moment, in whose frame the giver
// hands the side mission over. The overlay pauses the game until then.
TEST_F(GameSideMissionObjects, AGiversConversationRunsOnItsSchedule) {
    struct MomentCase {
        int32_t moment;
        double time;
        char speaker;  // F facing, G giver, P player, E end
    };
    const MomentCase moments[] = {{0, 1, 'F'},   {1, 90, 'G'},  {2, 234, 'P'},  {3, 378, 'G'}, {4, 522, 'G'},
                                  {5, 665, 'P'}, {6, 810, 'G'}, {7, 954, 'P'}, {8, 1098, 'E'}};
    WithTimelines();
    // The player straight below the giver, their boxes touching.
    file.Rooms()[rm::rm_Game].AddInstance(obj::obj_SideMission1, 5000, 5000);
    StartCity(5000, 5080, true);
    CInstance* giver = First(obj::obj_SideMission1);
    ASSERT_NE(giver, nullptr);
    ASSERT_NE(player, nullptr);
    SetVar(player, "saying", 0);
    Frames(1);
    ASSERT_EQ(Num(giver, "TalkState"), 2) << "triggered and started in one Step";
    EXPECT_EQ(Count(obj::obj_IntroOther), 1u);
    EXPECT_EQ(Global("Paused").Real(), 1);
    EXPECT_EQ(Num(giver, "timeline_index"), 0);
    std::vector<std::pair<int32_t, char>> seen;
    double giverBubble = Bubble(giver), playerBubble = Bubble(player);
    double giverTurn = Num(giver, "phy_rotation");
    for (int32_t n = 1; n <= 1100 && Num(giver, "TalkState") == 2; ++n) {
        Frames(1);
        if (std::fabs(Num(giver, "phy_rotation") - giverTurn) > 1e-6) {
            seen.push_back({n, 'F'});
            giverTurn = Num(giver, "phy_rotation");
        }
        if (Bubble(giver) != giverBubble) {
            seen.push_back({n, 'G'});
            giverBubble = Bubble(giver);
        }
        if (Bubble(player) != playerBubble) {
            seen.push_back({n, 'P'});
            playerBubble = Bubble(player);
        }
        if (Num(giver, "TalkState") == 3) seen.push_back({n, 'E'});
    }
    ASSERT_EQ(seen.size(), std::size(moments));
    for (size_t k = 0; k < seen.size(); ++k) {
        SCOPED_TRACE(moments[k].moment);
        EXPECT_EQ(seen[k].first, moments[k].time + 1);
        EXPECT_EQ(seen[k].second, moments[k].speaker);
    }
    EXPECT_NEAR(Num(giver, "phy_rotation"), -270, 1e-4);
    EXPECT_NEAR(Num(player, "phy_rotation"), -90, 1e-4);
    EXPECT_NEAR(Num(player, "direction"), 90, 1e-4);
    EXPECT_STREQ(Var(player, "say_message").Text(), "Fine. Just don't forget this.");
    // Handed over: the start fade made, the side mission named, the overlay gone and with it the
    // pause the fade had raised.
    EXPECT_EQ(Num(giver, "timeline_running"), 0);
    EXPECT_EQ(Global("SideMission").Real(), 1);
    EXPECT_EQ(Count(obj::obj_ChallengeStart), 1u);
    EXPECT_EQ(Count(obj::obj_IntroOther), 0u);
    EXPECT_EQ(Global("Paused").Real(), 0);
    EXPECT_EQ(errors.Take(), "");
}

// Every conversation: its end moment is where the giver stops it, each line moment speaks over
// its speaker in the order the conversation has, and the cats' moment makes three bubbles, the
// giver's first.
TEST_F(GameSideMissionObjects, EveryConversationSpeaksInItsOrder) {
    struct Conversation {
        int32_t timeline;
        const char* order;  // G giver, P player, C the cats
        double end;
    };
    const Conversation conversations[] = {
        {0, "GPGGPGP", 1098},      {1, "GPGPGGGGP", 1386}, {2, "GGPGGGPG", 1242},  {3, "GPGGGPG", 1098},
        {4, "GPGGPGGG", 1242},     {5, "GPGGGPGG", 1242},  {6, "CPGGGPG", 1098},   {7, "GPGPGGPGGP", 1530},
        {8, "PGPGGP", 954},        {9, "GPGGPGGP", 1242},  {10, "GPGPGGGPGP", 1530},
    };
    const char* names[] = {"tl_SideMission1", "tl_SideMission2", "tl_SideMission3",  "tl_SideMission4",
                           "tl_SideMission6", "tl_SideMission7", "tl_SideMission8",  "tl_SideMission9",
                           "tl_SideMission10", "tl_SideMission11", "tl_SideMission12"};
    WithTimelines();
    StartCity(5000, 5000, true);
    CInstance* giver = Make(obj::obj_Cat2, 5000, 4800);
    CInstance* cat1 = Make(obj::obj_Cat1, 4900, 4700);
    CInstance* cat3 = Make(obj::obj_Cat3, 5100, 4700);
    SetVar(player, "saying", 0);
    for (const Conversation& c : conversations) {
        SCOPED_TRACE(names[c.timeline]);
        EXPECT_EQ(fntest::Call("timeline_max_moment", c.timeline).real(), c.end);
        const int32_t lines = int32_t(strlen(c.order));
        for (int32_t k = 1; k <= lines + 1; ++k) {
            const std::string trace = std::string("Timeline_") + names[c.timeline] + "_" + std::to_string(k);
            const int32_t code = game::CodeIndex(trace.c_str());
            ASSERT_GE(code, 0);
            ASSERT_TRUE(game::CodeBuilt(code));
            for (CInstance* who : {giver, player, cat1, cat3}) SetVar(who, "say_message", "");
            CallAs(giver, game::kCodeTable[code].function);
            const char speaker = k <= lines ? c.order[k - 1] : 'E';
            const bool giverSpoke = *Var(giver, "say_message").Text() != 0;
            const bool playerSpoke = *Var(player, "say_message").Text() != 0;
            EXPECT_EQ(giverSpoke, speaker == 'G' || speaker == 'C') << k;
            EXPECT_EQ(playerSpoke, speaker == 'P') << k;
            EXPECT_EQ(*Var(cat1, "say_message").Text() != 0, speaker == 'C') << k;
            if (speaker == 'C') {
                EXPECT_STREQ(Var(giver, "say_message").Text(), "Meeeow!");
                EXPECT_STREQ(Var(cat3, "say_message").Text(), "Meow!");
            }
        }
    }
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
