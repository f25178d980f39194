// A killing spree played by the real skarrow under Xvfb, one frame at a time, from its marker to
// its end: over saved progress Space skips the splash and a click on CONTINUE takes the game into
// the city at the free-roam stage before mission 35; the player walks up off the street, east past
// the next mission's marker and north up the lane to the marker of spree 2, and holds the interact
// key on it. Once the fade has uncovered the spree, the pointer rests on the nearest living walker
// or whole car and the rifle fires while it is in sight, the player running after it when it is
// far. Half a minute in, with the tally short of its target, the player is shot down; the failure
// screen's CONTINUE gives the spree up and free roam puts a new player in the city, the spree not
// marked done. The steering reads where the game has the player and its targets from its memory.
// The state hash per frame is that memory too, read while the game waits after each frame: the
// object, id, place and angle of every active instance, the tally and the countdown. The window's
// picture hashed every frame cost as much again as the game's own frame and would put the whole
// spree past its time, so three frames are photographed and checked by known pixels: the fade's
// black, the spree under way, and the failure screen. The game being stepped, the keys fall in the
// same frames on every run and the chain meets the known values; the game's own recording says
// that every key, button and pointer move was taken in the frame the run gives it.
// The game's own headers come before X11's, whose macros (None, Status, Bool) they would meet.
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_Variables.h"
#include "tests/game/GameProcessState.h"
#include "tests/game/GameSteppedRun.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace gamestepped;
namespace obj = game::obj;

constexpr int kWidth = 800, kHeight = 600;
// The first frame whose state is hashed, as the pictures were: the window has its size by then.
constexpr int32_t kFirstHashed = 10;
// The frames the run may take before the spree must have ended and the player be back in the city.
constexpr int32_t kLimit = 4800;
// The frames that first showed the spree running, the failure screen and the player back in the
// city, and the tally and the seconds left at the end, as recorded.
constexpr int32_t kSpree = 880, kLost = 2607, kBack = 2636;
constexpr double kKills = 28, kSecondsLeft = 31;

// The way to the spree's marker, by the frame that takes each input; the pointer rests on CONTINUE
// (window point 400, 218) from frame 20 on.
struct Fixed {
    int32_t frame;
    Given::Kind kind;
    bool press;
    unsigned long keysym;
};
constexpr Fixed kWay[] = {
    {20, Given::Move, true, 0},          {40, Given::Key, true, XK_space},   {42, Given::Key, false, XK_space},
    {130, Given::Button, true, 0},       {132, Given::Button, false, 0},     {460, Given::Key, true, XK_w},
    {500, Given::Key, false, XK_w},      {500, Given::Key, true, XK_d},      {648, Given::Key, false, XK_d},
    {648, Given::Key, true, XK_w},       {830, Given::Key, false, XK_w},     {830, Given::Key, true, XK_space},
    {850, Given::Key, false, XK_space},
};
constexpr int kContinueX = 400, kContinueY = 218;

// The window points each photograph is checked at: its middle, the failure banner's, the band
// under it, and a corner.
struct Spot {
    uint32_t x, y;
};
constexpr Spot kSpots[] = {{400, 300}, {400, 158}, {400, 340}, {100, 100}};

bool IsA(int32_t object, int32_t kind) {
    for (int32_t o = object; o >= 0 && o < game::kObjectCount; o = game::kObjects[o].parent)
        if (o == kind) return true;
    return false;
}

const gameprocess::Seen* First(const std::vector<gameprocess::Seen>& seen, int32_t object) {
    for (const gameprocess::Seen& s : seen)
        if (s.object == object) return &s;
    return nullptr;
}

class GameSpreeUnderX : public ::testing::Test, protected SteppedInput {
protected:
    GameSpreeUnderX() : SteppedInput(kWidth, kHeight) {}
    testsupport::TempDir dir;
};

TEST_F(GameSpreeUnderX, TheSpreeFromItsMarkerToItsEndGivesTheKnownPictureEveryFrame) {
    if (!xvfbtest::OnPath("xwd") || !xvfbtest::OnPath("xwininfo")) GTEST_SKIP() << "xwd or xwininfo is missing";
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    ASSERT_TRUE(x.Ready()) << "no display, or libX11 or libXtst missing";
    const std::string home = dir.File("home"), save = home + "/skarrow/";
    mkdir(home.c_str(), 0777);
    mkdir(save.c_str(), 0777);
    // An 800 x 600 window without the post effects and the shadow map, as a player may set them
    // (the software device's drawing is most of a frame's cost); progress saved at the free-roam
    // stage before mission 35.
    testsupport::WriteFile(save + "settings.ini",
                           "[settings]\nresolution=1\nwindowed=1\ncursor=1\npost_fx=0\nshadow_quality=0\n");
    testsupport::WriteFile(save + "skarrow_data.dat", "[save]\nsave=1\nintro=0\nmission=34\n");

    SteppedGame game;
    ASSERT_TRUE(game.Start(dir.Path(), {{"XDG_DATA_HOME", home}, {"SDL_VIDEODRIVER", "x11"}}));
    gameprocess::Process state(ChildRunning(SKARROW_BINARY), SKARROW_BINARY);
    ASSERT_TRUE(state.Ready());
    replaytest::StateHash hash;
    std::vector<uint64_t> chain(size_t(kLimit) + 1, 0);
    std::vector<std::vector<uint8_t>> records(size_t(kLimit) + 1);
    xvfbtest::XwdImage picture;
    // The photographs' own hash goes unused: their pixels are checked.
    replaytest::StateHash photographs;
    const char* trace = getenv("SKARROW_SPREE_TRACE");
    double stepping = 0, reading = 0;
    // The frames that first showed the spree running, a success banner, the failure screen, the
    // click on its CONTINUE and the player back in the city.
    int32_t spree = 0, won = 0, lost = 0, clicked = 0, back = 0;
    std::vector<uint32_t> pixels;
    double kills = 0, timer = -1, backX = 0, backY = 0;
    std::vector<gameprocess::Seen> seen;
    for (frame = 1; frame <= kLimit && !back; ++frame) {
        auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(game.Next()) << "frame " << frame;
        auto t1 = std::chrono::steady_clock::now();
        if (!window.id) {
            window = xvfbtest::WindowInfo("-name Skarrow");
            if (window.width != kWidth || window.height != kHeight) window.id = 0;
            if (window.id) x.Focus(window.id);
        }
        // The state the frame left, read while the game waits.
        seen = state.Instances(false);
        ASSERT_FALSE(seen.empty()) << "frame " << frame;
        const gameprocess::Seen* player = First(seen, obj::obj_Player);
        const gameprocess::Seen* camera = First(seen, obj::obj_Camera);
        if (const gameprocess::Seen* mission = First(seen, obj::obj_Mission)) state.Number(*mission, game::v::Kills.slot, &kills);
        if (const gameprocess::Seen* clock = First(seen, obj::obj_Timer)) state.Number(*clock, game::v::Timer.slot, &timer);
        if (frame >= kFirstHashed) {
            for (const gameprocess::Seen& s : seen) {
                hash.Add(s.object);
                hash.Add(s.id);
                hash.Add(s.x);
                hash.Add(s.y);
                hash.Add(s.angle);
            }
            hash.Add(kills);
            hash.Add(timer);
            chain[size_t(frame)] = hash.Value();
            // With SKARROW_SPREE_HASHES naming a file, the chain is written there as it goes.
            if (const char* file = getenv("SKARROW_SPREE_HASHES"); file && frame % 60 == 0)
                if (FILE* f = fopen(file, "a")) fprintf(f, "%d %s\n", frame, replaytest::Hex(hash.Value()).c_str()), fclose(f);
        }
        // A few frames photographed: the start fade covering the screen, the spree under way with
        // its glitch, and the failure screen over the dark band.
        if (frame == 860 || frame == 1500 || (lost && frame == lost + 20)) {
            ASSERT_NE(window.id, 0u);
            ASSERT_TRUE(HashWindow(window.id, dir.File("frame.xwd"), &photographs, &picture)) << "frame " << frame;
            for (const Spot& at : kSpots) pixels.push_back(picture.Rgb(at.x, at.y));
        }
        // The way to the marker.
        for (const Fixed& in : kWay) {
            if (in.frame != frame + 2) continue;
            if (in.kind == Given::Move) Pointer(kContinueX, kContinueY);
            if (in.kind == Given::Button) Button(in.press);
            if (in.kind == Given::Key) Key(in.keysym, in.press);
        }
        // Where a point of the room shows on the window: the view, 1920 x 1080 widened by the
        // camera's zoom, is centred on the camera.
        double widen = 1;
        if (camera) {
            double zoom = 0, zoomBy = 200;
            state.Number(*camera, game::v::CameraZoom.slot, &zoom);
            state.Number(*camera, game::v::Zoom2.slot, &zoomBy);
            widen = std::min(2.2, 1 + (zoom + 1) / std::max(zoomBy, 1.0));
        }
        auto onWindow = [&](double rx, double ry, double* wx, double* wy) {
            *wx = kWidth / 2 + (rx - camera->x) * kWidth / (1920 * widen);
            *wy = kHeight / 2 + (ry - camera->y) * kHeight / (1080 * widen);
        };
        const bool running = frame > 850 && First(seen, obj::obj_Timer) && player && camera &&
                             !First(seen, obj::obj_ChallengeStart);
        if (First(seen, obj::obj_ChallengeComplete) && !won) won = frame;
        if (First(seen, obj::obj_ChallengeFailed) && !lost) lost = frame;
        if (lost) {
            // The failure screen's CONTINUE, clicked once it has grown, gives the spree up.
            Still();
            const gameprocess::Seen* give = First(seen, obj::obj_BtnContinue2);
            if (give && camera && frame >= lost + 20 && !clicked) {
                double wx, wy;
                onWindow((give->left + give->right) / 2.0, (give->top + give->bottom) / 2.0, &wx, &wy);
                Pointer(int(std::lround(wx)), int(std::lround(wy)));
                if (frame >= lost + 24) Button(true);
                if (frame >= lost + 26) Button(false), clicked = frame;
            }
            if (clicked && player && !First(seen, obj::obj_ChallengeFailed)) back = frame, backX = player->x, backY = player->y;
        } else if (running) {
            if (!spree) spree = frame;
            // The nearest living walker or whole car: the pointer on it, the rifle fired while it is
            // in sight, the player running after it while it is far. A car's wreck explodes: it is
            // shot from afar.
            std::vector<std::pair<double, const gameprocess::Seen*>> targets;
            for (const gameprocess::Seen& s : seen)
                if (IsA(s.object, obj::obj_NPC) || IsA(s.object, obj::obj_ParentCar))
                    targets.push_back({std::hypot(s.x - player->x, s.y - player->y), &s});
            std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            const gameprocess::Seen* target = nullptr;
            double nearest = 0;
            bool car = false;
            for (const auto& [d, s] : targets) {
                double health = 0, destroyed = 1;
                car = IsA(s->object, obj::obj_ParentCar);
                if (car ? d > 250 && state.Number(*s, game::v::Destroyed.slot, &destroyed) && destroyed == 0
                        : state.Number(*s, game::v::Health.slot, &health) && health > 0) {
                    target = s, nearest = d;
                    break;
                }
            }
            if (target) {
                double pxw, pyw, txw, tyw;
                onWindow(player->x, player->y, &pxw, &pyw);
                onWindow(target->x, target->y, &txw, &tyw);
                // Off the window, the pointer goes to its edge on the way from the player.
                double fit = 1;
                if (txw < 0) fit = std::min(fit, pxw / (pxw - txw));
                if (txw > kWidth - 1) fit = std::min(fit, (kWidth - 1 - pxw) / (txw - pxw));
                if (tyw < 0) fit = std::min(fit, pyw / (pyw - tyw));
                if (tyw > kHeight - 1) fit = std::min(fit, (kHeight - 1 - pyw) / (tyw - pyw));
                Pointer(int(std::lround(pxw + (txw - pxw) * fit)), int(std::lround(pyw + (tyw - pyw) * fit)));
                Toward(player->x, player->y, target->x, target->y, car ? 500 : 350);
                Button(fit == 1);
            } else {
                Still();
                Button(false);
            }
        }
        // With SKARROW_SPREE_TRACE naming a file, the steering is written there every 20 frames.
        if (FILE* f = trace && frame % 20 == 0 ? fopen(trace, "a") : nullptr) {
            fprintf(f, "frame %d player %.0f %.0f kills %.0f timer %.0f spree %d won %d lost %d held", frame,
                    player ? player->x : -1.0, player ? player->y : -1.0, kills, timer, spree, won, lost);
            for (auto& [k, h] : held)
                if (h) fprintf(f, " %d", GameKey(k));
            fprintf(f, " button %d pointer %d %d step %.1f read %.1f ms\n", button, pointerX, pointerY, stepping / 20,
                    reading / 20);
            fclose(f);
            stepping = reading = 0;
        }
        auto t2 = std::chrono::steady_clock::now();
        stepping += std::chrono::duration<double, std::milli>(t1 - t0).count();
        reading += std::chrono::duration<double, std::milli>(t2 - t1).count();

        const std::string record = game.Release();
        ASSERT_EQ(record.size(), size_t(gameframes::kRecordBytes)) << "frame " << frame;
        records[size_t(frame)].assign(record.begin(), record.end());
    }
    game.Stop();
    if (trace)
        if (FILE* f = fopen(trace, "a")) {
            fprintf(f, "spree %d won %d lost %d clicked %d back %d at %.0f %.0f kills %.0f timer %.0f pixels", spree, won,
                    lost, clicked, back, backX, backY, kills, timer);
            for (uint32_t p : pixels) fprintf(f, " 0x%06x", p);
            fprintf(f, "\n");
            fclose(f);
        }

    ASSERT_GT(back, 0) << "not back in the city by frame " << kLimit << " (spree from " << spree << ", failure screen "
                       << lost << ", kills " << kills << ", countdown " << timer << ")";
    EXPECT_EQ(NotTaken(records, frame), "");
    // The spree from the fade's end; the player shot down with the tally short of the target and
    // half the minute left; the screen's CONTINUE, and free roam's new player.
    EXPECT_EQ(spree, kSpree);
    EXPECT_EQ(won, 0);
    EXPECT_EQ(lost, kLost);
    EXPECT_EQ(kills, kKills);
    EXPECT_EQ(timer, kSecondsLeft);
    EXPECT_EQ(back, kBack);
    // Where the free-roam stage puts its player, as it did at the run's start.
    EXPECT_NEAR(backX, 42026, 1);
    EXPECT_NEAR(backY, 9009, 1);
    const std::vector<uint32_t> knownPixels = {0x000000, 0x000000, 0x000000, 0x000000, 0xe2ba96, 0x4a4897,
                                               0x37373c, 0x4d4d53, 0x373737, 0xf0f0f0, 0x656563, 0xd7a69a};
    EXPECT_EQ(pixels, knownPixels);
    // The chain after every 60th frame, as recorded.
    const std::vector<std::string> known = {
        "50acf3367871e5dd", "ea4a145e97d938ab", "f72ba68042ed68aa", "6060d10af396f624",
        "8ee2bc4c146fb95d", "0ce24c4bb0827ac3", "f5fa0e0b9ed39ddc", "d9c4b15c2b294c17",
        "aca9b95374cfe60d", "9e52c35f7a6f0081", "8e1077679f3769fa", "4b5c89ba578f8bf5",
        "0911bbab86d1ffdb", "babe53efb41ed893", "dac9becdedbf9d69", "afe1ac19c588eed0",
        "53c2ccd7c8769a12", "e624a1113692715e", "5dc9d84ea08c794e", "5ec85880e3da1fc4",
        "1e4ec1fbfde56140", "513c436610f92fdb", "fb0a02a84fe04ef0", "ebf4b7316b77540d",
        "bd40a1037b0e001e", "9f43b4f8b378085a", "7eec6cb0a968898b", "685e57b8850ee7cc",
        "e8a4aeb73740a41b", "d5ec95e956eaea18", "085267e49331703f", "bfffcfe8909dfd73",
        "518319897500efdd", "fa44863df76979fb", "d4cdbcc6146177f4", "d96a539dbfe00335",
        "bd2f9f9eb1cbf5df", "6b8a7b33a9827d9b", "695ef303cdc1a0ca", "d0ec4aa705d97f0d",
        "d10205940374250c", "5b06143f725b70fe", "2af39fb1f77c89b6"};
    for (size_t n = 0; n < known.size() && int32_t(n + 1) * 60 < back; ++n)
        EXPECT_EQ(replaytest::Hex(chain[(n + 1) * 60]), known[n]) << "frame " << (n + 1) * 60;
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    // Given up, the spree is not marked done; free roam saved its stage again.
    const std::string progress = testsupport::ReadFile(save + "skarrow_data.dat");
    EXPECT_NE(progress.find("challenge2=\"0.000000\""), std::string::npos) << progress;
    EXPECT_NE(progress.find("mission=\"34.000000\""), std::string::npos) << progress;
}

}  // namespace
