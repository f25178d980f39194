// Saved games: a running game of the layer form written to a file of the save area (and to a
// buffer) and restored in a fresh run, field for field; damaged saved games refused before
// anything changes; names that would leave the save area refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_Serialise.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_SavedGame.h"
#include "Files/Support/LoadSave.h"
#include "Files/Variable/Variable_Access.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/support/GameFolders.h"

using namespace test;

namespace {

constexpr int32_t kVariable = 100;  // an instance variable slot
constexpr int32_t kGlobal = 3;      // a global variable slot

// A value that is not a real is written as its kind, so a load that changes the type shows up as a
// difference. The stream prints six significant digits; the tests use short values such as 7.5,
// which come out exactly.
std::string Number(const ScriptValue* v) {
    std::ostringstream s;
    if (Value_Kind(v) == VALUE_REAL) s << v->real;
    else s << "kind" << Value_Kind(v);
    return s.str();
}

// Two elements with equal text count as the same, so a field that a test changes must be listed
// here or its loss in a saved game goes unseen. The element id is not printed because a load gives
// new ones.
std::string ElementText(const CLayerElement* e) {
    std::ostringstream s;
    // Sprite elements keep no name in a saved game.
    s << e->kind << ":" << (e->name && e->kind != kLayerElementSprite ? e->name : "") << ":" << e->sprite << ":" << e->x << "," << e->y << ":"
      << e->xscale << ":" << e->blend << ":" << e->tileSet << ":" << e->width << "x" << e->height << ":" << e->mask;
    if (e->cells)
        for (int32_t i = 0; i < e->width * e->height; ++i) s << "," << e->cells[i];
    if (e->background) s << ":bg" << e->background->sprite << "," << e->background->alpha;
    // The sign after the id tells whether the element points to a living instance (+) or holds
    // only the id (-), so a load that fails to bind its instances is noticed.
    if (e->kind == kLayerElementInstance) s << ":i" << e->instanceId << (e->instance ? "+" : "-");
    return s.str();
}

// Only the first two alarms and the one variable slot are printed. A test that changes another
// alarm or slot has to add it here.
std::string InstanceText(CInstance* i) {
    std::ostringstream s;
    s << i->id << " o" << i->object_index << " " << i->x << "," << i->y << " d" << i->depth << " a" << i->alarm[0]
      << "," << i->alarm[1] << " p" << i->path_index << "@" << i->path_position << " l" << i->layer << "/"
      << int(i->on_layer) << " v" << Number(i->GetSlot(kVariable)) << " off" << int(i->deactivated) << "\n";
    return s.str();
}

// Everything a saved game carries that these tests change, as text; element ids, which a load
// gives anew, and the order of elements within a layer (a load reverses it) are left out.
std::string Dump() {
    std::ostringstream s;
    s << "score " << Run_GetScore() << " lives " << Run_GetLives() << " room " << Run_CurrentRoom() << " global "
      << Number(Code_GlobalObject()->GetSlot(kGlobal)) << " next tile " << Room_GetLastTileId() << "\n";
    // A slot without a room prints "empty", so a load that fills such a slot, or loses a room,
    // makes the texts differ.
    for (int32_t slot = 0; slot < Run_StoredRoomCount(); ++slot) {
        CRoom* room = Run_StoredRoom(slot);
        s << "slot " << slot << (room ? "" : " empty") << "\n";
        if (!room) continue;
        // Views are saved as whole numbers.
        s << "view " << int32_t(room->views[0]->xview) << " colour " << room->colour << "\n";
        for (CLayer* l = room->layerStore.first; l; l = l->next) {
            s << "layer " << l->id << " " << (l->name ? l->name : "-") << " " << l->depth << " " << l->x << ","
              << l->hspeed << " auto" << int(l->automatic) << ":";
            std::vector<std::string> elements;
            for (CLayerElement* e = l->first; e; e = e->next) elements.push_back(ElementText(e));
            // Sorting the texts hides the reversed order but keeps duplicates, so a missing or
            // doubled element is still seen.
            std::sort(elements.begin(), elements.end());
            for (const std::string& e : elements) s << " [" << e << "]";
            s << "\n";
        }
        for (int32_t t = 0; t < room->tileCount; ++t)
            s << "tile " << room->tiles[t].id << " " << room->tiles[t].x << " " << room->tiles[t].depth << "\n";
        // The two lists are walked apart and labelled, so an instance restored to the wrong list
        // is noticed even when its own flag is right. The order within each list counts too, as
        // nothing is sorted here.
        for (CInstance* i = room->active.first; i; i = i->next) s << "on " << InstanceText(i);
        for (CInstance* i = room->deactivated.first; i; i = i->next) s << "off " << InstanceText(i);
    }
    return s.str();
}

class SavedGames : public TracedGameTest {
protected:
    void SetUp() override {
        file.Header().major = 2;
        file.Objects().Add("obj_a");
        file.Objects().Add("obj_b");
        Writer::Room& room = file.Rooms().Add("rm");
        room.AddInstance(0, 10, 20).id = 100001;
        room.AddInstance(1, 30, 40).id = 100002;
        room.AddInstance(0, 50, 60).id = 100003;
        Writer::RoomLayer& assets = room.layers.emplace_back();
        assets.name = "Assets";
        assets.id = 4;
        assets.type = Writer::RoomLayer::kAssets;
        assets.depth = 100;
        assets.sprites.resize(2);
        assets.sprites[0].name = "first";
        assets.sprites[1].name = "second";
        // Sprite names are left out of the dump, so this position is what keeps the text of the
        // second sprite different from the first.
        assets.sprites[1].x = 7;
        assets.tiles.resize(1);
        file.Rooms().Add("rm_unvisited");
        game.LoadAndPrepare(file);
        Run_GameStart();
        room_ = Room_GetCurrent();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use room_
        // without a check of their own.
        ASSERT_NE(room_, nullptr);
    }
    // The queue of loads is not part of the fixture, so it is reset here; otherwise a load left
    // waiting by one test could reach the next.
    void TearDown() override { Game_ResetSavedGames(); }

    // Changes every kind of saved state away from what the room starts with.
    void Play() {
        CInstance* a = Instance_FindById(100001);
        a->alarm[0] = 5;
        a->path_index = 2;
        a->path_position = 0.25f;
        a->x = 33;
        Value_MakeReal(a->GetSlot(kVariable), 7.5);
        CInstance* b = Instance_FindById(100002);
        b->SetDeactivated(true);
        // Brings the room's active and deactivated lists, which the dump walks separately, in line
        // with the flag set just before.
        room_->ApplyActivation();
        Value_MakeReal(Code_GlobalObject()->GetSlot(kGlobal), 42);
        Run_SetScore(10);
        Run_SetLives(3);
        // The fraction is there on purpose: a saved game keeps the view as a whole number, so 10.7
        // comes back as 10.
        room_->views[0]->xview = 10.7f;
        CLayer* extra = Layer_Create(room_, 50, "Extra");
        extra->hspeed = 1.5f;
        CLayerElement* map = Layer_TakeElement(kLayerElementTilemap);
        map->width = 2;
        map->height = 1;
        // The array must hold width times height cells, here 2, and passes to the element with it.
        // The damage test looks for these two values in the saved bytes to find the tilemap, so
        // they must change together with that test.
        map->cells = new uint32_t[2]{3, 0x20000004};
        map->mask = 0xFF;
        Layer_AddElement(room_, extra, map, true);
        room_->CreateInstanceOnLayer(1, 2, extra, 1);
        RunningTile t{};
        t.x = 4;
        t.depth = 9;
        t.visible = 1;
        room_->AddRunningTile(t);
    }

    // Another game state in a fresh run: the game ends and starts again, the globals change.
    void FreshRun() {
        // The old room pointer belongs to the run that has ended, so it is fetched again after the
        // start. The global and the score are then set to values other than those Play leaves (42
        // and 10), so that a load which skips them cannot pass.
        Run_GameEnd();
        Run_GameStart();
        room_ = Room_GetCurrent();
        Value_MakeReal(Code_GlobalObject()->GetSlot(kGlobal), -1);
        Run_SetScore(0);
    }

    testsupport::GameFolders folders;
    ConsoleCapture console;
    CRoom* room_ = nullptr;
};

}  // namespace

TEST_F(SavedGames, AGameSavedToAFileComesBackInAFreshRun) {
    Play();
    const std::string before = Dump();
    ASSERT_TRUE(Game_Save("slot1.sav"));
    EXPECT_TRUE(LoadSave_FileExists((folders.save + "slot1.sav").c_str()));
    const int32_t lastTile = Room_GetLastTileId();

    FreshRun();
    // Without this the final comparison would prove nothing, as a load that did nothing could pass
    // too.
    ASSERT_NE(Dump(), before);
    ASSERT_TRUE(Game_Load("slot1.sav"));
    EXPECT_NE(Dump(), before) << "a load waits for the next frame step";
    ASSERT_TRUE(Game_ProcessQueuedLoad());
    EXPECT_EQ(Dump(), before);
    EXPECT_FALSE(Game_ProcessQueuedLoad()) << "the queue is empty again";

    // What the dump shows in detail: the view came back truncated, the tile counter goes on.
    EXPECT_EQ(Room_GetCurrent()->views[0]->xview, 10.0f);
    // Asking for the next id moves the counter on, and the dump prints that counter, so this has
    // to come after the last comparison of dumps.
    EXPECT_EQ(Room_NextTileId(), lastTile + 1);
    CInstance* a = Instance_FindById(100001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetSlot(kVariable)->real, 7.5);
    EXPECT_EQ(Layer_FindByName(Room_GetCurrent(), "Extra")->hspeed, 1.5f);
    EXPECT_EQ(Instance_FindById(100002)->deactivated, 1);
}

TEST_F(SavedGames, TheBufferFormsRoundTripTheSameAndTheLastQueuedBufferWins) {
    Option_SetFlags(kOptionCollisionTree);
    Play();
    const std::string before = Dump();
    // The header alone takes 67 bytes, so a saved game never fits in the 64 given here and the
    // buffer has to grow while it is written.
    const int32_t saved = Buffer_Create(64, eBuffer_Grow, 1);
    ASSERT_TRUE(Game_SaveToBuffer(saved));
    const int32_t other = Buffer_Create(64, eBuffer_Grow, 1);
    FreshRun();
    ASSERT_TRUE(Game_SaveToBuffer(other));
    const std::string fresh = Dump();

    // Both loads are accepted, but only the later one is carried out. The two buffers hold
    // different states, so the dump shows which one was used.
    ASSERT_TRUE(Game_LoadFromBuffer(other));
    ASSERT_TRUE(Game_LoadFromBuffer(saved));
    ASSERT_TRUE(Game_ProcessQueuedLoad());
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(Collision_IsCandidate(Instance_FindById(100001))) << "loaded instances reach the collision tree";
    ASSERT_TRUE(Game_LoadFromBuffer(other));
    ASSERT_TRUE(Game_ProcessQueuedLoad());
    EXPECT_EQ(Dump(), fresh);
    EXPECT_NE(Buffer_Get(saved), nullptr) << "a script's buffer stays";

    EXPECT_FALSE(Game_SaveToBuffer(999));
    EXPECT_FALSE(Game_LoadFromBuffer(999));
    EXPECT_NE(console.Text().find("WARNING: No buffer available for 999\n"), std::string::npos);
}

TEST_F(SavedGames, DamagedSavedGamesAreRefusedBeforeAnythingChanges) {
    Play();
    const int32_t saved = Buffer_Create(64, eBuffer_Grow, 1);
    ASSERT_TRUE(Game_SaveToBuffer(saved));
    const IBuffer* good = Buffer_Get(saved);
    // After saving, the position stands at the end of what was written, so it gives the length of
    // the saved game; the buffer itself may be larger.
    const std::vector<uint8_t> bytes(good->data, good->data + good->position);
    // Where the camera count stands: after the header (67 bytes with empty captions) and the
    // globals.
    const int32_t globals = Buffer_Create(64, eBuffer_Grow, 1);
    // Writes the globals once more into a buffer of their own, only to learn how many bytes they
    // take. This is done before the fresh run, while they are still the ones the saved game holds.
    Variable_SaveGlobals(Buffer_Get(globals));
    const size_t cameras = 67 + size_t(Buffer_Get(globals)->position);
    Buffer_Delete(globals);
    ASSERT_EQ(Read_U32LE(&bytes[cameras]), 0u) << "no cameras in this game";

    FreshRun();
    const std::string before = Dump();
    struct Case {
        const char* what;
        size_t keep;  // bytes kept
        bool patch;   // the word at `at` becomes value
        size_t at;
        uint32_t value;
    };
    // A cut case keeps only the first bytes, while a patched case keeps the full length and
    // changes one word. As the camera count is 0, no camera data follows it and the slot count is
    // the very next word, at cameras + 4. The game has two rooms, so 57 lies outside the slots.
    const Case cases[] = {
        {"cut in the header", 20, false, 0, 0},
        {"cut in the rooms", bytes.size() / 2, false, 0, 0},
        {"cut before the last byte", bytes.size() - 1, false, 0, 0},
        {"another format", bytes.size(), true, 0, 850},
        {"a camera count beyond the data", bytes.size(), true, cameras, 0x7FFFFFFF},
        {"a room slot count beyond the data", bytes.size(), true, cameras + 4, 1000000},
        {"a saved room outside the slots", bytes.size(), true, 8, 57},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.keep));
        if (c.patch) Write_U32LE(&damaged[c.at], c.value);
        const int32_t id = Buffer_Create(int32_t(damaged.size()), eBuffer_Grow, 1);
        Buffer_Get(id)->Write(damaged.data(), 1, int32_t(damaged.size()));
        // Queuing succeeds even for damaged data, because the contents are checked only when the
        // queued load is carried out.
        ASSERT_TRUE(Game_LoadFromBuffer(id));
        EXPECT_FALSE(Game_ProcessQueuedLoad()) << c.what;
        EXPECT_EQ(Dump(), before) << c.what;
        // The same pointer as before shows that the running room was not torn down and built anew,
        // which equal dumps alone would not prove.
        EXPECT_EQ(Room_GetCurrent(), room_) << c.what;
        Buffer_Delete(id);
    }
    EXPECT_NE(console.Text().find("WARNING: Game load failed, the saved game is damaged\n"), std::string::npos);

    // A tilemap of 2^31 - 1 by 2^31 - 1 cells: its byte count does not fit in 64 bits, and is
    // refused like any count beyond the data. Its width and height come before its frame and
    // its cells (3 and 0x20000004).
    const uint8_t cells[] = {3, 0, 0, 0, 4, 0, 0, 0x20};
    // The bytes are the two cells in little-endian order. The width, height and frame take four
    // bytes each, so the width starts 12 bytes before the match; the two checks that follow
    // confirm the place before anything is overwritten.
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(cells), std::end(cells));
    ASSERT_NE(found, bytes.end());
    const size_t width = size_t(found - bytes.begin()) - 12;
    ASSERT_EQ(Read_U32LE(&bytes[width]), 2u);
    ASSERT_EQ(Read_U32LE(&bytes[width + 4]), 1u);
    {
        std::vector<uint8_t> huge = bytes;
        // With four bytes a cell the size would be 2^64 - 2^34 + 4, well above the largest signed
        // 64-bit number, 2^63 - 1. A check that multiplies first and compares afterwards could be
        // misled by the wrapped result.
        Write_U32LE(&huge[width], 0x7FFFFFFF);
        Write_U32LE(&huge[width + 4], 0x7FFFFFFF);
        const int32_t id = Buffer_Create(int32_t(huge.size()), eBuffer_Grow, 1);
        Buffer_Get(id)->Write(huge.data(), 1, int32_t(huge.size()));
        ASSERT_TRUE(Game_LoadFromBuffer(id));
        EXPECT_FALSE(Game_ProcessQueuedLoad());
        EXPECT_EQ(Dump(), before);
        Buffer_Delete(id);
    }

    // A saved game of another game's globals: the report of a changed format, nothing restored.
    std::vector<uint8_t> changed = bytes;
    // The globals start right after the 67 bytes of header, so this changes their first word.
    // Unlike the cases above, this one is expected to raise an error as well as refuse the load.
    Write_U32LE(&changed[67], 5);
    const int32_t id = Buffer_Create(int32_t(changed.size()), eBuffer_Grow, 1);
    Buffer_Get(id)->Write(changed.data(), 1, int32_t(changed.size()));
    Game_LoadFromBuffer(id);
    EXPECT_FALSE(Game_ProcessQueuedLoad());
    EXPECT_EQ(errors.Take(), "Save game format has changed");
    EXPECT_EQ(Dump(), before);
}

TEST_F(SavedGames, FilesStayInTheSaveAreaAndMissingOnesAreReported) {
    const std::string outside = folders.dir.File("escape.sav");
    // The names try one step up, a path that goes down one folder and up three, an absolute path,
    // and no name at all.
    for (const std::string& name : {std::string("../escape.sav"), std::string("a/../../../escape.sav"), outside,
                                    std::string("")}) {
        EXPECT_FALSE(Game_Save(name.c_str())) << name;
    }
    EXPECT_FALSE(Game_Save(nullptr));
    EXPECT_FALSE(LoadSave_FileExists(outside.c_str()));
    // A refused name must not be quietly shortened to its last part either, so the save area
    // itself is searched for the file too.
    EXPECT_FALSE(LoadSave_FileExists((folders.dir.File("save") + "/escape.sav").c_str()));
    ASSERT_TRUE(Game_Save("sub/slot.sav")) << "a folder inside the save area is made";

    EXPECT_FALSE(Game_Load(nullptr));
    EXPECT_FALSE(Game_Load("nothing.sav"));
    const std::string text = console.Text();
    EXPECT_NE(text.find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
    EXPECT_NE(text.find("WARNING: Game load failed,  not found\n"), std::string::npos);

    // A second load while a file's load waits is ignored.
    ASSERT_TRUE(Game_Load("sub/slot.sav"));
    EXPECT_FALSE(Game_Load("sub/slot.sav"));
    EXPECT_NE(console.Text().find("WARNING: Load game being ignored due to load game already queued\n"),
              std::string::npos);
    EXPECT_TRUE(Game_ProcessQueuedLoad());
}
