// Whole frames of a fixture room drawn off screen: views with their ports and angles onto the
// application surface, that surface saved as PNG and letterboxed onto the window, the GUI pass,
// the report of an unbalanced surface stack; and the views following their objects.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Header.h"
#include "Files/Function/Function_Graphics.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Surfaces.h"
#include "Files/Graphics_API/Image_PNG.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/io/Input_TestSupport.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestIsolation.h"

using fntest::Call;
using test::LoadedGame;

namespace {

constexpr int32_t kWindowWidth = 160, kWindowHeight = 96;
constexpr int32_t kSurfaceWidth = 128, kSurfaceHeight = 96;

// A PNG in the save area as device words (0xAARRGGBB), rows top first.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture LoadPicture(const char* name) {
    Picture picture;
    uint32_t size = 0;
    uint8_t* file = LoadSave_ReadSaveFile(name, &size);
    if (!file) return picture;
    uint8_t* block = PNG_DecodeToBlock(file, size, &picture.width, &picture.height);
    if (block) {
        picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
        memcpy(picture.pixels.data(), block, picture.pixels.size() * 4);
        MemoryManager_Free(block);
    }
    MemoryManager_Free(file);
    return picture;
}

class FrameDrawing : public GraphicsFixture {
protected:
    void SetUp() override {
        m_data.emplace("XDG_DATA_HOME", m_dir.File("save").c_str());
        Header_SetProjectName("frames");
        Header_SetWindowSize(kSurfaceWidth, kSurfaceHeight);
        Start(m_windowWidth, kWindowHeight, kGameFlagKeepAspect);
        ASSERT_TRUE(m_started);
        test::UseBuiltinTable();
        AppSurface_InitSettings();
        Window_SetColour(0x00FFFF);  // yellow bars beside the letterboxed surface
    }
    void TearDown() override {
        m_data.reset();
        GraphicsFixture::TearDown();
    }
    std::optional<test::ScopedEnv> m_data;
    int32_t m_windowWidth = kWindowWidth;
    // Code index `code` draws a filled rectangle of the colour around the instance.
    static void DrawsBox(int32_t code, int colour, int half) {
        LoadedGame::On(code, [colour, half](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            Call("draw_set_colour", colour);
            Call("draw_rectangle", self->x - half, self->y - half, self->x + half, self->y + half, false);
        });
    }
    void Frame() {
        ASSERT_TRUE(Graphics_BeginFrame());
        Graphics_DrawFrame();
    }
    // A room of the surface's size in the colour, with an instance of the first object at
    // (x, y) unless it is to be empty, loaded and started.
    void StartRoom(const char* name, int colour, bool empty = false, int32_t x = 0, int32_t y = 0) {
        Writer::Room& room = file.Rooms().Add(name);
        room.width = kSurfaceWidth;
        room.height = kSurfaceHeight;
        room.colour = colour;
        if (!empty) room.AddInstance(0, x, y);
        game.LoadAndPrepare(file);
        Run_GameStart();
    }

    test::ScriptErrorCapture errors;
    testsupport::TempDir m_dir;
    LoadedGame game;
    Writer::CGameDataWriter file;
};

}  // namespace

TEST_F(FrameDrawing, TwoViewsDrawTheRoomOntoTheApplicationSurfaceAndTheWindow) {
    Writer::Object& red = file.Objects().Add("obj_red");
    red.AddEvent(kEventDraw, 0, 1);
    Writer::Object& green = file.Objects().Add("obj_green");
    green.AddEvent(kEventDraw, 0, 2);
    green.depth = -5;
    Writer::Object& gui = file.Objects().Add("obj_gui");
    gui.AddEvent(kEventDraw, 64, 3);
    DrawsBox(1, 0x0000FF, 3);
    DrawsBox(2, 0x00FF00, 2);
    LoadedGame::On(3, [](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        Call("draw_set_colour", 0xFFFFFF);
        Call("draw_rectangle", 0, 0, 9, 9, false);
    });
    Writer::Room& room = file.Rooms().Add("rm_views");
    room.width = 400;
    room.height = 300;
    room.colour = 0xFF0000;  // blue
    room.flags = 1;          // views on
    room.views[0] = Writer::RoomView{1, 0, 0, 64, 96, 0, 0, 64, 96, 32, 32, -1, -1, -1};
    room.views[1] = Writer::RoomView{1, 200, 100, 64, 96, 64, 0, 64, 96, 32, 32, -1, -1, -1};
    room.AddInstance(0, 20, 30);
    room.AddInstance(0, 220, 130);  // in view 1 as well: its angle moves it
    room.AddInstance(1, 232 + 16, 148);
    room.AddInstance(2, 0, 0);
    game.LoadAndPrepare(file);
    Run_GameStart();
    ASSERT_NE(Room_GetCurrent(), nullptr);
    Room_GetCurrent()->views[1]->angle = 90;

    Frame();
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(View_GetCurrent(), 0);
    const int app = Surface_GetApplicationId();
    ASSERT_TRUE(Surface_Exists(app));
    EXPECT_EQ(Surface_GetWidth(app), kSurfaceWidth);
    EXPECT_EQ(Surface_GetHeight(app), kSurfaceHeight);
    Call("surface_save", app, "frame.png");
    const std::vector<uint32_t> window = Read(0, 0, kWindowWidth, kWindowHeight);
    Graphics_EndFrame(false);

    const Picture picture = LoadPicture("frame.png");
    ASSERT_EQ(picture.width, kSurfaceWidth);
    ASSERT_EQ(picture.height, kSurfaceHeight);
    const uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
    // View 0 shows the room's corner one to one through the left port.
    EXPECT_EQ(picture.At(20, 30), kRed);
    EXPECT_EQ(picture.At(17, 27), kRed);
    EXPECT_EQ(picture.At(16, 30), kBlue);
    EXPECT_EQ(picture.At(40, 80), kBlue);
    // View 1 is turned by 90 degrees around its centre (232, 148), shown at the port's centre
    // (96, 48): what lies right of the centre shows above it, what lies above shows left.
    EXPECT_EQ(picture.At(96, 32), kGreen);
    EXPECT_EQ(picture.At(96, 48), kBlue);
    EXPECT_EQ(picture.At(96 - 18, 48 + 12), kRed) << "(220, 130): 12 left and 18 above the centre";
    EXPECT_EQ(picture.At(120, 90), kBlue);

    // The window: the surface letterboxed in the middle, the window colour beside it, the GUI
    // in the surface's rectangle.
    auto at = [&](int32_t x, int32_t y) { return window[size_t(y) * kWindowWidth + size_t(x)]; };
    const int32_t left = (kWindowWidth - kSurfaceWidth) / 2;
    EXPECT_EQ(at(left + 20, 30), kRed);
    EXPECT_EQ(at(left + 96, 32), kGreen);
    EXPECT_EQ(at(left + 40, 80), kBlue);
    EXPECT_EQ(at(5, 48), 0xFFFFFF00u);
    EXPECT_EQ(at(kWindowWidth - 5, 48), 0xFFFFFF00u);
    EXPECT_EQ(at(left + 4, 4), 0xFFFFFFFFu) << "GUI coordinates start at the surface's corner";
    EXPECT_EQ(at(left + 12, 4), kBlue);
}

TEST_F(FrameDrawing, AnUnbalancedSurfaceStackEndsTheFrameBeforeTheCopyAndTheGui) {
    Writer::Object& o = file.Objects().Add("obj_leaky");
    o.AddEvent(kEventDraw, 0, 1);
    o.AddEvent(kEventDraw, 64, 2);
    o.AddEvent(kEventDraw, 77, 3);
    std::vector<std::string> trace;
    int surface = -1;
    bool balanced = false;
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.push_back("draw");
        if (surface < 0) surface = int(Call("surface_create", 8, 8).real());
        Call("surface_set_target", surface);
        if (balanced) Call("surface_reset_target");
    });
    LoadedGame::On(2, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { trace.push_back("gui"); });
    LoadedGame::On(3, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) { trace.push_back("post"); });
    StartRoom("rm_plain", 0x00FF00, false, 10, 10);

    Frame();
    Graphics_EndFrame(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"draw", "post"})) << "no GUI in that frame";
    EXPECT_EQ(errors.Take(), "Unbalanced surface stack. You MUST use surface_reset_target() for each set.");

    // The next frame is balanced and draws normally: the copy and the GUI.
    trace.clear();
    balanced = true;
    Frame();
    // Without views the room fills the surface one to one.
    EXPECT_EQ(Pixel((kWindowWidth - kSurfaceWidth) / 2 + 60, 60), 0xFF00FF00u);
    Graphics_EndFrame(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"draw", "post", "gui"}));
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Surface_StackDepth(), 0);
}

// A window the size of the surface: the surface reaches it pixel for pixel, alpha included,
// unless the post-draw event leaves a state that changes how it is drawn (a channel not written,
// a world transform), which still applies.
class FrameDrawingUnscaled : public FrameDrawing {
protected:
    FrameDrawingUnscaled() { m_windowWidth = kSurfaceWidth; }
};

TEST_F(FrameDrawingUnscaled, TheSurfaceReachesTheWindowAsItIsDrawn) {
    Writer::Object& o = file.Objects().Add("obj_boxes");
    o.AddEvent(kEventDraw, 0, 1);
    o.AddEvent(kEventDraw, 77, 2);
    LoadedGame::On(1, [](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        const struct {
            int colour;
            double alpha;
            int left;
        } boxes[] = {{0x0000FF, 1.0, 10}, {0x00FF00, 0.5, 40}, {0xFF8040, 0.25, 70}};
        for (const auto& b : boxes) {
            Call("draw_set_alpha", b.alpha);
            Call("draw_set_colour", b.colour);
            Call("draw_rectangle", b.left, 10, b.left + 19, 59, false);
        }
        Call("draw_set_alpha", 1.0);
    });
    enum class Post { Nothing, NoRed, Moved };
    Post post = Post::Nothing;
    LoadedGame::On(2, [&post](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        if (post == Post::NoRed) Call("gpu_set_colourwriteenable", false, true, true, true);
        if (post == Post::Moved) Call("matrix_set", 2, Call("matrix_build", 10, 0, 0, 0, 0, 0, 1, 1, 1));
    });
    StartRoom("rm_boxes", 0x404040);

    const int32_t xs[] = {5, 15, 45, 75, 100, 120};
    const int32_t ys[] = {5, 30, 80};
    for (Post p : {Post::Nothing, Post::NoRed, Post::Moved}) {
        post = p;
        Frame();
        Call("surface_save", Surface_GetApplicationId(), "frame.png");
        const std::vector<uint32_t> window = Read(0, 0, kSurfaceWidth, kSurfaceHeight);
        Graphics_EndFrame(false);
        Call("gpu_set_colourwriteenable", true, true, true, true);
        Call("matrix_set", 2, Call("matrix_build_identity"));
        const Picture picture = LoadPicture("frame.png");
        ASSERT_EQ(picture.width, kSurfaceWidth);
        for (int32_t y : ys) {
            for (int32_t x : xs) {
                const uint32_t shown = window[size_t(y) * kSurfaceWidth + size_t(x)];
                switch (p) {
                case Post::Nothing:
                    EXPECT_EQ(shown, picture.At(x, y)) << x << ", " << y;
                    break;
                case Post::NoRed:
                    // Red stays the window colour's (yellow) where the surface is drawn.
                    EXPECT_EQ(shown, (picture.At(x, y) & 0xFF00FFFFu) | 0x00FF0000u) << x << ", " << y;
                    break;
                case Post::Moved:
                    if (x >= 10) EXPECT_EQ(shown, picture.At(x - 10, y)) << x << ", " << y;
                    else EXPECT_EQ(shown, 0xFFFFFF00u) << x << ", " << y;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(errors.Take(), "");
}

// A GUI of 64 x 48 on the 128-wide surface doubles everything the GUI draws: a box of five GUI
// pixels covers ten of the window; the mouse maps into the GUI by the same scale.
TEST_F(FrameDrawingUnscaled, TheGuiSizeScalesWhatTheGuiDrawsAndTheMouse) {
    Writer::Object& o = file.Objects().Add("obj_gui");
    o.AddEvent(kEventDraw, 64, 1);
    LoadedGame::On(1, [](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        Call("draw_set_colour", 0xFFFFFF);
        Call("draw_rectangle", 10, 10, 14, 14, false);
    });
    StartRoom("rm_gui", 0x000000);
    IO_Init();
    Call("display_set_gui_size", 64, 48);

    Frame();
    const std::vector<uint32_t> window = Read(0, 0, kSurfaceWidth, kSurfaceHeight);
    Graphics_EndFrame(false);
    auto at = [&](int32_t x, int32_t y) { return window[size_t(y) * kSurfaceWidth + size_t(x)]; };
    const uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
    EXPECT_EQ(at(20, 20), kWhite);
    EXPECT_EQ(at(29, 29), kWhite);
    EXPECT_EQ(at(19, 25), kBlack);
    EXPECT_EQ(at(25, 19), kBlack);
    EXPECT_EQ(at(30, 25), kBlack);
    EXPECT_EQ(at(25, 30), kBlack);

    iotest::PushMotion(50, 41);
    iotest::PumpAndFrame();
    EXPECT_EQ(Call("device_mouse_x_to_gui", 0).real(), 25);
    EXPECT_EQ(Call("device_mouse_y_to_gui", 0).real(), 20);
    EXPECT_EQ(errors.Take(), "");
    IO_Shutdown();
}

// With nothing drawn after it, the window's clear is left out only while the surface covers every
// pixel: a channel the surface does not write keeps the clear's colour.
TEST_F(FrameDrawingUnscaled, TheWindowIsClearedWhereTheSurfaceLeavesAChannel) {
    StartRoom("rm_grey", 0x404040, true);
    for (bool red : {true, false, true}) {
        Call("gpu_set_colourwriteenable", red, true, true, true);
        Frame();
        EXPECT_EQ(Pixel(100, 80), red ? 0xFF404040u : 0xFFFF4040u) << "red written: " << red;
        Graphics_EndFrame(false);
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST(ViewFollowing, ViewsFollowTheirObjectInsideBordersAtTheirSpeedAndStayInTheRoom) {
    test::ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
    file.Objects().Add("obj_target");
    Writer::Room& room = file.Rooms().Add("rm_follow");
    room.width = 1000;
    room.height = 200;
    room.flags = 1;
    room.views[0] = Writer::RoomView{1, 90, 0, 200, 100, 0, 0, 200, 100, 32, 32, -1, -1, 0};
    room.AddInstance(0, 150, 50).id = 100001;
    game.LoadAndPrepare(file);
    Run_GameStart();
    CRoom* current = Room_GetCurrent();
    ASSERT_NE(current, nullptr);
    RoomView* view = current->views[0];
    CInstance* target = Instance_FindById(100001);
    ASSERT_NE(target, nullptr);

    struct Case {
        const char* what;
        float viewX, viewWidth;
        int32_t border, speed, object;
        float targetX;
        int32_t roomWidth;
        float expected;
    };
    const Case cases[] = {
        {"inside the borders: stays", 90, 200, 32, -1, 0, 150, 1000, 90},
        {"past the right border", 90, 200, 32, -1, 0, 290, 1000, 122},
        {"past the left border", 90, 200, 32, -1, 0, 100, 1000, 68},
        {"by instance id", 90, 200, 32, -1, 100001, 290.7f, 1000, 122},
        {"borders wider than the view: centred", 90, 200, 100, -1, 0, 500, 1000, 400},
        {"kept inside the room", 90, 200, 32, -1, 0, 10, 1000, 0},
        {"a view wider than the room", 0, 300, 32, -1, 0, 100, 200, -100},
        {"at most its speed a frame", 90, 200, 32, 4, 0, 500, 1000, 94},
        {"no such object: stays", 90, 200, 32, -1, 7, 500, 1000, 90},
    };
    for (const Case& c : cases) {
        view->xview = c.viewX;
        view->wview = c.viewWidth;
        view->hborder = c.border;
        view->hspeed = c.speed;
        view->object = c.object;
        target->x = c.targetX;
        current->width = c.roomWidth;
        View_UpdateAll();
        EXPECT_FLOAT_EQ(view->xview, c.expected) << c.what;
        EXPECT_EQ(view->yview, 0.0f) << c.what;
    }
    // The view-port table follows the views, and the scale of the surface per port pixel.
    const ViewPortRecord* port = ViewPort_Get(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->active, 1);
    EXPECT_EQ(port->viewX, view->xview);
    EXPECT_EQ(ViewPort_Get(1)->active, 0);
    float sx, sy;
    View_GetScale(&sx, &sy);
    int32_t w, h;
    AppSurface_GetSize(&w, &h);
    EXPECT_FLOAT_EQ(sx, float(w) / 200.0f);
    EXPECT_FLOAT_EQ(sy, float(h) / 100.0f);
}
