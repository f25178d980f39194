// The order in which a room is drawn, without a device: backgrounds, tiles, particle systems
// and instances merged by depth with their ties, the sprites of instances without a draw event,
// the drawing depth each gets, and the draw sub-event passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Transform.h"
#include "Files/Object/Object_SpriteLookup.h"
#include "Files/Room/Room_BackgroundLookup.h"
#include "tests/object/Game_TestSupport.h"

using test::LoadedGame;

namespace {

// The tests build small rooms in memory, draw them through hooks that record instead of painting,
// and compare the recorded lines with the expected order. Draw events and hooks write to this one
// shared list, which plain functions and lambdas without captures can reach. The fixture empties
// it and installs the hooks before each test; a test then adds objects and a room, loads the game,
// starts it and calls Graphics_DrawRoom. Hooks and lookups are global, so the fixture takes them
// out again.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

void Add(const char* what, double value, float depth) {
    char text[96];
    // A line reads as label, value and depth: a tile of background 20 drawn at depth 10 gives
    // "tile 20 @10". The expected lists match this text exactly.
    snprintf(text, sizeof text, "%s %g @%g", what, value, double(depth));
    Trace().push_back(text);
}

bool SpriteDraw(int32_t, float image, float, float) {
    // The depth is read while the hook runs, so the trace shows the drawing depth in force for
    // that very call.
    Add("sprite", image, Graphics_GetDepth());
    return true;
}
bool SpriteDrawExt(int32_t, float image, float, float, float xscale, float, float, uint32_t, float) {
    // Two values are packed into one number: image 1.5 with x scale 2 gives 1.5 * 100 + 2 = 152.
    Add("sprite ext", image * 100 + xscale, Graphics_GetDepth());
    return true;
}
void BackgroundTiled(int32_t background, float, float, float, float, bool, bool, float, float, float, float, uint32_t,
                     float) {
    Add("background", background, Graphics_GetDepth());
}
void TilePart(int32_t background, float, float, float, float, float, float, float, float, uint32_t, float) {
    Add("tile", background, Graphics_GetDepth());
}
float ParticlesMax() { return 0.0f; }
// Together with ParticlesMax this describes two particle layers, at 0 and at -40. Asked below 0 it
// answers -40, and asked below -40 it answers -1e9, far beneath anything in the room.
float ParticlesBelow(float depth) { return depth > -40.0f ? -40.0f : -1e9f; }
void ParticlesDraw(float depth) { Add("particles", depth, Graphics_GetDepth()); }

// Sprites 0 to 9 exist with one frame each; another index gives -1 for no such sprite.
int32_t OneFrame(int32_t index) { return index >= 0 && index < 10 ? 1 : -1; }
bool AnyBackground(int32_t index, int32_t* w, int32_t* h) {
    *w = *h = 16;
    // The size is written even when the index is refused, so callers must go by the result.
    // Background 77 in the first test is turned down here.
    return index >= 0 && index < 10;
}

class DrawOrder : public ::testing::Test {
protected:
    DrawOrder() {
        Trace().clear();
        // The particle hooks stay unset by default, so rooms have no particle layers unless a test
        // supplies them.
        FrameDrawHooks hooks;
        hooks.spriteDraw = SpriteDraw;
        hooks.spriteDrawExt = SpriteDrawExt;
        hooks.backgroundDrawTiled = BackgroundTiled;
        hooks.backgroundDrawPart = TilePart;
        Frame_SetDrawHooks(hooks);
        Sprite_SetFrameCountLookup(OneFrame);
        Background_SetSizeLookup(AnyBackground);
    }
    ~DrawOrder() override {
        // An empty set of hooks and null lookups undo the constructor, and 3-D mode goes off
        // because one test turns it on.
        Frame_SetDrawHooks(FrameDrawHooks{});
        Sprite_SetFrameCountLookup(nullptr);
        Background_SetSizeLookup(nullptr);
        Graphics_Set3DMode(false);
    }
    // An object at that depth whose draw event (code) traces its instance.
    Writer::Object& Traced(const char* name, int32_t depth, int32_t code) {
        Writer::Object& o = file.Objects().Add(name);
        o.depth = depth;
        o.AddEvent(kEventDraw, 0, code);
        // The code number links the event in the game data to this function, so each object in a
        // test needs its own number.
        LoadedGame::On(code, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            Add("draw", self->id, Graphics_GetDepth());
        });
        return o;
    }
    test::ScriptErrorCapture errors;
    LoadedGame game;
    Writer::CGameDataWriter file;
};

}  // namespace

TEST_F(DrawOrder, TilesParticlesAndInstancesMergeByDecreasingDepth) {
    Traced("obj_five", 5, 1);
    Traced("obj_zero", 0, 2);
    Traced("obj_deep", 20000, 3);
    Writer::Object& plain = file.Objects().Add("obj_sprite");
    plain.depth = -20;
    plain.sprite = 3;
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(1, 0, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    room.AddInstance(0, 0, 0).id = 100003;
    room.AddInstance(2, 0, 0).id = 100004;
    room.AddInstance(3, 0, 0).id = 100005;
    // The background is derived from the depth to tell the tiles apart in the trace: depths 10, 0
    // and -10 give backgrounds 20, 10 and 0.
    for (int32_t depth : {10, 0, -10}) {
        Writer::RoomTile tile;
        tile.depth = depth;
        tile.background = depth + 10;
        room.tiles.push_back(tile);
    }
    room.backgrounds[0].visible = 1;
    room.backgrounds[0].background = 4;
    room.backgrounds[1].visible = 1;
    room.backgrounds[1].foreground = 1;
    room.backgrounds[1].background = 5;
    room.backgrounds[2].visible = 1;
    room.backgrounds[2].background = 77;  // no such background
    game.LoadAndPrepare(file);
    Run_GameStart();
    // The set is built anew, with the fixture's four hooks repeated beside the three for
    // particles.
    FrameDrawHooks hooks;
    hooks.spriteDraw = SpriteDraw;
    hooks.spriteDrawExt = SpriteDrawExt;
    hooks.backgroundDrawTiled = BackgroundTiled;
    hooks.backgroundDrawPart = TilePart;
    hooks.particleMaxDepth = ParticlesMax;
    hooks.particleMaxDepthBelow = ParticlesBelow;
    hooks.particleDrawAtDepth = ParticlesDraw;
    Frame_SetDrawHooks(hooks);
    Room_GetCurrent()->SortTiles();
    Room_GetCurrent()->active.first->image_index = 0.75f;  // the sprite instance (depth -20)

    // In 3-D mode the depths show; they are capped at 11000.
    Graphics_Set3DMode(true);
    Graphics_DrawRoom(DrawRect{0, 0, 640, 480});
    // At depth 0 the instances come first, the later one (100002) before the earlier, then the
    // particles, then the tile. The object at 20000 shows the cap of 11000, which keeps it in
    // front of the background at 12000. Background 77 leaves no line. The sprite is expected with
    // image 0 here, while the test without tiles expects 0.75 passed on unchanged.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"background 4 @12000", "draw 100004 @11000", "tile 20 @10",
                                                 "draw 100003 @5", "draw 100002 @0", "draw 100001 @0",
                                                 "particles 0 @0", "tile 10 @0", "tile 0 @-10", "sprite 0 @-20",
                                                 "particles -40 @-40", "background 5 @-12000"}))
        << "instances of equal depth come before particles and tiles of that depth";
}

TEST_F(DrawOrder, WithoutTilesOrParticlesInstancesDrawInOrderBetweenTheBeginAndEndPasses) {
    Writer::Object& o = file.Objects().Add("obj_sprite");
    o.sprite = 2;
    // Sub-events 72 and 73 are the begin and end passes. The object has no normal draw event, so
    // its sprite is drawn between them.
    o.AddEvent(kEventDraw, 72, 1);
    o.AddEvent(kEventDraw, 73, 2);
    Writer::Object& hidden = Traced("obj_hidden", -5, 3);
    // The hidden object does have a draw event, so its absence from the trace is due to visibility
    // alone.
    hidden.visible = 0;
    LoadedGame::On(1, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { Add("begin", self->id, 0); });
    LoadedGame::On(2, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) { Add("end", self->id, 0); });
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(0, 0, 0).id = 100002;
    room.AddInstance(1, 0, 0).id = 100003;
    game.LoadAndPrepare(file);
    Run_GameStart();
    CInstance* a = Instance_FindById(100001);
    CInstance* b = Instance_FindById(100002);
    a->image_index = 0.75f;  // unchanged in this pass
    b->image_index = 1.5f;
    b->image_xscale = 2.0f;  // drawn with the transformed form
    Graphics_DrawRoom(DrawRect{0, 0, 640, 480});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"begin 100002 @0", "begin 100001 @0", "sprite ext 152 @0",
                                                 "sprite 0.75 @0", "end 100002 @0", "end 100001 @0"}))
        << "an invisible instance draws nothing; classic 2-D rooms draw at depth 0";
    int32_t l, t, r, bottom;
    View_GetVisibleRect(&l, &t, &r, &bottom);
    EXPECT_EQ(r, 640);
    // After drawing, the current instance is still the last one drawn, 100001, since the later
    // instance goes first among equal depths.
    EXPECT_EQ(Draw_GetCurrentInstance(), a);
}

// Each pass takes the room's order as it is when the pass starts: an instance made in the begin
// pass is drawn in the normal pass of the same frame, one made in the normal pass only in the
// next frame's.
TEST_F(DrawOrder, EachPassTakesTheOrderAsItStandsWhenItStarts) {
    // These are static so that the event functions, which capture nothing, can reach them. Statics
    // outlive a run of the test, hence the explicit reset below.
    static int32_t frame;
    static std::vector<int32_t> made;
    frame = 1;
    made.clear();
    Traced("obj_drawn", 0, 1);
    Writer::Object& maker = Traced("obj_maker", 10, 2);
    maker.AddEvent(kEventDraw, 72, 3);
    static void (*make)() = [] {
        // The new instance is of object 0, obj_drawn, at depth 0, so it sorts after the maker at
        // depth 10.
        made.push_back(Room_GetCurrent()->CreateInstance(0, 0, 0)->id);
        Add("made", made.back(), 0);
    };
    // This takes the place of the function that Traced registered for code 2, so the maker both
    // traces itself and creates an instance.
    LoadedGame::On(2, [](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        Add("draw", self->id, 0);
        // Only the first frame creates instances; the second then shows a settled order.
        if (frame == 1) make();
    });
    LoadedGame::On(3, [](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        if (frame == 1) make();
    });
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(1, 0, 0).id = 100001;
    game.LoadAndPrepare(file);
    Run_GameStart();
    // Ids of instances made at run time are not known beforehand, so the expected lines are built
    // from those recorded in made.
    auto line = [](const char* what, int32_t id) { return std::string(what) + " " + std::to_string(id) + " @0"; };
    Graphics_DrawRoom(DrawRect{0, 0, 640, 480});
    ASSERT_EQ(made.size(), 2u);
    // The begin pass makes the first instance. The normal pass draws the maker, which makes the
    // second, and then draws only the first, because its order was fixed before the second
    // existed.
    EXPECT_EQ(Trace(), (std::vector<std::string>{line("made", made[0]), "draw 100001 @0", line("made", made[1]),
                                                 line("draw", made[0])}))
        << "made in the begin pass, drawn in the normal pass; made in the normal pass, not yet";
    Trace().clear();
    frame = 2;
    Graphics_DrawRoom(DrawRect{0, 0, 640, 480});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"draw 100001 @0", line("draw", made[1]), line("draw", made[0])}))
        << "both in the next frame, the later one first of the equal depths";
}
