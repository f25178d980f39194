// SCPT, GLOB, OBJT, TMLN, PATH, BGND and ROOM records laid out field by field.
#include <gtest/gtest.h>

#include "tests/writer/FileView.h"
#include "tools/writer/DataWriter.h"

using Writer::CGameDataWriter;

namespace {

// The code indices of an action list: count, references to 14-word records, code at word 8.
std::vector<int32_t> ActionCodes(const FileView& v, uint32_t list) {
    std::vector<int32_t> codes;
    for (uint32_t i = 0; i < v.U32(list); ++i) {
        const uint32_t action = v.U32(list + 4 + 4 * i);
        // Word 8 holds the code index and the other 13 words must be zero. EXPECT rather than
        // ASSERT lets the loop run on, so one stray word is reported by its number and the codes
        // are still returned.
        for (uint32_t word = 0; word < 14; ++word) {
            if (word == 8) continue;
            EXPECT_EQ(v.U32(action + 4 * word), 0u) << "action word " << word;
        }
        codes.push_back(v.I32(action + 32));
    }
    return codes;
}

}  // namespace

TEST(WriterRecords, ScriptsAndGlobalCode) {
    CGameDataWriter file;
    file.Scripts().Add("scr_first");
    file.Scripts().Add("scr_second").code = 40;
    file.GlobalCode() = {7, 3};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const FileView::Chunk scpt = v.Find("SCPT");
    // One count word, two 4-byte references and two 8-byte records (name, code) make 28 bytes. The
    // names' characters are not counted here: a record only refers to its string.
    EXPECT_EQ(scpt.size, 4u + 2 * 4 + 2 * 8);
    EXPECT_EQ(v.StrAt(v.Record("SCPT", 0)), "scr_first");
    // A script added without a code index gets its own position, here 0. The second one keeps the
    // 40 it was given.
    EXPECT_EQ(v.I32(v.Record("SCPT", 0) + 4), 0);
    EXPECT_EQ(v.I32(v.Record("SCPT", 1) + 4), 40);
    const FileView::Chunk glob = v.Find("GLOB");
    EXPECT_EQ(glob.size, 12u);
    EXPECT_EQ(v.U32(glob.payload), 2u);
    // The indices stay in the order given, 7 before 3; they are not sorted.
    EXPECT_EQ(v.I32(glob.payload + 4), 7);
    EXPECT_EQ(v.I32(glob.payload + 8), 3);
}

TEST(WriterRecords, ObjectOfThisDataVersion) {
    CGameDataWriter file;
    Writer::Object& o = file.Objects().Add("obj_car");
    o.sprite = 5;
    o.visible = 0;
    o.solid = 1;
    o.depth = -20;
    o.persistent = 1;
    o.parent = 3;
    o.mask = 6;
    o.usesPhysics = 1;
    o.sensor = 1;
    o.shape = 2;
    o.density = 0.25f;
    o.restitution = 0.5f;
    o.group = -1;
    o.linearDamping = 0.75f;
    o.angularDamping = 1.5f;
    o.friction = 0.125f;
    o.awake = 0;
    o.kinematic = 1;
    o.shapePoints = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    o.AddEvent(0, 0, 11);
    o.AddEvent(3, 2, 12);
    // AddEvent has already put 13 in the event's action list, so the pushed 14 becomes a second
    // action of the same event. Subtype 0 is added after subtype 2 on purpose for the order check
    // at the end.
    o.AddEvent(3, 0, 13).actions.push_back(14);

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("OBJT", 0);
    EXPECT_EQ(v.StrAt(r), "obj_car");
    // The ten words after the name, at bytes 4 to 40, in record order: sprite, visible, solid,
    // depth, persistent, parent, mask, usesPhysics, sensor, shape.
    const int32_t fixed[] = {5, 0, 1, -20, 1, 3, 6, 1, 1, 2};
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(v.I32(r + 4 + 4 * i), fixed[i]) << i;
    EXPECT_EQ(v.F32(r + 44), 0.25f);
    EXPECT_EQ(v.F32(r + 48), 0.5f);
    EXPECT_EQ(v.I32(r + 52), -1);
    EXPECT_EQ(v.F32(r + 56), 0.75f);
    EXPECT_EQ(v.F32(r + 60), 1.5f);
    // The number of shape points stands at 64, but the points themselves start only at 80, after
    // friction, awake and kinematic. Two points of 8 bytes then end at 96, where the event lists
    // begin.
    EXPECT_EQ(v.U32(r + 64), 2u);
    EXPECT_EQ(v.F32(r + 68), 0.125f);
    EXPECT_EQ(v.I32(r + 72), 0);
    EXPECT_EQ(v.I32(r + 76), 1);
    EXPECT_EQ(v.F32(r + 80), 1.0f);
    EXPECT_EQ(v.F32(r + 92), 4.0f);

    // 13 event-type lists, as in this game's data.
    const uint32_t t = r + 96;
    // ASSERT, because the loop below follows 13 references and would read unrelated bytes if the
    // count were smaller.
    ASSERT_EQ(v.U32(t), 13u);
    for (uint32_t type = 0; type < 13; ++type) {
        const uint32_t list = v.U32(t + 4 + 4 * type);
        // The test added one event of type 0 and two of type 3. The other types still have a list
        // of their own, with a count of 0.
        const uint32_t expected = type == 0 ? 1 : type == 3 ? 2 : 0;
        EXPECT_EQ(v.U32(list), expected) << type;
    }
    // Two references deep: t + 4 leads to the list of type 0, and the word after that list's count
    // leads to its first event. An event is its subtype followed directly by its action list,
    // hence create + 4 below.
    const uint32_t create = v.U32(v.U32(t + 4) + 4);
    EXPECT_EQ(v.I32(create), 0);
    EXPECT_EQ(ActionCodes(v, create + 4), std::vector<int32_t>{11});
    // The reference of type 3 stands 3 * 4 = 12 bytes after that of type 0.
    const uint32_t steps = v.U32(t + 4 + 12);
    // Events of one type are stored in the order they were added, so subtype 2 comes first and
    // subtype 0 second.
    const uint32_t endStep = v.U32(steps + 4), step = v.U32(steps + 8);
    EXPECT_EQ(v.I32(endStep), 2);
    EXPECT_EQ(ActionCodes(v, endStep + 4), std::vector<int32_t>{12});
    EXPECT_EQ(v.I32(step), 0);
    EXPECT_EQ(ActionCodes(v, step + 4), (std::vector<int32_t>{13, 14}));
}

TEST(WriterRecords, ObjectPhysicsBlockByDataVersion) {
    struct Case {
        uint8_t version;
        uint32_t pointsAt;  // 0: no physics block
        uint32_t typeCountAt;
    };
    // Versions 9 and 8, and 6 and 5, sit on either side of a layout change. Below 9 the friction,
    // awake and kinematic words are absent, so the points move from 80 to 68. At 5 the whole
    // physics block is gone and the type count follows the name and seven words, at 8 * 4 = 32.
    // Elsewhere it follows the single 8-byte point: 80 + 8 = 88, or 68 + 8 = 76.
    const Case cases[] = {{16, 80, 88}, {9, 80, 88}, {8, 68, 76}, {6, 68, 76}, {5, 0, 32}};
    for (const Case& c : cases) {
        CGameDataWriter file;
        file.Header().version = c.version;
        Writer::Object& o = file.Objects().Add();
        o.shapePoints = {{7.0f, 8.0f}};
        // Two lists instead of the 13 a fresh object has, so the count read below can only come
        // from this object's own events.
        o.events.resize(2);
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const uint32_t r = v.Record("OBJT", 0);
        // Parent and mask, which were left at their defaults, come before the physics block and so
        // keep their places in each version tested.
        EXPECT_EQ(v.I32(r + 24), -100) << int(c.version);
        EXPECT_EQ(v.I32(r + 28), -1) << int(c.version);
        // Version 5 has no place for the shape point set above; it is left out and Build does not
        // fail.
        if (c.pointsAt) {
            EXPECT_EQ(v.U32(r + 64), 1u) << int(c.version);
            EXPECT_EQ(v.F32(r + c.pointsAt), 7.0f) << int(c.version);
            EXPECT_EQ(v.F32(r + c.pointsAt + 4), 8.0f) << int(c.version);
        }
        EXPECT_EQ(v.U32(r + c.typeCountAt), 2u) << int(c.version);
    }
}

TEST(WriterRecords, FreshObjectDefaults) {
    CGameDataWriter file;
    file.Objects().Add();
    file.Objects().Add();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("OBJT", 1);
    // The default name is numbered by position, so the second object is object1.
    EXPECT_EQ(v.StrAt(r), "object1");
    EXPECT_EQ(v.I32(r + 4), -1);
    EXPECT_EQ(v.I32(r + 8), 1);
    EXPECT_EQ(v.I32(r + 24), -100);
    EXPECT_EQ(v.F32(r + 68), 0.2f);
    EXPECT_EQ(v.I32(r + 72), 1);
    // Without shape points the type count moves up to 80, where the first point would otherwise
    // stand.
    EXPECT_EQ(v.U32(r + 80), 13u);
}

TEST(WriterRecords, TimelineMomentsPointAtActionLists) {
    CGameDataWriter file;
    Writer::Timeline& t = file.Timelines().Add("tl_side1");
    // Each moment is its time and the code indices to run then.
    t.moments = {{1, {40}}, {90, {41, 42}}};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("TMLN", 0);
    EXPECT_EQ(v.StrAt(r), "tl_side1");
    EXPECT_EQ(v.U32(r + 4), 2u);
    EXPECT_EQ(v.I32(r + 8), 1);
    // A moment takes 8 bytes in the record, its time and a reference to an action list. The
    // references are therefore at 12 and 20, and the lists have the same form as an object
    // event's.
    EXPECT_EQ(ActionCodes(v, v.U32(r + 12)), std::vector<int32_t>{40});
    EXPECT_EQ(v.I32(r + 16), 90);
    EXPECT_EQ(ActionCodes(v, v.U32(r + 20)), (std::vector<int32_t>{41, 42}));
}

TEST(WriterRecords, PathRecord) {
    CGameDataWriter file;
    Writer::Path& p = file.Paths().Add("path_loop");
    p.kind = 1;
    p.points = {{1, 2, 100}, {3, 4, 50}};
    file.Paths().Add();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("PATH", 0);
    EXPECT_EQ(v.StrAt(r), "path_loop");
    EXPECT_EQ(v.I32(r + 4), 1);
    // The words at 8 and 12 were not set above: 1 and 4 are the defaults of a fresh path.
    EXPECT_EQ(v.I32(r + 8), 1);
    EXPECT_EQ(v.I32(r + 12), 4);
    EXPECT_EQ(v.U32(r + 16), 2u);
    const float points[] = {1, 2, 100, 3, 4, 50};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(v.F32(r + 20 + 4 * i), points[i]) << i;
    // Points are stored inside the record: 20 bytes up to the count's end plus 2 * 12 for the
    // points make 44, and the next path follows without a gap.
    EXPECT_EQ(v.Record("PATH", 1), r + 44);
}

TEST(WriterRecords, BackgroundOldAndNewForm) {
    for (int32_t major : {1, 2}) {
        CGameDataWriter file;
        file.Header().major = major;
        // The background names its entry by index, so entry 0 has to exist for Build to turn it
        // into a reference.
        file.AddEntry(0, 0, 0, 32, 16);
        Writer::Background& b = file.Backgrounds().Add("bg_sky");
        b.transparent = 1;
        b.preload = 1;
        b.entry = 0;
        b.tileWidth = 8;
        b.tileHeight = 4;
        b.tileCount = 3;
        // Both 32-bit halves are non-zero, so a value cut to 32 bits would read back as 2 and
        // fail.
        b.frameTime = 0x100000002ull;
        b.animation = {0, 1, 2};
        const std::vector<uint8_t> bytes = file.Build();
        const FileView v{bytes};
        const uint32_t r = v.Record("BGND", 0);
        const FileView::Chunk bgnd = v.Find("BGND");
        EXPECT_EQ(v.StrAt(r), "bg_sky");
        EXPECT_EQ(v.I32(r + 4), 1);
        EXPECT_EQ(v.I32(r + 8), 0);
        EXPECT_EQ(v.I32(r + 12), 1);
        // The file holds the position of the TPAG record here, not the index 0 that was set.
        EXPECT_EQ(v.U32(r + 16), v.Record("TPAG", 0));
        if (major == 1) {
            // Count and one reference are 8 bytes, and the old form's record ends after its fifth
            // word. The tile fields set above are not written.
            EXPECT_EQ(bgnd.size, 8u + 20);
            continue;
        }
        // The new form has 64 fixed bytes, then one word for each of the three animation frames.
        EXPECT_EQ(bgnd.size, 8u + 64 + 12);
        EXPECT_EQ(v.I32(r + 20), 2);
        EXPECT_EQ(v.I32(r + 24), 8);
        EXPECT_EQ(v.I32(r + 28), 4);
        EXPECT_EQ(v.I32(r + 48), 3);
        EXPECT_EQ(v.U64(r + 56), 0x100000002ull);
        // The frames start at 64, after the 8-byte frame time at 56, so the third one is at 72.
        EXPECT_EQ(v.I32(r + 72), 2);
    }
}

TEST(WriterRecords, OldFormRoomWithItsLists) {
    CGameDataWriter file;
    Writer::Room& room = file.Rooms().Add("rm_city");
    room.caption = "City";
    room.width = 4096;
    room.height = 2048;
    room.speed = 60;
    room.persistent = 1;
    room.colour = 0x102030;
    room.showColour = 0;
    room.creationCode = 9;
    room.flags = 5;
    room.physics = 1;
    room.gravityX = 0.9f;
    room.gravityY = 9.8f;
    room.metresPerPixel = 0.025f;
    // Only slot 1 of the backgrounds and slot 7 of the views are changed. The others keep their
    // defaults, which the test checks through slot 0.
    room.backgrounds[1] = {1, 1, 4, 10, 20, 0, 1, 2, 3, 1};
    room.views[7] = {1, 10, 20, 1920, 1080, 1, 2, 640, 360, 100, 90, 8, 9, 4};
    Writer::RoomInstance& i = room.AddInstance(4, -16, 32);
    // Replaces the id that AddInstance numbers by itself.
    i.id = 100007;
    i.creationCode = 21;
    i.scaleX = 2.0f;
    i.scaleY = -1.0f;
    i.colour = 0x80FF00FF;
    i.rotation = 90.0f;
    i.preCreationCode = 22;
    Writer::RoomTile& tile = room.tiles.emplace_back();
    tile = {48, 64, 2, 16, 32, 8, 8, 1000, 10000003, 0.5f, 2.0f, 0x7F0000FF};

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("ROOM", 0);
    EXPECT_EQ(v.StrAt(r), "rm_city");
    EXPECT_EQ(v.StrAt(r + 4), "City");
    const int32_t words[] = {4096, 2048, 60, 1, 0x102030, 0, 9};
    for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(v.I32(r + 8 + 4 * w), words[w]) << w;
    // Flags take only the low half of the word at 36. The upper half is a field of its own, 0 in
    // the old form and 2 in the new one.
    EXPECT_EQ(v.U16(r + 36), 5);
    EXPECT_EQ(v.I16(r + 38), 0);
    EXPECT_EQ(v.I32(r + 56), 1);
    // These four words keep their defaults; they do not follow the room's size of 4096 x 2048.
    const int32_t bounds[] = {0, 0, 1024, 768};
    for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(v.I32(r + 60 + 4 * w), bounds[w]);
    EXPECT_EQ(v.F32(r + 76), 0.9f);
    EXPECT_EQ(v.F32(r + 80), 9.8f);
    EXPECT_EQ(v.F32(r + 84), 0.025f);

    // The lists follow the 88-byte record directly.
    const uint32_t backgrounds = v.U32(r + 40);
    EXPECT_EQ(backgrounds, r + 88);
    ASSERT_EQ(v.U32(backgrounds), 8u);
    // Neighbouring references differ by the record size: ten words, 40 bytes. The same check on
    // the views gives 14 words, 56 bytes.
    EXPECT_EQ(v.U32(backgrounds + 8) - v.U32(backgrounds + 4), 40u);
    const uint32_t bg1 = v.U32(backgrounds + 8);
    const int32_t bgWords[] = {1, 1, 4, 10, 20, 0, 1, 2, 3, 1};
    for (uint32_t w = 0; w < 10; ++w) EXPECT_EQ(v.I32(bg1 + 4 * w), bgWords[w]) << w;
    const int32_t freshBg[] = {0, 0, -1, 0, 0, 1, 1, 0, 0, 0};
    for (uint32_t w = 0; w < 10; ++w) EXPECT_EQ(v.I32(v.U32(backgrounds + 4) + 4 * w), freshBg[w]) << w;

    const uint32_t views = v.U32(r + 44);
    ASSERT_EQ(v.U32(views), 8u);
    EXPECT_EQ(v.U32(views + 8) - v.U32(views + 4), 56u);
    const int32_t viewWords[] = {1, 10, 20, 1920, 1080, 1, 2, 640, 360, 100, 90, 8, 9, 4};
    // The reference of view 7 is at 4 + 4 * 7 = 32.
    for (uint32_t w = 0; w < 14; ++w) EXPECT_EQ(v.I32(v.U32(views + 32) + 4 * w), viewWords[w]) << w;
    const int32_t freshView[] = {0, 0, 0, 640, 480, 0, 0, 640, 480, 32, 32, -1, -1, -1};
    for (uint32_t w = 0; w < 14; ++w) EXPECT_EQ(v.I32(v.U32(views + 4) + 4 * w), freshView[w]) << w;

    const uint32_t instances = v.U32(r + 48);
    ASSERT_EQ(v.U32(instances), 1u);
    const uint32_t inst = v.U32(instances + 4);
    EXPECT_EQ(v.I32(inst + 0), -16);
    EXPECT_EQ(v.I32(inst + 4), 32);
    EXPECT_EQ(v.I32(inst + 8), 4);
    EXPECT_EQ(v.I32(inst + 12), 100007);
    EXPECT_EQ(v.I32(inst + 16), 21);
    EXPECT_EQ(v.F32(inst + 20), 2.0f);
    EXPECT_EQ(v.F32(inst + 24), -1.0f);
    EXPECT_EQ(v.U32(inst + 28), 0x80FF00FFu);
    EXPECT_EQ(v.F32(inst + 32), 90.0f);
    EXPECT_EQ(v.I32(inst + 36), 22);

    const uint32_t tiles = v.U32(r + 52);
    ASSERT_EQ(v.U32(tiles), 1u);
    const uint32_t t = v.U32(tiles + 4);
    EXPECT_EQ(t, inst + 40 + 8);  // after the instance record, the tile list's count and reference
    const int32_t tileWords[] = {48, 64, 2, 16, 32, 8, 8, 1000, 10000003};
    for (uint32_t w = 0; w < 9; ++w) EXPECT_EQ(v.I32(t + 4 * w), tileWords[w]) << w;
    EXPECT_EQ(v.F32(t + 36), 0.5f);
    EXPECT_EQ(v.F32(t + 40), 2.0f);
    EXPECT_EQ(v.U32(t + 44), 0x7F0000FFu);
    // Nine words, two floats and a colour make a 48-byte tile record, and the chunk ends right
    // after it, without padding.
    EXPECT_EQ(v.Find("ROOM").payload + v.Find("ROOM").size, t + 48);
}

TEST(WriterRecords, FreshRoomDefaults) {
    CGameDataWriter file;
    file.Rooms().Add();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("ROOM", 0);
    EXPECT_EQ(v.StrAt(r), "room0");
    EXPECT_EQ(v.StrAt(r + 4), "");
    const int32_t words[] = {640, 480, 30, 0, 0xC0C0C0, 1, -1};
    for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(v.I32(r + 8 + 4 * w), words[w]) << w;
    // An empty instance or tile list is still written: the reference leads to a count of 0. The
    // lists of an asset layer differ, being null when empty.
    EXPECT_EQ(v.U32(v.U32(r + 48)), 0u);
    EXPECT_EQ(v.U32(v.U32(r + 52)), 0u);
}

TEST(WriterRecords, NewFormRoomLayers) {
    CGameDataWriter file;
    file.Header().major = 2;
    Writer::Room& room = file.Rooms().Add("rm_layers");
    // The instance layer below refers to this instance by its id, so the two numbers must agree.
    room.AddInstance(0, 0, 0).id = 100001;

    Writer::RoomLayer& background = room.layers.emplace_back();
    background.name = "Background";
    background.id = 7;
    background.type = Writer::RoomLayer::kBackground;
    background.depth = 100;
    background.x = 1.5f;
    background.speedY = -2.0f;
    background.background = {1, 0, 3, 1, 0, 1, 0x80FFFFFF, 2.0f, 0.5f, 1};

    // No type is set here: a fresh layer is an instance layer, which reads back as type 2. Each
    // layer is filled before the next emplace_back, since growing a vector can move its elements
    // and leave earlier references dangling.
    Writer::RoomLayer& instances = room.layers.emplace_back();
    instances.name = "Instances";
    instances.id = 8;
    instances.instanceIds = {100001};

    Writer::RoomLayer& assets = room.layers.emplace_back();
    assets.type = Writer::RoomLayer::kAssets;
    assets.tiles.emplace_back().x = 5;
    assets.tiles.emplace_back().x = 6;
    Writer::LayerSprite& sprite = assets.sprites.emplace_back();
    sprite.name = "graphic_1";
    sprite.sprite = 2;
    sprite.angle = 45.0f;

    Writer::RoomLayer& tilemap = room.layers.emplace_back();
    tilemap.type = Writer::RoomLayer::kTilemap;
    tilemap.tileSet = 1;
    tilemap.mapWidth = 2;
    tilemap.mapHeight = 1;
    // One cell for each place of the 2 x 1 map; Build insists on this, as the end of the test
    // shows.
    tilemap.cells = {0x10000001, 2};

    Writer::RoomLayer& empty = room.layers.emplace_back();
    empty.type = Writer::RoomLayer::kAssets;

    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("ROOM", 0);
    EXPECT_EQ(v.I16(r + 38), 2);
    EXPECT_EQ(v.U32(r + 40), r + 92);  // the layer list word makes the record 92 bytes
    const uint32_t layers = v.U32(r + 88);
    ASSERT_EQ(v.U32(layers), 5u);

    // A layer starts with nine words common to the types: name, id, type, depth, four floats for
    // position and speed, and one more word. What follows from 36 on depends on the type.
    const uint32_t l0 = v.U32(layers + 4);
    EXPECT_EQ(v.StrAt(l0), "Background");
    EXPECT_EQ(v.I32(l0 + 4), 7);
    EXPECT_EQ(v.I32(l0 + 8), 1);
    EXPECT_EQ(v.I32(l0 + 12), 100);
    EXPECT_EQ(v.F32(l0 + 16), 1.5f);
    EXPECT_EQ(v.F32(l0 + 28), -2.0f);
    EXPECT_EQ(v.I32(l0 + 32), 1);
    const int32_t bgWords[] = {1, 0, 3, 1, 0, 1};
    for (uint32_t w = 0; w < 6; ++w) EXPECT_EQ(v.I32(l0 + 36 + 4 * w), bgWords[w]) << w;
    EXPECT_EQ(v.U32(l0 + 60), 0x80FFFFFFu);
    EXPECT_EQ(v.F32(l0 + 64), 2.0f);
    EXPECT_EQ(v.F32(l0 + 68), 0.5f);
    EXPECT_EQ(v.I32(l0 + 72), 1);

    const uint32_t l1 = v.U32(layers + 8);
    EXPECT_EQ(v.I32(l1 + 8), 2);
    // An instance layer's own part is a count and the ids themselves, not references to instance
    // records.
    EXPECT_EQ(v.U32(l1 + 36), 1u);
    EXPECT_EQ(v.I32(l1 + 40), 100001);

    const uint32_t l2 = v.U32(layers + 12);
    EXPECT_EQ(v.U32(l2), 0u);  // a fresh layer has no name
    EXPECT_EQ(v.I32(l2 + 8), 3);
    // An asset layer's own part is two references, to its tile list and to its sprite list.
    const uint32_t tiles = v.U32(l2 + 36), sprites = v.U32(l2 + 40);
    ASSERT_EQ(v.U32(tiles), 2u);
    EXPECT_EQ(v.I32(v.U32(tiles + 4)), 5);
    EXPECT_EQ(v.I32(v.U32(tiles + 8)), 6);
    EXPECT_EQ(v.U32(tiles + 8) - v.U32(tiles + 4), 48u);
    ASSERT_EQ(v.U32(sprites), 1u);
    const uint32_t s = v.U32(sprites + 4);
    EXPECT_EQ(v.StrAt(s), "graphic_1");
    EXPECT_EQ(v.I32(s + 4), 2);
    // The scale, colour and other values not set above read back as a fresh sprite's defaults.
    EXPECT_EQ(v.F32(s + 16), 1.0f);
    EXPECT_EQ(v.U32(s + 24), 0xFFFFFFFFu);
    EXPECT_EQ(v.F32(s + 28), 1.0f);
    EXPECT_EQ(v.F32(s + 40), 45.0f);

    const uint32_t l3 = v.U32(layers + 16);
    EXPECT_EQ(v.I32(l3 + 8), 4);
    EXPECT_EQ(v.I32(l3 + 36), 1);
    EXPECT_EQ(v.I32(l3 + 40), 2);
    EXPECT_EQ(v.I32(l3 + 44), 1);
    // The cells follow the tile set, width and height directly, without a count: a reader takes it
    // from 2 * 1.
    EXPECT_EQ(v.U32(l3 + 48), 0x10000001u);
    EXPECT_EQ(v.U32(l3 + 52), 2u);

    const uint32_t l4 = v.U32(layers + 20);
    EXPECT_EQ(v.U32(l4 + 36), 0u);  // no tiles, no sprites: null list references
    EXPECT_EQ(v.U32(l4 + 40), 0u);

    // One cell is left for a 2 x 1 map, and Build throws instead of writing a short one. The layer
    // is reached by index because the reference taken earlier may no longer hold after another
    // layer was added.
    room.layers[3].cells.pop_back();
    EXPECT_THROW(file.Build(), std::invalid_argument);
    // Makes the cell count right again, so that the next throw can only come from the layer
    // format.
    room.layers[3].cells.push_back(0);
    room.layerFormat = 0;
    EXPECT_THROW(file.Build(), std::invalid_argument);
}
