// The comic-page cut-scene: the backdrop's and the panels' timing, the page turning every 50
// steps, the game paused while the world runs on, the companion that closes it on Space or
// Escape once ready, and the pages of another language read from the program's folder, with a
// missing or damaged page file shown as nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/Code/Code_Constant.h"
#include "Files/Support/LoadSave.h"
#include "Game/Code/Game_Scripts.h"
#include "tests/game/GameTestSupport.h"

namespace {

using gametest::GameTest;
using qvl::Value;
namespace obj = game::obj;
namespace rm = game::rm;

constexpr int32_t kMover = 400;  // a side-mission giver, made a bare stand-in
constexpr int32_t kSpace = 32;
constexpr int32_t kEscape = 27;
constexpr int32_t kSprScene4_1 = 1806;
constexpr int32_t kSprScene4_2 = 1807;
constexpr int32_t kSprScene19 = 1835;

class GameCutScene : public GameTest {
protected:
    // The built-in pages are found by name, as the runner's start-up lets asset_get_index find
    // every resource.
    GameCutScene() {
        static const ConstantResourceFinder kSprites[] = {Sprite_Find};
        Constant_SetResourceFinders(kSprites, 1);
    }
    ~GameCutScene() override { Constant_SetResourceFinders(nullptr, 0); }
    // The game's globals at their start values, in a room with a moving instance that calls the
    // cut-scene.
    void StartIn(int32_t room, const char* language = "ENG") {
        StandIn(kMover);
        Place(kMover, 300, 200, room);
        file.Header().roomOrder = std::vector<int32_t>{room};
        Start();
        GameInit();
        SetGlobal("Language", language);
        caller = First(kMover);
        SetVar(caller, "hspeed", 2);
    }
    void Show(const char* image, const char* image2, int sub, int end) {
        CallAs(caller, game::qvl_Script_show_cutscene, image, image2, sub, end);
        scene = First(obj::obj_CutScene);
        ASSERT_NE(scene, nullptr);
    }
    void Tap(int32_t key) {
        KeyDown(key);
        Frames(1);
        KeyUp(key);
        Frames(1);
    }
    // A page file of the language folder beside the program, its panels 96 x 54 pixels.
    void WritePage(const char* language, const char* page, int32_t panels, bool second, int32_t width = 96,
                   int32_t height = 54) {
        WriteFile(language, page, GameData_ComicPageFile(width, height, panels, second));
    }
    void WriteFile(const char* language, const char* page, const std::vector<uint8_t>& bytes) {
        const std::string dir = folders.game + "/Comics/" + language;
        ASSERT_TRUE(Directory_CreatePath(dir.c_str()));
        FILE* f = fopen((dir + "/scene-" + page + ".dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    static bool SpriteExists(const Value& index) { return fntest::Call("sprite_exists", index.Real()).real() > 0.5; }

    CInstance* caller = nullptr;
    CInstance* scene = nullptr;
};

// English: the built-in pages; the backdrop darkens for 40 draws, panel 0 fades in by 0.02 a draw
// and panel 1 starts when panel 0 reaches 2.5; the page turns every 50 steps; Space is ignored
// until both the page and its companion are ready, then closes both.
TEST_F(GameCutScene, PlaysAnEnglishPageInOrderAndClosesOnSpaceOnceReady) {
    // The in-game controller only as the holder of the hint state that the page resets.
    file.Objects()[obj::obj_Game].events = std::vector<std::vector<Writer::ObjectEvent>>(13);
    Place(obj::obj_Game, 0, 0, rm::rm_Menu);
    StartIn(rm::rm_Menu);
    CInstance* controller = First(obj::obj_Game);
    ASSERT_NE(controller, nullptr);
    SetVar(controller, "Appear", 0);
    SetVar(controller, "hintfade", 0.7);
    Show("4-1", "4-2", 2, 2);
    EXPECT_TRUE(Global("Paused") == 1);
    CInstance* next = First(obj::obj_CutSceneNext);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Var(scene, "_next") == Var(next, "id"));
    const double startX = Var(caller, "x").Real();

    Frames(1);
    EXPECT_TRUE(Var(scene, "Loaded") == 1);
    EXPECT_TRUE(Var(scene, "spr1") == kSprScene4_1) << Var(scene, "spr1").Real();
    EXPECT_TRUE(Var(scene, "spr2") == kSprScene4_2);
    // Space while the backdrop darkens does nothing, and is not remembered.
    Tap(kSpace);
    EXPECT_EQ(All(obj::obj_CutScene).size(), 1u);
    Frames(37);  // 40 draws
    EXPECT_NEAR(Var(scene, "mainfade").Real(), 1.0, 1e-9);
    EXPECT_TRUE(Var(scene, "Ready") == 0);
    Frames(1);
    EXPECT_TRUE(Var(scene, "Ready") == 1) << "ready in the 41st draw";
    EXPECT_NEAR(Var(scene, "fade", 0).Real(), 0.02, 1e-9) << "panel 0 starts in the same draw";
    Frames(9);  // 50 steps: the page turns to its first image
    EXPECT_TRUE(Var(scene, "CurImage") == kSprScene4_1);
    EXPECT_NEAR(Var(scene, "fade", 0).Real(), 0.2, 1e-9);
    Frames(50);
    EXPECT_TRUE(Var(scene, "CurImage") == kSprScene4_2);
    // Still paused, the world runs on all the while.
    EXPECT_TRUE(Global("Paused") == 1);
    EXPECT_NEAR(Var(caller, "x").Real(), startX + 2 * 100, 1e-9);
    // Panel 0 reaches 2.5 in its 125th draw (the 165th), and panel 1 starts in that draw.
    Frames(64);
    EXPECT_NEAR(Var(scene, "fade", 0).Real(), 2.48, 1e-9);
    EXPECT_TRUE(Var(scene, "fade", 1) == 0);
    Frames(1);
    EXPECT_NEAR(Var(scene, "fade", 0).Real(), 2.5, 1e-9);
    EXPECT_NEAR(Var(scene, "fade", 1).Real(), 0.02, 1e-9);
    Frames(1);
    EXPECT_NEAR(Var(scene, "fade", 0).Real(), 2.5, 1e-9) << "it stops there";
    EXPECT_TRUE(Var(scene, "fade", 2) == 0);

    Tap(kSpace);
    EXPECT_EQ(All(obj::obj_CutScene).size(), 0u);
    EXPECT_EQ(All(obj::obj_CutSceneNext).size(), 0u);
    EXPECT_TRUE(Global("Paused") == 0);
    EXPECT_TRUE(Var(controller, "Appear") == 1);
    EXPECT_TRUE(Var(controller, "hintfade") == 0);
    EXPECT_TRUE(Var(controller, "hintfadedr") == 0);
    EXPECT_TRUE(SpriteExists(kSprScene4_1) && SpriteExists(kSprScene4_2)) << "built-in pages stay";
    EXPECT_EQ(errors.Take(), "");
}

// Escape released closes the page as Space does; a page with one id shows one image.
TEST_F(GameCutScene, EscapeClosesASingleImagePage) {
    StartIn(rm::rm_Menu);
    Show("19", "19", 1, 1);
    Frames(75);
    EXPECT_TRUE(Var(scene, "spr1") == kSprScene19);
    EXPECT_TRUE(Var(scene, "spr2") == kSprScene19);
    EXPECT_TRUE(Var(scene, "CurImage") == kSprScene19);
    KeyDown(kEscape);
    Frames(1);
    EXPECT_EQ(All(obj::obj_CutScene).size(), 1u) << "on the release, not the press";
    KeyUp(kEscape);
    Frames(1);
    EXPECT_EQ(All(obj::obj_CutScene).size(), 0u);
    EXPECT_TRUE(Global("Paused") == 0);
    EXPECT_EQ(errors.Take(), "");
}

// The companion takes the real ending code five steps in; code 1 moves the running stage on 75
// steps in, with the page still showing; code 2 leaves it.
class GameCutSceneEnding : public GameCutScene, public ::testing::WithParamInterface<int> {};

TEST_P(GameCutSceneEnding, CodeOneMovesTheStageOnAfter75Steps) {
    const int end = GetParam();
    Place(obj::obj_Mission, 0, 0, rm::rm_Menu);
    StartIn(rm::rm_Menu);
    CInstance* mission = First(obj::obj_Mission);
    SetVar(mission, "MissionCreated", 1);
    Show("1-1", "1-2", 3, end);
    CInstance* next = First(obj::obj_CutSceneNext);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Var(next, "End") == 0) << "the code arrives after the companion's Create";
    Frames(5);
    EXPECT_TRUE(Var(next, "End") == end);
    Frames(69);
    EXPECT_TRUE(Var(next, "Ready") == 0);
    EXPECT_TRUE(Var(mission, "MissionCreated") == 1);
    Frames(1);
    EXPECT_TRUE(Var(next, "Ready") == 1);
    EXPECT_TRUE(Var(mission, "MissionCreated") == (end == 1 ? 3 : 1));
    EXPECT_EQ(All(obj::obj_CutScene).size(), 1u);
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Codes, GameCutSceneEnding, ::testing::Values(1, 2));

// Other languages read "Comics\<language>\scene-<page>.dat" from the program's folder as sprites
// of `Sub` frames and free them at the end; a file that is missing or not an image leaves its
// sprite at -1, which is never drawn, and the page plays and closes as usual.
struct LanguageCase {
    const char* language;
    bool first, second;          // page files present
    bool damagedSecond;          // the second file holds no image
    bool firstLoads, secondLoads;
};

class GameCutSceneLanguages : public GameCutScene, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(GameCutSceneLanguages, LoadsThePagesOfTheLanguageFolder) {
    const LanguageCase& c = GetParam();
    if (c.first) WritePage(c.language, "4-1", 2, false);
    if (c.second) WritePage(c.language, "4-2", 2, true);
    if (c.damagedSecond) WriteFile(c.language, "4-2", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    StartIn(rm::rm_Menu, c.language);
    Show("4-1", "4-2", 2, 2);
    Frames(1);
    const Value spr1 = Var(scene, "spr1"), spr2 = Var(scene, "spr2");
    EXPECT_EQ(spr1.Real() >= 0, c.firstLoads);
    EXPECT_EQ(spr2.Real() >= 0, c.secondLoads);
    if (!c.firstLoads) EXPECT_TRUE(spr1 == -1);
    if (!c.secondLoads) EXPECT_TRUE(spr2 == -1);
    for (const Value& loaded : {spr1, spr2}) {
        if (loaded.Real() < 0) continue;
        EXPECT_EQ(fntest::Call("sprite_get_number", loaded.Real()).real(), 2);
        EXPECT_EQ(fntest::Call("sprite_get_width", loaded.Real()).real(), 96);
    }
    // Through both images and the close.
    Frames(120);
    EXPECT_TRUE(Var(scene, "Ready") == 1);
    Tap(kSpace);
    EXPECT_EQ(All(obj::obj_CutScene).size(), 0u);
    EXPECT_TRUE(Global("Paused") == 0);
    if (c.firstLoads) EXPECT_FALSE(SpriteExists(spr1)) << "freed at the end";
    if (c.secondLoads) EXPECT_FALSE(SpriteExists(spr2)) << "freed at the end";
    EXPECT_TRUE(SpriteExists(kSprScene4_1)) << "the built-in page is not touched";
    EXPECT_EQ(errors.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Pages, GameCutSceneLanguages,
                         ::testing::Values(LanguageCase{"RUS", true, true, false, true, true},
                                           LanguageCase{"FRE", false, false, false, false, false},
                                           LanguageCase{"RUS", true, false, false, true, false},
                                           LanguageCase{"RUS", true, false, true, true, false}));

// What shows: black over the screen, then panel 0 of the first image (it shows from the moment
// it is loaded), panel 1 still hidden, then the second image once the page turns; in another
// language, the page from its file.
class GameCutSceneDrawn : public GameCutScene {
protected:
    // The comic pages as the build draws them; everything else white.
    static std::vector<uint8_t> PageArt(const game::SpriteRecord& s, int frame) {
        if (s.kind != game::ArtKind::Comic) return SolidArt(s, frame);
        const std::string name = s.name;
        return GameData_ComicPanel(s.width, s.height, frame, name.size() > 2 && name.substr(name.size() - 2) == "_2",
                                   false);
    }
    void StartDrawn(const char* language) {
        UseDevice(384, 216);  // GUIScale 0.2: a page covers the window
        art = PageArt;
        comicPages = std::string(language) == "ENG";
        StartIn(rm::rm_Menu, language);
        // Only the cut-scene draws.
        SetVar(caller, "visible", 0);
    }
    // Whether the pixel is the colour, within a step of filtering.
    bool Is(int32_t x, int32_t y, ComicColour c) {
        const uint32_t p = Pixel(x, y);
        auto near = [](uint32_t a, uint8_t b) { return a + 3 >= b && a <= uint32_t(b) + 3; };
        return near((p >> 16) & 0xFF, c.r) && near((p >> 8) & 0xFF, c.g) && near(p & 0xFF, c.b);
    }
    static constexpr ComicColour kBlack{0, 0, 0};
};

TEST_F(GameCutSceneDrawn, ShowsThePanelsInOrderAndTurnsThePage) {
    StartDrawn("ENG");
    Show("4-1", "4-2", 2, 2);
    // Panel 0 is the left third of the page, panel 1 the middle third.
    const int32_t panel0x = 64, panel1x = 192, y = 30;
    const ComicColour first = GameData_ComicFill(false, false), second = GameData_ComicFill(true, false);
    Frames(40);
    EXPECT_TRUE(Is(panel0x, y, kBlack) && Is(panel1x, y, kBlack)) << std::hex << Pixel(panel0x, y);
    // Draw 49: the first image at 0.16 (drawn before its eighth rise) over black, before the page
    // first turns at step 50.
    Frames(9);
    const ComicColour faint{uint8_t(first.r * 0.16 + 0.5), uint8_t(first.g * 0.16 + 0.5),
                                  uint8_t(first.b * 0.16 + 0.5)};
    EXPECT_TRUE(Is(panel0x, y, faint)) << std::hex << Pixel(panel0x, y);
    Frames(46);  // draw 95, fade[0] 1.1: opaque
    EXPECT_TRUE(Is(panel0x, y, first)) << std::hex << Pixel(panel0x, y);
    EXPECT_TRUE(Is(panel1x, y, kBlack)) << std::hex << Pixel(panel1x, y);
    Frames(10);  // the page turned at step 100
    EXPECT_TRUE(Is(panel0x, y, second)) << std::hex << Pixel(panel0x, y);
    Frames(130);  // draw 235: panel 1 started in draw 165; the page shows its second image (200 to 249)
    EXPECT_TRUE(Is(panel1x, y, second)) << std::hex << Pixel(panel1x, y);
    EXPECT_TRUE(Is(panel0x, y, second)) << std::hex << Pixel(panel0x, y);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(GameCutSceneDrawn, ShowsTheLanguageFolderPage) {
    WritePage("RUS", "4-1", 2, false, 480, 270);
    StartDrawn("RUS");
    Show("4-1", "4-1", 2, 2);
    Frames(96);
    // The file's panels are 480 x 270, drawn at 0.2 from the top-left corner: panel 0 is the
    // left third of 96 x 54 pixels.
    EXPECT_TRUE(Is(16, 8, GameData_ComicFill(false, true))) << std::hex << Pixel(16, 8);
    EXPECT_TRUE(Is(100, 100, kBlack)) << std::hex << Pixel(100, 100);
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace
