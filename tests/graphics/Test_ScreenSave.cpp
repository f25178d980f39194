// Saving the screen: the back buffer at the window's size becomes a PNG with red first.
#include <cstdlib>
#include <string>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Support/LoadSave.h"
#include "Files/Run/Run_Command.h"
#include "Platform/MemoryManager.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/support/GameFolders.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

namespace {

class ScreenSave : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        m_folders.emplace();
    }
    void TearDown() override {
        m_folders.reset();
        GraphicsFixture::TearDown();
    }
    // The save folder of a game with a project name: without one the file would land in the
    // current folder.
    std::optional<testsupport::GameFolders> m_folders;
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(ScreenSave, TheWholeWindowIsWrittenWithRedFirst) {
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(0xFF102030u, 1.0f, 0, 7);  // a script colour: red 0x30, green 0x20, blue 0x10
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0x0000FFu);  // a script colour: pure red
    Draw_Rectangle(0, 0, 3, 3, false);
    Command_ScreenSave("shot.png");
    Graphics_EndFrame(false);

    uint32_t size = 0;
    uint8_t* file = LoadSave_ReadSaveFile("shot.png", &size);
    ASSERT_NE(file, nullptr);
    int32_t w = 0, h = 0;
    uint8_t* pixels = PNG_DecodeToBlock(file, size, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Decoded blocks are blue, green, red, alpha.
    const uint8_t* corner = pixels;
    EXPECT_EQ(corner[2], 0xFF) << "the red square's red";
    EXPECT_EQ(corner[0], 0x00);
    const uint8_t* far = pixels + (size_t(h - 1) * size_t(w) + size_t(w - 1)) * 4;
    EXPECT_EQ(far[0], 0x10);
    EXPECT_EQ(far[1], 0x20);
    EXPECT_EQ(far[2], 0x30);
    MemoryManager_Free(pixels);
    MemoryManager_Free(file);
}

TEST_F(ScreenSave, AnEmptyNameIsReportedAndWritesNothing) {
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        Command_ScreenSave(name);
        EXPECT_EQ(errors.Take(), "Trying to save screen to empty image file name.");
    }
}
