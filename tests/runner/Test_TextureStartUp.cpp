// The texture chunks in the whole start-up: a file with texture pages, entries and embedded
// images loads (made at once or on demand, as options.ini says); a damaged one fails to load
// with its reason.
#include <gtest/gtest.h>

#include "tests/graphics/ImageFixtures.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tools/writer/DataWriter.h"

namespace {

using runnertest::RunRunner;
using testsupport::TempDir;

// Holds what any start needs and no texture chunk, so a test can add a TXTR of its own. Code 0
// prints the "global init" line if the load gets that far.
Writer::CGameDataWriter& BaseGame(Writer::CGameDataWriter& file) {
    file.Header().projectName = "texture_test";
    file.Options();
    file.GlobalCode() = {0};
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");
    return file;
}

Writer::CGameDataWriter& TexturedGame(Writer::CGameDataWriter& file) {
    BaseGame(file);
    const int32_t a = file.AddTexturePng(16, 16, test::CoordinatePixels(16, 16));
    const int32_t b = file.AddTexturePng(8, 8, test::CoordinatePixels(8, 8));
    // AddTexturePng returns the page's index, which ties the entry to its page. The first entry
    // covers all of the 16 x 16 page.
    file.AddEntry(int16_t(a), 0, 0, 16, 16);
    // A part of the 8 x 8 page: 4 x 4 pixels from (2, 2), so it ends at (5, 5), inside the page.
    file.AddEntry(int16_t(b), 2, 2, 4, 4);
    file.EmbeddedImages().Add() = Writer::EmbeddedImage{"pt_shape_disk", test::PngRgba(1, 1, {1, 2, 3, 4})};
    return file;
}

}  // namespace

TEST(TextureStartUp, TexturePagesLoadMadeAtOnceOrOnDemand) {
    for (const char* ini : {"", "[Windows]\nCreateTexturesOnDemand=1\n"}) {
        SCOPED_TRACE(ini);
        TempDir dir;
        Writer::CGameDataWriter file;
        const std::string game = dir.File("fixture.win");
        ASSERT_TRUE(TexturedGame(file).WriteFile(game));
        // The empty string stands for a start with no options.ini at all, which is the case where
        // the default applies.
        if (*ini) testsupport::WriteFile(dir.File("options.ini"), ini);
        auto run = RunRunner(dir, {"-game", game});
        ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
        EXPECT_EQ(run.child.ExitCode(), 0);
        EXPECT_NE(run.output.find("Process Chunk: TXTR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Corrupt game data"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Failed to load the game"), std::string::npos) << run.output;
        EXPECT_EQ(run.debug.find("what!!!!"), std::string::npos);
        // Reaching the global code shows that the load went through with textures made either way.
        EXPECT_NE(run.child.out.find("global init"), std::string::npos);
    }
}

TEST(TextureStartUp, ADamagedPageTableFailsTheLoadWithItsReason) {
    TempDir dir;
    Writer::CGameDataWriter file;
    // One page whose image offset points back at the file's header.
    BaseGame(file).AddCustomChunk("TXTR", [](Writer::CChunkWriter& w) {
        Writer::Label record = w.NewLabel();
        // A table of one page: the count, the offset of its record, and the record itself right
        // behind.
        w.U32(1);
        w.Ref(record);
        w.Bind(record);
        w.U32(0);
        // Offset 8 is within the file but comes before this chunk, so a check against the file's
        // size alone would accept it. The loader has to hold the image to the bounds of TXTR.
        w.U32(8);
    });
    const std::string game = dir.File("fixture.win");
    ASSERT_TRUE(file.WriteFile(game));
    auto run = RunRunner(dir, {"-game", game});
    ASSERT_TRUE(run.child.Exited()) << "signal " << run.child.Signal();
    EXPECT_EQ(run.child.ExitCode(), 1);
    EXPECT_NE(run.output.find("Corrupt game data in TXTR: the image of page 0 lies outside the chunk"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Failed to load the game"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Entering main loop."), std::string::npos);
}
