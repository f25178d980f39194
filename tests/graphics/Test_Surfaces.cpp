// Surfaces off screen: creation and ids, the target stack (nested, full, refused), drawing into
// surfaces and reading pixels back, buffers and PNG files, copies, resizes, and device resets.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

using fntest::Call;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr char kMissing[] = "Trying to use non-existing surface.";
constexpr char kFull[] = "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().";

class Surfaces : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_Clear(kBlack, 1.0f, 0, 7);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        Graphics_EndFrame(false);
        GraphicsFixture::TearDown();
    }
    // A filled rectangle in a script colour.
    void Fill(float x1, float y1, float x2, float y2, int colour) {
        Draw_SetColour(uint32_t(colour));
        Draw_Rectangle(x1, y1, x2, y2, false);
    }
    double GetPixel(int id, int x, int y) { return Call("surface_getpixel", id, x, y).real(); }
    test::ScriptErrorCapture errors;
};

}  // namespace

TEST_F(Surfaces, SurfacesAreCreatedDrawnIntoNestedAndReadBack) {
    const int a = int(Call("surface_create", 16, 8).real());
    const int b = int(Call("surface_create", 4, 4).real());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(Call("surface_create", 0, 4).real(), -1);
    EXPECT_EQ(Call("surface_exists", a).real(), 1);
    EXPECT_EQ(Call("surface_exists", 7).real(), 0);
    EXPECT_EQ(Call("surface_get_width", a).real(), 16);
    EXPECT_EQ(Call("surface_get_height", a).real(), 8);
    EXPECT_EQ(Call("surface_get_width", 7).real(), -1);
    fntest::Val texture = Call("surface_get_texture", a);
    EXPECT_EQ(texture.kind(), VALUE_PTR);
    EXPECT_TRUE(Texture_Exists(int32_t(intptr_t(texture.v.ptr))));
    EXPECT_EQ(intptr_t(Call("surface_get_texture", 7).v.ptr), -1);

    // Nested targets: each level comes back with its own viewport and projection.
    EXPECT_EQ(Call("surface_set_target", a).real(), 1);
    Call("draw_clear", 0x0000FF);
    Fill(0, 0, 3, 3, 0x00FF00);
    EXPECT_EQ(Call("surface_set_target", b).real(), 1);
    EXPECT_EQ(Surface_StackDepth(), 28);
    Call("draw_clear_alpha", 0xFF0000, 1);
    Fill(3, 3, 3, 3, 0xFFFFFF);
    EXPECT_EQ(Call("surface_reset_target").real(), 1);
    Fill(15, 7, 15, 7, 0xFFFFFF);  // the bottom-right corner of a, in a's coordinates again
    EXPECT_EQ(Call("surface_reset_target").real(), 1);
    EXPECT_EQ(Call("surface_reset_target").real(), 0) << "nothing left to reset";
    EXPECT_EQ(Surface_StackDepth(), 0);
    int32_t vx, vy, vw, vh;
    Graphics_GetViewport(&vx, &vy, &vw, &vh);
    EXPECT_EQ(vw, kWidth) << "the screen's viewport is back";

    EXPECT_EQ(GetPixel(a, 1, 1), 0x00FF00);
    EXPECT_EQ(GetPixel(a, 8, 4), 0x0000FF);
    EXPECT_EQ(GetPixel(a, 15, 7), 0xFFFFFF);
    EXPECT_EQ(GetPixel(b, 3, 3), 0xFFFFFF);
    EXPECT_EQ(GetPixel(b, 0, 0), 0xFF0000);
    EXPECT_EQ(Call("surface_getpixel_ext", a, 8, 4).real(), 4278190335.0);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(GetPixel(9, 0, 0), 0);
    EXPECT_EQ(errors.Take(), kMissing);

    // Drawn onto the screen: whole, stretched and in part.
    Call("draw_surface", a, 10, 10);
    Call("draw_surface_stretched", b, 40, 10, 8, 8);
    Call("draw_surface_part", a, 8, 0, 8, 8, 40, 30);
    EXPECT_EQ(Pixel(11, 11), 0xFF00FF00u);
    EXPECT_EQ(Pixel(25, 17), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(47, 17), 0xFFFFFFFFu) << "b's corner pixel, twice as large";
    EXPECT_EQ(Pixel(46, 16), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(40, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(47, 37), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(40, 30), 0xFFFF0000u);
    Call("draw_surface_part", 9, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(errors.Take(), kMissing);

    // Screen read-back: one pixel with red in the low byte, and only the part of a rectangle
    // that lies on the screen.
    Fill(60, 40, 60, 40, 0x0000FF);
    EXPECT_EQ(Screen_GetPixel(60, 40), 0xFF0000FFu);
    Fill(0, 0, 0, 0, 0xFFFFFF);
    int32_t w = 10, h = 10;
    uint8_t* block = Screen_ReadPixels(kWidth, kHeight, -5, -5, &w, &h);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(block[0], 0xFF) << "the screen's corner comes first";
    EXPECT_EQ(block[4 * 4], 0x00) << "pixel (4, 0) is black";
    MemoryManager_Free(block);
    w = h = 4;
    EXPECT_EQ(Screen_ReadPixels(kWidth, kHeight, kWidth, 0, &w, &h), nullptr);

    // Freeing the current target resets it first: drawing goes back to the screen.
    Call("surface_set_target", b);
    Call("surface_free", b);
    EXPECT_EQ(Call("surface_exists", b).real(), 0);
    EXPECT_EQ(Surface_StackDepth(), 0);
    Fill(0, 40, 3, 43, 0xFFFFFF);
    EXPECT_EQ(Pixel(1, 41), 0xFFFFFFFFu);
    // Ids are not handed out again, not even the one of the creation that failed.
    EXPECT_EQ(Call("surface_create", 2, 2).real(), 3);
    // The application surface is only freed by the frame drawing.
    const int app = Surface_CreateApplication(8, 8);
    ASSERT_GE(app, 0);
    Call("surface_free", app);
    EXPECT_EQ(Call("surface_exists", app).real(), 1);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(Surfaces, TheTargetStackIsBoundedByTheDeviceStackAndByItsOwnSize) {
    const int s = int(Call("surface_create", 4, 4).real());
    // Within one frame the device's eight levels fill first; the ninth set-target reports it
    // and leaves its level on the surface stack.
    auto fillFrame = [&](int* succeeded) {
        *succeeded = 0;
        for (int i = 0; i < 9; ++i) *succeeded += int(Call("surface_set_target", s).real());
    };
    int ok = 0;
    fillFrame(&ok);
    EXPECT_EQ(ok, 8);
    EXPECT_EQ(errors.Take(), kFull);
    EXPECT_EQ(Surface_StackDepth(), 9 * 14);
    // Levels left over from earlier frames stay: the surface stack refuses at 36 levels.
    for (int frame = 0; frame < 3; ++frame) {
        Graphics_EndFrame(false);
        ASSERT_TRUE(Graphics_BeginFrame());
        fillFrame(&ok);
        EXPECT_EQ(ok, 8);
        EXPECT_EQ(errors.Take(), kFull);
    }
    EXPECT_EQ(Surface_StackDepth(), 36 * 14);
    Graphics_EndFrame(false);
    ASSERT_TRUE(Graphics_BeginFrame());
    EXPECT_EQ(Call("surface_set_target", s).real(), 0);
    EXPECT_EQ(errors.Take(), "") << "refused without a message";
    EXPECT_EQ(Call("surface_set_target_ext", 4, s).real(), 0);
    EXPECT_EQ(Call("surface_set_target_ext", -1, s).real(), 0);
}

TEST_F(Surfaces, PixelsGoThroughBuffersPngFilesAndCopiesAndResetsFreeEverySurface) {
    testsupport::TempDir dir;
    test::ScopedEnv data("XDG_DATA_HOME", dir.File("save").c_str());
    Header_SetProjectName("surfaces");
    const int s = int(Call("surface_create", 4, 2).real());
    Call("surface_set_target", s);
    Call("draw_clear", 0x000000);
    Fill(0, 0, 0, 0, 0x0000FF);
    Fill(3, 1, 3, 1, 0x00FF00);
    Call("surface_reset_target");

    // Into a buffer: four bytes a pixel, blue green red alpha, row after row with the gap.
    const int buffer = int(Call("buffer_create", 64, 0, 1).real());
    Call("buffer_get_surface", buffer, s, 0, 4, 2);
    IBuffer* bytes = Buffer_Get(buffer);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->data[4 + 2], 0xFF) << "red of pixel (0, 0)";
    EXPECT_EQ(bytes->data[4 + 3], 0xFF);
    EXPECT_EQ(bytes->data[4 + 16 + 2 + 12 + 1], 0xFF) << "green of pixel (3, 1) after one gap";
    EXPECT_EQ(bytes->data[0], 0) << "bytes before the offset stay";
    Call("buffer_get_surface", buffer, s, 0, 40, 0);  // does not fit: nothing
    EXPECT_EQ(bytes->data[40], 0);
    Call("buffer_get_surface", buffer, 99, 0, 0, 0);
    EXPECT_EQ(errors.Take(), "Error in buffer_get_surface(): surface does not exist");
    Call("buffer_set_surface", 42, s, 0, 0, 0);
    EXPECT_EQ(errors.Take(), "Error in buffer_set_surface(): Illegal Buffer Index");
    // Back from the buffer: the pixels at the offset (rows without gaps) become the surface's.
    for (int i = 0; i < 32; ++i) bytes->data[8 + i] = uint8_t(i * 8);
    Call("buffer_set_surface", buffer, s, 0, 8, 0);
    EXPECT_EQ(Call("surface_getpixel_ext", s, 0, 0).real(), double(0x18000810u));
    EXPECT_EQ(Call("surface_getpixel_ext", s, 3, 1).real(), double(0xF8E0E8F0u));

    // A PNG of the whole surface and of a part, with red first in the file.
    Call("surface_save", s, "surface.png");
    Call("surface_save_part", s, "part.png", 3, 1, 1, 1);
    for (const char* name : {"surface.png", "part.png"}) {
        uint32_t size = 0;
        uint8_t* file = LoadSave_ReadSaveFile(name, &size);
        ASSERT_NE(file, nullptr) << name;
        int32_t w = 0, h = 0;
        uint8_t* pixels = PNG_DecodeToBlock(file, size, &w, &h);
        ASSERT_NE(pixels, nullptr);
        const bool whole = std::string(name) == "surface.png";
        EXPECT_EQ(w, whole ? 4 : 1);
        EXPECT_EQ(h, whole ? 2 : 1);
        // Decoded words are blue, green, red, alpha: the same order the surface holds.
        const uint8_t* last = pixels + (whole ? 7 * 4 : 0);
        EXPECT_EQ(last[0], 0xE0);
        EXPECT_EQ(last[1], 0xE8);
        EXPECT_EQ(last[2], 0xF0);
        EXPECT_EQ(last[3], 0xF8);
        MemoryManager_Free(pixels);
        MemoryManager_Free(file);
    }

    // Copies: whole and in part, clipped to the destination.
    const int d = int(Call("surface_create", 4, 4).real());
    Call("surface_set_target", d);
    Call("draw_clear", 0xFFFFFF);
    Call("surface_reset_target");
    Call("surface_copy", d, 1, 2, s);
    Call("surface_copy_part", d, 0, 0, s, 3, 1, 5, 5);
    EXPECT_EQ(Call("surface_getpixel_ext", d, 1, 2).real(), Call("surface_getpixel_ext", s, 0, 0).real());
    EXPECT_EQ(Call("surface_getpixel_ext", d, 0, 0).real(), Call("surface_getpixel_ext", s, 3, 1).real());
    EXPECT_EQ(GetPixel(d, 3, 0), 0xFFFFFF);
    Call("surface_copy", d, 0, 0, 77);
    EXPECT_EQ(errors.Take(), kMissing);

    // Resizing: the dimension checks, a surface that is not there, and the application surface
    // that only takes note until the next frame.
    // A width of 0 passes the check; no texture can be made of it, so the surface goes.
    const int t = int(Call("surface_create", 2, 2).real());
    EXPECT_EQ(Call("surface_resize", t, 0, 100).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Call("surface_exists", t).real(), 0);
    for (auto [w, h] : {std::pair{100, 0}, {8193, 10}, {-1, 5}}) {
        EXPECT_EQ(Call("surface_resize", s, w, h).kind(), VALUE_UNDEFINED);
        EXPECT_EQ(errors.Take(), "Invalid surface dimensions");
    }
    Call("surface_resize", 55, 10, 10);
    EXPECT_EQ(errors.Take(), "Surface does not exist");
    EXPECT_EQ(Call("surface_resize", s, 6, 3).real(), 1);
    EXPECT_EQ(Call("surface_get_width", s).real(), 6);
    const int app = Surface_CreateApplication(8, 8);
    EXPECT_EQ(Call("surface_resize", app, 20, 10).real(), 1);
    EXPECT_EQ(Call("surface_get_width", app).real(), 8) << "until the next frame";

    // A device reset frees every surface, the application surface too; scripts make new ones.
    Graphics_EndFrame(false);
    ASSERT_TRUE(Graphics_ResetDevice());
    ASSERT_TRUE(Graphics_BeginFrame());
    for (int id : {s, d, app}) EXPECT_EQ(Call("surface_exists", id).real(), 0) << id;
    EXPECT_EQ(Surface_GetApplicationId(), kSurfaceNone);
    const int again = int(Call("surface_create", 2, 2).real());
    EXPECT_EQ(again, app + 1) << "ids go on counting";
    Call("surface_set_target", again);
    Call("draw_clear", 0x00FFFF);
    Call("surface_reset_target");
    EXPECT_EQ(GetPixel(again, 1, 1), 0x00FFFF);
    EXPECT_EQ(errors.Take(), "");
}
