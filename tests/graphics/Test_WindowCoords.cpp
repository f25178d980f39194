// Window pixels to the application surface and the room, through the views last drawn.
#include "tests/graphics/FakeDevice.h"

namespace {

// RoomSource hands out a copy of this on each call, so a test that changes a field here changes
// the answers of later lookups. Being global it outlives a test, which is why SetUp rebuilds it
// from a blank value.
WindowRoomInfo g_room;
bool RoomSource(WindowRoomInfo* info) {
    *info = g_room;
    return true;
}

class WindowCoords : public FakeDeviceFixture {
protected:
    // The back buffer, the application surface and the client size all measure 320x240 at a port
    // scale of 1, so a window pixel is also a surface pixel and the expected numbers depend on the
    // views alone.
    void SetUp() override {
        FakeDeviceFixture::SetUp();
        ASSERT_TRUE(Start(0, 320, 240));
        g_room = WindowRoomInfo{};
        g_room.exists = true;
        g_room.width = 200;
        g_room.height = 150;
        g_room.viewVisible[0] = g_room.viewVisible[1] = true;
        Window_SetRoomInfoSource(RoomSource);
        Window_SetAppSurface(true, 320, 240);
        Window_SetClientSizeField(320, 240);
        Window_SetPortScale(1, 1);
        ViewPort_ResetAll();
        // View 0 shows (100, 50)-(180, 110) in the left half, view 1 (0, 0)-(160, 120) in the right.
        ViewPort_Set(0, 0, 0, 160, 120, 100, 50, 80, 60, 0, -1, -1);
        ViewPort_Set(1, 160, 0, 160, 120, 0, 0, 160, 120, 0, -1, -1);
    }
    void TearDown() override {
        // Without this the source would stay installed for tests that set up no room.
        Window_SetRoomInfoSource(nullptr);
        FakeDeviceFixture::TearDown();
    }
};

class Letterbox : public FakeDeviceFixture {};

}  // namespace

TEST_F(Letterbox, ASurfaceOfAnotherShapeGetsBars) {
    ASSERT_TRUE(Start(kGameFlagKeepAspect, 160, 90));
    // The scale is the smaller of 160 / 40 = 4 and 90 / 30 = 3, which gives 120x90. The 40 columns
    // left over are split evenly, so the picture runs from 20 to 140.
    Window_SetAppSurface(true, 40, 30);  // 4:3 in 16:9: bars left and right
    AppSurfaceRect r = AppSurface_GetDrawRect();
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 140);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 90);
    // Here the width limits the scale to 1, and 90 - 50 = 40 spare rows leave 20 on each side.
    Window_SetAppSurface(true, 160, 50);  // wider: bars above and below
    r = AppSurface_GetDrawRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 160);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 70);
    Window_SetAppSurface(false, 40, 30);
    r = AppSurface_GetDrawRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 160);
}

TEST_F(Letterbox, WithoutKeepAspectTheSurfaceFillsTheBackBuffer) {
    ASSERT_TRUE(Start(0, 160, 90));
    // The same surface is stretched unevenly, 4 times across and 3 times down.
    Window_SetAppSurface(true, 40, 30);
    AppSurfaceRect r = AppSurface_GetDrawRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 160);
    EXPECT_EQ(r.bottom, 90);
}

TEST_F(WindowCoords, AWindowPointMapsThroughAView) {
    int32_t x = 0, y = 0;
    // The 160x120 port shows 80x60 of the room, so distances halve: 100 + 40 / 2 = 120 and 50 + 30
    // / 2 = 65.
    ASSERT_TRUE(View_WindowToViewRoom(0, 40, 30, &x, &y));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 65);
    int32_t wx = 0, wy = 0;
    View_RoomToWindow(0, 120, 65, &wx, &wy);
    EXPECT_EQ(wx, 40);
    EXPECT_EQ(wy, 30);
    // Rounding goes to the even neighbour: 40.5 / 2 = 20.25 -> 120; 41 / 2 = 20.5 -> 120.
    ASSERT_TRUE(View_WindowToViewRoom(0, 41, 30, &x, &y));
    EXPECT_EQ(x, 120);
    // 43 / 2 = 21.5 gives 121.5, and this time the even neighbour lies above.
    ASSERT_TRUE(View_WindowToViewRoom(0, 43, 30, &x, &y));
    EXPECT_EQ(x, 122);
    // A scaled port halves the surface position.
    Window_SetPortScale(2, 2);
    ASSERT_TRUE(View_WindowToViewRoom(0, 40, 30, &x, &y));
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 58);
}

TEST_F(WindowCoords, RotatedViewsTurnThePointAboutTheirCentre) {
    ViewPort_Set(0, 0, 0, 160, 120, 100, 50, 80, 60, 90, -1, -1);
    int32_t x = 0, y = 0;
    // Unrotated, the point would land on (120, 65), which is (-20, -15) from the view's centre
    // (140, 80). The quarter turn makes that (15, -20), hence (155, 60).
    ASSERT_TRUE(View_WindowToViewRoom(0, 40, 30, &x, &y));
    EXPECT_EQ(x, 155);
    EXPECT_EQ(y, 60);
    int32_t wx = 0, wy = 0;
    View_RoomToWindow(0, 120, 65, &wx, &wy);
    // (40, 30) in the port, turned by +90 degrees about the port's centre (80, 60).
    EXPECT_EQ(wx, 50);
    EXPECT_EQ(wy, 100);
}

TEST_F(WindowCoords, EntriesWithoutAPortGiveNoValue) {
    int32_t x = -7, y = -7;
    EXPECT_FALSE(View_WindowToViewRoom(5, 40, 30, &x, &y));
    EXPECT_FALSE(View_WindowToViewRoom(32, 40, 30, &x, &y));
    ViewPort_Set(2, 0, 0, 0, 100, 0, 0, 10, 10, 0, -1, -1);
    EXPECT_FALSE(View_WindowToViewRoom(2, 40, 30, &x, &y));
    // Failed calls leave the outputs untouched, so a caller has to look at the result before using
    // them.
    EXPECT_EQ(x, -7);
    int32_t wx, wy;
    View_RoomToWindow(5, 10.5, 11.5, &wx, &wy);  // inactive: only rounded
    EXPECT_EQ(wx, 10);
    EXPECT_EQ(wy, 12);
}

TEST_F(WindowCoords, TheViewUnderAPointIsFoundFromTheHighestIndex) {
    EXPECT_EQ(View_FindAtWindowPoint(200, 20), 1);
    EXPECT_EQ(View_FindAtWindowPoint(40, 30), 0);
    EXPECT_EQ(View_FindAtWindowPoint(10, 200), -1);
    int32_t x, y;
    View_WindowToRoom(200, 20, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 20);
    // In no view: the mapping through the lowest-index candidate stays.
    View_WindowToRoom(10, 200, &x, &y);
    // Through view 0 this is 100 + 10 / 2 and 50 + 200 / 2; view 1 would have given -150 and 200.
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 150);
    // A view drawing into a surface, or hidden in the room, is no candidate.
    ViewPort_Set(0, 0, 0, 160, 120, 100, 50, 80, 60, 0, 3, -1);
    EXPECT_EQ(View_FindAtWindowPoint(40, 30), -1);
    g_room.viewVisible[1] = false;
    EXPECT_EQ(View_FindAtWindowPoint(200, 20), -1);
}

TEST_F(WindowCoords, WithoutViewsTheWindowScalesToTheRoom) {
    ViewPort_ResetAll();
    int32_t x, y;
    View_WindowToRoom(10, 20, &x, &y);
    EXPECT_EQ(x, 6);   // 10 x 200 / 320
    EXPECT_EQ(y, 12);  // 20 x 150 / 240
    g_room.exists = false;
    // With no room to scale to, the window position passes through unchanged.
    View_WindowToRoom(10, 20, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(View_FindAtWindowPoint(10, 20), -1);
}

TEST_F(WindowCoords, MouseDevicesMapToTheRoom) {
    Window_Proc(HostMessage{HostMessageKind::MouseMove, 40, 30, 0, 0});
    EXPECT_EQ(Input_GetDeviceMouseX(0), 120);
    EXPECT_EQ(Input_GetDeviceMouseY(0), 65);
    EXPECT_EQ(Input_GetDeviceMouseX(10), 0);
    EXPECT_EQ(Input_GetDeviceMouseY(-1), 0);
    EXPECT_EQ(Window_GetViewMouseX(1), -120);  // through view 1's port
    EXPECT_EQ(Window_GetViewMouseX(6), 40);    // no port: the window position
    // Device 3 has a position of its own, which falls in view 1's port: 200 - 160 = 40.
    Window_SetDevicePosition(3, 200, 20);
    EXPECT_EQ(Input_GetDeviceMouseX(3), 40);
    g_room.exists = false;
    EXPECT_EQ(Input_GetDeviceMouseX(0), 40);
}
