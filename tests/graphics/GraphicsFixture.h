// A window and a started device, off screen, for tests that draw and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_StateCache.h"
#include "Files/Graphics/Graphics_Textures.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Platform/Host.h"

inline std::vector<std::string>& RecordedBoxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

inline void RecordBox(const char*, const char* text) { RecordedBoxes().push_back(text); }

// Starts the window and the device at the given size; the caller checks Started().
class GraphicsFixture : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    void SetUp() override { Start(kWidth, kHeight, 0); }

    void Start(int32_t width, int32_t height, uint32_t flags) {
        Host_SetMessageBoxHandler(RecordBox);
        WindowGameSettings settings;
        settings.flags = flags;
        settings.caption = "Graphics test";
        Window_SetGameSettings(settings);
        Window_Create(width, height);
        ASSERT_NE(Window_GetHandle(), nullptr);
        ASSERT_TRUE(GR_D3D_Init(Window_GetHandle(), width, height, flags));
        m_started = true;
    }

    void TearDown() override {
        if (m_started) Graphics_Shutdown();
        Window_Destroy(Window_GetHandle());
        Host_Shutdown();
        Host_SetMessageBoxHandler(nullptr);
    }

    // Pixels of the back buffer as ARGB words, rows top to bottom.
    std::vector<uint32_t> Read(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<uint32_t> out(size_t(w) * size_t(h), 0xDEADBEEFu);
        batch_flush();
        EXPECT_EQ(Graphics_GetDevice()->ReadPixels(x, y, w, h, out.data()), GR_OK);
        return out;
    }
    uint32_t Pixel(int32_t x, int32_t y) { return Read(x, y, 1, 1)[0]; }
    // Each of the four channels of a pixel within the tolerance of the expected one.
    void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const char* what) {
        for (int s = 0; s < 32; s += 8)
            EXPECT_NEAR(int((actual >> s) & 0xFF), int((expected >> s) & 0xFF), tolerance)
                << what << std::hex << " 0x" << actual << " vs 0x" << expected;
    }

    bool m_started = false;
};

// The started device inside a frame cleared to opaque black (the colour only, or whatever the
// clear flags name); the frame ends before the device stops, and AfterFrame runs in between.
class FrameFixture : public GraphicsFixture {
protected:
    explicit FrameFixture(uint32_t clearFlags = 1) : m_clearFlags(clearFlags) {}

    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(0xFF000000u, 1.0f, 0, m_clearFlags);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        AfterFrame();
        GraphicsFixture::TearDown();
    }
    virtual void AfterFrame() {}

private:
    uint32_t m_clearFlags;
};
