// The layer store of a room: layer order by depth, ids, re-depthing and merging, elements and the
// element cache, copies of a room's layers, and the id map under them.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "tests/object/Instance_TestSupport.h"

namespace {

std::vector<int32_t> LayerIds(CRoom* room) {
    std::vector<int32_t> ids;
    for (CLayer* l = room->layerStore.first; l; l = l->next) ids.push_back(l->id);
    return ids;
}

std::vector<int32_t> Depths(CRoom* room) {
    std::vector<int32_t> depths;
    for (CLayer* l = room->layerStore.first; l; l = l->next) depths.push_back(l->depth);
    return depths;
}

std::vector<int32_t> ElementIds(const CLayer* layer) {
    std::vector<int32_t> ids;
    for (CLayerElement* e = layer->first; e; e = e->next) ids.push_back(e->id);
    return ids;
}

int32_t AddSprite(CRoom* room, CLayer* layer, int32_t sprite) {
    CLayerElement* e = Layer_TakeElement(kLayerElementSprite);
    e->sprite = sprite;
    return Layer_AddElement(room, layer, e, true);
}

class LayerStore : public ::testing::Test {
protected:
    void SetUp() override { Layer_InitPools(); }
    test::InstanceWorld world;
    CRoom* room = world.room;
};

}  // namespace

TEST_F(LayerStore, LayersStandInDepthOrderAndEqualDepthsKeepCreationOrder) {
    CLayer* a = Layer_Create(room, 100, "A");
    CLayer* b = Layer_Create(room, 0, "B");
    CLayer* c = Layer_Create(room, 100, "C");
    CLayer* d = Layer_CreateAutomatic(room, -50);
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{d->id, b->id, a->id, c->id}));
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(d->id, c->id + 1);
    EXPECT_EQ(Layer_FindByName(room, "c"), c) << "names are found ignoring case";
    EXPECT_EQ(Layer_FindByName(room, nullptr), nullptr);
    EXPECT_EQ(Layer_FindAtDepth(room, 100, false), a);
    EXPECT_EQ(Layer_FindAtDepth(room, 100, true), nullptr) << "only automatic layers when asked";
    EXPECT_EQ(Layer_FindAtDepth(room, -50, true), d);

    // A freed id is never given again, also after the room is emptied.
    const int32_t last = d->id;
    Layer_Destroy(room, d->id, false);
    EXPECT_EQ(Layer_FindById(room, last), nullptr);
    Layer_FreeAll(room);
    EXPECT_EQ(room->layerStore.count, 0);
    EXPECT_EQ(Layer_Create(room, 0, nullptr)->id, last + 1);
}

TEST_F(LayerStore, ReDepthingMovesALayerAndMergesOnlyAutomaticLayersGoingBack) {
    CLayer* front = Layer_CreateAutomatic(room, 10);
    CLayer* named = Layer_Create(room, 20, "named");
    CLayer* back = Layer_CreateAutomatic(room, 30);
    const int32_t s1 = AddSprite(room, back, 1);
    const int32_t s2 = AddSprite(room, front, 2);
    const int32_t s3 = AddSprite(room, front, 3);

    // Forward onto the depth of the automatic layer at 30: the elements go to its end.
    const int32_t frontId = front->id;
    Layer_SetDepth(room, front, 30, true);
    EXPECT_EQ(Layer_FindById(room, frontId), nullptr) << "the merged layer is gone";
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{named->id, back->id}));
    EXPECT_EQ(ElementIds(back), (std::vector<int32_t>{s1, s3, s2}));
    EXPECT_EQ(back->count, 3);
    CLayer* holder = nullptr;
    ASSERT_NE(Layer_GetElement(room, s3, &holder), nullptr);
    EXPECT_EQ(holder, back);

    // Backward onto a depth that an automatic layer has: no merge, the moved layer goes first.
    CLayer* other = Layer_CreateAutomatic(room, 5);
    Layer_SetDepth(room, back, 5, true);
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{back->id, other->id, named->id}));
    EXPECT_EQ(Depths(room), (std::vector<int32_t>{5, 5, 20}));

    // Without merging, a layer moved back past all others goes to the end.
    Layer_SetDepth(room, back, 99, false);
    EXPECT_EQ(LayerIds(room), (std::vector<int32_t>{other->id, named->id, back->id}));
}

TEST_F(LayerStore, ElementsComeFrontFirstAndARemovedElementIsNotFoundEvenFromTheCache) {
    CLayer* layer = Layer_Create(room, 0, "L");
    const int32_t first = AddSprite(room, layer, 1);
    const int32_t second = AddSprite(room, layer, 2);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(ElementIds(layer), (std::vector<int32_t>{second, first}));
    ASSERT_NE(Layer_GetElement(room, first, nullptr), nullptr);  // now in the cache
    Layer_RemoveElementById(room, first, true, false);
    EXPECT_EQ(Layer_GetElement(room, first, nullptr), nullptr);
    EXPECT_EQ(Layer_FindElementById(layer, first), nullptr);
    EXPECT_EQ(layer->count, 1);

    // Removing the last element of an automatic layer through the drop path removes the layer.
    CLayer* automatic = Layer_CreateAutomatic(room, 7);
    const int32_t only = AddSprite(room, automatic, 3);
    const int32_t automaticId = automatic->id;
    Layer_RemoveElementById(room, only, true, false);
    EXPECT_EQ(Layer_FindById(room, automaticId), nullptr);

    // Moving an element to another layer keeps it in the maps.
    CLayer* target = Layer_Create(room, 1, "T");
    CLayerElement* moved = Layer_GetElement(room, second, nullptr);
    Layer_MoveElement(room, moved, target);
    CLayer* holder = nullptr;
    EXPECT_EQ(Layer_GetElement(room, second, &holder), moved);
    EXPECT_EQ(holder, target);
    EXPECT_EQ(layer->count, 0);
}

TEST_F(LayerStore, CopiesReverseEachLayersElementsAndLoseTheAutomaticMarkAndTheTilemapMask) {
    CLayer* layer = Layer_CreateAutomatic(room, 3);
    const int32_t a = AddSprite(room, layer, 1);
    CLayerElement* map = Layer_TakeElement(kLayerElementTilemap);
    map->width = 2;
    map->height = 1;
    map->cells = new uint32_t[2]{5, 6};
    map->mask = 0xFF;
    const int32_t b = Layer_AddElement(room, layer, map, true);
    const int32_t c = AddSprite(room, layer, 2);
    ASSERT_EQ(ElementIds(layer), (std::vector<int32_t>{c, b, a}));

    CRoom copy;
    Layer_CopyRoomLayers(&copy, room);
    ASSERT_EQ(copy.layerStore.count, 1);
    CLayer* copied = copy.layerStore.first;
    EXPECT_EQ(copied->id, layer->id);
    EXPECT_EQ(copied->automatic, 0);
    EXPECT_EQ(ElementIds(copied), (std::vector<int32_t>{a, b, c}));
    CLayerElement* copiedMap = Layer_GetElement(&copy, b, nullptr);
    ASSERT_NE(copiedMap, nullptr);
    EXPECT_EQ(copiedMap->mask, kTilemapDefaultMask);
    ASSERT_NE(copiedMap->cells, map->cells) << "the cells are copied";
    EXPECT_EQ(copiedMap->cells[1], 6u);

    CRoom again;
    Layer_CopyRoomLayers(&again, &copy);
    EXPECT_EQ(ElementIds(again.layerStore.first), (std::vector<int32_t>{c, b, a}));
}

TEST(LayerIdMap, FindsInsertsOverwritesAndErasesAcrossGrowth) {
    LayerIdMap map;
    int32_t values[1000];
    for (int32_t k = 0; k < 1000; ++k) map.Insert(k * 7 - 300, &values[k]);
    EXPECT_EQ(map.Count(), 1000);
    for (int32_t k = 0; k < 1000; k += 2) map.Erase(k * 7 - 300);
    for (int32_t k = 0; k < 1000; ++k)
        EXPECT_EQ(map.Find(k * 7 - 300), k % 2 ? &values[k] : nullptr) << k;
    map.Insert(-300 + 7, &values[0]);
    EXPECT_EQ(map.Find(-300 + 7), &values[0]) << "an insert of a present key overwrites";
    EXPECT_EQ(map.Count(), 500);
}

TEST(LayerIdMap, KeysThatShareAHashStayApart) {
    // k and k + 2^31 have the same stored hash; the key itself tells them apart.
    LayerIdMap map;
    int32_t a = 0, b = 0;
    map.Insert(5, &a);
    map.Insert(int32_t(5u + 0x80000000u), &b);
    EXPECT_EQ(map.Find(5), &a);
    EXPECT_EQ(map.Find(int32_t(5u + 0x80000000u)), &b);
    map.Erase(5);
    EXPECT_EQ(map.Find(5), nullptr);
    EXPECT_EQ(map.Find(int32_t(5u + 0x80000000u)), &b);
}
