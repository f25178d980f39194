// Rooms of the layer form read from writer-made files, and instances on their layers: automatic
// layers per depth, depth changes, deactivation order, the instance variable `layer`,
// instance_create_layer, and destroying a layer with its instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Variable_Register.h"
#include "Files/Graphics/Graphics_Layers.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Run/Run_Command.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Value.h"
#include "Files/Variable/Variable_Access.h"
#include "tests/object/Game_TestSupport.h"
#include "tests/object/Instance_TestSupport.h"

using namespace test;

namespace {

// The strings come out in list order, so a test that compares them checks the order of the layers
// as well as their names and depths. A layer whose name is null shows as "<auto>", because a
// std::string cannot be built from a null pointer.
std::vector<std::string> Names(CRoom* room) {
    std::vector<std::string> names;
    for (CLayer* l = room->layerStore.first; l; l = l->next)
        names.push_back((l->name ? std::string(l->name) : std::string("<auto>")) + "@" + std::to_string(l->depth));
    return names;
}

std::vector<int32_t> Kinds(const CLayer* layer) {
    std::vector<int32_t> kinds;
    for (CLayerElement* e = layer->first; e; e = e->next) kinds.push_back(int32_t(e->kind));
    return kinds;
}

// Elements of other kinds are skipped. An element that holds only an id and no instance pointer
// yields the negated id, for example -100001, so a layer whose instances were never bound cannot
// pass for one with bound instances.
std::vector<int32_t> InstanceIds(const CLayer* layer) {
    std::vector<int32_t> ids;
    for (CLayerElement* e = layer->first; e; e = e->next)
        if (e->kind == kLayerElementInstance) ids.push_back(e->instance ? e->instance->id : -e->instanceId);
    return ids;
}

// The built-in instance variables as scripts reach them.
double InstanceVariable(CInstance* i, const char* name) {
    // The result of the lookup is used unchecked, so the name must be a registered built-in; SetUp
    // makes sure that the table is filled.
    const BuiltinVariable* v = Variable_GetBuiltin(Variable_FindBuiltin(name));
    ScriptValue out{};
    v->getter(i, 0, &out);
    return out.real;
}
// Goes through the registered setter instead of writing the field, because the setter is what
// moves the instance or its layer. A plain write to i->depth would leave the layers as they were.
void SetInstanceVariable(CInstance* i, const char* name, double value) {
    const BuiltinVariable* v = Variable_GetBuiltin(Variable_FindBuiltin(name));
    ScriptValue in{};
    Value_MakeReal(&in, value);
    v->setter(i, 0, &in);
}

class LayerRooms : public TracedGameTest {
protected:
    void SetUp() override {
        // The table of built-ins outlives a single test, so it is filled only when the lookup of
        // "layer" gives a negative index. Later tests in the same process find it in place.
        if (Variable_FindBuiltin("layer") < 0) Variable_BuiltIn_Init();
        file.Header().major = 2;
        // The first object added gets index 0, which is the object index most tests here pass when
        // they place or create an instance.
        file.Objects().Add("obj_a");
    }
    // Returns a reference to the record inside room.layers so that the caller can fill in the part
    // that belongs to its type. Finish with it before adding another layer to the same room, as
    // the container may move its records when it grows.
    Writer::RoomLayer& AddLayer(Writer::Room& room, const char* name, int32_t id, int32_t type, int32_t depth) {
        Writer::RoomLayer& layer = room.layers.emplace_back();
        layer.name = name;
        layer.id = id;
        layer.type = type;
        layer.depth = depth;
        return layer;
    }
    // Everything the test needs in the file must be added before this call, since the file is
    // loaded here. The result is the running room, not the template that Room_Get gives.
    CRoom* Start() {
        game.LoadAndPrepare(file);
        Run_GameStart();
        return Room_GetCurrent();
    }
    // Looks only in the current room, and gives null when the id stored in the instance names no
    // layer there.
    CLayer* LayerOf(CInstance* i) { return Layer_FindById(Room_GetCurrent(), i->layer); }
};

}  // namespace

// Two records share depth 100 and the one at depth 0 stands between them, so the test covers both
// rules: lower depths come first, and equal depths keep the order of the file.
TEST_F(LayerRooms, TheFileGivesLayersInDepthOrderAndElementsInTheirOrder) {
    Writer::Room& room = file.Rooms().Add("rm");
    AddLayer(room, "first100", 3, Writer::RoomLayer::kBackground, 100).background.sprite = 4;
    AddLayer(room, "zero", 7, Writer::RoomLayer::kTilemap, 0);
    Writer::RoomLayer& assets = AddLayer(room, "third100", 5, Writer::RoomLayer::kAssets, 100);
    assets.tiles.resize(2);
    assets.tiles[0].x = 1;
    assets.tiles[1].x = 2;
    assets.sprites.resize(1);
    assets.sprites[0].name = "S";
    game.LoadAndPrepare(file);

    // Read before Run_GameStart, so these checks see the room as loaded; the running copy has its
    // elements the other way round.
    CRoom* tmpl = Room_Get(0);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(Names(tmpl), (std::vector<std::string>{"zero@0", "first100@100", "third100@100"}));
    // The template holds the sprite, then the second tile, then the first.
    CLayer* third = Layer_FindByName(tmpl, "third100");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Kinds(third), (std::vector<int32_t>{kLayerElementSprite, kLayerElementTile, kLayerElementTile}));
    EXPECT_EQ(third->first->next->x, 2.0f);
    EXPECT_STREQ(third->first->name, "S");
    CLayer* zero = Layer_FindById(tmpl, 7);
    ASSERT_NE(zero, nullptr);
    ASSERT_EQ(Kinds(zero), (std::vector<int32_t>{kLayerElementTilemap}));
    EXPECT_EQ(zero->first->width, 0) << "a 0 x 0 tilemap";
    CLayerElement* background = Layer_FindById(tmpl, 3)->first;
    ASSERT_NE(background->background, nullptr);
    EXPECT_EQ(background->background->sprite, 4);

    // The running copy reverses each list back into record order; run-time ids follow the file's.
    Run_GameStart();
    CLayer* running = Layer_FindByName(Room_GetCurrent(), "third100");
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(Kinds(running), (std::vector<int32_t>{kLayerElementTile, kLayerElementTile, kLayerElementSprite}));
    EXPECT_EQ(running->first->x, 1.0f);
    // The highest id in the file is 7, on the middle record, while the last record has 5. The next
    // id is therefore one above the highest, 8, and not one above the last read.
    EXPECT_EQ(Layer_Create(Room_GetCurrent(), 0, "new")->id, 8);
}

TEST_F(LayerRooms, PlacedInstancesBindToTheirLayerAndOthersGetAutomaticLayers) {
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 10, 10).id = 100001;
    room.AddInstance(0, 20, 20).id = 100002;
    // The layer names its instances by id, so these numbers must match the ids given to the placed
    // instances above.
    AddLayer(room, "Instances", 1, Writer::RoomLayer::kInstances, 300).instanceIds = {100001, 100002};
    CRoom* current = Start();
    ASSERT_NE(current, nullptr);
    CLayer* named = Layer_FindByName(current, "Instances");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(InstanceIds(named), (std::vector<int32_t>{100001, 100002}));
    CInstance* placed = Instance_FindById(100001);
    EXPECT_EQ(placed->layer, named->id);
    EXPECT_EQ(placed->on_layer, 1);
    EXPECT_EQ(placed->depth, 300.0f) << "an instance on a layer has the layer's depth";

    // Made at run time: an automatic layer of its depth, shared by a second one, never the named
    // layer of that depth.
    CInstance* a = current->CreateInstanceAtDepth(0, 0, 300, 0);
    CInstance* b = current->CreateInstanceAtDepth(0, 0, 300, 0);
    ASSERT_NE(LayerOf(a), nullptr);
    EXPECT_NE(LayerOf(a), named);
    EXPECT_TRUE(LayerOf(a)->automatic);
    EXPECT_EQ(LayerOf(a), LayerOf(b));
    // The id is kept because the instances are gone once the marked ones are deleted, and the
    // layer has to be looked up after that.
    const int32_t automatic = a->layer;
    Command_DestroyInstance(a);
    Command_DestroyInstance(b);
    current->DeleteMarkedInstances();
    EXPECT_EQ(Layer_FindById(current, automatic), nullptr) << "the emptied automatic layer goes";
}

TEST_F(LayerRooms, DepthChangesMoveTheLayerOrTheInstance) {
    file.Rooms().Add("rm");
    CRoom* room = Start();
    CInstance* alone = room->CreateInstanceAtDepth(0, 0, 100, 0);
    const int32_t aloneLayer = alone->layer;
    SetInstanceVariable(alone, "depth", 50);
    EXPECT_EQ(alone->layer, aloneLayer) << "the only instance takes its layer along";
    EXPECT_EQ(LayerOf(alone)->depth, 50);

    CInstance* a = room->CreateInstanceAtDepth(0, 0, 200, 0);
    CInstance* b = room->CreateInstanceAtDepth(0, 0, 200, 0);
    const int32_t shared = a->layer;
    // The layer's depth is a whole number, so 100.9 becomes 100. Since b stays behind on the layer
    // at 200, a has to leave it, and joining a layer gives the instance that layer's depth, 100.
    SetInstanceVariable(a, "depth", 100.9);
    EXPECT_NE(a->layer, shared) << "a sharing instance moves to another automatic layer";
    EXPECT_EQ(LayerOf(a)->depth, 100);
    EXPECT_EQ(a->depth, 100.0f) << "and takes that layer's whole depth";
    EXPECT_EQ(b->layer, shared);

    // This depends on the step before, which left an automatic layer at depth 100. The layer of
    // `alone` goes back from 50 to 100, meets that one and is merged into it, so the instance
    // changes its layer id but keeps 100.9 as its own depth.
    SetInstanceVariable(alone, "depth", 100.9);
    EXPECT_EQ(LayerOf(alone)->depth, 100);
    EXPECT_FLOAT_EQ(alone->depth, 100.9f) << "a layer moved whole leaves the instance its depth";
    EXPECT_EQ(alone->layer, a->layer) << "moving back onto an automatic layer of that depth merges";
}

TEST_F(LayerRooms, DeactivatedInstancesStandAtTheEndOfTheirLayer) {
    file.Rooms().Add("rm");
    CRoom* room = Start();
    CLayer* layer = Layer_Create(room, 10, "L");
    CInstance* a = room->CreateInstanceOnLayer(0, 0, layer, 0);
    CInstance* b = room->CreateInstanceOnLayer(0, 0, layer, 0);
    // A new instance goes to the front of its layer, so b, made last, comes first.
    EXPECT_EQ(InstanceIds(layer), (std::vector<int32_t>{b->id, a->id}));
    b->SetDeactivated(true);
    EXPECT_EQ(InstanceIds(layer), (std::vector<int32_t>{a->id, b->id}));
    // Activation puts the element back at the front, not where it stood before. Here both are the
    // same place, as b was the front element.
    b->SetDeactivated(false);
    EXPECT_EQ(InstanceIds(layer), (std::vector<int32_t>{b->id, a->id}));

    CLayer* other = Layer_Create(room, 20, "M");
    Layer_AddInstance(room, other, a);
    EXPECT_EQ(a->layer, layer->id) << "an instance on a layer is not added to a second one";
}

TEST_F(LayerRooms, TheLayerVariableReadsNamedLayersAndMovesTheInstance) {
    file.Rooms().Add("rm");
    CRoom* room = Start();
    CInstance* i = room->CreateInstanceAtDepth(0, 0, 40, 0);
    EXPECT_EQ(InstanceVariable(i, "layer"), -1) << "automatic layers read as none";
    CLayer* named = Layer_Create(room, 5, "named");
    // The instance leaves its automatic layer at depth 40 for the named one, and its depth follows
    // from 40 to 5.
    SetInstanceVariable(i, "layer", named->id);
    EXPECT_EQ(InstanceVariable(i, "layer"), named->id);
    EXPECT_EQ(i->depth, 5.0f);
    // No layer has the id 777, so the instance ends up on no layer at all. The variable reads -1
    // here as it did for an automatic layer; on_layer is what tells the two apart.
    SetInstanceVariable(i, "layer", 777);
    EXPECT_EQ(InstanceVariable(i, "layer"), -1);
    EXPECT_EQ(i->on_layer, 0);
}

TEST_F(LayerRooms, InstanceCreateLayerUsesTheLayerAndDestroyingTheLayerDestroysItsInstances) {
    file.Rooms().Add("rm");
    // Code entry 1 is tied to the destroy event on the next line. Each run of it adds the label
    // and the id of the running instance to the trace, which is how the order of destruction is
    // checked below.
    TraceCode(1, "destroy");
    file.Objects()[0].AddEvent(kEventDestroy, 0, 1);
    CRoom* room = Start();
    CLayer* layer = Layer_Create(room, 70, "Front");
    // The layer is called "Front"; the lookup by name ignores case.
    CInstance* byName = Command_CreateInstanceLayerName(0, 1, 2, "front");
    CInstance* byId = Command_CreateInstanceLayer(0, 3, 4, layer->id);
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byName->layer, layer->id);
    EXPECT_EQ(byId->depth, 70.0f);

    ConsoleCapture console;
    EXPECT_EQ(Command_CreateInstanceLayer(0, 0, 0, 999), nullptr);
    EXPECT_NE(console.Text().find("Specified layer does not exist\n"), std::string::npos);

    // The last argument asks for the instances to be destroyed along with the layer.
    Layer_Destroy(room, layer->id, true);
    // Elements are walked from the front, where the later instance stands.
    EXPECT_EQ(trace.Joined(), "destroy " + std::to_string(byId->id) + " destroy " + std::to_string(byName->id));
    // The pointer can still be read because destruction only marks the instance; the object stays
    // until the marked instances are deleted.
    EXPECT_TRUE(byName->marked);
    EXPECT_EQ(byName->on_layer, 0);
}

TEST_F(LayerRooms, APersistentInstanceLandsOnTheAutomaticLayerOfItsDepthInTheNextRoom) {
    Writer::Object& keeper = file.Objects().Add("obj_keeper");
    keeper.persistent = 1;
    // The object's own depth equals that of the layer "Other" in the second room. The instance,
    // however, took depth 300 from "Named", and that is the depth it carries over, so the 25 must
    // play no part.
    keeper.depth = 25;
    Writer::Room& first = file.Rooms().Add("rm_first");
    first.AddInstance(1, 5, 5).id = 100001;
    AddLayer(first, "Named", 1, Writer::RoomLayer::kInstances, 300).instanceIds = {100001};
    Writer::Room& second = file.Rooms().Add("rm_second");
    AddLayer(second, "Other", 2, Writer::RoomLayer::kInstances, 25);
    CRoom* room = Start();
    CInstance* kept = Instance_FindById(100001);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(LayerOf(kept), Layer_FindByName(room, "Named"));

    SwitchRoom(1);
    // Looked up again by id, so the test does not rely on the old pointer staying valid across the
    // room switch.
    CInstance* carried = Instance_FindById(100001);
    ASSERT_NE(carried, nullptr);
    CLayer* layer = LayerOf(carried);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->automatic) << "not the named layer of the same depth";
    EXPECT_EQ(layer->depth, 300) << "the depth it had on its layer";
}

TEST_F(LayerRooms, DrawEventsRunLayerByLayerWithTheLayersScriptsDeepestFirst) {
    file.Scripts().Add("scr_begin").code = 20;
    file.Scripts().Add("scr_end").code = 21;
    file.Objects()[0].AddEvent(kEventDraw, 0, 22);
    file.Rooms().Add("rm");
    TraceCode(20, "begin");
    TraceCode(21, "end");
    TraceCode(22, "draw");
    CRoom* room = Start();
    CLayer* front = Layer_Create(room, 0, "Front");
    CLayer* back = Layer_Create(room, 10, "Back");
    // These are script indices in the order the scripts were added: 0 is scr_begin and 1 is
    // scr_end. Their code entries are 20 and 21.
    back->beginScript = 0;
    back->endScript = 1;
    CInstance* a = room->CreateInstanceOnLayer(0, 0, front, 0);
    CInstance* b = room->CreateInstanceOnLayer(0, 0, back, 0);
    CInstance* asleep = room->CreateInstanceOnLayer(0, 0, back, 0);
    asleep->SetDeactivated(true);
    a->visible = b->visible = asleep->visible = 1;
    // Drops whatever was traced while the room started, so that the comparison covers this one
    // pass only.
    trace.Clear();
    // The layer list runs from the lowest depth up, but drawing goes the other way: "Back" at 10
    // comes before "Front" at 0. The deactivated instance adds nothing to the trace, though it is
    // visible and on the layer being drawn.
    Layers_EventPass(room, kEventDraw, 0);
    // Scripts run on the layer-script instance, whose id is 0.
    EXPECT_EQ(trace.Joined(), "begin 0 draw " + std::to_string(b->id) + " end 0 draw " + std::to_string(a->id));
}

TEST_F(LayerRooms, ADestroyEventThatDestroysItsOwnLayerEndsTheDestructionCleanly) {
    file.Objects()[0].AddEvent(kEventDestroy, 0, 1);
    file.Rooms().Add("rm");
    CRoom* room = Start();
    CLayer* layer = Layer_Create(room, 5, "Doomed");
    // The handler below destroys the layer by this id; the pointer would be stale once the layer
    // is gone.
    const int32_t id = layer->id;
    room->CreateInstanceOnLayer(0, 0, layer, 0);
    room->CreateInstanceOnLayer(0, 0, layer, 0);
    int32_t events = 0;
    // The first destroy event starts a nested destruction of the same layer, which reaches the
    // second instance, whose event calls in once more. An instance already being destroyed does
    // not run its event again, so the nesting ends and the count is 2, one for each instance.
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        ++events;
        Layer_Destroy(Room_GetCurrent(), id, true);
    });
    Layer_Destroy(room, id, true);
    EXPECT_EQ(Layer_FindById(room, id), nullptr);
    EXPECT_EQ(events, 2);
    const CLayer* other = Layer_Create(room, 6, "After");
    EXPECT_EQ(room->layerStore.first, other) << "the room's list holds only the new layer";
    EXPECT_EQ(room->layerStore.count, 1);
}
