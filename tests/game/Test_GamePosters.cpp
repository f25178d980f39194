// The hidden posters: picked up by the player once they are ready, marked found and saved at once;
// the viewer pausing the game with the English picture or one read from the language's folder (a
// file that holds no picture shows nothing and raises no fault), and closing on Escape only from
// its third step.
#include "Files/Code/Code_Constant.h"
#include "tests/game/GameVehicleSupport.h"
#include "tools/writer/DataWriter.h"

namespace {

using namespace gamevehicle;

class GamePosters : public GameVehicle {
protected:
    // The English pictures are found by name, as the runner's start-up lets asset_get_index find
    // every resource.
    GamePosters() {
        static const ConstantResourceFinder kSprites[] = {Sprite_Find};
        Constant_SetResourceFinders(kSprites, 1);
    }
    ~GamePosters() override { Constant_SetResourceFinders(nullptr, 0); }
    static double Flag(int n) { return Global("Poster", n).Real(); }
    // Escape pressed and let go before the next step.
    void Escape() {
        KeyDown(27);
        KeyUp(27);
        Frames(1);
    }
};

// Poster 3 under the player: not before its first alarm at step 25, then found, the sound, the
// viewer with the poster's number, the game paused and the progress file holding the flag; the
// English picture two steps on; Escape closes it from then on and the game goes on.
TEST_F(GamePosters, APosterIsPickedUpViewedAndClosed) {
    Place(obj::obj_Poster3, 5000, 5000, rm::rm_Game);
    StartCity(5000, 5000, true);
    ASSERT_NE(player, nullptr);
    CInstance* poster = First(obj::obj_Poster3);
    EXPECT_TRUE(Var(poster, "poster") == 3);
    EXPECT_TRUE(Var(poster, "visible") == 1);
    Frames(23);
    EXPECT_TRUE(Var(poster, "Ready") == 0);
    EXPECT_EQ(Count(obj::obj_ShowPoster), 0u);
    EXPECT_NEAR(Num(poster, "image_angle"), -23, 1e-4) << "turning one degree a step";
    Frames(2);
    ASSERT_EQ(Count(obj::obj_ShowPoster), 1u);
    EXPECT_EQ(Count(obj::obj_Poster3), 0u);
    for (int n = 1; n <= 8; ++n) EXPECT_DOUBLE_EQ(Flag(n), n == 3 ? 1 : 0) << n;
    CInstance* viewer = First(obj::obj_ShowPoster);
    EXPECT_TRUE(Var(viewer, "poster") == 3);
    EXPECT_STREQ(Var(viewer, "spr").Text(), "");
    EXPECT_DOUBLE_EQ(Global("Paused").Real(), 1);
    EXPECT_EQ(Count(obj::obj_PosterBtn), 1u);
    EXPECT_NE(testsupport::ReadFile(folders.save + "skarrow_data.dat").find("poster3=\"1.000000\""), std::string::npos);
    // Escape in the step after the pick-up is too early; the picture is chosen in the next.
    Escape();
    ASSERT_EQ(Count(obj::obj_ShowPoster), 1u);
    EXPECT_STREQ(Var(viewer, "spr").Text(), "");
    Frames(1);
    EXPECT_DOUBLE_EQ(Num(viewer, "spr"), game::spr_Poster3);
    Escape();
    EXPECT_EQ(Count(obj::obj_ShowPoster), 0u);
    EXPECT_EQ(Count(obj::obj_PosterBtn), 0u);
    EXPECT_DOUBLE_EQ(Global("Paused").Real(), 0);
    EXPECT_TRUE(game::spr_Poster3 >= 0 && fntest::Call("sprite_exists", game::spr_Poster3).real() > 0.5) << "the built-in picture stays";
    EXPECT_EQ(errors.Take(), "");
}

// A poster found before the room starts is never shown, never turns and never glows.
TEST_F(GamePosters, AFoundPosterStaysHidden) {
    Place(obj::obj_Poster5, 5000, 5000, rm::rm_Game);
    beforeStart = [] {
        qvl::Value one(1.0);
        Variable_SetByIndex(Code_GlobalSelf(), GlobalId("Poster"), 5, one.Raw());
    };
    StartCity(5000, 5000, true);
    CInstance* poster = First(obj::obj_Poster5);
    Frames(60);
    EXPECT_TRUE(Var(poster, "visible") == 0);
    EXPECT_NEAR(Num(poster, "phy_rotation"), 0, 1e-9);
    EXPECT_EQ(Count(obj::obj_ShowPoster), 0u);
    EXPECT_EQ(errors.Take(), "");
}

struct PictureCase {
    const char* name;
    const char* language;
    int kind;  // 0 no file, 1 a picture, 2 not a picture, 3 a cut picture
    bool shown;
};

class GamePostersPicture : public GamePosters, public ::testing::WithParamInterface<PictureCase> {};

// Another language's picture comes from Posters\<code>\poster<n>.dat beside the program; a
// missing file, one that is no picture or a picture cut short gives -1: nothing is drawn, no fault
// is raised, Escape still closes, and only a picture loaded from a file is freed.
TEST_P(GamePostersPicture, ComesFromTheLanguageFolder) {
    const PictureCase& c = GetParam();
    const std::string path = folders.game + "/Posters/" + c.language + "/poster4.dat";
    std::vector<uint8_t> png = Writer::Image_EncodePng(4, 6, std::vector<uint8_t>(4 * 6 * 4, 200));
    if (c.kind == 2) png = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    if (c.kind == 3) png.resize(png.size() / 2);
    if (c.kind > 0) {
        Directory_CreateForFile(path.c_str());
        testsupport::WriteFile(path, std::string(png.begin(), png.end()));
    }
    StartCity();
    SetGlobal("Language", c.language);
    CInstance* viewer = Create(obj::obj_ShowPoster, 5000, 5000);
    SetVar(viewer, "poster", 4);
    Frames(2);
    const qvl::Value spr = Var(viewer, "spr");
    ASSERT_TRUE(spr.IsNumber());
    if (c.shown) {
        EXPECT_TRUE(fntest::Call("sprite_exists", spr.Real()).real() > 0.5);
        EXPECT_DOUBLE_EQ(fntest::Call("sprite_get_width", spr.Real()).real(), 4);
    } else {
        EXPECT_DOUBLE_EQ(spr.Real(), -1);
    }
    EXPECT_EQ(errors.Take(), "") << "reading the picture";
    Escape();
    EXPECT_EQ(Count(obj::obj_ShowPoster), 0u);
    EXPECT_DOUBLE_EQ(Global("Paused").Real(), 0);
    if (c.shown) EXPECT_FALSE(fntest::Call("sprite_exists", spr.Real()).real() > 0.5) << "the loaded picture is freed";
    EXPECT_EQ(errors.Take(), "") << "closing";
}

INSTANTIATE_TEST_SUITE_P(Languages, GamePostersPicture,
                         ::testing::Values(PictureCase{"picture", "RUS", 1, true}, PictureCase{"noFile", "FRE", 0, false},
                                           PictureCase{"notAPicture", "GER", 2, false},
                                           PictureCase{"cutShort", "CHI", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
