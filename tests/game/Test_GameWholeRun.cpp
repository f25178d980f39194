// The real skarrow with its embedded game played by hand under Xvfb: the pointer and the keys
// come from the X server's test extension as a player's would, and every screen is recognised
// from a photograph of the window, read at the places where its buttons' labels and plates lie.
// One run goes from the splash through the main menu, every options screen and the statistics,
// back with Escape at each level, to a new game over saved progress, the loading room and the
// city; the files the game writes on the way are read back.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/graphics/XvfbSupport.h"
#include "tests/support/TestProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const unsigned long v = image->f.get_pixel(image, column, row);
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
// The city at night, as a new game finds it at midnight: dark everywhere but the rain.
bool Night(uint32_t c) {
    const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    return r < 48 && g < 48 && b < 48 && b > 0;
}
const ScreenKind kCity{"city", {}, {}, [](const Screen& s) {
                           int night = 0, points = 0;
                           for (double y = 60; y < 1080; y += 120)
                               for (double x = 60; x < 1920; x += 120, ++points) night += Night(s.At(x, y));
                           return night * 10 >= points * 9 && !Violet(s.At(100, 100));
                       }};

const ScreenKind* const kScreens[] = {&kMainMenu,     &kHub,   &kGameOptions, &kVideoOptions, &kAudioOptions,
                                     &kControlOptions, &kStats, &kLoading,     &kCity};

class GameWholeRunUnderX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfbtest::InXvfbChild()) return;
        ASSERT_TRUE(x.Ready()) << "no display";
        home = dir.File("home");
        save = home + "/skarrow/";
        mkdir(home.c_str(), 0777);
        mkdir(save.c_str(), 0777);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Starts the game, playing back the recorded input file when one is named.
    void Start(const std::string& playback = "") {
        fflush(stdout);
        pid = fork();
        if (pid == 0) {
            if (chdir(dir.Path().c_str()) != 0) _exit(90);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            const std::string log = dir.File("output.log");
            if (playback.empty())
                execl(SKARROW_BINARY, SKARROW_BINARY, "-output", log.c_str(), static_cast<char*>(nullptr));
            else
                execl(SKARROW_BINARY, SKARROW_BINARY, "-output", log.c_str(), "-playback", playback.c_str(),
                      static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        const auto start = Clock::now();
        // A loaded machine may take a long while to start a sanitised build.
        while (Clock::now() - start < std::chrono::seconds(90)) {
            window = xvfbtest::WindowInfo("-name Skarrow");
            if (window.id && window.width == kWidth && window.height == kHeight) break;
            Sleep(100);
        }
        ASSERT_EQ(window.width, kWidth);
        ASSERT_EQ(window.height, kHeight);
        x.Focus(window.id);
    }

    Screen Look() {
        Screen s;
        EXPECT_TRUE(x.Photograph(window.x, window.y, kWidth, kHeight, &s.shot));
        return s;
    }
    // Photographs until the screen shows, up to a limit only a hang reaches.
    bool WaitFor(const ScreenKind& kind, int seconds = 30) {
        const auto start = Clock::now();
        Screen last;
        while (Clock::now() - start < std::chrono::seconds(seconds)) {
            last = Look();
            if (Is(kind, last)) {
                // The screen reads as no other.
                for (const ScreenKind* other : kScreens)
                    if (other != &kind && Is(*other, last)) ADD_FAILURE() << kind.name << " reads as " << other->name;
                return true;
            }
            Sleep(50);
        }
        Dump(last, kind.name);
        return false;
    }
    // With SKARROW_SHOTS naming a folder, the photograph a wait gave up on is kept there.
    static void Dump(const Screen& s, const std::string& name) {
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
    bool WaitUntil(const std::function<bool(const Screen&)>& test, int seconds = 30) {
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(seconds)) {
            if (test(Look())) return true;
            Sleep(50);
        }
        return false;
    }

    // The pointer over a point of the design space.
    void PointAt(double dx, double dy) { x.Move(window.x + int(dx * kSx + 0.5), window.y + int(dy * kSy + 0.5)); }
    // Out of the way of every button.
    void PointAway() { PointAt(1850, 1040); }
    // A click as a player makes it: over the button, down, up, each held for some frames; then
    // the pointer leaves, once the release has surely been taken where it happened (a move
    // taken in the same frame would carry the release away with it).
    void Click(double dx, double dy) {
        PointAt(dx, dy);
        Sleep(150);
        x.Button(true);
        Sleep(150);
        x.Button(false);
        Sleep(250);
        PointAway();
    }
    void Tap(KeySym key) {
        x.Key(key, true);
        Sleep(150);
        x.Key(key, false);
    }
    // A screen just entered arms its buttons five frames on (at 60 a second, 83 ms).
    static void LetButtonsArm() { Sleep(600); }

    std::string Read(const std::string& name) { return testsupport::ReadFile(save + name); }

    XClient x;
    testsupport::TempDir dir;
    std::string home, save;
    pid_t pid = -1;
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
    const auto splash = Clock::now();
    while (!Is(kMainMenu, Look()) && Clock::now() - splash < std::chrono::seconds(20)) {
        Tap(XK_space);
        Sleep(200);
    }
    ASSERT_TRUE(WaitFor(kMainMenu)) << "the main menu";
    LetButtonsArm();
    Tap(XK_Escape);
    Sleep(500);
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
    Sleep(200);
    Tap(XK_Escape);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the game options";
    EXPECT_NE(Read("game.ini").find("camerarotate=\"0.000000\""), std::string::npos) << Read("game.ini");
    LetButtonsArm();

    // VIDEO: Escape does nothing there; BACK leaves.
    Click(960, 340);
    ASSERT_TRUE(WaitFor(kVideoOptions)) << "the video options";
    LetButtonsArm();
    Tap(XK_Escape);
    Sleep(500);
    EXPECT_TRUE(Is(kVideoOptions, Look())) << "Escape leaves the video options where they are";
    Click(960, 748);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the video options";
    LetButtonsArm();

    // AUDIO: the sound bar held halfway sets the volume to a half.
    Click(960, 442);
    ASSERT_TRUE(WaitFor(kAudioOptions)) << "the audio options";
    LetButtonsArm();
    PointAt(987 + 251, 340);
    Sleep(150);
    x.Button(true);
    Sleep(250);
    x.Button(false);
    PointAway();
    Sleep(200);
    Tap(XK_Escape);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the audio options";
    EXPECT_NE(Read("game.ini").find("sound=\"0.500000\""), std::string::npos) << Read("game.ini");
    LetButtonsArm();

    // CONTROLS: UP takes the I key.
    Click(960, 544);
    ASSERT_TRUE(WaitFor(kControlOptions)) << "the control options";
    LetButtonsArm();
    Click(640, 272);
    Sleep(300);
    Tap(XK_i);
    Sleep(300);
    Tap(XK_Escape);
    ASSERT_TRUE(WaitFor(kHub)) << "back in the hub from the control options";
    EXPECT_NE(Read("game.ini").find("keyw=\"73.000000\""), std::string::npos) << Read("game.ini");
    LetButtonsArm();

    // Escape from the hub to the main menu.
    Tap(XK_Escape);
    ASSERT_TRUE(WaitFor(kMainMenu)) << "back in the main menu";
    LetButtonsArm();

    // STATS: Escape does nothing there; BACK leaves.
    Click(960, 596);
    ASSERT_TRUE(WaitFor(kStats)) << "the statistics";
    LetButtonsArm();
    Tap(XK_Escape);
    Sleep(500);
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
    Sleep(300);
    Click(1130, 540 - 84 * kSy);
    ASSERT_TRUE(WaitUntil([&](const Screen&) { return Read("skarrow_data.dat").find("mission=\"0.000000\"") != std::string::npos; }))
        << Read("skarrow_data.dat");
    EXPECT_NE(Read("skarrow_data.dat").find("intro=\"1.000000\""), std::string::npos);
    // Through the fade and the loading room into the city, where the game goes on.
    ASSERT_TRUE(WaitFor(kLoading)) << "the loading room";
    ASSERT_TRUE(WaitFor(kCity, 60)) << "the city";
    Sleep(2000);
    EXPECT_TRUE(Is(kCity, Look())) << "still in the city";
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the game runs on";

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
    testsupport::WriteFile(dir.File("input.rec"), Recording(300, ' ', 40));
    Start(dir.File("input.rec"));
    bool secondImage = false;
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(60)) {
        const Screen s = Look();
        if (Is(kMainMenu, s)) break;
        const uint32_t c = s.At(960 - 140, 540);
        const int r = int(c >> 16), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        secondImage = secondImage || (g >= 30 && g * 4 >= std::max(r, b) * 5);
        Sleep(50);
    }
    ASSERT_TRUE(WaitFor(kMainMenu)) << "the main menu";
    EXPECT_FALSE(secondImage) << "the splash ran on to its second image";
    LetButtonsArm();
    Click(960, 696);
    Tap(XK_Escape);
    Sleep(1500);
    EXPECT_TRUE(Is(kMainMenu, Look())) << "still the main menu";
}

}  // namespace
