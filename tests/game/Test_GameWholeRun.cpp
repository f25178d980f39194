// The real skarrow with its embedded game played by hand under Xvfb: the pointer and the keys
// come from the X server's test extension as a player's would, and every screen is recognised
// from a photograph of the window, read at the places where its buttons' labels and plates lie.
// One run goes from the splash through the main menu, every options screen and the statistics,
// back with Escape at each level, to a new game over saved progress, the loading room, the city
// with its intro, a walk to the first mission's marker and its comic page, and into mission 1's
// truck; the files the game writes on the way are read back. The test keeps step with the game's
// frames, which the game's own input recording counts, so a loaded machine only makes it slower.
// In the city the keys are chosen each frame by where the game has the player and the truck and
// what it makes the objective, read from its memory: an input that lands a frame late is simply
// answered a frame later. A second run, stepped a frame at a time, plays mission 1 on from the
// progress file this one saves.
// The game's own headers come before X11's, whose macros (None, Status, Bool) they would meet.
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_Variables.h"
#include "tests/game/GameProcessState.h"
#include "tests/game/GameProgressFile.h"
#include "tests/game/GameSteppedRun.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "tests/game/GameFrames.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/support/TestProcess.h"

namespace {

// A client of the X server that moves the pointer, presses buttons and keys through the test
// extension and photographs the screen. Both libraries are loaded when present; the test skips
// without them.
class XClient {
public:
    XClient() {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_x11 || !m_xtst) return;
        Bind(m_x11, "XOpenDisplay", &m_open);
        Bind(m_x11, "XCloseDisplay", &m_close);
        Bind(m_x11, "XDefaultRootWindow", &m_root);
        Bind(m_x11, "XGetImage", &m_getImage);
        Bind(m_x11, "XSync", &m_sync);
        Bind(m_x11, "XKeysymToKeycode", &m_keycode);
        Bind(m_x11, "XSetInputFocus", &m_focus);
        Bind(m_xtst, "XTestFakeMotionEvent", &m_motion);
        Bind(m_xtst, "XTestFakeButtonEvent", &m_button);
        Bind(m_xtst, "XTestFakeKeyEvent", &m_key);
        if (m_bound) m_display = m_open(nullptr);
    }
    ~XClient() {
        if (m_display) m_close(m_display);
        if (m_xtst) dlclose(m_xtst);
        if (m_x11) dlclose(m_x11);
    }
    bool Ready() const { return m_display != nullptr; }
    // Whether both libraries are there, without opening a display.
    static bool Present() {
        for (const char* name : {"libX11.so.6", "libXtst.so.6"}) {
            void* library = dlopen(name, RTLD_NOW);
            if (!library) return false;
            dlclose(library);
        }
        return true;
    }

    void Move(int x, int y) {
        m_motion(m_display, -1, x, y, 0);
        m_sync(m_display, False);
    }
    void Button(bool press) {
        m_button(m_display, 1, press, 0);
        m_sync(m_display, False);
    }
    void Key(KeySym sym, bool press) {
        m_key(m_display, m_keycode(m_display, sym), press, 0);
        m_sync(m_display, False);
    }
    // Without a window manager no window gets the keyboard focus by itself.
    void Focus(Window window) {
        m_focus(m_display, window, RevertToParent, CurrentTime);
        m_sync(m_display, False);
    }

    // The screen's pixels in the rectangle, as 0xRRGGBB, row by row.
    struct Shot {
        int width = 0, height = 0;
        std::vector<uint32_t> rgb;
        uint32_t At(int x, int y) const {
            return x >= 0 && y >= 0 && x < width && y < height ? rgb[size_t(y) * size_t(width) + size_t(x)] : 0;
        }
    };
    bool Photograph(int x, int y, int width, int height, Shot* shot) {
        XImage* image = m_getImage(m_display, m_root(m_display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return false;
        shot->width = width;
        shot->height = height;
        shot->rgb.resize(size_t(width) * size_t(height));
        auto channel = [](unsigned long v, unsigned long mask) {
            return uint32_t((v & mask) >> __builtin_ctzl(mask)) & 0xFF;
        };
        // A photograph a frame is taken while the game runs beside it: 32-bit pixels are read
        // straight from the image's rows rather than one call each.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int row = 0; row < height; ++row) {
            const auto* words = reinterpret_cast<const uint32_t*>(image->data + size_t(row) * size_t(image->bytes_per_line));
            for (int column = 0; column < width; ++column) {
                const unsigned long v = direct ? words[column] : image->f.get_pixel(image, column, row);
                shot->rgb[size_t(row) * size_t(width) + size_t(column)] = channel(v, image->red_mask) << 16 |
                                                                          channel(v, image->green_mask) << 8 |
                                                                          channel(v, image->blue_mask);
            }
        }
        image->f.destroy_image(image);
        return true;
    }

private:
    template <class F>
    void Bind(void* library, const char* name, F* out) {
        *out = reinterpret_cast<F>(dlsym(library, name));
        if (!*out) m_bound = false;
    }
    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    bool m_bound = true;
    Display* m_display = nullptr;
    Display* (*m_open)(const char*) = nullptr;
    int (*m_close)(Display*) = nullptr;
    Window (*m_root)(Display*) = nullptr;
    XImage* (*m_getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*m_sync)(Display*, Bool) = nullptr;
    KeyCode (*m_keycode)(Display*, KeySym) = nullptr;
    int (*m_focus)(Display*, Window, int, Time) = nullptr;
    int (*m_motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*m_button)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*m_key)(Display*, unsigned, Bool, unsigned long) = nullptr;
};

// The settings put the window at 800 x 600; every screen is laid out on the 1920 x 1080 design
// space, which the view and the GUI layer scale to the window.
constexpr int kWidth = 800, kHeight = 600;
constexpr double kSx = kWidth / 1920.0, kSy = kHeight / 1080.0;

// A photograph of the game's window, read in design coordinates.
struct Screen {
    XClient::Shot shot;

    uint32_t At(double x, double y) const { return shot.At(int(x * kSx), int(y * kSy)); }

    // The light grey face of a button's label at rest (0xDEDEDE, antialiased at its edges): the
    // pixels of it in the band where the label of a button centred at (x, y) is drawn, across
    // `half` design pixels each side of x. The label's top lies 34 design pixels (at the
    // horizontal scale) above the centre, and its letters are about 46 tall.
    int LabelInk(double x, double y, double half) const {
        int ink = 0;
        const int top = int(y * kSy - 34 * kSx), bottom = int(y * kSy + 10 * kSy);
        for (int row = top; row <= bottom; ++row) {
            for (int column = int((x - half) * kSx); column <= int((x + half) * kSx); ++column) {
                const uint32_t c = shot.At(column, row);
                const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                if (r > 150 && g > 150 && b > 150 && std::abs(r - g) < 30 && std::abs(g - b) < 30) ++ink;
            }
        }
        return ink;
    }
    bool Label(double x, double y, double half = 110) const { return LabelInk(x, y, half) >= 12; }

    // The plate of a button centred at (x, y), read below its label: highlighted (filled with the
    // darker red) or at rest (crimson).
    static bool Near(uint32_t c, int r, int g, int b) {
        return std::abs(int(c >> 16) - r) <= 4 && std::abs(int(c >> 8 & 0xFF) - g) <= 4 && std::abs(int(c & 0xFF) - b) <= 4;
    }
    bool Highlighted(double x, double y) const { return Near(At(x - 200, y + 28), 129, 10, 13); }
    bool AtRest(double x, double y) const { return Near(At(x - 200, y + 28), 172, 13, 18); }
};

// The screens, each told by the labels it shows and those it must not.
struct Spot {
    double x, y, half;
};
struct ScreenKind {
    const char* name;
    std::vector<Spot> labels, empty;
    std::function<bool(const Screen&)> extra;
};

bool Is(const ScreenKind& kind, const Screen& s) {
    for (const Spot& p : kind.labels)
        if (!s.Label(p.x, p.y, p.half)) return false;
    for (const Spot& p : kind.empty)
        if (s.Label(p.x, p.y, p.half)) return false;
    return !kind.extra || kind.extra(s);
}

const ScreenKind kMainMenu{"main menu",
                           {{960, 392, 110}, {960, 494, 110}, {960, 596, 110}, {960, 696, 110}, {960, 798, 110}},
                           {{960, 340, 110}, {960, 442, 110}, {960, 748, 110}},
                           nullptr};
// The labels of long option texts reach far beyond those of the hub's section buttons.
const ScreenKind kHub{"options hub",
                      {{960, 238, 110}, {960, 340, 110}, {960, 442, 110}, {960, 544, 110}, {960, 748, 110}},
                      {{960, 392, 110}, {960, 494, 110}, {960, 850, 110}, {960 - 185, 544, 45}, {960 - 185, 340, 45}},
                      nullptr};
const ScreenKind kGameOptions{"game options",
                              {{960, 238, 110}, {960, 340, 110}, {960, 442, 110}, {960, 544, 110}, {960, 748, 110},
                               {960 - 185, 544, 45}, {960 - 185, 442, 45}},
                              {{960, 392, 110}, {960, 850, 110}},
                              nullptr};
const ScreenKind kVideoOptions{"video options",
                               {{960, 340, 110}, {960, 748, 110}},
                               {{960, 238, 110}, {960, 395, 110}, {960, 442, 110}, {960, 544, 110}, {640, 340, 60}},
                               nullptr};
const ScreenKind kAudioOptions{"audio options",
                               {{640, 340, 90}, {640, 442, 90}, {960, 748, 110}},
                               {{960, 238, 110}, {960, 544, 110}, {640, 272, 90}},
                               nullptr};
const ScreenKind kControlOptions{"control options",
                                 {{640, 272, 90}, {640, 578, 90}, {1280, 272, 90}, {1280, 578, 90}, {960, 850, 110}, {960, 748, 110}},
                                 {{960, 238, 110}, {960, 544, 60}},
                                 nullptr};

// The statistics: two lines of figures above BACK, the second where no other screen has ink.
const ScreenKind kStats{"statistics",
                        {{960, 395, 110}, {960, 748, 110}},
                        {{960, 238, 110}, {960, 494, 110}, {960, 596, 110}, {640, 272, 90}},
                        nullptr};
// The loading room: its picture's violet sky above the word LOADING.
bool Violet(uint32_t c) {
    const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    return g < 10 && r >= 30 && r <= 100 && b >= 30 && b <= 100;
}
const ScreenKind kLoading{"loading room",
                          {{960, 430, 150}},
                          {{960, 748, 110}},
                          [](const Screen& s) { return Violet(s.At(100, 100)) && Violet(s.At(1800, 100)); }};
// The city as a new game finds it: the opening stage at night among the buildings and lamps round
// the player's start, under the rain. Its look is the stand-in art's, so the check asks only that
// the loading room's violet is gone and that the screen shows many colours, as the loading room's
// plain screen does not, and that it reads as none of the menus.
const ScreenKind kCity{"city", {}, {}, [](const Screen& s) {
                           std::set<uint32_t> colours;
                           for (double y = 60; y < 1080; y += 120)
                               for (double x = 60; x < 1920; x += 120) colours.insert(s.At(x, y) >> 4 & 0x0F0F0F);
                           if (colours.size() < 8 || Violet(s.At(100, 100)) || Violet(s.At(1800, 100))) return false;
                           // Nor any of the menu screens, whose art shows many colours too.
                           for (const ScreenKind* menu : {&kMainMenu, &kHub, &kGameOptions, &kVideoOptions,
                                                          &kAudioOptions, &kControlOptions, &kStats})
                               if (Is(*menu, s)) return false;
                           return true;
                       }};

// The intro's screen: the city between the black bars of a film, above and below.
bool Black(uint32_t c) { return (c & 0xFFFFFF) == 0; }
bool IntroShown(const Screen& s) {
    if (!Black(s.At(960, 40)) || !Black(s.At(300, 1050)) || !Black(s.At(1600, 1050))) return false;
    std::set<uint32_t> colours;
    for (double x = 60; x < 1920; x += 120) colours.insert(s.At(x, 540) >> 4 & 0x0F0F0F);
    return colours.size() >= 3;
}
// A comic page: its first panel, a bright sheet of one strong colour, at the left of the black.
bool ComicShown(const Screen& s) {
    const uint32_t c = s.At(200, 500);
    const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    const bool strong = std::max({r, g, b}) - std::min({r, g, b}) >= 90 && std::max({r, g, b}) >= 150;
    return strong && Black(s.At(960, 1062)) && Black(s.At(960, 8));
}

// The completion banner, 717 x 400 about its origin (358, 200), drawn whole at (960, 500) of the
// GUI layer, which the game scales by the window's width: a green badge (a disc of radius 144
// round the origin, a darker rim outside it) with a white tick through (-65, 0), (-14, 50) and
// (72, -50) of the origin, over a dark ribbon across the picture's rows 100 to 300. Each spot is
// read at the window's scale, the tick's corner and the badge well off the tick, within what
// scaling the picture down blurs.
bool BannerShown(const Screen& s) {
    constexpr double kGui = kWidth / 1920.0;
    struct Spot {
        double dx, dy;  // from the origin, in the picture's pixels
        int r, g, b;
        const char* what;
    };
    const Spot spots[] = {{0, 0, 60, 190, 90, "the badge's centre"},
                          {0, -100, 60, 190, 90, "the badge above the tick"},
                          {-70, 60, 60, 190, 90, "the badge below the tick"},
                          {-14, 48, 240, 240, 240, "the tick's corner"},
                          {-300, 0, 24, 24, 28, "the ribbon left of the badge"},
                          {300, 0, 24, 24, 28, "the ribbon right of the badge"}};
    for (const Spot& p : spots) {
        const uint32_t c = s.shot.At(int((960 + p.dx) * kGui + 0.5), int((500 + p.dy) * kGui + 0.5));
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        // The ribbon lets a little of the city through.
        const int slack = p.r == 24 ? 30 : 24;
        if (std::abs(r - p.r) > slack || std::abs(g - p.g) > slack || std::abs(b - p.b) > slack) {
            ADD_FAILURE() << p.what << " is " << r << "," << g << "," << b;
            return false;
        }
    }
    return true;
}

const ScreenKind* const kScreens[] = {&kMainMenu,     &kHub,   &kGameOptions, &kVideoOptions, &kAudioOptions,
                                     &kControlOptions, &kStats, &kLoading,     &kCity};

// With SKARROW_SHOTS naming a folder, the photographs a test keeps (and one a wait gave up on) go there.
void Dump(const Screen& s, const std::string& name) {
    const char* folder = getenv("SKARROW_SHOTS");
    if (!folder) return;
    FILE* f = fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    if (!f) return;
    fprintf(f, "P6 %d %d 255\n", s.shot.width, s.shot.height);
    for (uint32_t c : s.shot.rgb) {
        const unsigned char p[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        fwrite(p, 1, 3, f);
    }
    fclose(f);
}

// The player steered by the city's instances as the game has them, read from its memory after
// each frame: on foot along the screen's axes, into the truck and out, the truck driven to a point.
// How frames pass and how a key reaches the game belong to the run: `frames` runs frames until its
// test holds, at most the limit; `key` presses or releases a key; `tap` presses one for a frame.
class Steering {
public:
    std::function<bool(int64_t, const std::function<bool()>&)> frames;
    std::function<void(KeySym, bool)> key;
    std::function<void(KeySym, int)> tap;
    pid_t pid = -1;
    // Walking up and the accelerator: W unless the controls screen bound another key.
    KeySym up = XK_w;

    // The instances as read after the last frame.
    gameprocess::FrameInstances seen;
    bool Refresh() {
        if (!m_state) m_state = std::make_unique<gameprocess::Process>(pid, SKARROW_BINARY);
        return seen.Read(*m_state);
    }
    const gameprocess::Seen* FirstOf(int32_t object) const { return seen.FirstOf(object); }
    const gameprocess::Seen* ById(int32_t id) const { return seen.ById(id); }
    double Number(const gameprocess::Seen* s, qvl::GameVar var) const {
        double value = std::nan("");
        if (s && m_state) m_state->Number(*s, var.slot, &value);
        return value;
    }
    // The mission controller's objective: the id of the instance the arrow points at.
    double Target() const { return Number(FirstOf(game::obj::obj_Mission), game::v::Target); }
    bool IsTarget(int32_t object) const { return FirstOf(object) && Target() == FirstOf(object)->id; }
    // Frames until `done` holds over the state read after the frame, at most `limit`.
    bool Steer(int64_t limit, const std::function<bool()>& done) {
        return frames(limit, [&] { return Refresh() && done(); });
    }

    // Keys held down for steering, each let go once no longer wanted.
    void Hold(KeySym k, bool down) {
        if (m_held[k] == down) return;
        m_held[k] = down;
        key(k, down);
    }
    void LetGo() {
        for (auto& [k, down] : m_held)
            if (down) key(k, false);
        m_held.clear();
    }

    // On foot along the screen's axes until the player is within `near` of (tx, ty), or `arrived`.
    bool WalkTo(double tx, double ty, double near, int64_t limit, const std::function<bool()>& arrived = nullptr) {
        const bool done = Steer(limit, [&] {
            if (arrived && arrived()) return true;
            const gameprocess::Seen* p = FirstOf(game::obj::obj_Player);
            if (!p) return false;
            const double dx = tx - p->x, dy = ty - p->y;
            if (std::hypot(dx, dy) < near) return true;
            const KeySym k = std::fabs(dx) > std::fabs(dy) ? (dx > 0 ? kRight : kLeftKey) : (dy > 0 ? kDown : up);
            for (KeySym other : {up, kLeftKey, kDown, kRight})
                if (other != k) Hold(other, false);
            Hold(k, true);
            return false;
        });
        LetGo();
        return done;
    }
    // Up or down to the line of (tx, ty) first, then along it: out of a car's way when the player
    // stands at its side.
    bool WalkAcross(double tx, double ty, double near, int64_t limit, const std::function<bool()>& arrived = nullptr) {
        const gameprocess::Seen* p = FirstOf(game::obj::obj_Player);
        if (!p) return false;
        return WalkTo(p->x, ty, 40, limit, arrived) && WalkTo(tx, ty, near, limit, arrived);
    }
    bool InCar() const { return FirstOf(game::obj::obj_Player) == nullptr; }
    // Into the truck from its door spot, walking up or down to the door's line first, or along
    // the player's own line first when `along` (back the way a walk from the door came). A truck
    // made in the frame just run has not had the Step that works the spot out, and a walk towards
    // no number would never end: it is waited for.
    bool GetIn(int32_t truck, bool along = false) {
        double doorX = std::nan(""), doorY = std::nan("");
        const bool known = Steer(10, [&] {
            doorX = Number(ById(truck), game::v::EnterX);
            doorY = Number(ById(truck), game::v::EnterY);
            return !std::isnan(doorX) && !std::isnan(doorY);
        });
        const gameprocess::Seen* p = FirstOf(game::obj::obj_Player);
        const bool walked = known && p && (along ? WalkTo(doorX, p->y, 40, 900) && WalkTo(doorX, doorY, 200, 900)
                                                 : WalkAcross(doorX, doorY, 200, 900));
        if (!walked) return false;
        tap(XK_e, 'E');
        return Steer(60, [&] { return InCar(); });
    }
    // The player's box within `gap` of the instance's, as the game measures between boxes.
    bool Beside(int32_t id, double gap) const {
        const gameprocess::Seen* p = FirstOf(game::obj::obj_Player);
        const gameprocess::Seen* i = ById(id);
        if (!p || !i) return false;
        const double dx = std::max({0, i->left - p->right, p->left - i->right});
        const double dy = std::max({0, i->top - p->bottom, p->top - i->bottom});
        return std::hypot(dx, dy) < gap;
    }
    // The truck driven to within `near` of (tx, ty) and stopped there: the accelerator while far,
    // a turn towards the point while the nose is more than `band` degrees off it, the brake in the
    // last stretch. Its speed is how far it went since the frame before.
    bool DriveTo(int32_t truck, double tx, double ty, double near, int64_t limit, bool through = false,
                 double band = 8) {
        double lastX = std::nan(""), lastY = 0, speed = 0;
        const bool done = Steer(limit, [&] {
            const gameprocess::Seen* car = ById(truck);
            if (!car) return false;
            if (!std::isnan(lastX)) speed = std::hypot(car->x - lastX, car->y - lastY);
            lastX = car->x;
            lastY = car->y;
            const double dx = tx - car->x, dy = ty - car->y, distance = std::hypot(dx, dy);
            if (distance < near && (through || speed < 1)) return true;
            // Headings on screen, in degrees counter-clockwise from the right.
            const double off = std::remainder(std::atan2(-dy, dx) * 180 / M_PI - car->angle, 360.0);
            const bool close = !through && distance < near + speed * 12;
            Hold(kLeftKey, !close && off > band);
            Hold(kRight, !close && off < -band);
            // Near the point only a nose that points at it drives on; a truck at a standstill does
            // not turn, so it creeps on to turn.
            Hold(up, !close && (std::fabs(off) < (distance > 600 ? 60 : 20) || speed < 2));
            Hold(kDown, close && speed > 1);
            return false;
        });
        LetGo();
        return done;
    }
    // A way for the truck from (fx, fy) to (tx, ty) round what blocks it (the props, buildings and
    // walls the game gives bodies, each widened by half the truck's width and a margin), found on
    // a grid of 50-pixel cells: the points of it some 400 pixels apart, ending at the goal.
    std::vector<std::pair<double, double>> Route(double fx, double fy, double tx, double ty) const {
        constexpr double kCell = 50, kClear = 170;
        const double left = std::min(fx, tx) - 2500, top = std::min(fy, ty) - 2500;
        const int w = int((std::max(fx, tx) + 2500 - left) / kCell), h = int((std::max(fy, ty) + 2500 - top) / kCell);
        std::vector<uint8_t> blocked(size_t(w) * size_t(h), 0);
        auto block = [&](double l, double t, double r, double b) {
            for (int cy = std::max(0, int((t - kClear - top) / kCell)); cy <= std::min(h - 1, int((b + kClear - top) / kCell)); ++cy)
                for (int cx = std::max(0, int((l - kClear - left) / kCell)); cx <= std::min(w - 1, int((r + kClear - left) / kCell)); ++cx)
                    blocked[size_t(cy) * size_t(w) + size_t(cx)] = 1;
        };
        seen.ForEach([&](const gameprocess::Seen& i) {
            if (i.object < 0 || i.object >= game::kObjectCount) return;
            const game::PhysicsBlock* body = game::kObjects[i.object].physics;
            if (!body || body->sensor) return;
            // Cars drive off, the truck included.
            bool solid = false, car = false;
            for (int32_t o = i.object; o >= 0 && o < game::kObjectCount; o = game::kObjects[o].parent) {
                solid = solid || o == game::obj::obj_ParentBlock || o == game::obj::obj_WallParent;
                car = car || o == game::obj::obj_ParentCar;
            }
            if (!solid || car) return;
            if (body->shape == 0 && body->pointCount >= 2) {
                const double r = body->points[1][0];
                block(i.x - r, i.y - r, i.x + r, i.y + r);
            } else {
                block(i.left, i.top, i.right, i.bottom);
            }
        });
        auto cell = [&](double x, double y) { return std::make_pair(int((x - left) / kCell), int((y - top) / kCell)); };
        const auto [sx, sy] = cell(fx, fy);
        const auto [gx, gy] = cell(tx, ty);
        // The start and the goal are free whatever lies near them.
        std::vector<double> cost(blocked.size(), 1e18);
        std::vector<int> from(blocked.size(), -1);
        using Entry = std::pair<double, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int start = sy * w + sx, goal = gy * w + gx;
        cost[size_t(start)] = 0;
        open.push({0, start});
        while (!open.empty()) {
            const auto [f, at] = open.top();
            open.pop();
            if (at == goal) break;
            const int ax = at % w, ay = at / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = ax + dx, ny = ay + dy, n = ny * w + nx;
                    if ((!dx && !dy) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    if (blocked[size_t(n)] && n != goal && std::hypot(nx - sx, ny - sy) > 4) continue;
                    const double c = cost[size_t(at)] + std::hypot(dx, dy);
                    if (c >= cost[size_t(n)]) continue;
                    cost[size_t(n)] = c;
                    from[size_t(n)] = at;
                    open.push({c + std::hypot(gx - nx, gy - ny), n});
                }
        }
        std::vector<std::pair<double, double>> points;
        if (from[size_t(goal)] < 0) return points;
        std::vector<int> cells;
        for (int at = goal; at != start; at = from[size_t(at)]) cells.push_back(at);
        std::reverse(cells.begin(), cells.end());
        for (size_t n = 8; n < cells.size(); n += 8)
            points.push_back({left + (cells[n] % w + 0.5) * kCell, top + (cells[n] / w + 0.5) * kCell});
        points.push_back({tx, ty});
        return points;
    }
    // The truck driven through each point but the last (within 250 of it, at speed) and stopped at
    // the last, its nose kept within `lastBand` degrees of it.
    bool DriveAlong(int32_t truck, const std::vector<std::pair<double, double>>& route, int64_t limit,
                    double lastBand = 8) {
        for (size_t n = 0; n < route.size(); ++n) {
            const bool last = n + 1 == route.size();
            if (!DriveTo(truck, route[n].first, route[n].second, last ? 150 : 250, limit, !last, last ? lastBand : 8))
                return false;
        }
        return true;
    }
    // Out of the truck; a door spot its own turned box covers stays shut, so it is squared up by
    // a short drive to the right first.
    bool GetOut(int32_t truck) {
        for (int tries = 0; tries < 3; ++tries) {
            tap(XK_e, 'E');
            if (Steer(40, [&] { return !InCar(); })) return true;
            const gameprocess::Seen* car = ById(truck);
            if (!car || !DriveTo(truck, car->x + 500, car->y, 100, 600)) return false;
        }
        return false;
    }

private:
    static constexpr KeySym kLeftKey = XK_a, kDown = XK_s, kRight = XK_d;
    std::unique_ptr<gameprocess::Process> m_state;
    std::map<KeySym, bool> m_held;
};

// How long, in the game's frames, a screen may take to come before the test gives up on it: 30
// seconds of the game's time. The game runs at 60 frames a second.
constexpr int64_t kScreenFrames = 1800;
using gameprogress::kMissionOneProgress;
using gameprogress::Values;
// X key codes of the keys the tests press, as the game numbers them.
constexpr int kVkSpace = 32, kVkEscape = 27, kVkI = 73;

// A test of the real game under Xvfb: the X client and the game's home in the test's folder, with
// its save folder.
class UnderX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfbtest::InXvfbChild()) return;
        ASSERT_TRUE(x.Ready()) << "no display";
        home = dir.File("home");
        save = home + "/skarrow/";
        mkdir(home.c_str(), 0777);
        mkdir(save.c_str(), 0777);
    }

    XClient x;
    testsupport::TempDir dir;
    std::string home, save;
};

class GameWholeRunUnderX : public UnderX {
protected:
    void TearDown() override {
        if (game.pid > 0) {
            kill(game.pid, SIGKILL);
            waitpid(game.pid, nullptr, 0);
        }
    }

    // Starts the game, playing back the recorded input file when one is named and recording the
    // input of each frame otherwise; returns once the game has set its window's size.
    void Start(const std::string& playback = "") {
        fflush(stdout);
        game.pid = fork();
        if (game.pid == 0) {
            if (chdir(dir.Path().c_str()) != 0) _exit(90);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            const std::string log = dir.File("output.log");
            if (playback.empty())
                execl(SKARROW_BINARY, SKARROW_BINARY, "-output", log.c_str(), "-record", recording.Path().c_str(),
                      static_cast<char*>(nullptr));
            else
                execl(SKARROW_BINARY, SKARROW_BINARY, "-output", log.c_str(), "-playback", playback.c_str(),
                      static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(game.pid, 0);
        const pid_t pid = game.pid;
        if (playback.empty())
            game.frames = [this] { return recording.Count(); };
        else
            game.frames = [pid, playback] { return gameframes::PlayedBack(pid, playback); };
        // The window takes the settings' size in the game's first steps.
        const bool sized = game.WaitUntil(600, [&] {
            window = xvfbtest::WindowInfo("-name Skarrow");
            return window.id && window.width == kWidth && window.height == kHeight;
        });
        ASSERT_TRUE(sized) << "the window is " << window.width << " x " << window.height << " after "
                           << game.frames() << " frames";
        x.Focus(window.id);
        drive.pid = pid;
        drive.frames = [this](int64_t limit, const std::function<bool()>& done) { return game.WaitUntil(limit, done); };
        drive.key = [this](KeySym key, bool press) { x.Key(key, press); };
        drive.tap = [this](KeySym key, int vk) { Tap(key, vk); };
        // The controls screen bound I.
        drive.up = XK_i;
    }

    Screen Look() {
        Screen s;
        EXPECT_TRUE(x.Photograph(window.x, window.y, kWidth, kHeight, &s.shot));
        return s;
    }
    // Photographs frame by frame until the screen shows, for up to `frames` of the game's frames.
    bool WaitFor(const ScreenKind& kind, int64_t frames = kScreenFrames) {
        Screen last;
        const bool shown = game.WaitUntil(frames, [&] {
            last = Look();
            return Is(kind, last);
        });
        if (!shown) {
            Dump(last, kind.name);
            return false;
        }
        // The screen reads as no other.
        for (const ScreenKind* other : kScreens)
            if (other != &kind && Is(*other, last)) ADD_FAILURE() << kind.name << " reads as " << other->name;
        return true;
    }
    bool WaitUntil(const std::function<bool(const Screen&)>& test, int64_t frames = kScreenFrames) {
        return game.WaitUntil(frames, [&] { return test(Look()); });
    }

    // Input as a player gives it, each step taken by the game before the next: the recording says
    // which frame took it. Events reach the game within a few frames; 600 only a hang exceeds.
    void Taken(const char* what, const std::function<bool(const std::vector<uint8_t>&)>& taken) {
        const int64_t first = recording.Count();
        EXPECT_TRUE(game.WaitUntil(600, [&] { return recording.AnySince(first, taken); })) << what << " not taken";
    }
    // The pointer over a point of the design space, once the game has it there.
    void PointAt(double dx, double dy) {
        const int px = int(dx * kSx + 0.5), py = int(dy * kSy + 0.5);
        x.Move(window.x + px, window.y + py);
        Taken("the pointer's move", [&](const std::vector<uint8_t>& r) { return gameframes::Recording::MouseAt(r, px, py); });
    }
    // Out of the way of every button.
    void PointAway() { PointAt(1850, 1040); }
    void Button(bool press) {
        x.Button(press);
        Taken(press ? "the button's press" : "the button's release",
              [&](const std::vector<uint8_t>& r) { return gameframes::Recording::LeftHeld(r) == press; });
    }
    // A click as a player makes it: over the button, down, up, each taken by the game in a frame
    // of its own; then the pointer leaves, once the release has been taken where it happened.
    void Click(double dx, double dy) {
        PointAt(dx, dy);
        Button(true);
        Button(false);
        PointAway();
    }
    void Tap(KeySym key, int vk) {
        x.Key(key, true);
        Taken("the key's press", [&](const std::vector<uint8_t>& r) { return gameframes::Recording::KeyHeld(r, vk); });
        x.Key(key, false);
        Taken("the key's release", [&](const std::vector<uint8_t>& r) { return !gameframes::Recording::KeyHeld(r, vk); });
    }
    // A screen just entered arms its buttons five frames on.
    void LetButtonsArm() { EXPECT_TRUE(game.Run(6)); }
    // Long enough for a screen to have answered a key or click it took: half a second of the game's.
    void LetItAnswer() { EXPECT_TRUE(game.Run(30)); }

    std::string Read(const std::string& name) { return testsupport::ReadFile(save + name); }

    Steering drive;
    // Inside the save folder, where the game may write whatever it is asked to.
    gameframes::Recording recording{dir.File("home/skarrow/frames.rec")};
    gameframes::Game game;
    xvfbtest::XWindowInfo window;
};

TEST_F(GameWholeRunUnderX, FromTheSplashThroughEveryMenuScreenIntoTheCity) {
    if (!XClient::Present()) GTEST_SKIP() << "libX11 or libXtst is missing";
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    // An 800 x 600 window with the system cursor (the game draws none over the screens read
    // here), and saved progress past the intro.
    testsupport::WriteFile(save + "settings.ini", "[settings]\nresolution=1\nwindowed=1\ncursor=1\n");
    testsupport::WriteFile(save + "skarrow_data.dat", "[save]\nsave=1\nintro=0\nmission=12\n");
    Start();

    // The splash shows on the room's black; Space skips it once it may be skipped.
    ASSERT_TRUE(WaitUntil([](const Screen& s) { return (s.At(960, 540) & 0xFFFFFF) != 0; })) << "the splash";
    const bool skipped = game.WaitUntil(kScreenFrames, [&] {
        if (Is(kMainMenu, Look())) return true;
        Tap(XK_space, kVkSpace);
        return false;
    });
    ASSERT_TRUE(skipped && WaitFor(kMainMenu)) << "the main menu";
    LetButtonsArm();
    Tap(XK_Escape, kVkEscape);
    LetItAnswer();
    EXPECT_TRUE(Is(kMainMenu, Look())) << "Escape leaves the main menu where it is";

    // The pointer over OPTIONS lights its plate and no other.
    PointAt(960, 696);
    EXPECT_TRUE(WaitUntil([](const Screen& s) { return s.Highlighted(960, 696); })) << "OPTIONS lit";
    EXPECT_TRUE(Look().AtRest(960, 494)) << "NEW GAME at rest";
    PointAway();
    EXPECT_TRUE(WaitUntil([](const Screen& s) { return s.AtRest(960, 696); })) << "OPTIONS at rest again";

    // OPTIONS, then GAME: a toggle switched, stored by Escape on the way back to the hub.
    Click(960, 696);
    ASSERT_TRUE(WaitFor(kHub)) << "the options hub";
    LetButtonsArm();
    Click(960, 238);
    ASSERT_TRUE(WaitFor(kGameOptions)) << "the game options";
    LetButtonsArm();
    EXPECT_EQ(Read("game.ini"), "");
    Click(960, 340);
    Tap(XK_Escape, kVkEscape);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the game options";
    EXPECT_NE(Read("game.ini").find("camerarotate=\"0.000000\""), std::string::npos) << Read("game.ini");
    LetButtonsArm();

    // VIDEO: Escape does nothing there; BACK leaves.
    Click(960, 340);
    ASSERT_TRUE(WaitFor(kVideoOptions)) << "the video options";
    LetButtonsArm();
    Tap(XK_Escape, kVkEscape);
    LetItAnswer();
    EXPECT_TRUE(Is(kVideoOptions, Look())) << "Escape leaves the video options where they are";
    Click(960, 748);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the video options";
    LetButtonsArm();

    // AUDIO: the sound bar held halfway sets the volume to a half.
    Click(960, 442);
    ASSERT_TRUE(WaitFor(kAudioOptions)) << "the audio options";
    LetButtonsArm();
    PointAt(987 + 251, 340);
    Button(true);
    EXPECT_TRUE(game.Run(10)) << "held on the bar";
    Button(false);
    PointAway();
    Tap(XK_Escape, kVkEscape);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the audio options";
    EXPECT_NE(Read("game.ini").find("sound=\"0.500000\""), std::string::npos) << Read("game.ini");
    LetButtonsArm();

    // CONTROLS: UP takes the I key.
    Click(960, 544);
    ASSERT_TRUE(WaitFor(kControlOptions)) << "the control options";
    LetButtonsArm();
    Click(640, 272);
    Tap(XK_i, kVkI);
    Tap(XK_Escape, kVkEscape);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the control options";
    EXPECT_NE(Read("game.ini").find("keyw=\"73.000000\""), std::string::npos) << Read("game.ini");
    LetButtonsArm();

    // Escape from the hub to the main menu.
    Tap(XK_Escape, kVkEscape);
    ASSERT_TRUE(WaitFor(kMainMenu)) << "back in the main menu";
    LetButtonsArm();

    // STATS: Escape does nothing there; BACK leaves.
    Click(960, 596);
    ASSERT_TRUE(WaitFor(kStats)) << "the statistics";
    LetButtonsArm();
    Tap(XK_Escape, kVkEscape);
    LetItAnswer();
    EXPECT_TRUE(Is(kStats, Look())) << "Escape leaves the statistics where they are";
    Click(960, 748);
    ASSERT_TRUE(WaitFor(kMainMenu)) << "back in the main menu from the statistics";
    LetButtonsArm();

    // NEW GAME over saved progress asks first; the progress file stays as it was until YES.
    Click(960, 494);
    // The dialog's box is dark under its white text.
    ASSERT_TRUE(WaitUntil([](const Screen& s) { return Screen::Near(s.At(600, 500), 28, 26, 30); }))
        << "the confirmation dialog";
    EXPECT_NE(Read("skarrow_data.dat").find("mission=12"), std::string::npos);
    LetButtonsArm();
    Click(1130, 540 - 84 * kSy);
    ASSERT_TRUE(WaitUntil([&](const Screen&) { return Read("skarrow_data.dat").find("mission=\"0.000000\"") != std::string::npos; }))
        << Read("skarrow_data.dat");
    EXPECT_NE(Read("skarrow_data.dat").find("intro=\"1.000000\""), std::string::npos);
    // Through the fade and the loading room into the city, where the game goes on.
    ASSERT_TRUE(WaitFor(kLoading)) << "the loading room";
    ASSERT_TRUE(WaitFor(kCity, 2 * kScreenFrames)) << "the city";
    // The new game opens with the intro, the city between the black bars of a film.
    Screen intro;
    ASSERT_TRUE(WaitUntil([&](const Screen& s) { return IntroShown(intro = s); })) << "the intro";
    Dump(intro, "intro");
    EXPECT_TRUE(game.Run(120));
    EXPECT_TRUE(Is(kCity, Look())) << "still in the city";
    EXPECT_EQ(waitpid(game.pid, nullptr, WNOHANG), 0) << "the game runs on";

    // Once the intro has ended, east along the street onto the marker of mission 1 until its comic
    // opens; behind the comic the stage hands over to mission 1, which is saved. The street leads
    // past the marker's edge: a walker's bump can put the player beside it, so the player is
    // steered onto it as a player aims for it.
    ASSERT_TRUE(WaitUntil([](const Screen& s) { return !IntroShown(s); })) << "the intro's end";
    ASSERT_TRUE(drive.Steer(60, [&] { return drive.FirstOf(game::obj::obj_Mission1Start) != nullptr; }))
        << "the marker of mission 1";
    const gameprocess::Seen marker = *drive.FirstOf(game::obj::obj_Mission1Start);
    const int64_t walkStart = recording.Count();
    Screen comic;
    const bool opened = drive.WalkTo(marker.x, marker.y, 0, kScreenFrames, [&] { return ComicShown(comic = Look()); });
    EXPECT_TRUE(recording.AnySince(walkStart, [](const std::vector<uint8_t>& r) {
        return gameframes::Recording::KeyHeld(r, 'D');
    })) << "D held";
    Dump(comic, "comic");
    ASSERT_TRUE(opened) << "the comic of mission 1";
    EXPECT_TRUE(WaitUntil([&](const Screen&) {
        return Read("skarrow_data.dat").find("mission=\"1.000000\"") != std::string::npos;
    })) << Read("skarrow_data.dat");
    // Ready 75 steps after it opened: Space closes it and the city comes back.
    EXPECT_TRUE(game.Run(80));
    Tap(XK_space, kVkSpace);
    EXPECT_TRUE(WaitUntil([](const Screen& s) { return !ComicShown(s) && Is(kCity, s); })) << "back in the city";

    // Mission 1 as a player starts it, the keys chosen each frame by where the game has the
    // player and the truck that frame: into the truck, which hands the objective to the first can.
    ASSERT_TRUE(drive.Steer(60, [&] { return drive.IsTarget(game::obj::obj_Car2); }))
        << "the truck is the objective (" << drive.seen.Active().size() << " instances read)";
    const int32_t truck = drive.FirstOf(game::obj::obj_Car2)->id;
    ASSERT_TRUE(drive.GetIn(truck)) << "into the truck";
    EXPECT_TRUE(drive.Steer(60, [&] { return drive.IsTarget(game::obj::obj_Trash1); })) << "the first can is the objective";
    EXPECT_EQ(Read("skarrow_data.dat"), kMissionOneProgress) << "the file mission 1 is played on from";

    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
}

// A recording of `frames` frames in which the key goes down in frame `down` (counted from 1)
// and up two frames later, and nothing else happens: one 3,034-byte record a frame, the key's
// held, released and pressed flags at 2060, 2316 and 2572 plus its code.
std::string Recording(int frames, int key, int down) {
    std::string bytes;
    for (int frame = 1; frame <= frames; ++frame) {
        std::string record(3034, '\0');
        if (frame == down || frame == down + 1) record[size_t(2060 + key)] = 1;
        if (frame == down) record[size_t(2572 + key)] = 1;
        if (frame == down + 2) record[size_t(2316 + key)] = 1;
        bytes += record;
    }
    return bytes;
}

// Played back, the recorded Space skips the splash; the player's own pointer and keys reach
// nothing while the recording plays, so a click on OPTIONS leaves the main menu where it is.
TEST_F(GameWholeRunUnderX, PlaybackSkipsTheSplashAndShutsOutThePlayersInput) {
    if (!XClient::Present()) GTEST_SKIP() << "libX11 or libXtst is missing";
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    testsupport::WriteFile(save + "settings.ini", "[settings]\nresolution=1\nwindowed=1\ncursor=1\n");
    testsupport::WriteFile(save + "skarrow_data.dat", "[save]\nsave=1\nintro=0\n");
    // Skipping is allowed from the 21st step on. Unskipped, the first image gives way to the
    // second (green where the first is red) 181 steps in; skipped, the menu comes 61 steps in.
    // The recording goes on long past what the test does, so that its frames count them all.
    const int64_t kRecorded = 3000;
    testsupport::WriteFile(dir.File("input.rec"), Recording(int(kRecorded), ' ', 40));
    Start(dir.File("input.rec"));
    bool secondImage = false;
    const bool menu = game.WaitUntil(kRecorded, [&] {
        const Screen s = Look();
        if (Is(kMainMenu, s)) return true;
        const uint32_t c = s.At(960 - 140, 540);
        const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        secondImage = secondImage || (g >= 30 && g * 4 >= std::max(r, b) * 5);
        return false;
    });
    ASSERT_TRUE(menu && WaitFor(kMainMenu)) << "the main menu";
    EXPECT_FALSE(secondImage) << "the splash ran on to its second image";
    LetButtonsArm();
    // The player's input is not recorded: each step is held for frames of the game's own.
    x.Move(window.x + int(960 * kSx + 0.5), window.y + int(696 * kSy + 0.5));
    EXPECT_TRUE(game.Run(5));
    for (bool press : {true, false}) {
        x.Button(press);
        EXPECT_TRUE(game.Run(5));
    }
    for (bool press : {true, false}) {
        x.Key(XK_Escape, press);
        EXPECT_TRUE(game.Run(5));
    }
    LetItAnswer();
    EXPECT_TRUE(Is(kMainMenu, Look())) << "still the main menu";
    EXPECT_LT(game.frames(), kRecorded) << "all of it while the recording played";
}


// Mission 1 played on from the progress file the whole run saves behind its comic: the real
// skarrow stepped a frame at a time, its input recording written into a pipe so that the game
// waits after each frame while the test reads where it has the player, the truck and the cans and
// gives the keys of the next. Space skips the splash and a click on CONTINUE loads the city at
// mission 1; into the truck, along a way found round what blocks it to the first can, out of the
// truck beside it and the interact key pressed while the ring fills; the same at the second and
// the third can, whose closing comic gives way to the completion banner and stage 2, which saves
// its progress and aims the arrow at the first shoot-out. The post effects and the
// shadow map are off, as a player may set them: the software device's drawing is most of a
// frame's cost.
class GameMissionOneUnderX : public UnderX {
protected:

    // Runs frames until `done` holds over what the game shows after one, at most `limit`. The
    // input given meanwhile goes to the X server while the game waits, so that it is taken two
    // frames on, in every run alike.
    bool Frames(int64_t limit, const std::function<bool()>& done) {
        for (int64_t n = 0; n < limit; ++n) {
            if (!game.Next()) return Stop();
            ++frames;
            const bool holds = done();
            for (const std::function<void()>& give : input) give();
            input.clear();
            if (game.Release().size() != size_t(gameframes::kRecordBytes)) return Stop();
            if (holds) return true;
        }
        return false;
    }
    bool Stop() {
        ended = true;
        return false;
    }
    bool Run(int64_t n) {
        Frames(n, [] { return false; });
        return !ended;
    }
    void Key(KeySym key, bool press) {
        input.push_back([this, key, press] { x.Key(key, press); });
    }
    void Tap(KeySym key) {
        Key(key, true);
        Run(1);
        Key(key, false);
        Run(1);
    }
    void Click(int wx, int wy) {
        input.push_back([this, wx, wy] { x.Move(window.x + wx, window.y + wy); });
        Run(3);
        input.push_back([this] { x.Button(true); });
        Run(2);
        input.push_back([this] { x.Button(false); });
        Run(1);
    }
    Screen Look() {
        Screen s;
        EXPECT_TRUE(x.Photograph(window.x, window.y, kWidth, kHeight, &s.shot));
        return s;
    }

    gamestepped::SteppedGame game;
    xvfbtest::XWindowInfo window;
    Steering drive;
    std::vector<std::function<void()>> input;
    int64_t frames = 0;
    bool ended = false;
};

TEST_F(GameMissionOneUnderX, FromTheSavedProgressThreeCansToTheBannerAndStageTwo) {
    if (!XClient::Present()) GTEST_SKIP() << "libX11 or libXtst is missing";
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    testsupport::WriteFile(save + "settings.ini",
                           "[settings]\nresolution=1\nwindowed=1\ncursor=1\npost_fx=0\nshadow_quality=0\n");
    testsupport::WriteFile(save + "skarrow_data.dat", kMissionOneProgress);
    ASSERT_TRUE(game.Start(dir.Path(), {{"XDG_DATA_HOME", home}, {"SDL_VIDEODRIVER", "x11"}}));
    drive.pid = game.Pid();
    drive.frames = [this](int64_t limit, const std::function<bool()>& done) { return Frames(limit, done); };
    drive.key = [this](KeySym key, bool press) { Key(key, press); };
    drive.tap = [this](KeySym key, int) { Tap(key); };
    namespace obj = game::obj;

    // The window at the settings' size, given the keyboard, the pointer resting on CONTINUE.
    ASSERT_TRUE(Frames(600, [&] {
        window = xvfbtest::WindowInfo("-name Skarrow");
        return window.id && window.width == kWidth && window.height == kHeight;
    })) << "the window";
    x.Focus(window.id);
    const int continueX = int(960 * kSx + 0.5), continueY = int(392 * kSy + 0.5);
    x.Move(window.x + continueX, window.y + continueY);
    // Space, pressed and released in turn, skips the splash. A click in the main menu's first 80
    // frames goes unanswered (its buttons arm five frames in, yet a click soon after is lost), so
    // CONTINUE is clicked 80 frames after the menu came.
    ASSERT_TRUE(drive.Steer(kScreenFrames, [&] {
        if (drive.FirstOf(obj::obj_BtnContinue)) return true;
        Key(XK_space, frames % 2 == 0);
        return false;
    })) << "the main menu";
    Key(XK_space, false);
    ASSERT_TRUE(Run(80));
    Click(continueX, continueY);
    // Through the loading room into the city, where mission 1 is set up and saves the progress it
    // was loaded from, its values unchanged: the truck is the objective.
    ASSERT_TRUE(drive.Steer(2 * kScreenFrames, [&] { return drive.IsTarget(obj::obj_Car2); })) << "mission 1";
    EXPECT_EQ(Values(testsupport::ReadFile(save + "skarrow_data.dat")), Values(kMissionOneProgress));
    const int32_t truck = drive.FirstOf(obj::obj_Car2)->id;
    ASSERT_TRUE(drive.GetIn(truck)) << "into the truck";

    // Each can in turn: back into the truck once it has left it, and driven along a way found
    // round what blocks it (the street lamps, the billboards' poles, the bushes) to a stop, the
    // last 700 pixels straight, so that the truck stands square to its street with its door (on
    // its left, 140 ahead of its middle) on the can's side and its body out of the walk from the
    // door to the can: the first 250 below its can heading east, the second east of its can and
    // short of it heading south. The third stands in a yard off the street north of it, reached
    // through a gap a lane wide where no traffic runs: a truck that turns into the gap runs wide
    // into the yard's corner, and one that stops in the street's far lane leaves the player to
    // cross the near one among the cars held at the lights. So the truck stops along the street's
    // kerb on the gap's side, heading west, its door over the gap: the player steps out off the
    // road and walks down the gap to the can. A truck stopped close to the kerb that way, its nose
    // a few degrees north of west, covers its own door spot with its turned box: it keeps within
    // two degrees of its stop on the last stretch. Coming from the east it stops up to 150 short,
    // the door still over the gap. Out of the truck, beside the can, and the interact key pressed
    // there: the ring fills in 99 frames while the player stays, and the objective moves on.
    // Getting into the truck makes the first can the objective.
    struct Approach {
        int32_t can;
        const char* name;
        double stopX, stopY, alongX, alongY;
        double band;  // degrees the nose may stray from the stop on the last stretch
    };
    const Approach approaches[] = {{obj::obj_Trash1, "first", 0, 250, 1, 0, 8},
                                   {obj::obj_Trash2, "second", 250, -400, 0, 1, 8},
                                   {obj::obj_Trash3, "third", 80, -827, -1, 0, 2}};
    for (const Approach& a : approaches) {
        SCOPED_TRACE(std::string("the ") + a.name + " can, from frame " + std::to_string(frames));
        if (!drive.InCar()) ASSERT_TRUE(drive.GetIn(truck, true)) << "back into the truck";
        ASSERT_TRUE(drive.Steer(60, [&] { return drive.IsTarget(a.can); })) << "the can is the objective";
        const gameprocess::Seen can = *drive.FirstOf(a.can);
        const gameprocess::Seen* at = drive.ById(truck);
        ASSERT_NE(at, nullptr);
        const double stopX = can.x + a.stopX, stopY = can.y + a.stopY;
        std::vector<std::pair<double, double>> route =
            drive.Route(at->x, at->y, stopX - 700 * a.alongX, stopY - 700 * a.alongY);
        ASSERT_FALSE(route.empty()) << "a way to the can";
        // Where the truck and the player stand, for a drive or a walk that falls short.
        auto where = [&] {
            std::string text = "can at " + std::to_string(int(can.x)) + "," + std::to_string(int(can.y));
            if (const gameprocess::Seen* t = drive.ById(truck))
                text += "; truck at " + std::to_string(int(t->x)) + "," + std::to_string(int(t->y)) + " heading " +
                        std::to_string(int(t->angle));
            // The door spot, and what has a body over it.
            const double doorX = drive.Number(drive.ById(truck), game::v::EnterX);
            const double doorY = drive.Number(drive.ById(truck), game::v::EnterY);
            text += "; door " + std::to_string(int(doorX)) + "," + std::to_string(int(doorY));
            drive.seen.ForEach([&](const gameprocess::Seen& i) {
                if (i.object >= 0 && i.object < game::kObjectCount && game::kObjects[i.object].physics &&
                    doorX >= i.left && doorX <= i.right && doorY >= i.top && doorY <= i.bottom)
                    text += std::string(" under ") + game::kObjects[i.object].name;
            });
            if (const gameprocess::Seen* p = drive.FirstOf(obj::obj_Player))
                text += "; player at " + std::to_string(int(p->x)) + "," + std::to_string(int(p->y));
            return text;
        };
        route.push_back({stopX, stopY});
        ASSERT_TRUE(drive.DriveAlong(truck, route, 1500, a.band)) << "to the can: " << where();
        ASSERT_TRUE(drive.GetOut(truck)) << "out at the can: " << where();
        ASSERT_TRUE(drive.WalkAcross(can.x, can.y, 0, 900, [&] { return drive.Beside(can.id, 20); }))
            << "beside the can: " << where();
        Tap(XK_space);
        ASSERT_TRUE(drive.Steer(200, [&] { return drive.Target() != can.id; })) << "the can emptied";
        EXPECT_EQ(Values(testsupport::ReadFile(save + "skarrow_data.dat")), Values(kMissionOneProgress))
            << "mission 1 kept while it runs";
    }

    // The third can opens the closing comic and leaves the arrow pointing at nothing; Space closes
    // the page once it and its prompt are ready.
    ASSERT_TRUE(drive.Steer(60, [&] { return drive.FirstOf(obj::obj_CutScene) != nullptr; })) << "the closing comic";
    EXPECT_EQ(drive.Target(), -4);
    ASSERT_TRUE(drive.Steer(200, [&] {
        const gameprocess::Seen* page = drive.FirstOf(obj::obj_CutScene);
        const gameprocess::Seen* next = drive.FirstOf(obj::obj_CutSceneNext);
        return drive.Number(page, game::v::Ready) == 1 && drive.Number(next, game::v::Ready) == 1;
    })) << "the closing comic ready";
    const Screen closing = Look();
    Dump(closing, "closing-comic");
    EXPECT_TRUE(ComicShown(closing)) << "the closing comic on the screen";
    Tap(XK_space);
    // The completion banner, once it has grown to its full size and opacity (ten frames), and
    // shown so for a few frames more, which the window's picture lags behind, with the pointer's
    // cross moved off it (it holds for 120 frames before it fades).
    ASSERT_TRUE(drive.Steer(60, [&] {
        const gameprocess::Seen* banner = drive.FirstOf(obj::obj_MissionComplete);
        return drive.Number(banner, game::v::fv) > 0.999 && drive.Number(banner, game::v::sc) > 0.999;
    })) << "the completion banner";
    input.push_back([this] { x.Move(window.x + kWidth - 20, window.y + kHeight / 2); });
    ASSERT_TRUE(Run(20));
    const Screen banner = Look();
    Dump(banner, "banner");
    EXPECT_TRUE(BannerShown(banner)) << "the completion banner on the screen";
    EXPECT_EQ(Values(testsupport::ReadFile(save + "skarrow_data.dat")), Values(kMissionOneProgress))
        << "stage 2 waits for the banner";
    // Once the banner has gone, stage 2 saves its progress and aims the arrow at the marker of the
    // first shoot-out.
    ASSERT_TRUE(drive.Steer(300, [&] { return drive.IsTarget(obj::obj_Mission2Start); })) << "stage 2";
    EXPECT_EQ(drive.FirstOf(obj::obj_MissionComplete), nullptr);
    std::map<std::string, std::string> stageTwo = Values(kMissionOneProgress);
    stageTwo["mission"] = "\"2.000000\"";
    EXPECT_EQ(Values(testsupport::ReadFile(save + "skarrow_data.dat")), stageTwo);
    game.Stop();
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
}

}  // namespace

