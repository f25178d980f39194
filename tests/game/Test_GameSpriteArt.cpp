// The kind rule of the stand-in pictures: every sprite the game can show is drawn in the shape
// and colour family of its kind, people step, punch and fall frame by frame and can be told
// apart, and only the markers of objects that are never drawn keep the shared white entry.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Game/Tables/Table_Resources.h"
#include "tools/game_data/GameArt.h"
#include "tools/game_data/GameDataBuild.h"

namespace {

using game::ArtKind;

const game::SpriteRecord& Sprite(const char* name) {
    for (int32_t i = 0; i < game::kSpriteCount; ++i)
        if (strcmp(game::kSprites[i].name, name) == 0) return game::kSprites[i];
    ADD_FAILURE() << name << " is not in the table";
    return game::kSprites[0];
}

// The pixel (x, y) of frame n, as RGBA.
std::vector<uint8_t> Pixel(const char* name, int frame, int32_t x, int32_t y) {
    const game::SpriteRecord& s = Sprite(name);
    const std::vector<uint8_t> art = GameData_SpriteArt(s, frame);
    const size_t at = (size_t(y) * size_t(s.width) + size_t(x)) * 4;
    return {art[at], art[at + 1], art[at + 2], art[at + 3]};
}

// The markers of objects that are invisible and draw nothing of their own.
const std::set<std::string> kNeverShown = {
    "spr_CarPath1", "spr_CarPath2", "spr_CarPath3",     "spr_CarPath4",      "spr_CarPath5", "spr_CarPath6",
    "spr_CarPath7", "spr_CarPath8", "spr_TrafficStopV", "spr_TrafficStopH",  "spr_Delete",   "spr_Path1",
    "spr_Path2",    "spr_Path3",    "spr_Path4",        "spr_MCPath",        "spr_Interact", "spr_GameCheckpoint", "spr_FightClub"};

TEST(GameSpriteArt, OnlyTheNeverShownMarkersKeepTheWhiteEntry) {
    for (int32_t i = 0; i < game::kSpriteCount; ++i) {
        const game::SpriteRecord& s = game::kSprites[i];
        if (s.kind != ArtKind::Pending) continue;
        const bool hidden = GameData_DrawnKind(s) == ArtKind::Pending;
        EXPECT_EQ(hidden, kNeverShown.count(s.name) == 1) << s.name;
        if (hidden) continue;
        // Drawn at the table's size, with something to see (a car's closed door and its whole
        // body's mask are clear in their first frame, as every car's).
        int32_t w = s.width, h = s.height;
        GameData_StoredSize(s, &w, &h);
        bool seen = false;
        for (int f = 0; f < s.frames; ++f) {
            const std::vector<uint8_t> art = GameData_SpriteArt(s, f);
            ASSERT_EQ(art.size(), size_t(w) * size_t(h) * 4) << s.name;
            for (size_t p = 3; p < art.size() && !seen; p += 4) seen = art[p] != 0;
        }
        EXPECT_TRUE(seen) << s.name;
    }
}

TEST(GameSpriteArt, TheNameGivesTheKind) {
    const struct {
        const char* name;
        ArtKind kind;
    } cases[] = {
        {"spr_Man6Walk", ArtKind::Walker},      {"spr_DoctorTry", ArtKind::Walker},     {"spr_BorisBody", ArtKind::Walker},
        {"spr_JohnDead", ArtKind::Walker},      {"spr_PedroBody", ArtKind::Walker},     {"spr_Car19_1", ArtKind::Vehicle},
        {"spr_Car24Mask", ArtKind::Vehicle},    {"spr_Tree1Shadow", ArtKind::Prop},     {"spr_TrafficLightS1", ArtKind::Prop},
        {"spr_Fence1Top", ArtKind::Prop},       {"spr_TrafficStopV", ArtKind::Pending}, {"spr_PlayerBody", ArtKind::Walker},
        {"spr_Splash1", ArtKind::Splash},       {"spr_MissionComplete", ArtKind::Interface},
        {"spr_Poster3", ArtKind::Interface},    {"spr_FightClub", ArtKind::Pending},
    };
    for (const auto& c : cases) EXPECT_EQ(GameData_DrawnKind(Sprite(c.name)), c.kind) << c.name;
}

// Frames of one animation differ from each other: the legs step, the fist reaches, the body
// falls over.
TEST(GameSpriteArt, PeopleMoveFromFrameToFrame) {
    const struct {
        const char* name;
        int a, b;
    } cases[] = {{"spr_Man1Legs", 0, 5}, {"spr_Man1Walk", 0, 5}, {"spr_Man6Punch", 0, 4},
                 {"spr_Man6Bat", 0, 8},  {"spr_Man9Fall", 0, 5}, {"spr_DoctorTry", 1, 4}, {"spr_PlayerWalk", 0, 5}};
    for (const auto& c : cases) {
        const game::SpriteRecord& s = Sprite(c.name);
        EXPECT_NE(GameData_SpriteArt(s, c.a), GameData_SpriteArt(s, c.b)) << c.name;
    }
}

// The shirt on the shoulder tells the characters apart: the player green, hostiles red, the
// police navy, the doctor white.
TEST(GameSpriteArt, EachCharacterWearsItsOwnColours) {
    auto shirt = [](const char* name) { return Pixel(name, 0, 48, 50 + 14); };
    const std::vector<uint8_t> player = shirt("spr_PlayerBody"), hostile = shirt("spr_Man6Body"),
                               police = shirt("spr_Man9Body"), doctor = shirt("spr_DoctorBody"),
                               keath = shirt("spr_KeathBody"), virtha = shirt("spr_VirthaBody");
    EXPECT_GT(player[1], player[0] + 60);
    EXPECT_GT(hostile[0], hostile[1] + 80);
    EXPECT_GT(keath[0], keath[1] + 80);
    EXPECT_GT(police[2], police[0] + 60);
    EXPECT_GT(doctor[0], 220);
    EXPECT_GT(doctor[2], 220);
    EXPECT_NE(keath, virtha);
    for (const auto* p : {&player, &hostile, &police, &doctor}) EXPECT_EQ((*p)[3], 255);
}

// A shadow is a see-through dark shape on the ground: no pixel of it is opaque or light.
TEST(GameSpriteArt, ShadowsAreTranslucentAndDark) {
    for (const char* name : {"spr_Tree1Shadow", "spr_StreetLampShadow", "spr_TrafficLightShadow", "spr_PoleShadow",
                             "spr_ClubPole1Shadow"}) {
        const std::vector<uint8_t> art = GameData_SpriteArt(Sprite(name), 0);
        size_t covered = 0;
        for (size_t p = 0; p < art.size(); p += 4) {
            if (art[p + 3] == 0) continue;
            ++covered;
            ASSERT_LT(art[p + 3], 160) << name;
            ASSERT_LT(art[p] + art[p + 1] + art[p + 2], 120) << name;
        }
        EXPECT_GT(covered, 100u) << name;
    }
}

// The banners: a dark ribbon with a badge in the screen's colour about the origin, the sign
// on it white (the tick of a success passes beside the centre, a failure's cross over it), the
// corners clear; one picture over all the frames, which the file stores once.
TEST(GameSpriteArt, BannersShowTheirScreensBadgeAtTheOrigin) {
    const struct {
        const char* name;
        std::vector<uint8_t> badge, centre;
    } cases[] = {
        {"spr_MissionComplete", {60, 190, 90, 255}, {60, 190, 90, 255}},
        {"spr_ChallengeComplete", {60, 190, 90, 255}, {60, 190, 90, 255}},
        {"spr_MissionFailed", {210, 40, 40, 255}, {240, 240, 240, 255}},
        {"spr_ChallengeFailed", {210, 40, 40, 255}, {240, 240, 240, 255}},
        {"spr_Dead", {140, 16, 20, 255}, {240, 240, 240, 255}},
        {"spr_Fight", {236, 130, 30, 255}, {236, 130, 30, 255}},
    };
    for (const auto& c : cases) {
        const game::SpriteRecord& s = Sprite(c.name);
        EXPECT_EQ(Pixel(c.name, 0, s.xOrigin, s.yOrigin), c.centre) << c.name;
        EXPECT_EQ(Pixel(c.name, 0, s.xOrigin, s.yOrigin - int32_t(s.height * 0.36 * 0.8)), c.badge) << c.name;
        EXPECT_EQ(Pixel(c.name, 0, 0, 0)[3], 0) << c.name;
    }
    // One picture over all the frames, stored once.
    const game::SpriteRecord& s = Sprite("spr_MissionComplete");
    for (int f = 1; f < s.frames; ++f) EXPECT_EQ(GameData_SpriteArt(s, f), GameData_SpriteArt(s, 0)) << f;
}

// The screen-sized flat pictures are stored at a quarter of their size, at most 256 a side, and
// the street pieces' faces that the game warps over their whole texture at a third, alone on a
// page as the buildings' walls; the banners are stored whole on the shared pages.
TEST(GameSpriteArt, ScreenSizedPicturesAreStoredSmall) {
    const struct {
        const char* name;
        bool small;
        int32_t width, height;
    } cases[] = {{"spr_Poster1", true, 256, 256}, {"spr_PosterBG", true, 256, 256},
                 {"spr_BGShade", true, 256, 128}, {"spr_MissionComplete", false, 717, 400},
                 {"spr_Billboards", true, 128, 256}, {"spr_TrafficLightS1", true, 64, 16},
                 {"spr_Fence1", true, 64, 64},     {"spr_StreetLamp", false, 298, 298}};
    for (const auto& c : cases) {
        int32_t w = Sprite(c.name).width, h = Sprite(c.name).height;
        EXPECT_EQ(GameData_StoredSize(Sprite(c.name), &w, &h), c.small) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
}

// The file stores each picture of a sprite once: a step's frames come back as the legs swing
// back, and those frames share their entry.
TEST(GameSpriteArt, FramesDrawnAlikeShareOneEntry) {
    Writer::CGameDataWriter file;
    GameData_UseRawImages(true);
    GameData_AddSprites(file, [](const game::SpriteRecord& s, int f) {
        return strcmp(s.name, "spr_Man1Walk") == 0 ? GameData_SpriteArt(s, f) : std::vector<uint8_t>{};
    }, false);
    const game::SpriteRecord& walk = Sprite("spr_Man1Walk");
    std::set<std::vector<uint8_t>> pictures;
    for (int f = 0; f < walk.frames; ++f) pictures.insert(GameData_SpriteArt(walk, f));
    const std::vector<int32_t>& frames = file.Sprites()[size_t(walk.index)].frames;
    ASSERT_EQ(frames.size(), size_t(walk.frames));
    EXPECT_LT(pictures.size(), frames.size());
    EXPECT_EQ(std::set<int32_t>(frames.begin(), frames.end()).size(), pictures.size());
}

}  // namespace
