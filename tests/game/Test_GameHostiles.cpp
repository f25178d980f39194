// The hostile walkers: the enemy driver getting out of a wrecked car and fighting on foot; the
// enemy's alerts (its own sight, a shot fired near it, a neighbour's death) and the cadence of each
// weapon; its patrol between the markers of its route, what it does when it loses its way, its
// watch at a post and its idle talk; the side-mission targets who stay calm until
// a fight starts; a guard run over rousing the whole family; and the two shoot-out rooms with their
// setup codes, patrolled, alerted and then emptied; the story's own cars as they are set up, and the
// chaser letting its driver out.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Files/Motion/Motion_Grid.h"
#include "Game/Tables/Table_RoomCodes.h"
#include "tests/game/GameWalkerSupport.h"
#include "tools/game_data/GameLayout.h"

namespace game {
QVL_FUNCTION(qvl_Object_obj_HuiGuard_Collision_11);
}

namespace {

using namespace gamewalker;

class GameHostiles : public GameWalker {
protected:
    // An enemy of the object at (x, y), facing the heading d (degrees, counter-clockwise).
    static CInstance* Hostile(int32_t object, double x, double y, double heading = 0) {
        CInstance* h = Create(object, x, y);
        SetVar(h, "phy_rotation", -heading);
        return h;
    }
    // The frames (counted from 0) in which new instances of the object appeared over n frames, and
    // how many appeared in each.
    std::vector<std::pair<int, size_t>> Appearing(int32_t object, int n) {
        std::set<CInstance*> seen;
        for (CInstance* i : All(object)) seen.insert(i);
        std::vector<std::pair<int, size_t>> out;
        for (int f = 0; f < n; ++f) {
            Frames(1);
            size_t fresh = 0;
            for (CInstance* i : All(object))
                if (seen.insert(i).second) ++fresh;
            if (fresh) out.emplace_back(f, fresh);
        }
        return out;
    }
    static bool Calm(CInstance* h) { return Num(h, "Walk") < 2; }
};

// A wrecked enemy car lets its driver out alarmed (Walk 2.2); from its first Step it fights: it
// makes the player its target, turns to the player once seen and fires its rifle, owning the shots.
TEST_F(GameHostiles, TheDriverOfAnEnemyCarGetsOutAndFightsOnFoot) {
    StartCity(5000, 5000, true);
    Passive(obj::obj_Player);
    CInstance* car = Make(obj::obj_Car1, 5000, 5500);
    SetVar(car, "NPC_Object", obj::obj_EnemyNPCCar);
    SetVar(car, "NPC", 1);
    SetVar(car, "Driving", 5);
    ASSERT_GE(Until([&] { return Count(obj::obj_EnemyNPCCar) == 1; }, 20), 0);
    CInstance* driver = First(obj::obj_EnemyNPCCar);
    EXPECT_TRUE(Var(driver, "Walk") == 2.2);
    EXPECT_TRUE(Var(driver, "Weapon") == 6) << "the rifle of its Create";
    EXPECT_TRUE(Var(driver, "LOS") == 450);
    Frames(1);
    EXPECT_TRUE(Var(driver, "Walk") == 2);
    EXPECT_TRUE(Var(driver, "Target") == obj::obj_Player);
    EXPECT_TRUE(Var(driver, "FirstAlert") == 1);
    ASSERT_GE(Until([] { return Count(obj::obj_RifleBullet) > 0; }, 300), 0) << "it turns to the player and fires";
    EXPECT_TRUE(Var(driver, "Alert") == 1);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_RifleBullet), "From"), Num(driver, "id"));
    EXPECT_EQ(errors.Take(), "");
}

// The three ways an enemy is alerted, each with one enemy that it reaches and one out of its reach.
enum class Alarm { Sight, ShotNearby, NeighbourDies };
struct AlarmCase {
    const char* name;
    Alarm alarm;
};

class GameEnemyAlarms : public GameHostiles, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(GameEnemyAlarms, ReachOnlyThoseWithinTheirRange) {
    const Alarm alarm = GetParam().alarm;
    StartCity(5000, 5000, alarm == Alarm::Sight);
    CInstance *reached = nullptr, *beyond = nullptr;
    switch (alarm) {
        case Alarm::Sight: {
            // The seer faces the player 400 px off; its own object within 1000 px of it is roused.
            CInstance* seer = Hostile(obj::obj_Enemy1, 5400, 5000, 180);
            reached = Hostile(obj::obj_Enemy1, 6300, 5000, 180);
            beyond = Hostile(obj::obj_Enemy1, 6600, 5000, 180);
            Frames(1);
            EXPECT_TRUE(Var(seer, "Alert") == 1);
            EXPECT_TRUE(Var(seer, "Walk") == 2);
            break;
        }
        case Alarm::ShotNearby: {
            reached = Hostile(obj::obj_Enemy1, 5800, 5000);
            beyond = Hostile(obj::obj_Enemy1, 6300, 5000);
            Frames(2);
            Create(obj::obj_PistolBullet, 5000, 5000);
            Frames(1);
            break;
        }
        case Alarm::NeighbourDies: {
            CInstance* dying = Hostile(obj::obj_Enemy1, 5000, 5000);
            reached = Hostile(obj::obj_Enemy1, 5100, 5000);
            beyond = Hostile(obj::obj_Enemy1, 5400, 5000);
            SetGlobal("GameCheckpoint", 0);
            SetGlobal("EnemyN", 1, 2);
            SetVar(dying, "N", 2);
            SetVar(dying, "Weapon", 3);
            SetVar(dying, "Health", 0);
            ASSERT_GE(Until([&] { return Count(obj::obj_NPCDead) == 1; }, 40), 0) << "the fall ends in a corpse";
            EXPECT_TRUE(Global("EnemyN", 2) == 0) << "no longer alive in the room's record";
            EXPECT_EQ(Count(obj::obj_Pistol), 1u) << "its pistol is left behind";
            EXPECT_DOUBLE_EQ(Num(First(obj::obj_NPCDead), "sprite_index"), game::spr_Man6Fall);
            break;
        }
    }
    EXPECT_TRUE(Var(reached, "Walk") == 2);
    EXPECT_TRUE(Calm(beyond));
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEnemyAlarms,
                         ::testing::Values(AlarmCase{"Sight", Alarm::Sight}, AlarmCase{"ShotNearby", Alarm::ShotNearby},
                                           AlarmCase{"NeighbourDies", Alarm::NeighbourDies}),
                         [](const ::testing::TestParamInfo<AlarmCase>& info) { return std::string(info.param.name); });

// An alerted enemy that sees the player fires its weapon exactly WeaponFR[Weapon] steps apart: one
// projectile a shot, two for the shotgun; it sees as far as its weapon reaches.
struct CadenceCase {
    double weapon;
    int32_t bullet;
    size_t perShot;
    double los;
};

class GameEnemyCadence : public GameHostiles, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(GameEnemyCadence, ShotsComeAtTheWeaponsDelay) {
    const CadenceCase& c = GetParam();
    StartCity(5000, 5000, true);
    Passive(obj::obj_Player);
    // No physics push on the player: the shots must not move it out of sight.
    SetVar(player, "phy_active", false);
    CInstance* enemy = Hostile(obj::obj_Enemy1, 5300, 5000, 180);
    SetVar(enemy, "Weapon", c.weapon);
    Frames(1);
    EXPECT_TRUE(Var(enemy, "LOS") == c.los);
    const auto shots = Appearing(c.bullet, 200);
    ASSERT_GE(shots.size(), 2u);
    const double delay = Global("WeaponFR", int32_t(c.weapon)).Real();
    for (size_t k = 0; k < shots.size(); ++k) {
        EXPECT_EQ(shots[k].second, c.perShot);
        if (k > 0) EXPECT_EQ(shots[k].first - shots[k - 1].first, int(delay)) << "shot " << k;
    }
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Weapons, GameEnemyCadence,
                         ::testing::Values(CadenceCase{3, obj::obj_PistolBullet, 1, 560},
                                           CadenceCase{4, obj::obj_ShotgunBullet, 2, 520},
                                           CadenceCase{5, obj::obj_UziBullet, 1, 600},
                                           CadenceCase{6, obj::obj_RifleBullet, 1, 670},
                                           CadenceCase{7, obj::obj_SniperBullet, 1, 780}));

// A patrolling enemy walks its route's markers 1, 2, 3, 4, 3, 2, 1, 2: each marker it reaches
// hands it the next one and names itself as where it came from.
TEST_F(GameHostiles, AnEnemyPatrolsItsRouteToAndFro) {
    StartCity();
    std::vector<double> markers;
    const int32_t route[4] = {obj::obj_E2Path1, obj::obj_E2Path2, obj::obj_E2Path3, obj::obj_E2Path4};
    // A marker reaches some 260 px right and down of its place: far enough apart not to overlap.
    for (int k = 0; k < 4; ++k) markers.push_back(Num(Create(route[k], 5000 + 600 * k, 5600), "id"));
    // A marker of the other route on the way, which this enemy ignores.
    Create(obj::obj_EPath3, 5900, 5600);
    CInstance* enemy = Hostile(obj::obj_Enemy1, 4950, 5600);
    SetVar(enemy, "Path", 2);
    Frames(1);
    EXPECT_TRUE(Var(enemy, "Target") == markers[1]) << "alarm 1 picks the route's nearest second marker";
    EXPECT_TRUE(Var(enemy, "PrevTarget") == markers[0]);
    std::vector<double> targets{Num(enemy, "Target")};
    for (int f = 0; f < 6000 && targets.size() < 7; ++f) {
        Frames(1);
        if (Num(enemy, "Target") != targets.back()) targets.push_back(Num(enemy, "Target"));
    }
    const std::vector<double> expected{markers[1], markers[2], markers[3], markers[2],
                                       markers[1], markers[0], markers[1]};
    EXPECT_EQ(targets, expected);
    EXPECT_TRUE(Var(enemy, "DirVar") == 1);
    EXPECT_TRUE(Var(enemy, "Walk") == 1);
    EXPECT_EQ(errors.Take(), "");
}

// A patrol that loses its marker, or is hidden, stops (Walk 0) and takes the nearest second marker
// of its route; it walks on (Walk 1) in the first step in which that marker exists and it is shown.
enum class Lost { TargetGone, Hidden };
struct LostCase {
    const char* name;
    Lost how;
};

class GameEnemyLosesItsWay : public GameHostiles, public ::testing::WithParamInterface<LostCase> {};

TEST_P(GameEnemyLosesItsWay, StopsThenTakesTheNearestSecondMarker) {
    const Lost how = GetParam().how;
    StartCity();
    CInstance* first = Create(obj::obj_EPath1, 5000, 6000);
    CInstance* nearer = Create(obj::obj_EPath2, 5600, 5000);
    CInstance* farther = Create(obj::obj_EPath2, 6400, 5000);
    CInstance* third = Create(obj::obj_EPath3, 4000, 5000);
    CInstance* enemy = Hostile(obj::obj_Enemy1, 5000, 5000);
    Frames(2);
    ASSERT_TRUE(Var(enemy, "Target") == Num(nearer, "id"));
    EXPECT_TRUE(Var(enemy, "PrevTarget") == Num(first, "id"));
    ASSERT_TRUE(Var(enemy, "Walk") == 1);
    double expected = 0;
    if (how == Lost::TargetGone) {
        qvl::fn::instance_destroy(qvl::Scope(nearer, nearer));
        expected = Num(farther, "id");
    } else {
        // Sent on to a marker of another number first, to show the choice is made afresh.
        SetVar(enemy, "Target", Num(third, "id"));
        SetVar(enemy, "visible", 0);
        expected = Num(nearer, "id");
    }
    Frames(1);
    EXPECT_TRUE(Var(enemy, "Walk") == 0);
    EXPECT_TRUE(Var(enemy, "Target") == expected);
    if (how == Lost::Hidden) {
        Frames(20);
        EXPECT_TRUE(Var(enemy, "Walk") == 0) << "it waits while hidden";
        EXPECT_TRUE(Var(enemy, "Target") == expected);
        SetVar(enemy, "visible", 1);
    }
    Frames(1);
    EXPECT_TRUE(Var(enemy, "Walk") == 1);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEnemyLosesItsWay,
                         ::testing::Values(LostCase{"TargetGone", Lost::TargetGone}, LostCase{"Hidden", Lost::Hidden}),
                         [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

// A guard (Walk -1) keeps its post: no walking force. It first looks about in its 101st step,
// turning to within 90 degrees either side of the facing it was made with, a quarter of the
// remaining way each step, and looks about again every 101 to 501 steps.
TEST_F(GameHostiles, AGuardStaysAtItsPostAndLooksAbout) {
    StartCity();
    CInstance* guard = Hostile(obj::obj_Enemy1, 5000, 5000);
    SetVar(guard, "Walk", -1);
    const double post = Num(guard, "phy_rotation");
    std::vector<int> draws;
    double last = Num(guard, "SetRot2");
    for (int f = 1; f <= 700; ++f) {
        Frames(1);
        const double set = Num(guard, "SetRot2");
        if (set != last) {
            draws.push_back(f);
            EXPECT_LE(std::fabs(set - post), 90) << "step " << f;
            EXPECT_GE(Num(guard, "RandomRot"), 100);
            EXPECT_LT(Num(guard, "RandomRot"), 500);
            // A quarter of the way each step: the rest is 0.75 to the nth of the turn.
            const double from = Num(guard, "phy_rotation");
            Frames(1);
            ++f;
            EXPECT_NEAR(Num(guard, "phy_rotation"), from + (set - from) * 0.25, 0.01);
            last = set;
        }
    }
    EXPECT_TRUE(Var(guard, "SetRot") == post);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[0], 101);
    for (size_t k = 1; k < draws.size(); ++k) {
        EXPECT_GE(draws[k] - draws[k - 1], 101);
        EXPECT_LE(draws[k] - draws[k - 1], 501);
    }
    EXPECT_LT(std::hypot(guard->x - 5000, guard->y - 5000), 1) << "it never walks";
    EXPECT_TRUE(Var(guard, "Walk") == -1);
    EXPECT_EQ(errors.Take(), "");
}

// The idle talk: each time alarm 2 rings it is set again 250 to 900 steps on; a calm enemy (Walk
// below 2) with lines says one of them over its head, an enemy with an empty first line or a
// roused one says nothing.
struct TalkCase {
    const char* name;
    const char* first;  // line[0]; the other four hold "Quiet here."
    double walk;
    bool says;
};

class GameEnemyTalk : public GameHostiles, public ::testing::WithParamInterface<TalkCase> {};

TEST_P(GameEnemyTalk, CalmEnemiesWithLinesSayOne) {
    const TalkCase& c = GetParam();
    StartCity();
    CInstance* enemy = Hostile(obj::obj_Enemy1, 5000, 5000);
    const int32_t line = kVariableIdGameBase + Code_Variable_FindInstance("line");
    for (int32_t k = 0; k < 5; ++k) {
        qvl::Value text(k == 0 ? c.first : "Quiet here.");
        Variable_SetByIndex(enemy, line, k, const_cast<ScriptValue*>(text.Raw()));
    }
    SetVar(enemy, "Walk", c.walk);
    // With no player and no markers its Step neither rouses nor calms it.
    SetAlarm(enemy, 2, 1);
    Frames(1);
    const double next = Var(enemy, "alarm", 2).Real();
    EXPECT_GE(next, 250);
    EXPECT_LT(next, 900);
    EXPECT_EQ(Var(enemy, "saying") == 1, c.says);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GameEnemyTalk,
                         ::testing::Values(TalkCase{"Patrolling", "Move along.", 1, true},
                                           TalkCase{"OnGuard", "Move along.", -1, true},
                                           TalkCase{"Roused", "Move along.", 2, false},
                                           TalkCase{"NoFirstLine", "", 1, false}),
                         [](const ::testing::TestParamInfo<TalkCase>& info) { return std::string(info.param.name); });

// Keath and Virtha stand calm with the player in front of them until an attack object exists
// anywhere in the room; within six steps they turn aggressive, see the player and shoot.
struct TargetCase {
    int32_t object;
    double health, los;
};

class GameSideTargets : public GameHostiles, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(GameSideTargets, StayPassiveUntilAFightStarts) {
    const TargetCase& c = GetParam();
    StartCity(5000, 5000, true);
    Passive(obj::obj_Player);
    SetVar(player, "phy_active", false);
    CInstance* target = Hostile(c.object, 5300, 5000, 180);
    EXPECT_TRUE(Var(target, "Health") == c.health);
    EXPECT_TRUE(Var(target, "LOS") == c.los);
    EXPECT_TRUE(Var(target, "Weapon") == 3);
    Frames(60);
    EXPECT_TRUE(Var(target, "Agressive") == 0);
    EXPECT_TRUE(Var(target, "Alert") == 0);
    EXPECT_TRUE(Calm(target));
    EXPECT_EQ(Count(obj::obj_PistolBullet), 0u);
    // A punch far away, out of anybody's reach.
    Create(obj::obj_PunchHit, 9000, 9000);
    ASSERT_GE(Until([&] { return Var(target, "Agressive") == 1; }, 6), 0);
    ASSERT_GE(Until([&] { return Var(target, "Walk") == 2; }, 4), 0) << "its next look finds the player";
    EXPECT_TRUE(Var(target, "Alert") == 1);
    ASSERT_GE(Until([] { return Count(obj::obj_PistolBullet) > 0; }, 30), 0);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_PistolBullet), "From"), Num(target, "id"));
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Targets, GameSideTargets,
                         ::testing::Values(TargetCase{obj::obj_Keath, 300, 900}, TargetCase{obj::obj_Virtha, 200, 1000}));

// A car faster than 8 px a step that hits a guard knocks it down, hurts it and rouses every member of
// the enemy family; a slower one only sets the guard's damping.
TEST_F(GameHostiles, AGuardRunOverRousesEveryEnemy) {
    StartCity();
    CInstance* guard = Create(obj::obj_HuiGuard, 5000, 5000);
    EXPECT_TRUE(Var(guard, "Walk") == -1);
    EXPECT_TRUE(Var(guard, "LOS") == 600);
    const std::vector<CInstance*> family{guard, Create(obj::obj_Keath, 6000, 6000), Create(obj::obj_Enemy1, 7000, 5000),
                                         Create(obj::obj_Kubo, 4000, 4000)};
    CInstance* car = Make(obj::obj_Car1, 5000, 5600);
    auto hit = [&](double speed) {
        SetVar(car, "phy_speed_x", speed);
        ScriptValue result;
        Value_MakeReal(&result, 0);
        game::qvl_Object_obj_HuiGuard_Collision_11(guard, car, &result, 0, nullptr);
    };
    hit(5);
    EXPECT_TRUE(Var(guard, "Walk") == -1);
    EXPECT_DOUBLE_EQ(Num(guard, "phy_linear_damping"), 30 - 5 * 3);
    EXPECT_DOUBLE_EQ(Num(guard, "phy_angular_damping"), 1 + 5);
    for (CInstance* h : family) EXPECT_TRUE(Var(h, "Alert") == 0);
    hit(12);
    EXPECT_TRUE(Var(guard, "Walk") == 3);
    const double lost = 100 - Num(guard, "Health");
    EXPECT_GE(lost, 10 + 2 * 12);
    EXPECT_LT(lost, 20 + 2 * 12);
    for (CInstance* h : family) {
        EXPECT_TRUE(Var(h, "Agressive") == 1) << "object " << h->object_index;
        EXPECT_TRUE(Var(h, "Alert") == 1);
    }
    EXPECT_EQ(errors.Take(), "");
}

// The same through the world's own contact: a car sent fast at a standing guard knocks it down and
// rouses the others.
TEST_F(GameHostiles, AGuardHitByADrivenCarRousesEveryEnemy) {
    StartCity();
    CInstance* guard = Create(obj::obj_HuiGuard, 5000, 5000);
    const std::vector<CInstance*> others{Create(obj::obj_Virtha, 6000, 6000), Create(obj::obj_Enemy1, 7000, 5000)};
    CInstance* car = Make(obj::obj_Car1, 5000, 5260, 90);
    Frames(1);
    SetVar(car, "phy_speed_y", -25);
    ASSERT_GE(Until([&] { return Var(guard, "Walk") >= 3; }, 30), 0);
    EXPECT_LT(Num(guard, "Health"), 100 - (10 + 2 * 8));
    for (CInstance* h : others) {
        EXPECT_TRUE(Var(h, "Agressive") == 1) << "object " << h->object_index;
        EXPECT_TRUE(Var(h, "Alert") == 1);
    }
    EXPECT_EQ(errors.Take(), "");
}

// A mission room as the game's data holds it, its setup codes run, the player left out.
class GameMissionRoom : public GameHostiles {
protected:
    // Everything of obj_Enemy1's family, as its `with` sees it.
    static std::vector<CInstance*> Enemies() {
        std::vector<CInstance*> out;
        for (int32_t object : {obj::obj_Enemy1, obj::obj_Kubo, obj::obj_Thomas, obj::obj_Shuba})
            for (CInstance* i : All(object)) out.push_back(i);
        return out;
    }
    // Started and run for two frames: the codes and the enemies' first alarm have run.
    void StartRoom(const char* name, int32_t room, double mission) {
        for (int32_t i = 0; i < game::kRoomInstanceCount; ++i)
            if (game::kRoomInstances[i].room == room)
                Place(game::kRoomInstances[i].object, game::kRoomInstances[i].x, game::kRoomInstances[i].y, room);
        RoomLayout layout;
        std::string error;
        ASSERT_TRUE(GameLayout_Build(name, layout, error)) << error;
        layout.instances.erase(std::remove_if(layout.instances.begin(), layout.instances.end(),
                                              [](const LayoutInstance& i) { return i.object == obj::obj_Player; }),
                               layout.instances.end());
        GameLayout_AddTo(file, layout);
        // The view stands still and hides nobody: every patrol walks, not only those near the view.
        Passive(obj::obj_Camera);
        beforeStart = [mission] {
            GameInit();
            SetGlobal("PostFX", 0);
            SetGlobal("Mission", mission);
            // The shadow map's soft projections need textures this file does not hold.
            SetGlobal("ShadowQuality", 1);
        };
        file.Header().roomOrder = std::vector<int32_t>{room};
        // Walls draw their faces from textures this file does not hold: they draw nothing here.
        for (int32_t k = 0; k < file.Objects().Count(); ++k) {
            if (file.Objects().IsEmptySlot(k)) continue;
            Writer::Object& o = file.Objects()[k];
            if (o.parent == obj::obj_WallParent && o.events.size() > 8) o.events[8].clear();
        }
        Start();
        Frames(2);
        ASSERT_EQ(errors.Take(), "");
    }
    // The enemies plan their ways on the motion grid, which is blocked under every prop's box: each
    // marker of the routes, and each enemy where it was placed, stands on a free square of it; the
    // grid joins every patrol to each marker of its route.
    static void ExpectWaysOnTheGrid(const std::vector<CInstance*>& placed, const std::vector<CInstance*>& patrols) {
        const CGrid* grid = MotionGrid_Get(int32_t(Global("Grid").Real()));
        ASSERT_NE(grid, nullptr);
        auto cell = [grid](double x, double y) { return grid->GetCell(int32_t(x) / 32, int32_t(y) / 32); };
        auto freeSquare = [&cell](CInstance* i) { return cell(i->x, i->y) == 0; };
        // The controller forbids the squares of every solid thing, doors among them; each door, made
        // after it, frees the squares under its shut leaf, and a locked door leaves its own forbidden.
        // The middle of the leaf, 67 px from the hinge along the placed angle, shows which.
        for (int32_t object : {obj::obj_Door, obj::obj_DoorLocked}) {
            for (CInstance* d : All(object)) {
                const double a = -Num(d, "Rotate") * M_PI / 180;
                EXPECT_EQ(cell(d->x + 67 * std::cos(a), d->y - 67 * std::sin(a)), object == obj::obj_Door ? 0 : -1)
                    << "door " << d->id << " at " << d->x << "," << d->y;
            }
        }
        for (int32_t marker : {obj::obj_EPath1, obj::obj_EPath2, obj::obj_EPath3, obj::obj_EPath4, obj::obj_E2Path1,
                               obj::obj_E2Path2, obj::obj_E2Path3, obj::obj_E2Path4})
            for (CInstance* m : All(marker))
                EXPECT_TRUE(freeSquare(m)) << "marker " << m->id << " at " << m->x << "," << m->y;
        for (CInstance* e : placed) EXPECT_TRUE(freeSquare(e)) << "enemy " << e->id << " at " << e->x << "," << e->y;
        // Through the shut doors (a locked one stays forbidden).
        const double path = fntest::Call("path_add").real();
        for (CInstance* e : patrols) {
            const bool first = Var(e, "Path") == 1;
            for (int32_t marker : first ? std::vector<int32_t>{obj::obj_EPath1, obj::obj_EPath2, obj::obj_EPath3, obj::obj_EPath4}
                                        : std::vector<int32_t>{obj::obj_E2Path1, obj::obj_E2Path2, obj::obj_E2Path3, obj::obj_E2Path4})
                for (CInstance* m : All(marker))
                    EXPECT_TRUE(fntest::Call("mp_grid_path", Global("Grid").Real(), path, e->x, e->y, m->x, m->y, 1).real() == 1)
                        << "enemy " << e->id << " at " << e->x << "," << e->y << " to marker at " << m->x << "," << m->y;
        }
        fntest::Call("path_delete", path);
    }
};

// Every other mission room, laid out the same way, gives its patrols the same ways.
struct WaysCase {
    const char* name;
    int32_t room, mission;
};

class GameMissionRoomWays : public GameMissionRoom, public ::testing::WithParamInterface<WaysCase> {};

TEST_P(GameMissionRoomWays, EveryPatrolCanReachItsMarkers) {
    const WaysCase& c = GetParam();
    StartRoom(c.name, c.room, c.mission);
    const std::vector<CInstance*> placed = Enemies();
    ASSERT_FALSE(placed.empty());
    std::vector<CInstance*> patrols;
    for (CInstance* e : placed)
        if (Num(e, "Walk") >= 0) patrols.push_back(e);
    ExpectWaysOnTheGrid(placed, patrols);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameMissionRoomWays,
                         ::testing::Values(WaysCase{"rm_Mission7", game::rm::rm_Mission7, 7},
                                           WaysCase{"rm_Mission15", game::rm::rm_Mission15, 15},
                                           WaysCase{"rm_Mission19", game::rm::rm_Mission19, 19},
                                           WaysCase{"rm_Mission23", game::rm::rm_Mission23, 23},
                                           WaysCase{"rm_Mission27", game::rm::rm_Mission27, 27},
                                           WaysCase{"rm_Mission31", game::rm::rm_Mission31, 31},
                                           WaysCase{"rm_Mission35", game::rm::rm_Mission35, 35},
                                           WaysCase{"rm_Mission39", game::rm::rm_Mission39, 39}),
                         [](const ::testing::TestParamInfo<WaysCase>& info) { return std::string(info.param.name); });

// The shoot-out rooms as the game's data holds them, the player left out at first: the setup codes
// number the enemies and give them their weapons and routes; the patrols walk their own route's
// markers; a shot fired within 1,000 px rouses those it reaches, a death those of its object beside
// it, and the sight of the player those of its object within 1,000 px; a seer with a firearm fires
// at its weapon's cadence; once every enemy has no health left, each falls into a corpse and
// obj_Enemy1 no longer exists. One set-up of the room serves every step, the enemies calmed between.
struct RoomCase {
    const char* name;
    int32_t room, mission;
    bool numbered;       // the room's own code numbers its enemies
    size_t patrolsOn;    // patrols seen handed on to a next marker within 1,500 frames
};

class GameShootOutRooms : public GameMissionRoom, public ::testing::WithParamInterface<RoomCase> {
protected:
    static double Between(CInstance* a, double other) {
        return qvl::fn::distance_to_object(qvl::Scope(a, a), other).Real();
    }
    // Every living enemy back as its room set it: not alerted.
    void CalmAll() {
        for (CInstance* e : Enemies()) {
            SetVar(e, "Walk", placedWalk[e->id]);
            SetVar(e, "Alert", 0);
        }
    }
    std::map<int32_t, double> placedWalk;
};

TEST_P(GameShootOutRooms, PatrolledAlertedThenEmptied) {
    const RoomCase& c = GetParam();
    StartRoom(c.name, c.room, c.mission);
    const std::vector<CInstance*> placed = Enemies();
    ASSERT_FALSE(placed.empty());
    const double count = c.numbered ? Global("EnemyMax").Real() : 0;
    if (c.numbered) EXPECT_EQ(double(placed.size()), count);
    std::set<double> numbers;
    std::vector<CInstance*> patrols;
    for (CInstance* e : placed) {
        placedWalk[e->id] = Num(e, "Walk");
        numbers.insert(Num(e, "N"));
        if (c.numbered) EXPECT_TRUE(Global("EnemyN", int32_t(Num(e, "N"))) == 1);
        EXPECT_GE(Num(e, "Weapon"), 1);
        EXPECT_LE(Num(e, "Weapon"), 7);
        if (Num(e, "Walk") < 0) continue;
        patrols.push_back(e);
        // Alarm 1 has given it the second marker of its own route.
        const int32_t second = Var(e, "Path") == 1 ? obj::obj_EPath2 : obj::obj_E2Path2;
        EXPECT_EQ(ObjectOf(Var(e, "Target")), second);
    }
    if (c.numbered) {
        EXPECT_EQ(numbers.size(), placed.size());
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), count);
        // Numbered as `with` visits them: the last enemy record gets 1, the one before it 2, and so on.
        std::vector<CInstance*> byRecord = placed;
        std::sort(byRecord.begin(), byRecord.end(), [](CInstance* a, CInstance* b) { return a->id > b->id; });
        for (size_t k = 0; k < byRecord.size(); ++k) EXPECT_EQ(Num(byRecord[k], "N"), double(k + 1));
    } else {
        EXPECT_EQ(numbers, std::set<double>{0}) << "a room without its own code leaves them unnumbered";
    }
    ASSERT_FALSE(patrols.empty());
    ExpectWaysOnTheGrid(placed, patrols);
    // The patrols move on from marker to marker of their own route. Each one's way is planned in
    // the room as it runs: right after a plan (its countdown just set) the path ends on the marker
    // it walks to, and it leaves the square it was placed on.
    std::map<CInstance*, std::set<double>> reached;
    std::map<CInstance*, std::pair<double, double>> placedAt;
    std::set<CInstance*> planned, walked;
    for (CInstance* e : patrols) placedAt[e] = {e->x, e->y};
    size_t handedOn = 0;
    for (int f = 0; f < 1500 && (handedOn < c.patrolsOn || planned.size() < patrols.size() || walked.size() < patrols.size());
         ++f) {
        Frames(1);
        handedOn = 0;
        for (CInstance* e : patrols) {
            reached[e].insert(Num(e, "Target"));
            if (reached[e].size() > 1) ++handedOn;
            if (std::hypot(e->x - placedAt[e].first, e->y - placedAt[e].second) > 64) walked.insert(e);
            CInstance* target = Instance_FindById(int32_t(Num(e, "Target")));
            const double path = Num(e, "path1");
            const double points = fntest::Call("path_get_number", path).real();
            if (target && Num(e, "ptimer") == 31 && points > 0 &&
                fntest::Call("path_get_point_x", path, points - 1).real() == std::trunc(target->x) &&
                fntest::Call("path_get_point_y", path, points - 1).real() == std::trunc(target->y))
                planned.insert(e);
        }
    }
    for (CInstance* e : patrols) {
        EXPECT_TRUE(planned.count(e)) << "enemy " << e->id << " never planned a way to its marker";
        EXPECT_TRUE(walked.count(e)) << "enemy " << e->id << " stayed where it was placed, at " << placedAt[e].first
                                     << "," << placedAt[e].second;
    }
    for (CInstance* e : patrols) {
        const int32_t family[2][4] = {{obj::obj_EPath1, obj::obj_EPath2, obj::obj_EPath3, obj::obj_EPath4},
                                      {obj::obj_E2Path1, obj::obj_E2Path2, obj::obj_E2Path3, obj::obj_E2Path4}};
        const auto& own = family[Var(e, "Path") == 1 ? 0 : 1];
        for (double t : reached[e]) EXPECT_NE(std::find(own, own + 4, ObjectOf(t)), own + 4);
    }
    EXPECT_GE(handedOn, c.patrolsOn) << "of " << patrols.size() << " patrolling enemies";
    EXPECT_EQ(errors.Take(), "");

    // The one who will see the player: a patrol of obj_Enemy1 with a firearm, on its way along a
    // planned path (whose heading is clear of walls).
    CInstance* seer = nullptr;
    for (CInstance* e : patrols)
        if (!seer && e->object_index == obj::obj_Enemy1 && Num(e, "Weapon") >= 3 && e->path_index >= 0) seer = e;
    ASSERT_NE(seer, nullptr);

    {
        SCOPED_TRACE("a shot fired nearby");
        CalmAll();
        const std::vector<CInstance*> living = Enemies();
        // A spot some way off one enemy, from which some are clearly within reach and some clearly
        // beyond it.
        double sx = 0, sy = 0;
        bool found = false;
        for (CInstance* e : living) {
            for (double r : {900.0, 1100.0, 1300.0}) {
                for (int k = 0; k < 8 && !found; ++k) {
                    const double x = e->x + r * std::cos(k * M_PI / 4), y = e->y + r * std::sin(k * M_PI / 4);
                    size_t within = 0, beyond = 0, unclear = 0;
                    for (CInstance* o : living) {
                        const double d = std::hypot(o->x - x, o->y - y);
                        ++(d < 850 ? within : d > 1150 ? beyond : unclear);
                    }
                    if (within > 0 && beyond > 0 && unclear == 0) {
                        sx = x;
                        sy = y;
                        found = true;
                    }
                }
            }
        }
        ASSERT_TRUE(found);
        CInstance* shot = Create(obj::obj_PistolBullet, sx, sy);
        for (CInstance* e : living) {
            const bool within = Between(e, shot->id) < 1000;
            EXPECT_EQ(Var(e, "Walk") == 2, within) << "enemy " << e->id;
        }
        qvl::fn::instance_destroy(qvl::Scope(shot, shot));
    }

    {
        SCOPED_TRACE("a neighbour's death");
        CalmAll();
        // One of obj_Enemy1's own instances, with another of the object set down beside it as a
        // guard; the rest of the family as they stand.
        std::vector<CInstance*> own = All(obj::obj_Enemy1);
        own.erase(std::remove(own.begin(), own.end(), seer), own.end());
        ASSERT_GE(own.size(), 2u);
        CInstance *dying = own[0], *beside = own[1];
        SetVar(beside, "phy_position_x", dying->x + 90);
        SetVar(beside, "phy_position_y", dying->y);
        SetVar(beside, "Walk", -1);
        const double number = Num(dying, "N");
        SetVar(dying, "Health", 0);
        const size_t corpses = Count(obj::obj_NPCDead);
        const double id = dying->id;
        // Who is beyond its reach is measured as it falls, up to its last step.
        std::map<CInstance*, double> apart;
        ASSERT_GE(Until([&] {
                      if (!Exists(id)) return true;
                      for (CInstance* e : Enemies())
                          if (e != dying) apart[e] = Between(e, id);
                      return false;
                  }, 40), 0);
        EXPECT_EQ(Count(obj::obj_NPCDead), corpses + 1);
        EXPECT_TRUE(Var(beside, "Walk") == 2);
        size_t calm = 0;
        for (const auto& [e, d] : apart) {
            if (e->object_index == obj::obj_Enemy1 && d < 150) continue;
            EXPECT_TRUE(Calm(e)) << "enemy " << e->id << " " << d << " px away";
            ++calm;
        }
        EXPECT_GT(calm, 0u);
        if (c.numbered) EXPECT_TRUE(Global("EnemyN", int32_t(number)) == 0);
    }

    {
        SCOPED_TRACE("the player in sight");
        CalmAll();
        // A walking enemy with a firearm; the view beside it (enemies look only near it), and the
        // player ahead of it on its planned way, which its path keeps clear of walls.
        CInstance* camera = First(obj::obj_Camera);
        SetVar(camera, "x", seer->x);
        SetVar(camera, "y", seer->y);
        const double heading = Num(seer, "direction");
        const double px = seer->x + 150 * std::cos(heading * M_PI / 180);
        const double py = seer->y - 150 * std::sin(heading * M_PI / 180);
        SetVar(seer, "phy_rotation", -heading);
        SetVar(seer, "dir", heading);
        // The player stands where it is put, and lives through the shots.
        player = Create(obj::obj_Player, px, py);
        SetVar(player, "phy_active", false);
        SetGlobal("Health", 1e9);
        ASSERT_GE(Until([&] { return Var(seer, "Walk") == 2; }, 6), 0);
        EXPECT_TRUE(Var(seer, "Alert") == 1);
        for (CInstance* e : All(obj::obj_Enemy1)) {
            const double d = Between(e, seer->id);
            if (d < 1000) EXPECT_TRUE(Var(e, "Walk") == 2) << "enemy " << e->id << " " << d << " px away";
        }
        // It fires at its weapon's cadence, every projectile its own.
        constexpr int32_t kShots[8] = {-1, -1, -1, obj::obj_PistolBullet, obj::obj_ShotgunBullet,
                                       obj::obj_UziBullet, obj::obj_RifleBullet, obj::obj_SniperBullet};
        const int32_t weapon = int32_t(Num(seer, "Weapon"));
        const int delay = int(Global("WeaponFR", weapon).Real());
        std::set<CInstance*> seen;
        std::vector<int> shots;
        for (int f = 0; f < 3 * delay + 12 && shots.size() < 3; ++f) {
            Frames(1);
            bool fired = false;
            for (CInstance* b : All(kShots[weapon]))
                if (seen.insert(b).second && Num(b, "From") == seer->id) fired = true;
            if (fired) shots.push_back(f);
        }
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_EQ(shots[1] - shots[0], delay);
        EXPECT_EQ(shots[2] - shots[1], delay);
    }
    EXPECT_EQ(errors.Take(), "");

    // Every enemy's health gone: each falls and becomes a corpse.
    const std::vector<CInstance*> living = Enemies();
    for (CInstance* e : living) SetVar(e, "Health", 0);
    const auto corpses = Appearing(obj::obj_NPCDead, 30);
    size_t made = 0;
    for (const auto& frame : corpses) made += frame.second;
    EXPECT_EQ(made, living.size()) << "a corpse each (corpses far from the view go soon after)";
    EXPECT_FALSE(qvl::fn::instance_exists(qvl::Scope(Code_GlobalSelf(), Code_GlobalSelf()), obj::obj_Enemy1));
    for (int32_t n = c.numbered ? 1 : 0; n <= int32_t(count); ++n) EXPECT_TRUE(Global("EnemyN", n) == 0) << "enemy " << n;
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Rooms, GameShootOutRooms,
                         ::testing::Values(RoomCase{"rm_Mission3", game::rm::rm_Mission3, 3, false, 2},
                                           RoomCase{"rm_Mission11", game::rm::rm_Mission11, 11, true, 2}),
                         [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

// The tailed car's driver in mission 33: he says he gets out, walks to his place, and once there he
// goes and the comic pages show; killed on the way, he leaves his pistol and fails the mission.
TEST_F(GameHostiles, TheTailedCarsDriverWalksToHisPlace) {
    StartCity(5000, 5000, true);
    Passive(obj::obj_Player);
    SetGlobal("Mission", 33);
    CInstance* driver = Create(obj::obj_M5NPC, 5300, 5300);
    EXPECT_TRUE(Var(driver, "Health") == 100);
    EXPECT_TRUE(Var(driver, "TargetX") == 42925);
    EXPECT_TRUE(Var(driver, "TargetY") == 8931);
    EXPECT_TRUE(Var(player, "saying") == 1) << "the line shows over the player";
    // His place brought near.
    SetVar(driver, "TargetX", 5300);
    SetVar(driver, "TargetY", 5700);
    const double id = Num(driver, "id");
    ASSERT_GE(Until([&] { return !Exists(id); }, 600), 0);
    EXPECT_EQ(Count(obj::obj_CutScene), 1u);
    EXPECT_EQ(Count(obj::obj_MissionFailed), 0u);
    EXPECT_EQ(Count(obj::obj_Pistol), 1u) << "his pistol stays";
    // Another, killed: the mission fails.
    CInstance* second = Create(obj::obj_M5NPC, 5300, 5300);
    SetVar(second, "Health", 0);
    qvl::fn::instance_destroy(qvl::Scope(second, second));
    Frames(1);
    EXPECT_EQ(Count(obj::obj_MissionFailed), 1u);
    EXPECT_EQ(errors.Take(), "");
}

// The story's own cars as their Creates set them up: their body, paint and driving constants, who
// drives and how, who gets out, the guide, the damage at which the driver leaves, what they first
// steer for, and the AI traffic the racers and the chaser clear away.
struct CarBuild {
    int32_t paint;      // the car family whose quarters, door and mask it wears
    double centreX;     // the body's centre of mass ahead of its origin
    double maxSpeed, acc, turn, maxDamage;
    double pdise, pdire;  // the driver's door point from the origin
    double cldis;         // the lights from the origin along the car (0: the mask's box not given)
    double driveSound;
    bool changesSpeed;    // ChangeSpeed 1000
    bool racer;           // Won 0
};
constexpr CarBuild kCar13{13, 30, 36, 600, 5000, 1000, 130.42, 101.05, 165, game::snd_Drive1, false, false};
constexpr CarBuild kCar13Chaser{13, 30, 36, 600, 5000, 1000, 130.42, 101.05, 165, game::snd_Drive1, true, false};

struct MissionCarCase {
    const char* name;
    int32_t object;
    double mission;  // the story stage that makes it
    CarBuild build;
    double driving, npc, npcObject, spawn, maxDamageExit, carWait, pathCheck, carSpd;
    double guideDx, guideDy, guideDistance;  // guideDistance 0: no guide
    bool clearsTraffic;
};

class GameMissionCars : public GameHostiles, public ::testing::WithParamInterface<MissionCarCase> {};

TEST_P(GameMissionCars, SetUpAsTheirStoryNeeds) {
    const MissionCarCase& c = GetParam();
    const CarBuild& b = c.build;
    StartCity();
    SetGlobal("Mission", c.mission);
    // Two route nodes, the nearer one a guided car's first target.
    CInstance* near = Create(obj::obj_MCPath, 5300, 5000);
    Create(obj::obj_MCPath, 5900, 5000);
    CInstance* traffic = Make(obj::obj_Car1, 4000, 4000);
    SetVar(traffic, "Driving", 4);
    CInstance* parked = Make(obj::obj_Car1, 6000, 4000);
    // The player's car, which the chaser chases.
    SetGlobal("Car", Num(parked, "id"));
    CInstance* car = Make(c.object, 5000, 5000);
    const game::Paint paint = game::PaintSet(b.paint);
    EXPECT_DOUBLE_EQ(Num(car, "p1"), paint.q1);
    EXPECT_DOUBLE_EQ(Num(car, "p4"), paint.q4);
    EXPECT_DOUBLE_EQ(Num(car, "p5"), paint.door);
    EXPECT_DOUBLE_EQ(Num(car, "sprite_index"), paint.mask);
    EXPECT_NEAR(Num(car, "phy_com_x") - car->x, b.centreX, 0.01);
    EXPECT_NEAR(Num(car, "phy_com_y") - car->y, 0, 0.01);
    EXPECT_TRUE(Var(car, "MaxSpeed") == b.maxSpeed);
    EXPECT_TRUE(Var(car, "Acc") == b.acc);
    EXPECT_TRUE(Var(car, "Turn") == b.turn);
    EXPECT_TRUE(Var(car, "MaxDamage") == b.maxDamage);
    EXPECT_NEAR(Num(car, "PDISE"), b.pdise, 0.01);
    EXPECT_NEAR(Num(car, "PDIRE"), b.pdire, 0.01);
    if (b.cldis > 0) {
        EXPECT_NEAR(Num(car, "CLDIS"), b.cldis, 0.01);
        EXPECT_NEAR(Num(car, "CLDIR"), 0, 0.01);
        EXPECT_NEAR(Num(car, "CLDIS2"), b.cldis, 0.01);
        EXPECT_NEAR(Num(car, "CLDIR2"), 180, 0.01);
    }
    CInstance* light = Instance_FindById(int32_t(Num(car, "CarLights")));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->object_index, obj::obj_CarLight);
    EXPECT_DOUBLE_EQ(Num(light, "Parent2"), Num(car, "id"));
    EXPECT_TRUE(Var(car, "DriveSound") == b.driveSound);
    EXPECT_TRUE(Var(car, "Driving") == c.driving);
    EXPECT_TRUE(Var(car, "NPC") == c.npc);
    EXPECT_TRUE(Var(car, "NPC_Object") == c.npcObject);
    EXPECT_TRUE(Var(car, "Spawn") == c.spawn);
    EXPECT_NEAR(Num(car, "MaxDamageExit"), c.maxDamageExit, 0.01);
    EXPECT_TRUE(Var(car, "CarWait") == c.carWait);
    EXPECT_TRUE(Var(car, "Horn") == 1);
    EXPECT_TRUE(Var(car, "KillCount") == 0);
    // Set only by the cars that use them.
    if (b.changesSpeed) EXPECT_TRUE(Var(car, "ChangeSpeed") == 1000);
    else EXPECT_FALSE(Var(car, "ChangeSpeed").IsNumber());
    if (b.racer) EXPECT_TRUE(Var(car, "Won") == 0);
    else EXPECT_FALSE(Var(car, "Won").IsNumber());
    if (c.driving != 0) {
        EXPECT_TRUE(Var(car, "PathCollisionCheck") == c.pathCheck);
        EXPECT_TRUE(Var(car, "CarSpd") == c.carSpd);
        EXPECT_TRUE(Var(car, "efscale") == 0.7);
        EXPECT_TRUE(Var(car, "direction") == 0);
        // A guided car steers first for the nearest route node; the chaser names no car, since
        // the nearest of an instance id finds none.
        EXPECT_TRUE(Var(car, "Target") == (c.guideDistance > 0 ? Num(near, "id") : -4));
        EXPECT_TRUE(Var(car, "PrevTarget2") == -4);
    } else {
        EXPECT_TRUE(Var(car, "Target") == -4);
    }
    EXPECT_TRUE(Var(car, "PrevTarget") == -4);
    const std::vector<CInstance*> guides = All(obj::obj_CarGuide);
    if (c.guideDistance > 0) {
        ASSERT_EQ(guides.size(), 1u);
        EXPECT_DOUBLE_EQ(Num(car, "Guide"), Num(guides[0], "id"));
        EXPECT_DOUBLE_EQ(guides[0]->x - car->x, c.guideDx);
        EXPECT_DOUBLE_EQ(guides[0]->y - car->y, c.guideDy);
        EXPECT_TRUE(Var(guides[0], "TargetNo") == 2);
        EXPECT_DOUBLE_EQ(Num(guides[0], "Maker"), Num(car, "id"));
        // The guide keeps its own distance unless the car sets one.
        EXPECT_TRUE(Var(guides[0], "Distance") == c.guideDistance);
    } else {
        EXPECT_TRUE(guides.empty());
    }
    EXPECT_EQ(Exists(Num(traffic, "id")), !c.clearsTraffic);
    EXPECT_TRUE(Exists(Num(parked, "id")));
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cars, GameMissionCars,
    ::testing::Values(
        // Mission 5 tails this car: its guide 400 px to its right; mission 33 tails it with the
        // guide above it, as every other guided car has it.
        MissionCarCase{"EnemyCar1", obj::obj_EnemyCar1, 5, kCar13, 6, 2, obj::obj_M5NPC, 0, 1000 / 1.5, 0, 1, 20, 400,
                       0, 400, false},
        MissionCarCase{"EnemyCar1InMission33", obj::obj_EnemyCar1, 33, kCar13, 6, 2, obj::obj_M5NPC, 0, 1000 / 1.5, 0,
                       1, 20, 0, -400, 400, false},
        MissionCarCase{"Limo", obj::obj_Limo, 9, {19, -70, 29, 1000, 5500, 120, 105.59, 61.74, 0, game::snd_Drive3, false, false},
                       0, 0, obj::obj_NPC, 1, 120 / 1.5, 0, 0, 0, 0, 0, 0, false},
        MissionCarCase{"DinoCar", obj::obj_DinoCar, 17, {11, 30, 36, 600, 5000, 100, 130.42, 101.05, 0, game::snd_Drive1, true, true},
                       6, 1, obj::obj_NPC, 1, 100 / 1.2, 0, 0, 55, 0, -400, 300, true},
        MissionCarCase{"ThomasCar", obj::obj_ThomasCar, 25, {10, 30, 36, 600, 5000, 1000, 130.42, 101.05, 0, game::snd_Drive1, true, true},
                       6, 1, obj::obj_NPC, 1, 1000 / 1.2, 0, 0, 55, 0, -400, 300, true},
        MissionCarCase{"EnemyCar", obj::obj_EnemyCar, 29, kCar13Chaser, 4.1, 1, obj::obj_EnemyNPCCar, 1, 1000 / 1.2, 300,
                       0, 55, 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<MissionCarCase>& info) { return std::string(info.param.name); });

// The chasing car waits out its CarWait while the player is on foot, then stops, and its driver
// gets out alarmed with the rifle and fights: he closes in on the player and fires.
TEST_F(GameHostiles, TheChaserLetsItsDriverOutOnceItsWaitIsOver) {
    StartCity(5000, 5000, true);
    Passive(obj::obj_Player);
    SetVar(player, "phy_active", false);
    SetGlobal("Health", 1e9);
    CInstance* car = Make(obj::obj_EnemyCar, 5000, 5700);
    SetVar(car, "CarWait", 3);
    ASSERT_GE(Until([&] { return Var(car, "Driving") == 5; }, 30), 0);
    ASSERT_GE(Until([] { return Count(obj::obj_EnemyNPCCar) == 1; }, 30), 0);
    CInstance* driver = First(obj::obj_EnemyNPCCar);
    EXPECT_TRUE(Var(car, "NPC") == 0);
    EXPECT_TRUE(Var(driver, "Weapon") == 6);
    Frames(1);
    EXPECT_TRUE(Var(driver, "Walk") == 2);
    EXPECT_TRUE(Var(driver, "Target") == obj::obj_Player);
    ASSERT_GE(Until([] { return Count(obj::obj_RifleBullet) > 0; }, 300), 0);
    EXPECT_DOUBLE_EQ(Num(First(obj::obj_RifleBullet), "From"), Num(driver, "id"));
    EXPECT_EQ(errors.Take(), "");
}

// Boris, the player's companion, in a mission interior of his own with the player standing still.
class GameBoris : public GameHostiles {
protected:
    void StartInterior(double px, double py) {
        Place(obj::obj_Game, 0, 0, rm::rm_Mission15);
        Passive(obj::obj_Camera);
        Passive(obj::obj_LightMap);
        Passive(obj::obj_Player);
        Place(obj::obj_Camera, int32_t(px), int32_t(py), rm::rm_Mission15);
        Place(obj::obj_Player, int32_t(px), int32_t(py), rm::rm_Mission15);
        beforeStart = [] {
            GameInit();
            SetGlobal("PostFX", 0);
            SetGlobal("ShadowQuality", 1);
        };
        file.Header().roomOrder = std::vector<int32_t>{rm::rm_Mission15};
        Start();
        SetVar(First(obj::obj_Game), "visible", 0);
        player = First(obj::obj_Player);
        SetGlobal("Health", 1e9);
    }
    static double Apart(CInstance* a, CInstance* b) { return std::hypot(a->x - b->x, a->y - b->y); }
};

// He is no enemy and keeps to the player; he takes the nearest enemy as his target and fires his
// own bullets at the enemies, each hit taking 55 to 65 of its health. Killed, he falls into a
// corpse.
TEST_F(GameBoris, KeepsToThePlayerAndShootsTheEnemiesHeSees) {
    StartInterior(3000, 3000);
    CInstance* boris = Create(obj::obj_Boris, 3500, 3000);
    const double id = Num(boris, "id");
    EXPECT_FALSE(qvl::fn::instance_exists(qvl::Scope(Code_GlobalSelf(), Code_GlobalSelf()), obj::obj_Enemy1));
    ASSERT_GE(Until([&] { return Apart(boris, player) < 250; }, 400), 0) << "he walks up to the player";
    EXPECT_TRUE(Var(boris, "EnemyTarget") == -4);
    EXPECT_EQ(Count(obj::obj_BorisBullet), 0u);

    // Two enemies looking away from them both: the nearer behind a wall, the other in the open.
    const double bx = boris->x, by = boris->y;
    CInstance* hidden = Hostile(obj::obj_Enemy1, bx, by + 300, 270);
    for (double x = bx - 96; x <= bx + 96; x += 64) Create(obj::obj_ParentBlock, x - 32, by + 150);
    CInstance* seen = Hostile(obj::obj_Enemy1, bx + 450, by, 0);
    Frames(10);
    EXPECT_TRUE(Var(boris, "EnemyTarget") == Num(hidden, "id")) << "the nearest is his target";

    qvl::fn::instance_destroy(qvl::Scope(hidden, hidden));
    std::vector<int> shots;
    std::set<CInstance*> bullets;
    double firstHit = -1;
    for (int f = 0; f < 200 && (shots.size() < 2 || firstHit < 0); ++f) {
        Frames(1);
        for (CInstance* b : All(obj::obj_BorisBullet)) {
            if (!bullets.insert(b).second) continue;
            EXPECT_DOUBLE_EQ(Num(b, "From"), id);
            shots.push_back(f);
        }
        if (firstHit < 0 && Num(seen, "Health") < 100) firstHit = 100 - Num(seen, "Health");
    }
    EXPECT_TRUE(Var(boris, "EnemyTarget") == Num(seen, "id"));
    EXPECT_TRUE(Var(boris, "Alert") == 1);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_GE(firstHit, 55);
    EXPECT_LT(firstHit, 65.0001);

    SetVar(boris, "Health", 0);
    const size_t corpses = Count(obj::obj_NPCDead);
    ASSERT_GE(Until([&] { return !Exists(id); }, 40), 0);
    EXPECT_EQ(Count(obj::obj_NPCDead), corpses + 1);
    EXPECT_EQ(errors.Take(), "");
}

// With fists or the bat he swings at an enemy within reach: the hit lands 50 px ahead of him in
// the eighth step of the swing, and is his.
struct BorisSwingCase {
    double weapon;
    int32_t hit;
};

class GameBorisSwings : public GameBoris, public ::testing::WithParamInterface<BorisSwingCase> {};

TEST_P(GameBorisSwings, LandFiftyPixelsAhead) {
    const BorisSwingCase& c = GetParam();
    StartInterior(3000, 3000);
    CInstance* boris = Create(obj::obj_Boris, 3000, 3200);
    SetVar(boris, "Weapon", c.weapon);
    CInstance* enemy = Hostile(obj::obj_Enemy1, 3060, 3200, 0);
    // Neither walks off: the swing is measured where they stand.
    SetVar(enemy, "phy_active", false);
    SetVar(boris, "phy_active", false);
    ASSERT_GE(Until([&] { return Count(c.hit) > 0; }, 60), 0);
    CInstance* hit = First(c.hit);
    EXPECT_DOUBLE_EQ(Num(hit, "From"), Num(boris, "id"));
    const double a = -Num(boris, "phy_rotation") * M_PI / 180;
    EXPECT_NEAR(hit->x, Num(boris, "phy_position_x") + 50 * std::cos(a), 0.01);
    EXPECT_NEAR(hit->y, Num(boris, "phy_position_y") - 50 * std::sin(a), 0.01);
    EXPECT_TRUE(Var(boris, "PunchAnim") == 8);
    EXPECT_EQ(Count(obj::obj_BorisBullet), 0u);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Weapons, GameBorisSwings,
                         ::testing::Values(BorisSwingCase{1, obj::obj_PunchHit}, BorisSwingCase{2, obj::obj_BatHit}));

}  // namespace
