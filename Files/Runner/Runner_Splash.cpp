/*
 * Shows a PNG from the bundle folder while the game starts. Runner_ShowSplash drives the frames;
 * Splash_Draw reads the file when it has no bytes yet, keeps them in g_splash for later frames and
 * frees them on a negative frame number. Each draw takes the image size from the PNG header and
 * fits it into the current back buffer.
 */
#include "Files/Runner/Runner_Splash.h"

#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Platform/Thread.h"

namespace {

struct SplashState {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    // Remembers a failed read, so later frames do not try the file again; a negative frame clears
    // it.
    bool unreadable = false;
    int32_t framesDrawn = 0;
};
SplashState g_splash;

uint32_t BigEndian(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// The image size from the PNG header (IHDR); false for anything else.
bool PngSize(const uint8_t* bytes, uint32_t length, int32_t* width, int32_t* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The width follows 8 signature bytes, a 4-byte chunk length and a 4-byte chunk type, so it
    // starts at 16; the height ends at byte 24.
    if (length < 24) return false;
    for (int i = 0; i < 8; ++i) {
        if (bytes[i] != kSignature[i]) return false;
    }
    *width = int32_t(BigEndian(bytes + 16));
    *height = int32_t(BigEndian(bytes + 20));
    return *width > 0 && *height > 0;
}

}  // namespace

SplashRect Splash_ComputeRect(int32_t backWidth, int32_t backHeight, int32_t imageWidth, int32_t imageHeight) {
    const float W = float(backWidth), H = float(backHeight);
    SplashRect rect{0, 0, W, H};
    if (backHeight == 0 || imageHeight == 0) return rect;
    const float screen = W / H;
    const float image = float(imageWidth) / float(imageHeight);
    // A screen wider than the image gets bars left and right. For 1600 x 900 and an 800 x 600
    // image the ratios are 1.78 and 1.33, the margin is 0.125, and the image spans 200 to 1400.
    if (screen > image) {
        const float margin = (1.0f - image / screen) * 0.5f;
        rect.left = margin * W;
        rect.right = (1.0f - margin) * W;
    } else if (screen < image) {
        const float margin = (1.0f - screen / image) * 0.5f;
        rect.top = margin * H;
        rect.bottom = (1.0f - margin) * H;
    }
    return rect;
}

bool Splash_Exists() { return LoadSave_BundleFileExists("splash.png"); }

void Runner_ShowSplash() {
    if (Runner_IsUnitTestMode() || !Splash_Exists()) return;
    for (int32_t frame = 0; frame < 5; ++frame) {
        RunnerGraphics_BeginFrame();
        Splash_Draw(frame);
        RunnerGraphics_EndFrame(true);
        Message_Pump();
    }
    Splash_Draw(-1);
}

void Splash_Draw(int32_t frame) {
    if (frame < 0) {
        if (g_splash.bytes) MemoryManager_Free(g_splash.bytes);
        g_splash.bytes = nullptr;
        g_splash.length = 0;
        g_splash.unreadable = false;
        RunnerGraphics_ReleaseSplash();
        return;
    }
    if (!g_splash.bytes && !g_splash.unreadable) {
        g_splash.bytes = LoadSave_ReadBundleFile("splash.png", &g_splash.length);
        g_splash.unreadable = g_splash.bytes == nullptr;
    }
    int32_t imageWidth = 0, imageHeight = 0, backWidth = 0, backHeight = 0;
    if (!g_splash.bytes || !PngSize(g_splash.bytes, g_splash.length, &imageWidth, &imageHeight)) return;
    if (!RunnerGraphics_BackBufferSize(&backWidth, &backHeight)) return;
    const SplashRect rect = Splash_ComputeRect(backWidth, backHeight, imageWidth, imageHeight);
    if (!RunnerGraphics_DrawSplash(g_splash.bytes, g_splash.length, rect.left, rect.top, rect.right, rect.bottom)) return;
    // The first frame ever drawn is not followed by a pause; each later one holds for half a
    // second.
    if (g_splash.framesDrawn++ > 0) thread_sleep(500);
}
