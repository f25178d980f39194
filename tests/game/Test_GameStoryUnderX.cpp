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
    // Every frame is drawn, as a player's is, but those of the completion banner's wait, which
    // counts its time in its steps and needs no pictures. Part of the game's logic lives in its
    // drawing, and draws whenever it is there: a comic page fades in and arms itself as it draws,
    // and a room's fade changes the room and ends itself in its drawing. (A pursued car measures
    // its gap to the player as it draws its meter, and the set-up behind a comic draws too: a
    // pursuit whose start ran undrawn leaves its car standing.)
    explicit StoryRun(const std::string& folder) : MissionSteps(folder) {
        drawn = [this] {
            CInstance* page = First(obj::obj_CutScene);
            return drawAll || (page && Num(page, "Ready") != 1) || First(obj::obj_RoomFade) || First(obj::obj_FadeOut);
        };
    }
    bool drawAll = true;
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
    // the splash; CONTINUE is clicked once the main menu answers clicks: once the menu's fade-in
    // has ended (a fade running takes a new room as its target, and a fade-in ends without going
    // to it) and the button is armed.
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
        ASSERT_TRUE(Stretch(300, hash, [] {
            CInstance* button = First(obj::obj_BtnContinue);
            return !First(obj::obj_RoomFade) && button && Num(button, "Ready") == 1;
        })) << "the main menu's fade-in";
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
    void Play(const StoryMission& m) {
        ASSERT_TRUE(Until(200, [&] { return Mission() == m.mission && State() == 1; }) >= 0) << "set up";
        if (First(obj::obj_CutScene)) ASSERT_GE(CloseComic(200), 0) << "the opening comic closed";
        ASSERT_GE(Until(200, [&] { return Run_CurrentRoom() == m.room && State() == 1; }), 0) << "in its room";
        EXPECT_EQ(ProgressIn(save + "skarrow_data.dat")["mission"], m.mission);
        ASSERT_GE(m.win(*this), 0) << "won" << (First(obj::obj_MissionFailed) ? ", failed" : "");
        ASSERT_NE(First(obj::obj_CutScene), nullptr);
        EXPECT_EQ(std::string(Var(First(obj::obj_CutScene), "Image").Text()), m.page);
        EXPECT_EQ(First(obj::obj_MissionFailed), nullptr);
        ASSERT_GE(CloseComic(200), 0) << "the closing comic closed";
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
        drawAll = true;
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

// The chains of the state hashes the stretches of input alone end on, mission by mission: from the
// start to the city, and onto the marker.
struct Chains {
    double mission;
    const char* menu;
    const char* walk;
};
const Chains kChains[] = {
    {3, "da33433d08b59cd5", "6922d32d94c9a457"},
    {5, "547774a34c61e137", "15f41a6b1debbaca"},
    {7, "a9fa82e93600e1cf", "29b0f860a0218c35"},
    {9, "5aff7286aa587c43", "3705c700576909f0"},
    {11, "998a938e0cf38dfc", "f090a52f1e6a664d"},
    {13, "992bb5b2774fc809", "8546d1d6cfb22c66"},
    {15, "5715915a0e60aa0d", "c68e17e0c99a109c"},
    {17, "3fbe6a48d48dbb02", "b0238af672424bc6"},
    {19, "af37fd677dad1eb8", "833b48668cf1765e"},
    {21, "ef8612643c5307ae", "f560d2e072d04c8d"},
    {23, "efd4f6f277c29faa", "0d68f8c4b9412c70"},
    {25, "489a75a84bb7b8b7", "0d330ee562eae69b"},
    {27, "517dac21b7892494", "b4118dabdb62db0b"},
    {29, "db97b8fdb7209385", "a5b0bf09517c8e58"},
    {31, "6dc199d16302129c", "58cba3e023935817"},
    {33, "ed3c1c3d5462a10a", "512774ae894da51a"},
    {35, "82d31d83e2b96921", "f2faaf0d27da44a3"},
    {37, "f5368243c00f4fb7", "19e9c0f00a9bf63f"},
    {39, "ea01b02e152881d5", "220ec2c817bdeb52"},
};

// The progress file as the first half of the story leaves it at stage 20, from which the second
// half goes on: the run is two tests, each in a shard of its own, joined by the file as the runs
// of the real binary before them are.
const std::string kStageTwentyProgress = [] {
    // As at stage 1, with the second weapon owned.
    std::string text = gameprogress::kMissionOneProgress;
    text.replace(text.find("weapon2=\"0.000000\""), 18, "weapon2=\"1.000000\"");
    text.replace(text.find("mission=\"1.000000\""), 18, "mission=\"20.000000\"");
    return text;
}();

// Plays the story's missions from `first` to `last` (the table's rows), restarting the game for
// each from the progress file the last one saved, from `progress` saved at `stage`; the stage
// the last one leaves saved is the result.
void PlayStory(const std::string& folder, const std::string& progress, double stage, double first, double last) {
    for (const StoryMission& m : kStory) {
        if (m.mission < first || m.mission > last) continue;
        SCOPED_TRACE("mission " + std::to_string(int(m.mission)));
        const auto started = std::chrono::steady_clock::now();
        StoryRun run(folder);
        if (m.mission == first) {
            testsupport::WriteFile(run.save + "settings.ini", kSettings);
            testsupport::WriteFile(run.save + "skarrow_data.dat", progress);
        }
        ASSERT_TRUE(run.Start());
        replaytest::StateHash menu, walk;
        run.ToTheCity(stage, &menu);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(StoryRun::ProgressIn(run.save + "skarrow_data.dat")["mission"], stage);
        run.OntoTheMarker(m.marker, &walk);
        if (::testing::Test::HasFatalFailure()) return;
        run.Play(m);
        if (::testing::Test::HasFatalFailure()) return;
        stage = m.mission + 1;
        EXPECT_EQ(StoryRun::ProgressIn(run.save + "skarrow_data.dat")["mission"], stage);
        const Chains& known = kChains[&m - kStory];
        EXPECT_EQ(known.mission, m.mission);
        EXPECT_EQ(replaytest::Hex(menu.Value()), known.menu) << "the chain from the start into the city";
        EXPECT_EQ(replaytest::Hex(walk.Value()), known.walk) << "the chain onto the marker";
        printf("mission %d: %lld frames, %.1f s\n", int(m.mission), (long long)run.frames,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        fflush(stdout);
        run.Stop();
    }
    EXPECT_EQ(stage, last + 1);
}

class GameStoryUnderX : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};
// The story's second half, in a shard of its own.
class GameStoryEndUnderX : public GameStoryUnderX {};

TEST_F(GameStoryUnderX, FromStageTwoEveryMissionToStageTwenty) {
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    // A connection held for the whole run: the X server resets itself whenever its last client
    // leaves, as each game's does between missions, and refuses connections while it does.
    const gamestepped::XInput held;
    ASSERT_TRUE(held.Ready()) << "no X input";
    std::string progress = gameprogress::kMissionOneProgress;
    progress.replace(progress.find("mission=\"1.000000\""), 18, "mission=\"2.000000\"");
    PlayStory(dir.Path(), progress, 2, 3, 19);
    if (HasFatalFailure()) return;
    const std::string saved = testsupport::ReadFile(dir.Path() + "/home/skarrow/skarrow_data.dat");
    // With SKARROW_STORY_PROGRESS naming a file, the progress saved is written there (the second
    // half starts from it).
    if (const char* file = getenv("SKARROW_STORY_PROGRESS")) testsupport::WriteFile(file, saved);
    EXPECT_EQ(gameprogress::Values(saved), gameprogress::Values(kStageTwentyProgress)) << saved;
}

TEST_F(GameStoryEndUnderX, FromStageTwentyEveryMissionToTheCreditsAndStageForty) {
    if (!xvfbtest::InXvfbChild()) return xvfbtest::PassThisTestUnderXvfb("1280x1024x24");
    const gamestepped::XInput held;
    ASSERT_TRUE(held.Ready()) << "no X input";
    PlayStory(dir.Path(), kStageTwentyProgress, 20, 21, 39);
    if (HasFatalFailure()) return;
    const std::map<std::string, double> saved = StoryRun::ProgressIn(dir.Path() + "/home/skarrow/skarrow_data.dat");
    EXPECT_EQ(saved.at("credits"), 1) << "the credits were seen";
}

}  // namespace
