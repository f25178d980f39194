// The SPRT reader and the sprite table: records read as the writer laid them out, masks packed
// by the writer unpacked bit for bit, every count and reference checked against the file, and the
// table's run-time additions, deletions and copies.
#include <gtest/gtest.h>

#include <functional>

#include "Files/Base/Common.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"

namespace {

using spritetest::Mask;

class SpriteTable : public ::testing::Test {
protected:
    // 0 "spr_a": 10 x 3, two frames, one odd-shaped mask; 1 empty; 2 the versioned form of the
    // old format (kind 0: no frames); 3 "spr_big" 250 x 250 with its origin in a corner.
    void Write() {
        file.AddEntry(0, 0, 0, 10, 3);
        file.AddEntry(0, 10, 0, 10, 3);
        Writer::Sprite& a = file.Sprites().Add("spr_a");
        a.width = 10;
        a.height = 3;
        a.bboxLeft = 1;
        a.bboxRight = 8;
        a.bboxTop = 0;
        a.bboxBottom = 2;
        a.xOrigin = 3;
        a.yOrigin = 2;
        a.transparent = 0;
        a.smooth = 1;
        a.preload = 0;
        a.bboxMode = 2;
        a.precise = 1;
        a.frames = {0, 1};
        a.masks = {Mask(10, 3, [](int x, int y) { return (x + y) % 3 == 0 || x == 9; })};
        file.Sprites().AddEmpty();
        Writer::Sprite& c = file.Sprites().Add("spr_c");
        c.versioned = true;
        c.masks = {c.FullMask()};
        Writer::Sprite& big = file.Sprites().Add("spr_big");
        big.width = big.height = 250;
        big.xOrigin = big.yOrigin = 250;
    }
    bool Load() {
        bytes = file.Build();
        return spritetest::LoadResources(bytes, false);
    }

    spritetest::Resources resources;
    Writer::CGameDataWriter file;
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST_F(SpriteTable, RecordsAreReadAsTheWriterLaidThemOut) {
    Write();
    ASSERT_TRUE(Load());
    ASSERT_EQ(Sprite_Count(), 4);
    CSprite* a = sprite_get(0);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(Sprite_GetName(0), "spr_a");
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(a->width, 10);
    EXPECT_EQ(a->height, 3);
    EXPECT_EQ(a->bbox[0], 1);
    EXPECT_EQ(a->bbox[1], 0);
    EXPECT_EQ(a->bbox[2], 8);
    EXPECT_EQ(a->bbox[3], 2);
    EXPECT_EQ(a->xorigin, 3);
    EXPECT_EQ(a->yorigin, 2);
    EXPECT_FALSE(a->transparent);
    EXPECT_TRUE(a->smooth);
    EXPECT_FALSE(a->preload);
    EXPECT_EQ(a->bboxMode, 2);
    EXPECT_TRUE(a->precise);
    EXPECT_EQ(a->frameCount, 2);
    EXPECT_EQ(a->kind, kSpriteBitmap);
    ASSERT_NE(a->entries, nullptr);
    EXPECT_EQ(a->entries[1], TPageEntry_AtOffset(bytes.data(), uint32_t(bytes.size()), file.RecordOffset("TPAG", 1)));
    EXPECT_EQ(a->entries[1]->x, 10);
    // -1 is the last frame.
    EXPECT_EQ(a->GetTexture(-1), reinterpret_cast<intptr_t>(a->entries[1]));
    EXPECT_EQ(a->radius, 8);  // ceil(sqrt(7 * 7 + 2 * 2))

    EXPECT_EQ(sprite_get(1), nullptr);
    EXPECT_FALSE(sprite_exists_index(1));
    EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
    EXPECT_STREQ(Sprite_GetName(-1), "<undefined>");
    EXPECT_EQ(sprite_get(4), nullptr);

    CSprite* c = sprite_get(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, kSpriteBitmap);
    EXPECT_EQ(c->frameCount, 0);
    EXPECT_EQ(c->packedMaskCount, 1);

    EXPECT_EQ(sprite_get(3)->radius, 354);
    EXPECT_EQ(sprite_get(3)->packedMasks, nullptr);

    EXPECT_EQ(Sprite_Find("spr_c"), 2);
    EXPECT_EQ(Sprite_Find("spr_big"), 3);
    EXPECT_EQ(Sprite_Find("spr_"), -1);
}

TEST_F(SpriteTable, PackedMasksUnpackBitForBit) {
    Write();
    ASSERT_TRUE(Load());
    CSprite* a = sprite_get(0);
    EXPECT_FALSE(a->masksBuilt);
    a->UnpackMasks();
    ASSERT_TRUE(a->masksBuilt);
    ASSERT_EQ(a->maskCount, 1);
    const std::vector<uint8_t> expected = Mask(10, 3, [](int x, int y) { return (x + y) % 3 == 0 || x == 9; });
    EXPECT_EQ(std::vector<uint8_t>(a->masks[0].bytes, a->masks[0].bytes + 30), expected);
}

TEST_F(SpriteTable, RecordsThatDoNotHoldTogetherFailTheLoad) {
    struct Case {
        const char* what;
        uint32_t at;  // from the start of record 0
        uint32_t value;
    };
    const Case cases[] = {
        {"more frames than the file holds", 56, 0x01000000},
        {"a frame count below -1", 56, 0xFFFFFFF0u},
        {"a frame entry outside the file", 60, 0x7FFFFFF0u},
        {"more masks than the file holds", 68, 5000},
        {"a negative width", 4, 0xFFFFFFFFu},
        {"a name that is no text", 0, 0x7FFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::CGameDataWriter w;
        Writer::Sprite& s = w.Sprites().Add("spr_bad");
        s.width = 4;
        s.height = 4;
        s.frames = {-1, -1};
        s.masks = {s.FullMask()};
        std::vector<uint8_t> data = w.Build();
        Write_U32LE(&data[w.RecordOffset("SPRT", 0) + c.at], c.value);
        spritetest::ExpectRefusedLoad(data, "Corrupt game data in SPRT: sprite 0");
        EXPECT_TRUE(GameData_HasFailed());
        EXPECT_EQ(Sprite_Count(), 0) << "nothing of a refused chunk stays";
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
    }
    // A record offset past the end of the file, and a count the chunk cannot hold.
    for (uint32_t word : {1u, 2u}) {
        SCOPED_TRACE(word);
        Writer::CGameDataWriter w;
        w.Sprites().Add("spr_a");
        std::vector<uint8_t> data = w.Build();
        const uint32_t payload = w.ChunkOffset("SPRT") + 8;
        Write_U32LE(&data[payload + (word == 1 ? 4 : 0)], word == 1 ? 0x7FFFFF00u : 0x10000000u);
        spritetest::ExpectRefusedLoad(data, "Corrupt game data in SPRT: ");
        EXPECT_EQ(Sprite_Count(), 0);
        GameData_Set(nullptr, 0);
    }
    GameData_ClearFailure();
}

TEST(SpriteBounds, TheBoundingRadiusReachesTheFarthestCorner) {
    struct Case {
        int32_t width, height, xorigin, yorigin, radius;
    };
    const Case cases[] = {
        {3, 4, 0, 0, 5},
        {6, 8, 3, 4, 5},
        {10, 10, -20, 0, 32},  // the origin outside the image: ceil(sqrt(30^2 + 10^2))
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sprite_BoundingRadius(c.width, c.height, c.xorigin, c.yorigin), c.radius)
            << c.width << " x " << c.height << " from " << c.xorigin << ", " << c.yorigin;
    }
    // Sizes and origins a data file may hold make squares beyond 64-bit integers: no radius
    // fits then, but the sum must not overflow (the sanitizer build stops on it).
    (void)Sprite_BoundingRadius(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
}

TEST_F(SpriteTable, RunTimeSlotsAppendAndDeletedOnesStayEmpty) {
    Write();
    ASSERT_TRUE(Load());
    // A missing file adds nothing; the next sprite takes that index and its name.
    EXPECT_EQ(Sprite_Add("no_such_file.png", 1, false, false, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_Count(), 4);
    EXPECT_EQ(Sprite_Add(nullptr, 1, false, false, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_New(), 4);
    EXPECT_STREQ(Sprite_GetName(4), "__newsprite4");
    EXPECT_EQ(Sprite_Find("__newsprite4"), 4);

    EXPECT_TRUE(Sprite_Delete(2));
    EXPECT_FALSE(Sprite_Delete(2));
    EXPECT_EQ(Sprite_Find("spr_c"), -1);
    EXPECT_EQ(Sprite_Count(), 5);
    EXPECT_STREQ(Sprite_GetName(2), "<undefined>");
    EXPECT_EQ(Sprite_Find("spr_big"), 3) << "the name map still finds the names after the removed one";

    // A copy of a data-file sprite shares its entries.
    const int32_t copy = Sprite_Duplicate(0);
    EXPECT_EQ(copy, 5);
    ASSERT_NE(sprite_get(copy), nullptr);
    EXPECT_EQ(sprite_get(copy)->frameCount, 2);
    EXPECT_EQ(sprite_get(copy)->entries[0], sprite_get(0)->entries[0]);
    EXPECT_EQ(Sprite_Duplicate(2), -1);

    // Assigning needs a source and a destination slot of the table; an empty slot is filled.
    EXPECT_TRUE(Sprite_Assign(2, 0));
    EXPECT_EQ(sprite_get(2)->width, 10);
    EXPECT_FALSE(Sprite_Assign(6, 0));
    EXPECT_FALSE(Sprite_Assign(-1, 0));
    EXPECT_FALSE(Sprite_Assign(0, 1));
    EXPECT_FALSE(Sprite_Assign(0, 99));
    EXPECT_EQ(Sprite_Count(), 6);
}

TEST_F(SpriteTable, TheNameMapFindsEveryNameLeftAfterManyRemovals) {
    for (int32_t k = 0; k < 300; ++k) ASSERT_EQ(Sprite_New(), k);
    for (int32_t k = 0; k < 300; k += 3) ASSERT_TRUE(Sprite_Delete(k));
    for (int32_t k = 0; k < 300; ++k) {
        char name[32];
        snprintf(name, sizeof name, "__newsprite%d", k);
        ASSERT_EQ(Sprite_Find(name), k % 3 == 0 ? -1 : k) << name;
    }
    EXPECT_EQ(Sprite_New(), 300);
}

// The newer data format's versioned record carries a playback speed and the frames in its payload.
TEST(SpriteRecordsNewFormat, SpeedAndFramesOfTheVersionedForm) {
    spritetest::Resources resources;
    Writer::CGameDataWriter file;
    file.Header().major = 2;
    file.AddEntry(0, 0, 0, 4, 4);
    Writer::Sprite& s = spritetest::AddSprite(file, "spr_new", 4, 4, 1, 1);
    s.versioned = true;
    s.playbackSpeed = 12.5f;
    s.speedType = 1;
    s.frames = {0, 0, -1};
    s.masks = {s.FullMask(), s.FullMask(0)};
    std::vector<uint8_t> bytes = file.Build();
    Game_SetNewFormat(true);
    EXPECT_TRUE(spritetest::LoadResources(bytes, false));
    Game_SetNewFormat(false);
    const CSprite* loaded = sprite_get(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->frameCount, 3);
    EXPECT_FLOAT_EQ(loaded->playbackSpeed, 12.5f);
    EXPECT_EQ(loaded->speedType, 1);
    EXPECT_EQ(loaded->packedMaskCount, 2);
    EXPECT_NE(loaded->entries[1], nullptr);
    EXPECT_EQ(loaded->entries[2], nullptr);
    SpriteGeometry geometry;
    ASSERT_TRUE(Sprite_GetGeometry(0, &geometry));
    EXPECT_FLOAT_EQ(geometry.playbackSpeed, 12.5f);
    EXPECT_EQ(geometry.playbackSpeedType, 1);
}

TEST_F(SpriteTable, AWebAddressMakesAnEmptySlotAtOnceAndOnlyInLowerCase) {
    EXPECT_EQ(Sprite_Add("HTTP://example.com/a.png", 1, false, false, false, false, 0, 0), -1) << "looked up as a file";
    const int32_t slot = Sprite_Add("http://example.com/a.png", 2, false, false, false, false, 0, 0);
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(sprite_exists_index(slot));
    EXPECT_EQ(sprite_get(slot)->frameCount, 0);
    EXPECT_EQ(Sprite_Find("__newsprite0"), 0);
    // The image arrives later: a failed download leaves the sprite as it was, a bad one is reported.
    const SpriteImageRequest request{slot, 2, 0, 0, 0};
    EXPECT_EQ(Sprite_OnImageLoaded("http://example.com/a.png", 404, nullptr, 0, request), 60);
    EXPECT_EQ(sprite_get(slot)->frameCount, 0);
    test::ConsoleCapture console;
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(Sprite_OnImageLoaded("http://example.com/a.png", 200, junk, 4, request), 60);
    EXPECT_EQ(console.Text(), "Failed to decode data in Sprite_Add http://example.com/a.png\n");
}
