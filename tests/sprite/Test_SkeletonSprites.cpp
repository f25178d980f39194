// Skeleton sprites: a small skeleton written here (two bones; region, mesh and bounding-box
// attachments; a second skin; two animations and an event) loaded from its JSON and atlas,
// posed at set frames with the bones' world transforms compared, drawn off screen and read back,
// switched and mixed through the built-ins, and damaged descriptions refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Sprite/Skeleton/Skeleton_Runtime.h"
#include "Files/Sprite/Sprite_Skeleton.h"
#include "Files/Support/LoadSave.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Skeleton_TestData.h"
#include "tests/sprite/SpriteFileFixture.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/sprite/Vector_TestWriter.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestIsolation.h"

namespace {

// Pixels read back are compared as whole words with alpha in the top byte, then red, green and
// blue, while the page below is written as bytes in the order red, green, blue, alpha.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
using skeletontest::kAtlas;
using skeletontest::kSkeleton;

// A 16 x 8 page: red on the left half, blue on the right.
void WritePage(const char* name) {
    // The buffer starts zeroed and holds four bytes a pixel, row after row: pixel (8, 1) begins at
    // (1 * 16 + 8) * 4 = 96 and is the first blue one of its row.
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[size_t(y * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 8 ? 0 : 255;
            p[3] = 255;
        }
    // A failed assertion here returns from this helper only; the test is marked failed but the
    // caller carries on.
    ASSERT_TRUE(write_png_file(name, rgba.data(), 16, 8));
}

// Every test starts with hero.json, hero.atlas and hero.png in the save area and an open, cleared
// frame. A test loads the skeleton with Add, and calls Spawn first if it uses Self or BoneState,
// since both run built-ins as the fixture's instance.
class SkeletonSprites : public SpriteFileFixture {
protected:
    // The page is written by the game's own PNG writer, which writes only into a save folder.
    testsupport::GameFolders folders;

    void SetUp() override {
        // The base goes first: it starts the device, opens the frame and builds the sprite table.
        SpriteFileFixture::SetUp();
        // Tests pass only the .json name to Add; the atlas is found by sharing its stem, so the
        // two names must stay paired.
        Write("hero.atlas", kAtlas);
        Write("hero.json", kSkeleton);
        WritePage("hero.png");
        // WritePage does not go through WriteFile, which records names for removal, so the page is
        // recorded by hand.
        files.push_back("hero.png");
    }
    void TearDown() override {
        // The instance goes before the base empties the sprite table its skeleton came from.
        // Deleting null does nothing, so tests that never spawn, or that deleted the instance and
        // reset the pointer, end the same way.
        delete instance;
        SpriteFileFixture::TearDown();
    }
    // The size leaves out the terminating zero, so the file holds the text alone.
    void Write(const char* name, const std::string& text) { WriteFile(name, text.data(), text.size()); }
    int32_t Add(const char* name) { return AddSprite(name); }
    // An instance at (32, 24) showing the sprite.
    CInstance* Spawn(int32_t sprite) {
        // Made with new rather than by the room, so the fixture owns it and TearDown deletes it.
        // The pointer is overwritten without a delete, so a test may spawn only once unless it
        // frees the first instance itself.
        instance = new CInstance(32, 24, 100001, world.AddObject("obj_hero", -1, sprite), false);
        instance->sprite_index = sprite;
        return instance;
    }
    // The instance is passed for both instance arguments of the call, so Spawn must have run.
    fntest::Val Self(const char* name) { return fntest::CallAs(instance, instance, name); }
    template <typename... A>
    fntest::Val Self(const char* name, A&&... a) {
        return fntest::CallAs(instance, instance, name, std::forward<A>(a)...);
    }
    // A bone's state read through the built-in into a fresh map.
    double BoneState(const char* bone, const char* key) {
        // The map is new for each call, so a value found in it can only come from this call of the
        // built-in.
        const int32_t map = DsMap_Create();
        EXPECT_EQ(Self("skeleton_bone_state_get", bone, map).real(), 1);
        // A key that is absent leaves 0, so a comparison with 0 could not tell a missing key from
        // a zero value.
        double value = 0;
        // Taken once the built-in has returned, and held while the element pointer into the map is
        // in use.
        DsLock lock;
        ScriptValue k;
        Value_SetString(&k, key);
        // The number is copied out here because the element belongs to the map, which is destroyed
        // before the return.
        if (CDS_Map::Element* e = DsMap_Get(map)->Find(&k)) value = e->value.real;
        Value_Release(&k);
        DsMap_Destroy(map);
        return value;
    }

    test::InstanceWorld world;
    // Owned by the fixture; null until Spawn.
    CInstance* instance = nullptr;
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(SkeletonSprites, LoadsFromItsDescriptionAndAtlasAndListsItsParts) {
    // The capture has to exist before Add, because the lines checked below are logged during
    // loading.
    test::ConsoleCapture console;
    const int32_t sprite = Add("hero.json");
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(sprite_get(sprite)->kind, kSpriteSkeleton);
    // The largest 32-bit signed number: a skeleton sprite has no stored list of frames to count,
    // and an animation's own length is asked for separately.
    EXPECT_EQ(fntest::Call("sprite_get_number", sprite).real(), 2147483647.0);
    const std::string log = console.Text();
    EXPECT_NE(log.find("First region name: red, x: 0, y: 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("First page name: hero.png, size: 16, 8\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Default skin name: default\n"), std::string::npos) << log;

    // Both built-ins append to this one list, so it ends with the two animations followed by the
    // two skins, each in the order of the JSON.
    const int32_t list = DsList_Create();
    fntest::Call("skeleton_animation_list", sprite, list);
    fntest::Call("skeleton_skin_list", sprite, list);
    {
        DsLock lock;
        CDS_List* l = DsList_Table().Get(list);
        // An assertion rather than an expectation, since the loop below reads four items without
        // checking again.
        ASSERT_EQ(l->Size(), 4);
        const char* expected[] = {"spin", "move", "default", "alt"};
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(test::Text(*l->Item(i)), expected[i]);
    }
    // An index that names no skeleton sprite reports a script error, which Take returns.
    fntest::Call("skeleton_animation_list", 999, list);
    EXPECT_EQ(errors.Take(), "skeleton_animation_list: Sprite is not a Skeleton");
}

TEST_F(SkeletonSprites, PosesAtFramesWithTheBonesWorldTransforms) {
    const int32_t sprite = Add("hero.json");
    ASSERT_GE(sprite, 0);
    // A skeleton instance made straight from the sprite's shared skeleton, with no game instance
    // behind it; this is why the Pose calls below pass null last.
    CSkeletonInstance s(sprite_get(sprite)->skeleton);
    ASSERT_NE(s.skeleton, nullptr);
    EXPECT_STREQ(s.GetAnimation(0), "spin");
    EXPECT_EQ(s.GetFrameCount(0), 30);  // one second at the room's 30 frames

    s.Pose(0, 32, 24, 1, 1, 0, nullptr);
    // References into the skeleton's bones: they show the result of each later Pose without being
    // fetched again.
    const skel::Bone& root = s.skeleton->bones[0];
    const skel::Bone& arm = s.skeleton->bones[1];
    EXPECT_FLOAT_EQ(root.worldX, 32);
    EXPECT_FLOAT_EQ(root.worldY, 24);
    // The root stands at the drawing position, 32, and the arm's x of 10 is added to it.
    EXPECT_FLOAT_EQ(arm.worldX, 42);
    EXPECT_FLOAT_EQ(arm.worldY, 24);
    EXPECT_NEAR(arm.a, 1, 1e-6);
    EXPECT_NEAR(arm.c, 0, 1e-6);

    // Half a second in: the arm has turned 45 degrees, counter-clockwise on the screen.
    s.Pose(15, 32, 24, 1, 1, 0, nullptr);
    // Frame 15 of 30 is 0.5 seconds, and the turn from 0 to 90 degrees is then at 45, where sine
    // and cosine are both about 0.707. The c entry is negative because y grows downwards on the
    // screen, so a counter-clockwise turn points the arm up.
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(arm.a, h, 1e-5);
    EXPECT_NEAR(arm.c, -h, 1e-5);
    EXPECT_NEAR(s.GetFrame(0), 15, 1e-3);

    // Doubled and turned a quarter: the arm's base lies 20 above the root.
    s.Pose(15, 32, 24, 2, 2, 90, nullptr);
    // The arm's offset (10, 0) doubles to (20, 0), and a quarter turn counter-clockwise points it
    // straight up: x stays 32 and y becomes 24 - 20 = 4.
    EXPECT_NEAR(arm.worldX, 32, 1e-4);
    EXPECT_NEAR(arm.worldY, 4, 1e-4);
    // Mirrored: the arm's base lies left of the root.
    s.Pose(15, 32, 24, -1, 1, 0, nullptr);
    // A horizontal scale of -1 turns the offset of 10 into -10: 32 - 10 = 22.
    EXPECT_NEAR(arm.worldX, 22, 1e-4);

    // From the last frame of the loop to its first is one frame on; 20 to 5 plays backwards.
    s.Pose(29, 32, 24, 1, 1, 0, nullptr);
    const float at29 = s.state->tracks[0]->trackTime;
    s.Pose(30, 32, 24, 1, 1, 0, nullptr);
    // The track's time runs on past the end of the loop instead of jumping back: 29/30 becomes
    // 30/30, not 0.
    EXPECT_NEAR(s.state->tracks[0]->trackTime - at29, 1.0f / 30.0f, 1e-5);
    s.Pose(20, 32, 24, 1, 1, 0, nullptr);
    const float at20 = s.state->tracks[0]->trackTime;
    s.Pose(5, 32, 24, 1, 1, 0, nullptr);
    // In a loop of 30 frames, 20 to 5 is 15 frames either way round. The expected sign settles it
    // as a step back: -15 / 30 = -0.5 seconds.
    EXPECT_NEAR(s.state->tracks[0]->trackTime - at20, -0.5f, 1e-5);

    // The same pose again without an instance changes nothing.
    const float before = s.state->tracks[0]->trackTime;
    s.Pose(5, 32, 24, 1, 1, 0, nullptr);
    // Compared exactly, since a step of even a tiny amount would make repeated draws of one frame
    // drift.
    EXPECT_EQ(s.state->tracks[0]->trackTime, before);
}

TEST_F(SkeletonSprites, DrawsItsRegionsAndMeshAndSwitchesSkins) {
    const int32_t sprite = Add("hero.json");
    ASSERT_GE(sprite, 0);
    Spawn(sprite);
    // DrawExt takes no instance argument, so the one being drawn is set beforehand and cleared
    // straight after, leaving nothing behind for later draws.
    Draw_SetCurrentInstance(instance);
    sprite_get(sprite)->DrawExt(0, 32, 24, 1, 1, 0, 0xFFFFFFFF, 1);
    Draw_SetCurrentInstance(nullptr);
    // The red square about the root (28..35, 20..27), the blue one about x 46 (42..49).
    EXPECT_EQ(Pixel(29, 21), kRed);
    EXPECT_EQ(Pixel(35, 27), kRed);
    // Lies in the gap between the red square, which ends at x 35, and the blue one, which starts
    // at 42.
    EXPECT_EQ(Pixel(37, 24), kBlack);
    EXPECT_EQ(Pixel(43, 21), kBlue);
    EXPECT_EQ(Pixel(49, 27), kBlue);
    // The mesh triangle: (12, 36), (20, 36), (12, 44) on the screen.
    EXPECT_EQ(Pixel(13, 38), kRed);
    // Inside the triangle's bounding box but beyond its slanted edge: the offsets from the corner
    // (12, 36) are 7 and 7, and their sum of 14 exceeds the side of 8. For (13, 38) the sum is 1 +
    // 2 = 3, which is inside.
    EXPECT_EQ(Pixel(19, 43), kBlack);

    EXPECT_EQ(Self("skeleton_skin_get", 0).text(), "default");
    EXPECT_EQ(Self("skeleton_skin_set", "alt", 0).real(), 1);
    EXPECT_EQ(Self("skeleton_skin_get", 0).text(), "alt");
    // The name stays "red" under the other skin: a skin maps the same attachment name to another
    // picture, here through its path "blue".
    EXPECT_EQ(Self("skeleton_attachment_get", "body", 0).text(), "red");
    // Wipes the first drawing, so that the pixel checked next can only come from the second.
    Graphics_Clear(kBlack, 1.0f, 0, 7);
    // Animation and skin are named in the call itself. The colour has no alpha bits because alpha
    // is the separate last argument.
    fntest::CallAs(instance, instance, "draw_skeleton", sprite, "spin", "alt", 0, 32, 24, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(30, 22), kBlue) << "the alternative skin shows blue on the body";
    // A slot cleared by a number naming no sprite draws nothing.
    EXPECT_EQ(Self("skeleton_attachment_set", "body", 999).real(), 1);
    // A cleared slot gives an empty name rather than an error.
    EXPECT_EQ(Self("skeleton_attachment_get", "body", 0).text(), "");
    // Text picks an attachment of the skeleton by name, whereas a number is taken as a sprite
    // index.
    Self("skeleton_attachment_set", "body", "red");
    EXPECT_EQ(Self("skeleton_attachment_get", "body", 0).text(), "red");
}

TEST_F(SkeletonSprites, AnimationsSetFramesAndMixThroughTheBuiltins) {
    const int32_t sprite = Add("hero.json");
    ASSERT_GE(sprite, 0);
    Spawn(sprite);
    // A value that is neither zero nor a default, so that both leaving it alone and resetting it
    // can be seen.
    instance->image_index = 7;
    EXPECT_EQ(Self("skeleton_animation_get").text(), "spin");
    EXPECT_EQ(Self("skeleton_animation_get_duration", "spin").real(), 1);
    EXPECT_EQ(Self("skeleton_animation_get_frames", "move").real(), 30);
    {
        test::ConsoleCapture console;
        EXPECT_EQ(Self("skeleton_animation_get_frames", "jump").real(), 0);
        // The whole text is compared, so the warning must come once and with nothing else.
        EXPECT_EQ(console.Text(), "WARNING: Could not find animation \"jump\"\n");
    }
    // Track 1 leaves image_index alone; track 0 resets it.
    EXPECT_EQ(Self("skeleton_animation_set_ext", "move", 1).real(), 1);
    EXPECT_EQ(instance->image_index, 7);
    EXPECT_EQ(Self("skeleton_animation_get_ext", 1).text(), "move");
    EXPECT_EQ(Self("skeleton_animation_set_ext", "spin", 0).real(), 1);
    EXPECT_EQ(instance->image_index, 0);

    // Both tracks apply: half way, the arm has turned 45 degrees and the root moved 5 along.
    CSkeletonInstance* s = Instance_GetSkeleton(instance);
    ASSERT_NE(s, nullptr);
    s->Pose(15, 32, 24, 1, 1, 0, nullptr);
    EXPECT_NEAR(BoneState("arm", "angle"), 45, 1e-3);
    // The move runs from 0 to 10 over a second, so at half a second the root is at 32 + 5 = 37.
    // The arm's base follows, 10 further on at 47, since its own turn does not shift its base.
    EXPECT_NEAR(BoneState("root", "worldX"), 37, 1e-3);
    EXPECT_NEAR(BoneState("arm", "worldX"), 47, 1e-3);
    Self("skeleton_animation_set_frame", 1, 6);
    EXPECT_NEAR(Self("skeleton_animation_get_frame", 1).real(), 6, 1e-3);
    // Also needed for the mix below: with "move" still on track 1, the root's x would not come
    // from track 0 alone.
    Self("skeleton_animation_clear", 1);
    EXPECT_EQ(Self("skeleton_animation_get_ext", 1).text(), "");

    // A mix of half a second from spin to move: a quarter of a second in, move counts half.
    EXPECT_EQ(Self("skeleton_animation_mix", "spin", "move", 0.5).real(), 1);
    // Follows the mix call, because the mix time for a pair of animations is looked up when the
    // track switches from one to the other.
    Self("skeleton_animation_set", "move");
    // Starting from exactly zero makes the update below land on 0.25 seconds.
    s->state->tracks[0]->trackTime = 0;
    AnimationState_Update(s->state, 0.25f);
    AnimationState_Apply(s->state, s->skeleton);
    // At 0.25 seconds "move" asks for x 2.5, and the mix is 0.25 / 0.5 = half done. "spin" does
    // not move the root, so the result is half of 2.5, which is 1.25. This is the bone's local x,
    // so no world transform has to be worked out first.
    EXPECT_NEAR(s->skeleton->bones[0].x, 1.25f, 1e-4);

    const int32_t map = DsMap_Create();
    EXPECT_EQ(Self("skeleton_bone_data_get", "root", map).real(), 1);
    {
        DsLock lock;
        ScriptValue k;
        Value_SetString(&k, "parent");
        // The key is left out altogether, rather than stored with empty text.
        EXPECT_EQ(DsMap_Get(map)->Find(&k), nullptr) << "the root has no parent";
        Value_Release(&k);
    }
    // An unknown bone and an unknown map both give 0, where success gives 1.
    EXPECT_EQ(Self("skeleton_bone_data_get", "nobody", map).real(), 0);
    EXPECT_EQ(Self("skeleton_bone_data_get", "root", 9999).real(), 0);
}

TEST_F(SkeletonSprites, BoundingPolygonsGiveBoxesAndHits) {
    const int32_t sprite = Add("hero.json");
    ASSERT_GE(sprite, 0);
    Spawn(sprite);
    CSkeletonInstance* s = Instance_GetSkeleton(instance);
    ASSERT_NE(s, nullptr);
    // The polygon is placed by the pose, so posing comes before the bounds are asked for.
    s->Pose(0, 32, 24, 1, 1, 0, nullptr);
    EXPECT_EQ(Self("skeleton_get_num_bounds").real(), 1);
    const std::vector<double> minmax = fntest::Numbers(Self("skeleton_get_minmax"));
    // Least x, least y, greatest x, greatest y: the box reaches 5 each way from (32, 24).
    EXPECT_EQ(minmax, (std::vector<double>{27, 19, 37, 29}));
    fntest::Val bounds = Self("skeleton_get_bounds", 0);
    const std::vector<double> values = fntest::Numbers(bounds);
    // Two leading numbers, the first being the count of points, then an x and a y for each of the
    // four points: 2 + 4 * 2 = 10.
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[2], 27);  // first point (-5, -5) in y-up: (27, 29)
    EXPECT_EQ(values[3], 29);
    const std::vector<double> none = fntest::Numbers(Self("skeleton_get_bounds", 5));
    // An index beyond the last polygon still gives an array, holding the two leading numbers and
    // no points.
    EXPECT_EQ(none.size(), 2u);
    int32_t box[4];
    ASSERT_TRUE(s->GetBoundingBox(box));
    EXPECT_EQ(box[0], 27);
    EXPECT_EQ(box[3], 29);
    EXPECT_NE(skel::SkeletonBounds_ContainsPoint(s->bounds, 32, 24), nullptr);
    EXPECT_EQ(skel::SkeletonBounds_ContainsPoint(s->bounds, 40, 24), nullptr);
    // The segment starts outside, at x 20, and ends inside, at x 30, crossing the left edge at 27.
    // The next one passes at y 10, above the top edge at 19.
    EXPECT_NE(skel::SkeletonBounds_IntersectsSegment(s->bounds, 20, 24, 30, 24), nullptr);
    EXPECT_EQ(skel::SkeletonBounds_IntersectsSegment(s->bounds, 20, 10, 40, 10), nullptr);

    // The instance's collision tests go through the polygon, placed where the instance is.
    instance->x = 40;
    struct Case {
        const char* what;
        bool hit;
        bool result;
    };
    // The calls run while the array is being filled, so the instance must already be at x 40. The
    // polygon then covers x 35..45 and y 19..29: (41, 25) is inside and (47, 25) is 2 past the
    // right edge.
    const Case cases[] = {
        {"point inside", true, instance->CollisionPoint(41, 25, true)},
        {"point beside", false, instance->CollisionPoint(47, 25, true)},
        {"rectangle across an edge", true, instance->CollisionRectangle(30, 20, 37, 30, true)},
        {"rectangle beside", false, instance->CollisionRectangle(10, 20, 20, 30, true)},
        {"line through", true, instance->CollisionLine(0, 24, 64, 24, true)},
        {"line above", false, instance->CollisionLine(0, 10, 64, 10, true)},
        {"ellipse over the middle", true, instance->CollisionEllipse(38, 22, 44, 28, true)},
        {"ellipse beside", false, instance->CollisionEllipse(50, 22, 56, 28, true)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.hit) << c.what;
    // The position was assigned directly, so these edges, 40 - 5 and 40 + 5, show that the box was
    // worked out again for the new place.
    EXPECT_EQ(instance->bbox_left, 35);
    EXPECT_EQ(instance->bbox_right, 45);
}

TEST_F(SkeletonSprites, BuiltinsWithoutASkeletonGiveTheirDefaults) {
    // Sprite -1 is no sprite, so the instance has no skeleton.
    Spawn(-1);
    EXPECT_EQ(Self("skeleton_animation_set", "spin").real(), 0);
    // The failure values differ between built-ins: the plain animation setter gives 0, while this
    // one and the skin setter give -1.
    EXPECT_EQ(Self("skeleton_animation_set_ext", "spin", 1).real(), -1);
    EXPECT_EQ(Self("skeleton_animation_get").text(), "");
    EXPECT_EQ(Self("skeleton_skin_set", "alt", 0).real(), -1);
    EXPECT_EQ(Self("skeleton_get_num_bounds").real(), 0);
    EXPECT_EQ(fntest::Numbers(Self("skeleton_get_minmax")), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Self("skeleton_animation_get_frames", "spin").real(), 0);
}

TEST_F(SkeletonSprites, DamagedDescriptionsAndAtlasesDoNotLoad) {
    // The brackets balance, so the text is well-formed JSON and can be refused only for its depth
    // of 200 arrays.
    std::string deep = "{\"bones\": ";
    for (int i = 0; i < 200; ++i) deep += "[";
    for (int i = 0; i < 200; ++i) deep += "]";
    deep += "}";
    struct Case {
        const char* what;
        std::string json;
        std::string atlas;
        const char* message;
    };
    std::string noBones = kSkeleton;
    // Only the first match is renamed, which is the top-level list; the text stays valid JSON, but
    // its bones are under a key the reader does not know.
    noBones.replace(noBones.find("\"bones\""), 7, "\"bonez\"");
    std::string missingRegion = kSkeleton;
    // This path occurs only in the "alt" skin, so the case also shows that regions are looked up
    // for every skin at load, not just for the default one.
    missingRegion.replace(missingRegion.find("\"path\": \"blue\""), 14, "\"path\": \"gold\"");
    std::string missingParent = kSkeleton;
    missingParent.replace(missingParent.find("\"parent\": \"root\""), 16, "\"parent\": \"hips\"");
    // Weighted vertices (not two numbers a vertex) whose bone count or bone index lies far beyond
    // any whole number.
    auto weighted = [](const char* values) {
        std::string json = kSkeleton;
        // Must match the text of kSkeleton character for character. If it is not found, find gives
        // npos and replace throws, so a change to the skeleton's layout has to be repeated here;
        // the same holds for the replacements above.
        const std::string plain = "\"vertexCount\": 4, \"vertices\": [-5, -5, 5, -5, 5, 5, -5, 5]";
        // One vertex with five numbers instead of two is read as weighted: a bone count, then a
        // bone index, x, y and weight for each bone. The value 1e30 therefore lands on the count
        // in one case and on the index in the other, and neither fits an integer.
        json.replace(json.find(plain), plain.size(), std::string("\"vertexCount\": 1, \"vertices\": ") + values);
        return json;
    };
    // Messages are searched for within the console text, so an entry without a line end matches
    // just the start of a longer report.
    const Case cases[] = {
        {"no bones", noBones, kAtlas, "Error: Skeleton has no bones\n"},
        {"a region that is not there", missingRegion, kAtlas, "Error: Region not found: gold\n"},
        {"a parent that is not there", missingParent, kAtlas, "Error: Parent bone not found: hips\n"},
        {"a bone count beyond any whole number", weighted("[1e30, 0, 1, 1, 1]"), kAtlas,
         "Error: Vertices end early: box\n"},
        {"a bone index beyond any whole number", weighted("[1, 1e30, 1, 1, 1]"), kAtlas,
         "Error: Vertex bone not found: box\n"},
        {"nested too deep", deep, kAtlas, "Error: Invalid skeleton JSON"},
        {"not JSON", "{\"bones\": [", kAtlas, "Error: Invalid skeleton JSON"},
        {"an atlas without its page", kSkeleton, "missing.png\nsize: 4,4\nred\n  xy: 0, 0\n  size: 4, 4\n",
         "Error: Atlas page image cannot be read"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same pair of files, so both are written every time, even when
        // just one of them is damaged.
        Write("bad.json", c.json);
        Write("bad.atlas", c.atlas);
        // A fresh capture for each case keeps one case's message from satisfying the next.
        test::ConsoleCapture console;
        EXPECT_EQ(Add("bad.json"), -1) << c.what;
        EXPECT_NE(console.Text().find(c.message), std::string::npos) << c.what << ": " << console.Text();
    }
}

TEST(SkeletonScramble, TextsRoundTripThroughTheKey) {
    std::string text = "{\"bones\": []}";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Skeleton_Scramble(bytes.data(), bytes.size());
    // Without this check, a scramble that changed nothing would pass the round trip.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()), text);
    // The first byte has the seed added, and the cast wraps the sum at 256 as byte arithmetic
    // does.
    EXPECT_EQ(bytes[0], uint8_t('{' + kSkeletonScrambleSeed));
    Skeleton_Unscramble(bytes.data(), bytes.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

TEST(SkeletonRuntime, EventsFireOncePerPassAndLoopsWrap) {
    // Left as constructed, since this test needs the parsed regions but draws nothing.
    skel::AtlasHost host;
    std::string error;
    skel::Atlas* atlas = skel::Atlas_Create(kAtlas, strlen(kAtlas), "", host, &error);
    ASSERT_NE(atlas, nullptr) << error;
    // Page textures are not made here: the regions have the page's declared size.
    skel::SkeletonJson* json = skel::SkeletonJson_Create(atlas);
    skel::SkeletonData* data = skel::SkeletonJson_ReadSkeletonData(json, kSkeleton, strlen(kSkeleton));
    ASSERT_NE(data, nullptr) << json->error;
    skel::Skeleton* skeleton = skel::Skeleton_Create(data);
    skel::AnimationStateData* stateData = skel::AnimationStateData_Create(data);
    skel::AnimationState* state = skel::AnimationState_Create(stateData);
    // Static because the listener captures nothing and so could not reach an ordinary local. It
    // outlives the test, hence the clear before use in case the test is run again in the same
    // process.
    static std::vector<std::string> fired;
    fired.clear();
    state->listener = [](skel::AnimationState*, skel::EventType type, skel::TrackEntry*, const skel::Event* e) {
        // The listener is also called for other kinds of event, such as an animation starting or
        // completing a loop; these are filtered out.
        if (type == skel::kEventEvent) fired.push_back(e->data->name + ":" + e->stringValue);
    };
    skel::AnimationState_SetAnimation(state, 0, skel::SkeletonData_FindAnimation(data, "spin"), true);
    const float steps[] = {0.25f, 0.5f, 0.5f, 0.5f};
    std::vector<size_t> counts;
    for (float step : steps) {
        // Update moves the time on and Apply poses the skeleton for it, so the count is taken
        // after both.
        skel::AnimationState_Update(state, step);
        skel::AnimationState_Apply(state, skeleton);
        counts.push_back(fired.size());
    }
    // The event sits at 0.5 seconds. The step from 0.25 to 0.75 passes it; 0.75 to 1.25 wraps to
    // 0.25 without reaching it; 1.25 to 1.75 passes it in the second loop.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 1, 2}));  // at 0.25, 0.75, 1.25 (wrapped) and 1.75
    // The key in the animation gives no text, so "hi" comes from the event's own definition.
    EXPECT_EQ(fired[0], "step:hi");
    // Users go before what they were made from: the state before its mix data, both and the
    // skeleton before the skeleton data, and the atlas last because the attachments refer to its
    // regions.
    skel::AnimationState_Dispose(state);
    skel::AnimationStateData_Dispose(stateData);
    skel::Skeleton_Dispose(skeleton);
    skel::SkeletonData_Dispose(data);
    skel::SkeletonJson_Dispose(json);
    skel::Atlas_Dispose(atlas);
}

TEST_F(SkeletonSprites, SpritesLendAttachmentsThatCopiesKeep) {
    const int32_t sprite = Add("hero.json");
    ASSERT_GE(sprite, 0);
    // A 4 x 4 green sprite with its origin in the middle.
    std::vector<uint8_t> green(4 * 4 * 4);
    // The buffer is zeroed, so setting the second and fourth byte of each pixel gives opaque
    // green.
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    ASSERT_TRUE(write_png_file("leaf.png", green.data(), 4, 4));
    files.push_back("leaf.png");
    const int32_t leaf = Add("leaf.png");
    ASSERT_GE(leaf, 0);
    // Add leaves the origin at (0, 0); it is moved to the middle before the sprite is lent.
    fntest::Call("sprite_set_offset", leaf, 2, 2);
    Spawn(sprite);
    EXPECT_EQ(Self("skeleton_attachment_set", "body", leaf).real(), 1);
    // A lent attachment goes by the name of its sprite.
    EXPECT_EQ(Self("skeleton_attachment_get", "body", 0).text(), Sprite_GetName(leaf));
    CSkeletonInstance* s = Instance_GetSkeleton(instance);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->attachmentCount, 1);

    // The copy keeps the attachment after its source is gone.
    auto* copy = new CSkeletonInstance(*s);
    delete instance;
    // Keeps TearDown from deleting the instance a second time.
    instance = nullptr;
    copy->Pose(0, 32, 24, 1, 1, 0, nullptr);
    // The sprite's shared skeleton does the drawing, while the pose and the attachments come from
    // the copy passed in.
    sprite_get(sprite)->skeleton->DrawSlots(*copy, 0xFFFFFFFF, 1);
    delete copy;
    // The leaf lies about (34, 22): its origin (2, 2) sits on the root at (32, 24).
    EXPECT_EQ(Pixel(33, 21), 0xFF00FF00u);
    // The last pixel of the leaf, which covers x 32..35 and y 20..23.
    EXPECT_EQ(Pixel(35, 23), 0xFF00FF00u);
    // Inside the area the red square would cover, x 28..35 and y 20..27, but outside the smaller
    // leaf.
    EXPECT_EQ(Pixel(30, 26), kBlack) << "the red square is no longer shown";
}

// A skeleton sprite of the data file: the description and atlas scrambled, the page as PNG bytes
// with its size, after one word that is not read.
TEST_F(SkeletonSprites, TheDataFileFormUnscramblesItsTextsAndDraws) {
    std::string description = kSkeleton, atlas = kAtlas;
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Dividing by 4 gives the pixel's number and the remainder by 16 its column: byte 32 is
        // pixel 8, the first blue one.
        const bool left = (i / 4) % 16 < 8;
        rgba[i] = left ? 255 : 0;
        rgba[i + 2] = left ? 0 : 255;
        rgba[i + 3] = 255;
    }
    const std::vector<uint8_t> png = Writer::Image_EncodePng(16, 8, rgba);
    vectortest::Words w;
    // After the unread word come the byte lengths of the description, atlas and PNG, then the
    // page's width and height. The three blocks must be appended below in that same order, since
    // only these lengths tell where each one ends.
    w.U(0).I(int32_t(description.size())).I(int32_t(atlas.size())).I(int32_t(png.size())).I(16).I(8);
    std::vector<uint8_t> texts(description.begin(), description.end());
    Skeleton_Scramble(texts.data(), texts.size());
    std::vector<uint8_t> scrambledAtlas(atlas.begin(), atlas.end());
    // Each text is scrambled on its own, from the start of the key, not as one run over both. The
    // PNG bytes stay as they are.
    Skeleton_Scramble(scrambledAtlas.data(), scrambledAtlas.size());
    w.bytes.insert(w.bytes.end(), texts.begin(), texts.end());
    w.bytes.insert(w.bytes.end(), scrambledAtlas.begin(), scrambledAtlas.end());
    w.bytes.insert(w.bytes.end(), png.begin(), png.end());

    Writer::CGameDataWriter file;
    Writer::Sprite& s = spritetest::AddSprite(file, "spr_hero", 40, 40, 20, 20);
    s.versioned = true;
    // The kind whose payload is read as a skeleton.
    s.kind = 2;
    s.payload = w.bytes;
    std::vector<uint8_t> bytes = file.Build();
    // Texture chunks are read as well, as this test goes on to draw.
    ASSERT_TRUE(spritetest::LoadResources(bytes, true));
    CSprite* sprite = sprite_get(0);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->skeleton, nullptr);
    // The skeleton object can exist without being usable, so its validity is checked separately
    // and its error printed.
    ASSERT_TRUE(sprite->skeleton->IsValid()) << sprite->skeleton->Error();
    // Called without an instance: the built-in can pose and draw from the sprite and the names
    // alone.
    fntest::Call("draw_skeleton", 0, "spin", "default", 0, 32, 24, 1, 1, 0, 0xFFFFFF, 1);
    // The same places as in the test that loads from files, so both forms must give the same
    // picture.
    EXPECT_EQ(Pixel(29, 21), kRed);
    EXPECT_EQ(Pixel(43, 21), kBlue);
}
