// The whole story from stage 2 to the credits, played on the game as shipped in a real window
// under Xvfb, with the game restarted for every mission from the progress file the last one saved:
// the splash skipped and CONTINUE clicked as a player does, the city entered at the saved stage,
// the player brought near the next mission's marker and walked onto it, the comic turned, the
// mission won by the mission driver's means, the completion banner, and the next stage's progress
// read from the file. The run starts from the progress that mission 1's run under X saves at
// stage 2, and ends after mission 39 with the credits and stage 40 saved.
// The menu and the walk onto each marker are driven by input alone, keys and the pointer through
// the X server: after each of their frames the game's state (every live instance's object and
// place) is added to a hash, and the chain each stretch ends on is fixed here, so a change that
// moves anything in those frames shows.
#include "tests/game/GameMissionDriver.h"
#include "tests/game/GameProgressFile.h"
#include "tests/game/GameShippedRun.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "Files/Run/Run_Graphics.h"
#include "Files/Run/Run_Room.h"
#include "tests/graphics/XvfbSupport.h"

namespace {

namespace obj = game::obj;
namespace rm = game::rm;

// The settings a player may choose to keep a modest machine's frame short: the settings' 800 x 600
// window, no post effects and no shadow map.
constexpr const char* kSettings = "[settings]\nresolution=1\nwindowed=1\ncursor=1\npost_fx=0\nshadow_quality=0\n";
constexpr int kWidth = 800, kHeight = 600;

class StoryRun;

// A story mission: the marker the stage before it places, the room it is played in, the first
// page of its closing comic and how the driver wins it.
struct StoryMission {
    double mission;
    int32_t marker;
    int32_t room;
    const char* page;
    std::function<int32_t(StoryRun&)> win;
};

class StoryRun : public gamemission::MissionSteps<gameshipped::ShippedGame> {
public:
    // Frames are drawn where the game's logic lives in its drawing (a comic page fades in by its
    // drawing and is ready to turn once it has; a room's fade goes to the next room and ends
    // itself in its drawing), while the mission is won, and in the stretches of input alone that `drawAll` asks for; the
    // rest need no pictures and run undrawn.
    explicit StoryRun(const std::string& folder) : MissionSteps(folder) {
        drawn = [this] {
            CInstance* page = First(obj::obj_CutScene);
            return drawAll || (page && Num(page, "Ready") != 1) || First(obj::obj_RoomFade) || First(obj::obj_FadeOut);
        };
    }
    bool drawAll = false;
    // What the table's wins use.
    using MissionSteps::Actor;
    using MissionSteps::Frames;
    using MissionSteps::IsTarget;
    using MissionSteps::Jump;
    using MissionSteps::Mission;
    using MissionSteps::Num;
    using MissionSteps::ProgressIn;
    using MissionSteps::Put;
    using MissionSteps::Ram;
    using MissionSteps::Until;
    using MissionSteps::WinDrive;
    using MissionSteps::WinFight;
    using MissionSteps::WinGetaway;
    using MissionSteps::WinPursuit;

    // The game's state after a frame: every live instance's object and place.
    static void AddState(replaytest::StateHash* hash) {
        CRoom* room = Room_GetCurrent();
        hash->Add(Run_CurrentRoom());
        for (CInstance* i = room ? room->active.first : nullptr; i; i = i->next) {
            if (i->marked) continue;
            hash->Add(i->object_index);
            hash->Add(float(i->x));
            hash->Add(float(i->y));
        }
    }
    // Frames of input alone until `done` holds, at most `limit`, the state hashed after each.
    bool Stretch(int64_t limit, replaytest::StateHash* hash, const std::function<bool()>& done) {
        for (int64_t n = 0; n < limit; ++n) {
            if (!Tick()) return false;
            AddState(hash);
            if (done()) return true;
        }
        return false;
    }

    // From the start to the city at the saved stage: Space pressed and released in turn skips
    // the splash; CONTINUE is clicked once the main menu answers clicks (80 frames after it came).
    void ToTheCity(double stage, replaytest::StateHash* hash) {
        bool down = false;
        ASSERT_TRUE(Stretch(1800, hash, [&] {
            if (First(obj::obj_BtnContinue)) return true;
            down = !down;
            x.Key(XK_space, down);
            return false;
        })) << "the main menu";
        x.Key(XK_space, false);
        // The window has the settings' size by the time the menu shows.
        const xvfbtest::XWindowInfo w = xvfbtest::WindowInfo("-id " + std::to_string(window));
        ASSERT_EQ(w.width, kWidth);
        ASSERT_EQ(w.height, kHeight);
        x.Move(w.x + int(960 * kWidth / 1920.0 + 0.5), w.y + int(392 * kHeight / 1080.0 + 0.5));
        // A click in the main menu's first 80 frames goes unanswered.
        ASSERT_FALSE(Stretch(80, hash, [] { return false; }));
        x.Button(true);
        ASSERT_FALSE(Stretch(2, hash, [] { return false; }));
        x.Button(false);
        ASSERT_TRUE(Stretch(1800, hash, [stage] {
            return Run_CurrentRoom() == rm::rm_Game && Controller() && State() == 1 && Mission() == stage;
        })) << "the city at stage " << stage;
    }

    // Onto the marker from 150 pixels to its left, D held down, until its comic opens.
    void OntoTheMarker(int32_t object, replaytest::StateHash* hash) {
        CInstance* marker = Actor(1);
        ASSERT_NE(marker, nullptr);
        ASSERT_EQ(marker->object_index, object);
        ASSERT_TRUE(IsTarget(marker));
        ASSERT_NE(Player(), nullptr);
        Jump(Player(), marker->x - 150, marker->y);
        x.Key(XK_d, true);
        const bool touched = Stretch(300, hash, [] { return First(obj::obj_CutScene) != nullptr; });
        x.Key(XK_d, false);
        ASSERT_TRUE(touched) << "the marker's comic";
    }

    // The mission from its marker to its closing comic, and the stage after it once the banner has
    // gone, saved.
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = Clock::now();
    int64_t markFrames = 0;
    void Lap(const char* what) {
        printf("  %s: %lld frames %.2f s\n", what, (long long)(frames - markFrames), std::chrono::duration<double>(Clock::now() - mark).count());
        mark = Clock::now();
        markFrames = frames;
    }
    void Play(const StoryMission& m) {
        Lap("menu and marker");

        ASSERT_TRUE(Until(200, [&] { return Mission() == m.mission && State() == 1; }) >= 0) << "set up";
        if (First(obj::obj_CutScene)) ASSERT_GE(CloseComic(200), 0) << "the opening comic closed";
        ASSERT_GE(Until(200, [&] { return Run_CurrentRoom() == m.room && State() == 1; }), 0) << "in its room";
        EXPECT_EQ(ProgressIn(save + "skarrow_data.dat")["mission"], m.mission);
        Lap("set-up");
        ASSERT_GE(m.win(*this), 0) << "won" << (First(obj::obj_MissionFailed) ? ", failed" : "");
        Lap("win");
        ASSERT_NE(First(obj::obj_CutScene), nullptr);
        EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), m.page);
        EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
        ASSERT_GE(CloseComic(200), 0) << "the closing comic closed";
        Lap("closing comic");
        // The banner counts its time in its steps.
        drawAll = false;
        if (m.mission == 39) {
            // After the last fight the credits run; their end brought near.
            ASSERT_GE(Until(300, [] { return Run_CurrentRoom() == rm::rm_Credits; }), 0) << "the credits";
            ASSERT_NE(First(obj::obj_Credits), nullptr);
            First(obj::obj_Credits)->y = -2400;
        }
        const double next = m.mission + 1;
        ASSERT_GE(Until(600, [next] {
                      return Run_CurrentRoom() == rm::rm_Game && Mission() == next && State() == 1 &&
                             !First(obj::obj_MissionComplete) && !First(obj::obj_CutScene);
                  }),
                  0)
            << "the next stage: room " << Run_CurrentRoom() << ", stage " << Mission() << " in state " << State()
            << (First(obj::obj_MissionComplete) ? ", the banner" : "") << (First(obj::obj_CutScene) ? ", a comic" : "")
            << (First(obj::obj_FadeOut) ? ", a fade" : "");
        EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
        Lap("banner");
    }
};

int32_t Fight(StoryRun& r, int32_t foe) { return r.WinFight(foe); }

// A pursuit won: the route laid short along the way the car heads when the comic has closed (it
// has driven on behind the pages).
int32_t Pursuit(StoryRun& r, int32_t markers) {
    CInstance* car = r.Actor(1);
    return car ? r.WinPursuit(markers, 10, -StoryRun::Num(car, "phy_rotation")) : -1;
}

// A drive won at the place: the car (the controller's m[car]) brought to m[place], moved by
// (dx, 0), within `limit` frames.
int32_t Drive(StoryRun& r, int32_t car, int32_t place, double dx, int32_t limit) {
    CInstance* at = r.Actor(place);
    return at ? r.WinDrive(r.Actor(car), at->x + dx, at->y, limit) : -1;
}

const StoryMission kStory[] = {
    {3, obj::obj_Mission2Start, rm::rm_Mission3, "4-1", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
    // The pursuit's route laid along the way the car goes.
    {5, obj::obj_Mission5Start, rm::rm_Game, "6-1", [](StoryRun& r) { return Pursuit(r, 14); }},
    {7, obj::obj_Mission7Start, rm::rm_Mission7, "8-1", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
    // The limo to its destination.
    {9, obj::obj_Mission9Start, rm::rm_Game, "10-1", [](StoryRun& r) { return Drive(r, 1, 2, 0, 200); }},
    {11, obj::obj_Mission11Start, rm::rm_Mission11, "12-1", [](StoryRun& r) { return Fight(r, obj::obj_Kubo); }},
    // The street race's finish brought near the grid, and the player's car through it.
    {13, obj::obj_Mission13Start, rm::rm_Game, "14-1",
     [](StoryRun& r) {
         CInstance* finish = r.Actor(51);
         if (!finish) return -1;
         r.Put(finish, 9336, 26200);
         r.Frames(1);
         return Drive(r, 0, 51, -250, 5);
     }},
    {15, obj::obj_Mission15Start, rm::rm_Mission15, "16-1", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
    // The story car rammed to its limit; the story moves on to stage 18 behind the comic.
    {17, obj::obj_Mission17Start, rm::rm_Game, "18-1",
     [](StoryRun& r) {
         CInstance* dino = r.Actor(1);
         return dino && r.Ram(dino, 1200) >= 0 ? r.Until(90, [] { return StoryRun::Mission() == 18; }) : -1;
     }},
    {19, obj::obj_Mission19Start, rm::rm_Mission19, "20", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
    // The timed run: the first waiting car to the destination.
    {21, obj::obj_Mission21Start, rm::rm_Game, "22-1", [](StoryRun& r) { return Drive(r, 8, 1, 0, 200); }},
    {23, obj::obj_Mission23Start, rm::rm_Mission23, "24-1", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
    // The race: the player's car at the destination before the rival.
    {25, obj::obj_Mission25Start, rm::rm_Game, "26-1", [](StoryRun& r) { return Drive(r, 0, 20, 250, 30); }},
    {27, obj::obj_Mission27Start, rm::rm_Mission27, "28-1", [](StoryRun& r) { return Fight(r, obj::obj_Thomas); }},
    {29, obj::obj_Mission29Start, rm::rm_Game, "30", [](StoryRun& r) { return r.WinGetaway(); }},
    {31, obj::obj_Mission31Start, rm::rm_Mission31, "32", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
    {33, obj::obj_Mission33Start, rm::rm_Game, "34-1", [](StoryRun& r) { return Pursuit(r, 33); }},
    {35, obj::obj_Mission35Start, rm::rm_Mission35, "36-1", [](StoryRun& r) { return Fight(r, obj::obj_Shuba); }},
    {37, obj::obj_Mission37Start, rm::rm_Game, "38-1", [](StoryRun& r) { return Drive(r, 8, 1, 0, 200); }},
    {39, obj::obj_Mission39Start, rm::rm_Mission39, "40-1", [](StoryRun& r) { return Fight(r, obj::obj_Enemy1); }},
};

class GameStoryUnderX : public ::testing::Test {};

TEST_F(GameStoryUnderX, FromStageTwoEveryMissionToTheCreditsAndStageForty) {
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    // A connection held for the whole run: the X server resets itself whenever its last client
    // leaves, as each game's does between missions, and refuses connections while it does.
    const gamestepped::XInput held;
    ASSERT_TRUE(held.Ready()) << "no X input";
    testsupport::TempDir dir;
    std::string progress = gameprogress::kMissionOneProgress;
    progress.replace(progress.find("mission=\"1.000000\""), 18, "mission=\"2.000000\"");
    double stage = 2;
    for (const StoryMission& m : kStory) {
        SCOPED_TRACE("mission " + std::to_string(int(m.mission)));
        const auto started = std::chrono::steady_clock::now();
        StoryRun run(dir.Path());
        if (stage == 2) {
            testsupport::WriteFile(run.save + "settings.ini", kSettings);
            testsupport::WriteFile(run.save + "skarrow_data.dat", progress);
        }
        ASSERT_TRUE(run.Start());
        replaytest::StateHash menu, walk;
        // The first start is drawn all the way into the city.
        run.drawAll = true;
        run.ToTheCity(stage, &menu);
        run.drawAll = true;
        if (HasFatalFailure()) return;
        EXPECT_EQ(StoryRun::ProgressIn(run.save + "skarrow_data.dat")["mission"], stage);
        run.OntoTheMarker(m.marker, &walk);
        if (HasFatalFailure()) return;
        run.Play(m);
        if (HasFatalFailure()) return;
        stage = m.mission + 1;
        EXPECT_EQ(StoryRun::ProgressIn(run.save + "skarrow_data.dat")["mission"], stage);
        printf("mission %d: menu %s walk %s, %lld frames, %.1f s\n", int(m.mission), replaytest::Hex(menu.Value()).c_str(),
               replaytest::Hex(walk.Value()).c_str(), (long long)run.frames,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        fflush(stdout);
        run.Stop();
    }
    EXPECT_EQ(stage, 40);
    const std::map<std::string, double> saved = StoryRun::ProgressIn(dir.Path() + "/home/skarrow/skarrow_data.dat");
    EXPECT_EQ(saved.at("credits"), 1) << "the credits were seen";
}

}  // namespace
