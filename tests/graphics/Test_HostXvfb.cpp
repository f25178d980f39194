// The main window as a real X window: opened under Xvfb, measured, and photographed with
// xwd to see that a presented frame reached it. The test starts itself again inside
// xvfb-run; that child does the work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Files/Graphics/Graphics_Batch.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/Graphics/Graphics_Matrices.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Platform/Host.h"
#include "tests/graphics/XvfbSupport.h"

using namespace xvfbtest;

namespace {

constexpr int32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kClearAbgr = 0xFFC08020u;  // the engine's 0xAABBGGRR: red 0x20, green 0x80, blue 0xC0
constexpr uint32_t kQuadArgb = 0xFFFFFF00u;   // yellow

void DrawFrame() {
    // A fatal assertion leaves only DrawFrame, so the loop in RunInsideX would still go on to its
    // next attempt, with the failure recorded.
    ASSERT_TRUE(Graphics_BeginFrame());
    Graphics_Clear(kClearAbgr, 1.0f, 0, 1);
    // Six vertices of 16 bytes each, three floats and a colour word, which the two triangles below
    // fill completely.
    auto* v = static_cast<BatchVertexColoured*>(batch_alloc(4, nullptr, 16, 6));
    float x0 = 100, y0 = 50, x1 = 200, y1 = 150;
    v[0] = {x0, y0, 0, kQuadArgb}; v[1] = {x1, y0, 0, kQuadArgb}; v[2] = {x0, y1, 0, kQuadArgb};
    v[3] = {x1, y0, 0, kQuadArgb}; v[4] = {x1, y1, 0, kQuadArgb}; v[5] = {x0, y1, 0, kQuadArgb};
    Graphics_EndFrame(true);
}

void RunInsideX() {
    WindowGameSettings settings;
    settings.caption = "Skarrow window test";
    Window_SetGameSettings(settings);
    Window_Create(kWidth, kHeight);
    ASSERT_NE(Window_GetHandle(), nullptr);
    ASSERT_TRUE(GR_D3D_Init(Window_GetHandle(), kWidth, kHeight, 0));
    EXPECT_EQ(Window_GetClientWidth(), kWidth);
    EXPECT_EQ(Window_GetClientHeight(), kHeight);
    uint64_t id = Host_GetNativeWindowId(Window_GetHandle());
    ASSERT_NE(id, 0u);

    std::string dump = "/tmp/skarrow_xwd_" + std::to_string(getpid()) + ".xwd";
    std::string command = "xwd -silent -id " + std::to_string(id) + " -out " + dump;
    XwdImage image;
    bool seen = false;
    // The window is mapped by the first present; the server may need a moment.
    for (int attempt = 0; attempt < 40 && !seen; ++attempt) {
        DrawFrame();
        Host_PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The command fails while the window can't be captured yet; that counts as one more
        // attempt, so the loop waits at least 40 x 50 ms = 2 seconds before giving up.
        if (system(command.c_str()) != 0 || !ReadXwd(dump, &image)) continue;
        // The size is compared before the pixel is read. The mask drops the alpha byte, since Rgb
        // gives only 24 bits.
        seen = image.width == uint32_t(kWidth) && image.height == uint32_t(kHeight) &&
               image.Rgb(150, 100) == (kQuadArgb & 0xFFFFFF);
    }
    remove(dump.c_str());
    ASSERT_TRUE(seen) << "no presented frame in the window";
    EXPECT_EQ(image.width, uint32_t(kWidth));
    EXPECT_EQ(image.height, uint32_t(kHeight));
    EXPECT_EQ(image.Rgb(150, 100), 0xFFFF00u);
    EXPECT_EQ(image.Rgb(100, 50), 0xFFFF00u);
    // The right and bottom edges are exclusive: x from 100 to 199 and y from 50 to 149 are yellow.
    EXPECT_EQ(image.Rgb(199, 149), 0xFFFF00u);
    // The clear colour elsewhere, rows the right way up.
    EXPECT_EQ(image.Rgb(5, 5), 0x2080C0u);
    EXPECT_EQ(image.Rgb(150, 49), 0x2080C0u);
    // Upside down, the quad would cover rows 90 to 189 and this pixel would be yellow.
    EXPECT_EQ(image.Rgb(150, 150), 0x2080C0u);
    EXPECT_EQ(image.Rgb(kWidth - 1, kHeight - 1), 0x2080C0u);

    // Graphics goes first because it was started on the window, then the window, then the host
    // beneath both.
    Graphics_Shutdown();
    Window_Destroy(Window_GetHandle());
    Host_Shutdown();
}

}  // namespace

TEST(HostWindowUnderX, OpensAWindowOfTheRequestedSizeAndShowsPresentedFrames) {
    // The variable marks the child. Without this branch the child would start xvfb-run again, and
    // so on without end.
    if (getenv("SKARROW_XVFB_CHILD")) {
        RunInsideX();
        return;
    }
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!OnPath("xwd")) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    std::string self = SelfPath();
    ASSERT_FALSE(self.empty());
    std::string command = "SKARROW_XVFB_CHILD=1 SDL_VIDEODRIVER=x11 xvfb-run -n " + XvfbServerNumber() +
                          " -s '-screen 0 800x600x24' '" + self + "' --gtest_filter=HostWindowUnderX.* 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Reading to the end of the pipe keeps the child from blocking on a full pipe and keeps its
    // report for the failure messages.
    std::string output;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) output += line;
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    // The exit status alone doesn't show that the child's test ran, so its summary line is checked
    // too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
