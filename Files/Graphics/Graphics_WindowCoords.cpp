// Conversions between window pixels, the application surface and room coordinates through
// the views drawn in the last frame.
#include <cmath>

#include "Files/Graphics/Graphics_Display.h"
#include "Platform/ModuleState.h"
#include "Files/Graphics/Graphics_Window.h"

namespace {

// Turns window positions into room positions and back, using the view ports recorded while
// drawing. A window point first loses the border around the application surface, is scaled to
// surface pixels, then moves from the view's port into its view rectangle and is turned by its
// angle. The view searches and the mouse getters build on that mapping. Ports, surface size and
// room source share one record, so they must be set before a conversion is asked for; the client
// size is the window's last measurement.
constexpr int32_t kViewPortCount = 32;

struct CoordinateState {
    ViewPortRecord ports[kViewPortCount] = {};
    bool appSurfaceEnabled = true;
    bool appSurfaceInUse = true;
    int32_t appSurfaceWidth = 640, appSurfaceHeight = 480;
    float portScaleX = 1.0f, portScaleY = 1.0f;
    bool (*roomSource)(WindowRoomInfo*) = nullptr;
};

CoordinateState g_coords;

// A source that returns false may have filled part of the record, so it is made blank again. With
// no source or no room, callers see exists as false.
WindowRoomInfo CurrentRoom() {
    WindowRoomInfo info;
    if (g_coords.roomSource && !g_coords.roomSource(&info)) info = WindowRoomInfo{};
    return info;
}

// Rounds to the nearest integer, ties to even; values beyond 32 bits saturate.
int32_t RoundEven(double v) {
    double r = std::nearbyint(v);
    // Written as a negated test so that NaN, which fails every comparison, also gives INT32_MIN;
    // casting a value out of range would be undefined.
    if (!(r > -2147483648.0)) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return int32_t(r);
}

int32_t Truncate(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return int32_t(v);
}

// A candidate for the view under a window point: an active entry of a visible room view that
// draws to the screen.
bool IsCandidate(const WindowRoomInfo& room, int32_t index) {
    const ViewPortRecord& p = g_coords.ports[index];
    // The index test must come before viewVisible, which has eight entries while the port table
    // has 32.
    return index < 8 && p.active == 1 && room.viewVisible[index] && p.surfaceId == -1;
}

bool Contains(int32_t index, int32_t roomX, int32_t roomY) {
    const ViewPortRecord& p = g_coords.ports[index];
    // The left and top edges belong to the view, the right and bottom do not: with viewX 0 and
    // viewWidth 320, room x 319 is inside and 320 is outside.
    return roomX >= p.viewX && roomX < p.viewX + p.viewWidth && roomY >= p.viewY && roomY < p.viewY + p.viewHeight;
}

}  // namespace

void Window_SetAppSurface(bool inUse, int32_t width, int32_t height) {
    g_coords.appSurfaceInUse = inUse;
    g_coords.appSurfaceWidth = width;
    g_coords.appSurfaceHeight = height;
}

void Window_SetPortScale(float x, float y) {
    g_coords.portScaleX = x;
    g_coords.portScaleY = y;
}

void Window_SetRoomInfoSource(bool (*source)(WindowRoomInfo* info)) { g_coords.roomSource = source; }

AppSurfaceRect AppSurface_GetDrawRect() {
    int32_t W = 0, H = 0;
    Graphics_GetBackBufferSize(&W, &H);
    // Without aspect keeping, or without a usable surface size, the picture fills the back buffer.
    // The size test also keeps the divisions below away from zero.
    if (!Graphics_GetKeepAspect() || !g_coords.appSurfaceInUse || g_coords.appSurfaceWidth <= 0 ||
        g_coords.appSurfaceHeight <= 0)
        return AppSurfaceRect{0, 0, W, H};
    float sw = float(g_coords.appSurfaceWidth), sh = float(g_coords.appSurfaceHeight);
    float aspect = sw / sh;
    // A back buffer taller than the surface's shape gets bands above and below. For 640 x 480 in
    // 600 x 800, 800 exceeds 450, so 450 rows are drawn, from 175 to 625.
    if (float(H) > float(W) / aspect) {
        float drawnHeight = (sh / sw) * float(W);
        int32_t top = int32_t((float(H) - drawnHeight) * 0.5f);
        int32_t bottom = int32_t(float(top) + drawnHeight);
        return AppSurfaceRect{0, top, W, bottom};
    }
    // Otherwise the bands are left and right: 640 x 480 in 1920 x 1080 is drawn 1440 wide, from
    // 240 to 1680.
    float drawnWidth = float(H) * aspect;
    int32_t left = int32_t((float(W) - drawnWidth) * 0.5f);
    int32_t right = int32_t(float(left) + drawnWidth);
    return AppSurfaceRect{left, 0, right, H};
}

void ViewPort_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                  float viewY, float viewWidth, float viewHeight, float angle, int32_t surfaceId, int32_t cameraId) {
    if (index < 0 || index >= kViewPortCount) return;
    g_coords.ports[index] = ViewPortRecord{1,         viewX,     viewY,      viewWidth, viewHeight, portX,
                                           portY,     portWidth, portHeight, angle,     surfaceId,  cameraId};
}

void ViewPort_Clear(int32_t index) {
    if (index < 0 || index >= kViewPortCount) return;
    g_coords.ports[index].active = 0;
}

void ViewPort_ResetAll() {
    g_coords.appSurfaceEnabled = true;
    g_coords.appSurfaceInUse = true;
    for (ViewPortRecord& p : g_coords.ports) p.active = 0;
}

const ViewPortRecord* ViewPort_Get(int32_t index) {
    return (index >= 0 && index < kViewPortCount) ? &g_coords.ports[index] : nullptr;
}

// Views of the camera form (rooms with layers) map through their camera's matrices; the
// classic form is the one mapped here.
bool View_WindowToViewRoom(int32_t index, int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY) {
    if (index < 0 || index >= kViewPortCount) return false;
    const ViewPortRecord& p = g_coords.ports[index];
    if (p.active != 1 || p.portWidth == 0.0f || p.portHeight == 0.0f) return false;
    AppSurfaceRect r = AppSurface_GetDrawRect();
    WindowSize client = Window_GetClientSizeField();
    float spanX = float(client.width - 2 * r.left), spanY = float(client.height - 2 * r.top);
    if (spanX <= 0.0f || spanY <= 0.0f) return false;
    float sw = float(g_coords.appSurfaceWidth), sh = float(g_coords.appSurfaceHeight);
    // The scaled position drops to a whole surface pixel before the port's corner is taken off.
    // With 640 surface pixels over a span of 1440 and a band of 240, window x 960 gives 720 * 640
    // / 1440 = 320.
    float sx = float(Truncate(sw / spanX / g_coords.portScaleX * float(windowX - r.left))) - p.portX;
    float sy = float(Truncate(sh / spanY / g_coords.portScaleY * float(windowY - r.top))) - p.portY;
    double dx = double(sx) * p.viewWidth / p.portWidth;
    double dy = double(sy) * p.viewHeight / p.portHeight;
    if (std::fabs(p.angle) < 0.0001f) {
        *roomX = RoundEven(p.viewX + dx);
        *roomY = RoundEven(p.viewY + dy);
        return true;
    }
    // A turned view is mapped about its centre by the opposite angle, which undoes the turn that
    // View_RoomToWindow applies.
    double hw = p.viewWidth / 2.0, hh = p.viewHeight / 2.0;
    double ox = dx - hw, oy = dy - hh;
    double a = -double(p.angle) * M_PI / 180.0;
    *roomX = RoundEven(p.viewX + hw + std::cos(a) * ox + std::sin(a) * oy);
    *roomY = RoundEven(p.viewY + hh - std::sin(a) * ox + std::cos(a) * oy);
    return true;
}

void View_RoomToWindow(int32_t index, double roomX, double roomY, int32_t* windowX, int32_t* windowY) {
    *windowX = RoundEven(roomX);
    *windowY = RoundEven(roomY);
    // The outputs already hold the rounded room position, which is the answer for an index out of
    // range, an inactive port or an empty view.
    if (index < 0 || index >= kViewPortCount) return;
    const ViewPortRecord& p = g_coords.ports[index];
    if (p.active != 1 || p.viewWidth == 0.0f || p.viewHeight == 0.0f) return;
    double cx = (roomX - p.viewX) * p.portWidth / p.viewWidth;
    double cy = (roomY - p.viewY) * p.portHeight / p.viewHeight;
    if (std::fabs(p.angle) < 0.01f) {
        *windowX = RoundEven(p.portX + cx);
        *windowY = RoundEven(p.portY + cy);
        return;
    }
    double hw = p.portWidth / 2.0, hh = p.portHeight / 2.0;
    // For a 100 x 100 view and port at 0, 0 with angle 90, room (75, 50) has ox 25 and oy 0 and
    // lands at (50, 25), straight above the centre.
    double ox = cx - hw, oy = cy - hh;
    double a = double(p.angle) * M_PI / 180.0;
    *windowX = RoundEven(p.portX + hw + std::cos(a) * ox + std::sin(a) * oy);
    *windowY = RoundEven(p.portY + hh - std::sin(a) * ox + std::cos(a) * oy);
}

int32_t View_FindAtWindowPoint(int32_t windowX, int32_t windowY) {
    WindowRoomInfo room = CurrentRoom();
    if (!room.exists) return -1;
    // Higher view numbers are tried first, so where two views overlap the higher one is returned.
    for (int32_t i = kViewPortCount - 1; i >= 0; --i) {
        if (!IsCandidate(room, i)) continue;
        int32_t rx, ry;
        if (View_WindowToViewRoom(i, windowX, windowY, &rx, &ry) && Contains(i, rx, ry)) return i;
    }
    return -1;
}

void View_WindowToRoom(int32_t windowX, int32_t windowY, int32_t* roomX, int32_t* roomY) {
    WindowRoomInfo room = CurrentRoom();
    bool anyCandidate = false;
    if (room.exists) {
        for (int32_t i = kViewPortCount - 1; i >= 0; --i) {
            if (!IsCandidate(room, i)) continue;
            anyCandidate = true;
            int32_t rx, ry;
            if (!View_WindowToViewRoom(i, windowX, windowY, &rx, &ry)) continue;
            *roomX = rx;
            *roomY = ry;
            // Each mapped candidate overwrites the result, so when none contains the point the
            // lowest-numbered one that could be mapped decides, and the position lies outside its
            // view.
            if (Contains(i, rx, ry)) return;
        }
        if (anyCandidate) return;
    }
    AppSurfaceRect r = AppSurface_GetDrawRect();
    WindowSize client = Window_GetClientSizeField();
    double fx = 1.0, fy = 1.0;
    if (room.exists) {
        double spanX = client.width - 2 * r.left, spanY = client.height - 2 * r.top;
        // With no candidate view the whole room is spread over the drawn area: a room 1280 wide
        // over a span of 640 gives a factor of 2. With no room the window position is merely
        // shifted by the bands.
        fx = spanX > 0 ? room.width / spanX : 1.0;
        fy = spanY > 0 ? room.height / spanY : 1.0;
    }
    *roomX = Truncate((windowX - r.left) * fx);
    *roomY = Truncate((windowY - r.top) * fy);
}

int32_t Input_GetDeviceMouseX(int32_t device) {
    if (device < 0 || device > 9) return 0;
    if (!CurrentRoom().exists) return Window_GetDeviceX(device);
    int32_t x, y;
    View_WindowToRoom(Window_GetDeviceX(device), Window_GetDeviceY(device), &x, &y);
    return x;
}

int32_t Input_GetDeviceMouseY(int32_t device) {
    if (device < 0 || device > 9) return 0;
    if (!CurrentRoom().exists) return Window_GetDeviceY(device);
    int32_t x, y;
    View_WindowToRoom(Window_GetDeviceX(device), Window_GetDeviceY(device), &x, &y);
    return y;
}

// A view without a port to map through gives the window position unchanged.
int32_t Window_GetViewMouseX(int32_t view) {
    // These start values are the answer when the mapping fails, because it then leaves its outputs
    // untouched.
    int32_t x = Window_GetDeviceX(0), y = Window_GetDeviceY(0);
    View_WindowToViewRoom(view, Window_GetDeviceX(0), Window_GetDeviceY(0), &x, &y);
    return x;
}

int32_t Window_GetViewMouseY(int32_t view) {
    int32_t x = Window_GetDeviceX(0), y = Window_GetDeviceY(0);
    View_WindowToViewRoom(view, Window_GetDeviceX(0), Window_GetDeviceY(0), &x, &y);
    return y;
}

void WindowCoords_Reset() { g_coords = CoordinateState{}; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelGraphics, WindowCoords_Reset);
}  // namespace
