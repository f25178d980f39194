// What the hits tell the storefront, through the fake client library: the chair, bat and punch
// statistics and achievements, the two shooting achievements, the blast's crowd; and nothing at
// all while the game's store flag is off.
#include "tests/game/GameHitSupport.h"
#include "tests/game/GameStoreSupport.h"

namespace {

using namespace gamehit;

class GameHitStore : public GameHit {
protected:
    GameHitStore() {
        for (const char* name : {"totalchairs", "chairs", "baseball"}) fake->statInts[name] = 0;
        for (const char* name : {"ach_Just_Like", "ach_Saving_Bullets", "ach_GG_EZ", "ach_Smash_Smash", "ach_Chair_Master",
                                 "ach_No_Idea", "ach_Boooom"})
            fake->achievements[name] = false;
    }
    void SetUp() override {
        store.Start();
        ASSERT_TRUE(Steam_IsInitialised());
        beforeStart = [] { SetGlobal("steam_api", 1); };
        StartRoom(true, 3000, 5000, 5000, 5000);
        SetGlobal("steam_api", 1);
    }
    gametest::FakeStore store{folders.game};
    FakeSteam* fake = store.fake;
};

// Every throw counts in "totalchairs"; every chair on an enemy in "chairs", the tenth with
// "ach_Chair_Master"; chairs on pedestrians do not count; a chair through a whole window unlocks
// "ach_No_Idea", a broken one nothing.
TEST_F(GameHitStore, Chairs) {
    fake->statInts["chairs"] = 8;
    CInstance* broken = Window(8000, 5000);
    SetVar(broken, "Broken", 2);
    Strike(obj::obj_ThrowHit, 8000, 5000, Id(player));
    Character(obj::obj_NPC, 9000, 5000);
    Strike(obj::obj_ThrowHit, 9000, 5000, Id(player));
    Frames(1);
    EXPECT_EQ(fake->statInts["totalchairs"], 2);
    EXPECT_EQ(fake->statInts["chairs"], 8);
    EXPECT_FALSE(fake->achievements["ach_No_Idea"]);
    Character(obj::obj_Enemy1, 4000, 5000);
    Strike(obj::obj_ThrowHit, 4000, 5000, Id(player));
    Frames(1);
    EXPECT_EQ(fake->statInts["chairs"], 9);
    EXPECT_FALSE(fake->achievements["ach_Chair_Master"]);
    Character(obj::obj_Kubo, 5000, 5000, 300);
    Strike(obj::obj_ThrowHit, 5000, 5000, Id(player));
    Window(6000, 5000);
    Strike(obj::obj_ThrowHit, 6000, 5000, Id(player));
    Frames(1);
    EXPECT_EQ(fake->statInts["totalchairs"], 5);
    EXPECT_EQ(fake->statInts["chairs"], 10);
    EXPECT_TRUE(fake->achievements["ach_Chair_Master"]);
    EXPECT_TRUE(fake->achievements["ach_No_Idea"]);
}

// "baseball" counts the swings that leave a character at 0 or below, a body already down
// included; the fiftieth unlocks "ach_Smash_Smash".
TEST_F(GameHitStore, Baseball) {
    fake->statInts["baseball"] = 48;
    Character(obj::obj_Enemy1, 4000, 5000, 100);
    Character(obj::obj_NPC, 5000, 5000, -20);
    Strike(obj::obj_BatHit, 4000, 5000);
    Strike(obj::obj_BatHit, 5000, 5000);
    Frames(1);
    EXPECT_EQ(fake->statInts["baseball"], 49);
    EXPECT_FALSE(fake->achievements["ach_Smash_Smash"]);
    Strike(obj::obj_BatHit, 4000, 5000);
    Frames(1);
    EXPECT_EQ(fake->statInts["baseball"], 50);
    EXPECT_TRUE(fake->achievements["ach_Smash_Smash"]);
}

// An armed enemy punched down unlocks "ach_GG_EZ"; one with fists or a bat does not.
TEST_F(GameHitStore, PunchingDownAnArmedEnemy) {
    CInstance* batter = Character(obj::obj_Enemy1, 4000, 5000, 5);
    SetVar(batter, "Weapon", 2);
    Strike(obj::obj_PunchHit, 4000, 5000);
    Frames(1);
    EXPECT_LE(Num(batter, "Health"), 0);
    EXPECT_FALSE(fake->achievements["ach_GG_EZ"]);
    CInstance* gunman = Character(obj::obj_Enemy1, 5000, 5000, 5);
    SetVar(gunman, "Weapon", 3);
    Strike(obj::obj_PunchHit, 5000, 5000);
    Frames(1);
    EXPECT_TRUE(fake->achievements["ach_GG_EZ"]);
}

// "ach_Just_Like": an enemy at 0 or below after a bullet while the player vaults, whoever shot.
TEST_F(GameHitStore, AKillWhileVaulting) {
    Character(obj::obj_Enemy1, 4000, 5000, 50);
    Strike(obj::obj_PistolBullet, 4000, 5000);
    Frames(1);
    EXPECT_FALSE(fake->achievements["ach_Just_Like"]) << "not vaulting";
    SetVar(player, "Jump", 1.1);
    Character(obj::obj_Enemy1, 5000, 5000, 30);
    Strike(obj::obj_UziBullet, 5000, 5000);
    Frames(1);
    EXPECT_TRUE(fake->achievements["ach_Just_Like"]);
}

// "ach_Saving_Bullets": the player's sniper bullet making its second counted hit, a pedestrian
// and an enemy alike; an enemy's never.
TEST_F(GameHitStore, TwoWithOneSniperBullet) {
    Character(obj::obj_NPC, 5000 + 4 * 80, 5500);
    Character(obj::obj_Enemy1, 5000 + 8 * 80, 5500);
    Launch(obj::obj_SniperBullet, 5000, 5500, 0, 0);
    Frames(12);
    EXPECT_FALSE(fake->achievements["ach_Saving_Bullets"]);
    Character(obj::obj_Enemy1, 5000 + 4 * 80, 6500);
    Character(obj::obj_Enemy1, 5000 + 8 * 80, 6500);
    Launch(obj::obj_SniperBullet, 5000, 6500, 0, Id(player));
    Frames(12);
    EXPECT_TRUE(fake->achievements["ach_Saving_Bullets"]);
}

// "ach_Boooom": four or more enemies and pedestrians in the blast's square at its making.
TEST_F(GameHitStore, ACrowdInTheBlast) {
    Character(obj::obj_Enemy1, 6000, 5100);
    Character(obj::obj_NPC, 6100, 5000);
    Character(obj::obj_Cop, 5900, 5000);
    Strike(obj::obj_Explode, 6000, 5000);
    EXPECT_FALSE(fake->achievements["ach_Boooom"]) << "three";
    Character(obj::obj_Enemy1, 8000, 5100);
    Character(obj::obj_NPC, 8100, 5000);
    Character(obj::obj_CopRiot, 7900, 5000);
    Character(obj::obj_Kubo, 8150, 5150);
    Strike(obj::obj_Explode, 8000, 5000);
    EXPECT_TRUE(fake->achievements["ach_Boooom"]);
}

// With the game's store flag off the hits ask nothing of the store.
TEST_F(GameHitStore, NothingWhileTheStoreFlagIsOff) {
    SetGlobal("steam_api", 0);
    Character(obj::obj_Enemy1, 4000, 5000, 5);
    Strike(obj::obj_ThrowHit, 4000, 5000, Id(player));
    Character(obj::obj_NPC, 5000, 5000, 5);
    Strike(obj::obj_BatHit, 5000, 5000);
    Window(6000, 5000);
    Strike(obj::obj_ThrowHit, 6000, 5000, Id(player));
    Frames(1);
    EXPECT_EQ(fake->statInts["totalchairs"], 0);
    EXPECT_EQ(fake->statInts["chairs"], 0);
    EXPECT_EQ(fake->statInts["baseball"], 0);
    EXPECT_FALSE(fake->achievements["ach_No_Idea"]);
}

}  // namespace
