// The BGND reader and the background table: records read as the writer laid them out, every
// reference checked against the file, and the table's additions, copies and deletions, with
// indices outside the table refused.
#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

#include <string>

#include "Files/Background/Background_Class.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Support/LoadSave.h"
#include "Files/Sprite/Sprite_Functions.h"
#include "Files/Support/Support_Paths.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

namespace {

// Fixture with one three-slot table. A test calls Write to describe the file and then Load to
// build and read it; the describing step is separate so that BackgroundFiles tests can skip both
// and start from an empty table.
class BackgroundTable : public ::testing::Test {
protected:
    // 0 "bg_sky" on a 16 x 8 entry; 1 empty; 2 "bg_none" without an entry.
    void Write() {
        // This becomes texture entry 0. The 16 and 8 are the size that the sky background later
        // reports as its own.
        file.AddEntry(0, 0, 0, 16, 8);
        Writer::Background& sky = file.Backgrounds().Add("bg_sky");
        sky.transparent = 1;
        sky.preload = 1;
        // The index of the entry added above. "bg_none" below sets no entry, and reads back with
        // width 0 and texture entry -1.
        sky.entry = 0;
        // The empty record still takes up an index, which is what puts "bg_none" at 2 rather than
        // 1.
        file.Backgrounds().AddEmpty();
        file.Backgrounds().Add("bg_none");
    }
    bool Load() {
        // Kept in a member because a loaded background holds the address of its texture entry
        // inside this buffer. With a local vector those addresses would dangle once Load returned.
        bytes = file.Build();
        return spritetest::LoadResources(bytes, false);
    }

    spritetest::Resources resources;
    Writer::CGameDataWriter file;
    std::vector<uint8_t> bytes;
};

// A game folder to run from, with a save area of its own.
class BackgroundFiles : public BackgroundTable {
protected:
    void SetUp() override {
        // Taken before the chdir below, so that TearDown can put the process back where it was.
        m_saved = File_GetCurrentDirectory();
        m_game = m_dir.File("game");
        ASSERT_TRUE(Directory_CreatePath(m_game.c_str()));
        ASSERT_EQ(chdir(m_game.c_str()), 0);
        // Emplaced here rather than built with the fixture, since its value needs the path of
        // m_dir.
        m_data.emplace("XDG_DATA_HOME", m_dir.File("save").c_str());
        Header_SetProjectName("proj");
        Runner_SetWorkingDirectory(m_game + "/");
        test::UseBuiltinTable();
    }
    // The variable and the working directory belong to the whole process, so both are restored
    // here, before the members, m_dir among them, are destroyed.
    void TearDown() override {
        m_data.reset();
        ASSERT_EQ(chdir(m_saved.c_str()), 0);
    }
    std::optional<test::ScopedEnv> m_data;
    // Writes a file into the game folder, where the built-ins look up a bare name. Binary mode and
    // the explicit size let PNG data with zero bytes through unchanged. A failed open ends only
    // this helper, not the calling test.
    void Put(const char* name, const std::string& content) {
        FILE* f = fopen((m_game + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }

    test::ScriptErrorCapture errors;
    testsupport::TempDir m_dir;
    std::string m_saved, m_game;
};

}  // namespace

TEST_F(BackgroundTable, RecordsAreReadAsTheWriterLaidThemOut) {
    Write();
    ASSERT_TRUE(Load());
    ASSERT_EQ(Background_Count(), 3);
    CBackground* sky = Background_Get(0);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetWidth(), 16);
    EXPECT_EQ(sky->GetHeight(), 8);
    EXPECT_TRUE(sky->GetTransparent());
    EXPECT_FALSE(sky->GetSmooth());
    EXPECT_TRUE(sky->GetPreload());
    // The texture entry is an address held as an integer: it must point at TPAG record 0 inside
    // the loaded bytes, not at a copy.
    EXPECT_EQ(sky->GetTextureEntry(),
              reinterpret_cast<intptr_t>(TPageEntry_AtOffset(bytes.data(), uint32_t(bytes.size()),
                                                              file.RecordOffset("TPAG", 0))));
    // An empty slot inside the table answers like an index outside it: a null background and the
    // name "<undefined>".
    EXPECT_EQ(Background_Get(1), nullptr);
    EXPECT_STREQ(Background_GetName(1), "<undefined>");
    EXPECT_STREQ(Background_GetName(3), "<undefined>");
    EXPECT_EQ(Background_Get(-1), nullptr);
    EXPECT_EQ(Background_Get(2)->GetWidth(), 0);
    EXPECT_EQ(Background_Get(2)->GetTextureEntry(), -1);
    EXPECT_EQ(Background_FindByName("bg_none"), 2);
    // The lookup is case-sensitive.
    EXPECT_EQ(Background_FindByName("BG_NONE"), -1);
    // What rooms see of the table.
    int32_t w = 0, h = 0;
    EXPECT_TRUE(Background_GetSize(0, &w, &h));
    EXPECT_EQ(w, 16);
    EXPECT_FALSE(Background_Exists(1));
    EXPECT_FALSE(Background_Exists(3));
}

// Each case builds a sound one-background file, overwrites a single 32-bit word and expects the
// load to be refused with no background left behind.
TEST_F(BackgroundTable, RecordsThatDoNotHoldTogetherFailTheLoad) {
    struct Case {
        const char* what;
        bool inRecord;  // else in the chunk's header
        // Byte offset from the record's start, or from the start of the chunk's contents when
        // inRecord is false.
        uint32_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"an entry outside the file", true, 16, 0x7FFFFFF0u},
        {"a name that is no text", true, 0, 0x7FFFFFF0u},
        {"a record past the end of the file", false, 4, 0x7FFFFF00u},
        {"more records than the chunk holds", false, 0, 0x01000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::CGameDataWriter w;
        w.AddEntry(0, 0, 0, 4, 4);
        w.Backgrounds().Add("bg_bad").entry = 0;
        std::vector<uint8_t> data = w.Build();
        // Eight bytes past the chunk's start lies the record count, followed by the record
        // offsets. So offset 0 damages the count and offset 4 the position of the first record.
        const uint32_t base = c.inRecord ? w.RecordOffset("BGND", 0) : w.ChunkOffset("BGND") + 8;
        Write_U32LE(&data[base + c.at], c.value);
        spritetest::ExpectRefusedLoad(data, "Corrupt game data in BGND: ");
        EXPECT_EQ(Background_Count(), 0);
        // The data vector dies at the end of this iteration, so the global reference to it is
        // dropped first.
        GameData_Set(nullptr, 0);
    }
    // The recorded failure is global too, and would otherwise outlast this test.
    GameData_ClearFailure();
}

TEST_F(BackgroundTable, AssigningNeverReachesOutsideTheTable) {
    Write();
    ASSERT_TRUE(Load());
    struct Case {
        int32_t target, source;
        bool done;
    };
    // The cases run in order on one table. The refused ones come first, so the successful copy at
    // the end starts from slots as Write made them.
    const Case cases[] = {
        {3, 0, false},    // one past the end
        {1000, 0, false},
        {-1, 0, false},
        {0, 3, false},
        {0, -5, false},
        {2, 1, false},    // the source slot is empty
        {1, 0, true},     // an empty target slot gets a background
    };
    for (const Case& c : cases)
        EXPECT_EQ(Background_Assign(c.target, c.source), c.done) << c.target << " <- " << c.source;
    // Assigning to 3 or 1000 must not have grown the table, and filling slot 1 adds no slot.
    EXPECT_EQ(Background_Count(), 3);
    ASSERT_NE(Background_Get(1), nullptr);
    EXPECT_EQ(Background_Get(1)->GetWidth(), 16);
    EXPECT_EQ(Background_Get(1)->GetTextureEntry(), Background_Get(0)->GetTextureEntry()) << "the entry is shared";
}

// Indices are handles that scripts keep, so deleting must not shift or reuse them. Slot 0 is
// emptied, yet the next addition gets 3, and the duplicate after it gets 4.
TEST_F(BackgroundTable, ADeletedSlotStaysEmptyAndAdditionsAppend) {
    Write();
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Background_Delete(0));
    // The slot is still within the table but already empty, so there is nothing left to delete.
    EXPECT_FALSE(Background_Delete(0));
    EXPECT_FALSE(Background_Delete(3));
    EXPECT_EQ(Background_AddNew(), 3);
    EXPECT_STREQ(Background_GetName(3), "__newbackground3");
    EXPECT_EQ(Background_Get(0), nullptr);
    // An empty source gives -1 and adds no slot, which is why the next duplicate lands on 4.
    EXPECT_EQ(Background_Duplicate(0), -1);
    EXPECT_EQ(Background_Duplicate(2), 4);
    EXPECT_FALSE(Background_Replace(9, "anything.png", false, false, true));
}

// The two failures differ: a missing file adds nothing and gives -1, while a file that exists but
// can't be decoded still takes slot 3, with width 0, and prints a message.
TEST_F(BackgroundFiles, AddingFromAMissingFileGivesMinusOneAndABadFileIsReported) {
    Write();
    ASSERT_TRUE(Load());
    EXPECT_EQ(fntest::Call("background_add", "missing.png", 0, 0).real(), -1);
    EXPECT_EQ(Background_Count(), 3);

    Put("broken.png", "not an image at all");
    test::ConsoleCapture console;
    EXPECT_EQ(fntest::Call("background_add", "broken.png", 0, 0).real(), 3);
    EXPECT_EQ(console.Text(), "Failed to decode background data in broken.png\n");
    ASSERT_NE(Background_Get(3), nullptr);
    EXPECT_EQ(Background_Get(3)->GetWidth(), 0);
    EXPECT_EQ(fntest::Call("background_get_width", 3).real(), 0);
    // Slot 1 is empty and gives -1, whereas the undecoded background in slot 3 exists and gives 0.
    EXPECT_EQ(fntest::Call("background_get_width", 1).real(), -1);
    EXPECT_EQ(fntest::Call("background_exists", 0).real(), 1);
    EXPECT_EQ(fntest::Call("background_exists", 1).real(), 0);

    // The built-in reports what the table refuses.
    fntest::Call("background_assign", 7, 0);
    EXPECT_EQ(errors.Take(), "Error assigning a background.");
    // "broken.png" is present in the folder, so the error comes from index 7, not from the file.
    fntest::Call("background_replace", 7, "broken.png", 0, 0);
    EXPECT_EQ(errors.Take(), "Trying to replace non-existing background.");
}

TEST_F(BackgroundFiles, ImagesAddedFromFilesGiveTheirSize) {
    // A 6 x 2 image: the left half opaque red, the right half transparent.
    std::vector<uint8_t> rgba(6 * 2 * 4, 0);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            // Four bytes per pixel, six pixels per row: pixel (2, 1) is number 8, so its red byte
            // is at 32 and its alpha at 35. Pixels from x = 3 on keep the zeros they started with.
            rgba[size_t(y * 6 + x) * 4] = 255;
            rgba[size_t(y * 6 + x) * 4 + 3] = 255;
        }
    const std::vector<uint8_t> png = Writer::Image_EncodePng(6, 2, rgba);
    Put("strip.png", std::string(png.begin(), png.end()));

    const double background = fntest::Call("background_add", "strip.png", 0, 0).real();
    // This test loads no game data, so the table is empty and the first addition gets index 0.
    EXPECT_EQ(background, 0);
    EXPECT_EQ(fntest::Call("background_get_width", background).real(), 6);
    EXPECT_EQ(fntest::Call("background_get_height", background).real(), 2);

    // Cut into two frames of 3 x 2; with the file's alpha kept the second frame is empty.
    const int32_t sprite = Sprite_AddAlpha("strip.png", 2, true, false, 1, 1);
    ASSERT_GE(sprite, 0);
    EXPECT_EQ(fntest::Call("sprite_get_width", sprite).real(), 3);
    EXPECT_EQ(fntest::Call("sprite_get_number", sprite).real(), 2);
    CSprite* s = sprite_get(sprite);
    // Checked before the masks are indexed below. Frame 0 covers the opaque half and has its first
    // mask byte set; frame 1 covers the transparent half and has it clear.
    ASSERT_TRUE(s->masksBuilt);
    EXPECT_EQ(s->masks[0].bytes[0], 1);
    EXPECT_EQ(s->masks[1].bytes[0], 0);
    // Three frames across six pixels are 2 wide each, and the new sprite takes the next index.
    EXPECT_EQ(fntest::Call("sprite_add", "strip.png", 3, 0, 0, 0, 0).real(), sprite + 1);
    EXPECT_EQ(fntest::Call("sprite_get_width", sprite + 1).real(), 2);
    EXPECT_EQ(fntest::Call("sprite_add", "missing.png", 1, 0, 0, 0, 0).real(), -1);
}

// In the newer data format a background is also a tile set: its tile words and animation table.
TEST(BackgroundTileSets, TheTileSetAndItsAnimationTableAreReadAndChecked) {
    spritetest::Resources resources;
    struct Case {
        const char* what;
        int32_t tiles, frames;
        size_t written;  // animation words in the record
        bool loads;
    };
    // The animation table holds tiles times frames words, so 3 x 2 matches the six written.
    // 0x100000 x 4 asks for over four million. INT32_MAX squared would wrap to 1 in 32-bit
    // arithmetic and pass for a tiny table, so the product has to be checked at a wider size.
    const Case cases[] = {
        {"a whole table", 3, 2, 6, true},
        {"a table that runs past the file", 0x100000, 4, 6, false},
        {"a negative tile count", -1, 2, 6, false},
        {"counts whose product is past any size", INT32_MAX, INT32_MAX, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer::CGameDataWriter file;
        // The writer's version and the runner's format switch are set separately, and the switch
        // must be on before the load.
        file.Header().major = 2;
        file.AddEntry(0, 0, 0, 32, 16);
        Writer::Background& b = file.Backgrounds().Add("ts_ground");
        b.entry = 0;
        b.tileWidth = 8;
        b.tileHeight = 4;
        b.tilesPerRow = 4;
        b.tileCount = c.tiles;
        b.framesPerTile = c.frames;
        // Wider than 32 bits: a reader that kept the low half alone would give 2.
        b.frameTime = 0x100000002ull;
        b.animation = {0, 1, 2, 3, 4, 5};
        // All cases write the same six words, so in the refused ones it is the counts that don't
        // match.
        b.animation.resize(c.written);
        std::vector<uint8_t> bytes = file.Build();
        Game_SetNewFormat(true);
        GameData_ClearFailure();
        spritetest::SecondConsoleCapture console;
        EXPECT_EQ(spritetest::LoadResources(bytes, false), c.loads);
        // The switch is global, so it goes back before any check below can end the test.
        Game_SetNewFormat(false);
        if (c.loads) {
            const CBackground* t = Background_Get(0);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->tileWidth, 8);
            EXPECT_EQ(t->tileHeight, 4);
            EXPECT_EQ(t->columns, 4);
            EXPECT_EQ(t->framesPerTile, 2);
            EXPECT_EQ(t->tileCount, 3);
            EXPECT_EQ(t->frameTime, 0x100000002ull);
            ASSERT_NE(t->animation, nullptr);
            // The last of the six words, at byte 20, which shows that the whole table is in reach.
            EXPECT_EQ(Read_U32LE(t->animation + 5 * 4), 5u);
        } else {
            EXPECT_NE(console.Text().find("Corrupt game data in BGND: "), std::string::npos);
            EXPECT_EQ(Background_Count(), 0);
        }
        // The table and the global data are reset before the local bytes go out of scope, and the
        // failure is cleared so that the next case starts without it.
        Background_Init();
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
    }
}
