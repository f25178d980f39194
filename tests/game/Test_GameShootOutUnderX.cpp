// The first shoot-out played by the real skarrow under Xvfb, one frame at a time: over progress
// saved at the free-roam stage before it, Space skips the splash and a click on CONTINUE takes the
// game into the city; the player runs onto the fight's marker, whose comic hands over to the fight's
// building, and there runs at the nearest living enemy with the pointer on it, the button held
// while it is within reach, until the last is down; Space closes the closing comic and the
// completion banner shows, and once it has gone the next stage saves the progress. The keys are chosen each frame from where the game has the player and
// the enemies, read from its memory; the game being stepped, they fall in the same frames on every
// run, so the window's picture hashed after every frame chains to the known values, and the game's
// own recording says that every key, button and pointer move was taken in the frame it was given for.
// The game's own headers come before X11's, whose macros (None, Status, Bool) they would meet.
#include "Game/Tables/Table_ObjectIds.h"
#include "Game/Tables/Table_Resources.h"
#include "Game/Tables/Table_Variables.h"
#include "tests/game/GameProcessState.h"
#include "tests/game/GameSteppedRun.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace gamestepped;
namespace obj = game::obj;

constexpr int kWidth = 800, kHeight = 600;
// The first frame whose picture is hashed: the window has its size by then.
constexpr int32_t kFirstHashed = 10;
// The frames the run may take before the banner must have shown.
constexpr int32_t kLimit = 2400;
// Where the pointer rests over CONTINUE, in the window.
constexpr int kContinueX = 400, kContinueY = 218;
// The way to the first fight's marker from where the free-roam stage puts the player, each point
// reached within 60 pixels: down the street, which runs straight to it.
struct Point {
    double x, y;
};
constexpr Point kWay[] = {{28757, 23989}, {29353, 28310}};
// The frame whose step first shows the completion banner, as recorded.
constexpr int32_t kBanner = 1418;

bool IsEnemy(int32_t object) {
    for (int32_t o = object; o >= 0 && o < game::kObjectCount; o = game::kObjects[o].parent)
        if (o == obj::obj_Enemy1) return true;
    return false;
}

class GameShootOutUnderX : public ::testing::Test, protected SteppedInput {
protected:
    GameShootOutUnderX() : SteppedInput(kWidth, kHeight) {}
    // Space pressed for one frame once the comic's page and its companion are ready.
    void TurnPage(const gameprocess::Process& state, const gameprocess::FrameInstances& seen) {
        if (held[XK_space]) return Key(XK_space, false);
        const gameprocess::Seen* page = seen.FirstOf(obj::obj_CutScene);
        const gameprocess::Seen* next = seen.FirstOf(obj::obj_CutSceneNext);
        double pageReady = 0, nextReady = 0;
        if (page && next && state.Number(*page, game::v::Ready.slot, &pageReady) &&
            state.Number(*next, game::v::Ready.slot, &nextReady) && pageReady == 1 && nextReady == 1)
            Key(XK_space, true);
    }

    testsupport::TempDir dir;
};

TEST_F(GameShootOutUnderX, TheFirstFightFromItsMarkerToTheBannerGivesTheKnownPictures) {
    if (!xvfbtest::OnPath("xwininfo")) GTEST_SKIP() << "xwininfo is missing";
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    ASSERT_TRUE(x.Ready()) << "no display, or libX11 or libXtst missing";
    const std::string home = dir.File("home"), save = home + "/skarrow/";
    mkdir(home.c_str(), 0777);
    mkdir(save.c_str(), 0777);
    // The settings of the spree's run; progress saved at the free-roam stage before the first fight.
    testsupport::WriteFile(save + "settings.ini",
                           "[settings]\nresolution=1\nwindowed=1\ncursor=1\npost_fx=0\nshadow_quality=0\n");
    testsupport::WriteFile(save + "skarrow_data.dat", "[save]\nsave=1\nintro=0\nmission=2\n");

    SteppedGame game;
    ASSERT_TRUE(game.Start(dir.Path(), {{"XDG_DATA_HOME", home}, {"SDL_VIDEODRIVER", "x11"}}));
    gameprocess::Process state(ChildRunning(SKARROW_BINARY), SKARROW_BINARY);
    ASSERT_TRUE(state.Ready());
    replaytest::StateHash hash;
    std::vector<uint64_t> chain(size_t(kLimit) + 1, 0);
    std::vector<std::vector<uint8_t>> records(size_t(kLimit) + 1);
    WindowPictures pictures;
    ASSERT_TRUE(pictures.Ready()) << "no connection to the display through libxcb";
    const char* trace = getenv("SKARROW_SHOOTOUT_TRACE");
    // The frames that first showed the comic before the fight, the fight's building, the closing
    // comic and the banner.
    int32_t comic = 0, fight = 0, closing = 0, banner = 0;
    size_t way = 0, placed = 0;
    gameprocess::FrameInstances seen;
    for (frame = 1; frame <= kLimit && !banner; ++frame) {
        ASSERT_TRUE(game.Next()) << "frame " << frame;
        if (!window.id) {
            window = xvfbtest::WindowInfo("-name Skarrow");
            if (window.width != kWidth || window.height != kHeight) window.id = 0;
            if (window.id) x.Focus(window.id);
        }
        if (frame >= kFirstHashed) {
            ASSERT_NE(window.id, 0u) << "no window of the settings' size by frame " << frame;
            ASSERT_TRUE(pictures.Hash(window.id, kWidth, kHeight, &hash)) << "frame " << frame;
            chain[size_t(frame)] = hash.Value();
            // With SKARROW_SHOOTOUT_HASHES naming a file, the chain is written there as it goes.
            if (const char* file = getenv("SKARROW_SHOOTOUT_HASHES"); file && frame % 60 == 0)
                if (FILE* f = fopen(file, "a")) fprintf(f, "%d %s\n", frame, replaytest::Hex(hash.Value()).c_str()), fclose(f);
            // With SKARROW_SHOOTOUT_PICTURE naming a file, the window 200 frames into the fight is
            // dumped there in xwd's form (the README's picture of a mission).
            if (const char* file = getenv("SKARROW_SHOOTOUT_PICTURE"); file && fight && frame == fight + 200)
                EXPECT_EQ(std::system(("xwd -silent -id " + std::to_string(window.id) + " -out " + file).c_str()), 0);
        }
        // The menus, by the frame as the spree's run has them: the pointer over CONTINUE, Space
        // through the splash, and the click.
        if (frame == 18) Pointer(kContinueX, kContinueY);
        if (frame == 38 || frame == 40) Key(XK_space, frame == 38);
        if (frame == 128 || frame == 130) Button(frame == 128);

        // The state the frame left; a read that fails keeps the last.
        seen.Read(state);
        const gameprocess::Seen* player = seen.FirstOf(obj::obj_Player);
        const bool paged = seen.FirstOf(obj::obj_CutScene) != nullptr;
        if (seen.FirstOf(obj::obj_MissionComplete)) {
            banner = frame;
        } else if (paged) {
            // A comic: before the fight or after it.
            Still();
            Button(false);
            if (!fight && !comic) comic = frame;
            if (fight && !closing) closing = frame;
            TurnPage(state, seen);
        } else if (seen.FirstOf(obj::obj_JohnDead) && player) {
            // The fight: at the nearest living enemy, the pointer on it, the button held within reach.
            if (!fight) fight = frame;
            const gameprocess::Seen* target = nullptr;
            size_t living = 0;
            seen.ForEach([&](const gameprocess::Seen& s) {
                double health = 0;
                if (!IsEnemy(s.object) || !state.Number(s, game::v::Health.slot, &health) || health <= 0) return;
                ++living;
                if (!target || std::hypot(s.x - player->x, s.y - player->y) <
                                   std::hypot(target->x - player->x, target->y - player->y))
                    target = &s;
            });
            placed = std::max(placed, living);
            if (target) {
                const double dx = target->x - player->x, dy = target->y - player->y, d = std::hypot(dx, dy);
                AimToward(dx, dy, 150);
                Toward(player->x, player->y, target->x, target->y, 60);
                Button(d < 90);
            } else {
                Still();
                Button(false);
            }
        } else if (player && seen.FirstOf(obj::obj_Mission2Start) && !comic) {
            // The city: along the way to the marker.
            while (way + 1 < std::size(kWay) &&
                   std::hypot(kWay[way].x - player->x, kWay[way].y - player->y) < 60)
                ++way;
            Toward(player->x, player->y, kWay[way].x, kWay[way].y, 1);
        }
        if (trace && frame % 20 == 0) {
            fprintf(stderr, "frame %d player %.0f %.0f way %zu comic %d fight %d closing %d held", frame,
                    player ? player->x : -1.0, player ? player->y : -1.0, way, comic, fight, closing);
            for (auto& [k, h] : held)
                if (h) fprintf(stderr, " %d", GameKey(k));
            fprintf(stderr, " button %d pointer %d %d\n", button, pointerX, pointerY);
        }

        const std::string record = game.Release();
        ASSERT_EQ(record.size(), size_t(gameframes::kRecordBytes)) << "frame " << frame;
        records[size_t(frame)].assign(record.begin(), record.end());
    }
    const std::string fought = testsupport::ReadFile(save + "skarrow_data.dat");
    // Once the banner has gone, the next stage saves the progress: stepped on without pictures.
    std::string progress;
    for (int32_t after = 0; after < 300 && banner; ++after) {
        progress = testsupport::ReadFile(save + "skarrow_data.dat");
        if (progress.find("mission=\"4.000000\"") != std::string::npos) break;
        ASSERT_TRUE(game.Next()) << "frame " << frame + after;
        ASSERT_FALSE(game.Release().empty()) << "frame " << frame + after;
    }
    game.Stop();

    ASSERT_GT(banner, 0) << "no banner by frame " << kLimit << " (comic " << comic << ", fight " << fight
                         << ", closing comic " << closing << ")";
    EXPECT_EQ(placed, 3u) << "the fight's enemies";
    // Each input taken in the frame it was given for, and not before it.
    EXPECT_EQ(NotTaken(records, banner), "");
    EXPECT_EQ(banner, kBanner) << "comic " << comic << ", fight " << fight << ", closing comic " << closing;
    // The chain after every 60th frame before the banner, as recorded.
    const char* const known[] = {"653a784c927c514b", "c2e499b8976dbcd0", "ef5b4a9f556aa273", "ef08a258d5737c33",
                                 "deabbfc393fed693", "a3f85527764d13fa", "7c6f9de1c706d972", "390790af89ddbd7b",
                                 "30f7a1a1b1282439", "2ff636dffa2834dd", "00bbba451d9ccccc", "b1e1c0203b142977",
                                 "014979ee8eeb6207", "f33f885aedc87ff6", "0f2cc4c0fcdc098a", "0d8eb67e455a574d",
                                 "3d300db6f1b0d8d6", "32404d07646ef54b", "381e79655241d98a", "b59c260f9d77333f",
                                 "3ec9528e0eb1bb49", "f32c41baa98a6826", "30bd3dc7e6c8dda3"};
    for (size_t n = 0; n < std::size(known) && int32_t(n + 1) * 60 < banner; ++n)
        EXPECT_EQ(replaytest::Hex(chain[(n + 1) * 60]), known[n]) << "frame " << (n + 1) * 60;
    const std::string output = testsupport::ReadFile(dir.File("output.log"));
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    // The fight saved its stage as it began; after the win the next stage saves its own.
    EXPECT_NE(fought.find("mission=\"3.000000\""), std::string::npos) << fought;
    EXPECT_NE(progress.find("mission=\"4.000000\""), std::string::npos) << progress;
}

}  // namespace
