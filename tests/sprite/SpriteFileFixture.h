// A started device inside a frame cleared to black (colour, depth and stencil), the sprite table
// ready for sprites added from files, and the files a test writes into the save area removed
// again when it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Support/LoadSave.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/sprite/Sprite_TestSupport.h"

class SpriteFileFixture : public GraphicsFixture {
protected:
    static constexpr uint32_t kBlack = 0xFF000000u;

    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        resources = std::make_unique<spritetest::Resources>(true);
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 7);
        View_SetVisibleBounds(0, 0, kWidth, kHeight);
        View_MarkCullDirty();
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        for (const std::string& f : files) LoadSave_DeleteSaveFile(f.c_str());
        resources.reset();
        GraphicsFixture::TearDown();
    }
    void WriteFile(const char* name, const void* data, size_t size) {
        ASSERT_TRUE(LoadSave_WriteFile(name, data, uint32_t(size)));
        files.push_back(name);
    }
    // sprite_add of a file in the save area; the new index or -1.
    int32_t AddSprite(const char* name, int32_t xorigin = 0, int32_t yorigin = 0) {
        return int32_t(fntest::Call("sprite_add", name, 1, false, false, false, false, xorigin, yorigin).real());
    }

    std::unique_ptr<spritetest::Resources> resources;
    std::vector<std::string> files;
};
