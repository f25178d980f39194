// The debugger's commands and the layouts of what they reply: values of every kind, instance
// records, data-structure pages, arrays, buffers, watches and container writes. Replies are
// read from the other end of a socket pair standing in for the debugger's connection.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Object.h"
#include "Files/Code/Code_Variable.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Object/Instance_Class.h"
#include "tests/debugger/DebugClient.h"
#include "tests/object/Instance_TestSupport.h"

namespace {

using debugtest::Reply;
using debugtest::Request;

// Checks the debugger's command handling byte by byte, without a server or a handshake. Ask hands
// a packet straight to ProcessDebugPacket, the handler writes its reply to the client's end of the
// socket pair, and the test reads it from the other end. Written skips packets altogether and
// captures the encoding of a single value. The tests set up instances, containers, arrays or
// buffers directly through the runner's own calls, then compare the reply words in the order they
// were sent, so a skipped or added word shifts every check after it.
class DebugCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        client.Init(0);
        // The client holds this end from now on, so TearDown closes it through SocketCloseAll and
        // only ends[0] by hand.
        client.handle = ends[1];
        client.debug = true;
        object = world.AddObject("obj_probe");
    }
    void TearDown() override {
        client.SocketCloseAll();
        close(ends[0]);
    }

    // The reply to a request, its head checked and skipped.
    Reply Ask(const Request& request) {
        const std::vector<uint8_t> packet = request.Packet();
        // The handler runs to its end before anything is read, so a reply has to fit in the
        // socket's buffer. The non-blocking reads below then stop as soon as the buffer is
        // drained.
        ProcessDebugPacket(&client, packet.data(), packet.size());
        std::vector<uint8_t> bytes;
        uint8_t chunk[65536];
        ssize_t n;
        while ((n = recv(ends[0], chunk, sizeof chunk, MSG_DONTWAIT)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        Reply reply(bytes);
        // Without a full 12-byte head the caller gets an empty Reply, whose fields all read as
        // zero.
        if (bytes.size() < 12) return Reply();
        EXPECT_EQ(reply.U32(), debugtest::kMagic);
        // The length word counts the whole packet, head included.
        EXPECT_EQ(reply.U32(), uint32_t(bytes.size()));
        uint32_t command = 0;
        // The command is the fourth word of a request, after magic, 44 and length; the reply
        // repeats it in its own head.
        memcpy(&command, packet.data() + 12, 4);
        EXPECT_EQ(reply.U32(), command);
        return reply;
    }

    static std::vector<uint8_t> Written(const ScriptValue& v) {
        DebugWriter w;
        Debug_WriteValue(w, &v);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
    }

    test::InstanceWorld world;
    int32_t object = -1;
    // TearDown runs even when the assertion in SetUp fails; closing -1 then merely returns an
    // error.
    int ends[2] = {-1, -1};
    tzSocket client;
};

// Spells words out lowest byte first, so 0x40040000 becomes 00 00 04 40.
std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(w >> (8 * b)));
    return out;
}

TEST_F(DebugCommands, EveryValueKindHasItsLayout) {
    ScriptValue real, text, noText, int32, int64, boolean, undefined, pointer;
    Value_MakeReal(&real, 2.5);
    Value_MakeString(&text, "hi");
    // A string kind whose record pointer is null, which has to be written as a placeholder text.
    noText = ScriptValue{{0}, 0, VALUE_STRING};
    int32 = ScriptValue{{0}, 0, VALUE_INT32};
    int32.v32 = -5;
    int64 = ScriptValue{{0}, 0, VALUE_INT64};
    int64.v64 = -1;
    Value_MakeBool(&boolean, true);
    Value_MakeUndefined(&undefined);
    pointer = ScriptValue{{0}, 0, VALUE_PTR};
    pointer.ptr = reinterpret_cast<void*>(uintptr_t(0x1122334455667788ull));

    // 2.5 is 0x4004000000000000 as a double; the first 0 is the kind and the low half precedes the
    // high half.
    std::vector<uint8_t> expected = Bytes({0, 0, 0x40040000});
    EXPECT_EQ(Written(real), expected) << "kind 0 and the f64";
    expected = Bytes({1, 3});
    // The length 3 counts the terminating zero; likewise 7 for the six characters of the
    // placeholder.
    expected.insert(expected.end(), {'h', 'i', 0});
    EXPECT_EQ(Written(text), expected);
    expected = Bytes({1, 7});
    expected.insert(expected.end(), {'<', 'n', 'u', 'l', 'l', '>', 0});
    EXPECT_EQ(Written(noText), expected) << "a string without its record";
    EXPECT_EQ(Written(int32), Bytes({7, 0xFFFFFFFBu}));
    EXPECT_EQ(Written(int64), Bytes({10, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    // A bool keeps its own kind but travels as a double: 1.0 is 0x3FF0000000000000.
    EXPECT_EQ(Written(boolean), Bytes({13, 0, 0x3FF00000}));
    // Undefined has no payload, so a reader must not expect one after kind 5.
    EXPECT_EQ(Written(undefined), Bytes({5}));
    EXPECT_EQ(Written(pointer), Bytes({3, 0x55667788u, 0x11223344u}));
    Value_Free(&text);
}

TEST_F(DebugCommands, InstanceRecordsAnswerLiveIdsOnly) {
    CInstance* instance = world.room->CreateInstance(12, 34, object);
    instance->sprite_index = -1;
    ScriptValue seven;
    Value_MakeReal(&seven, 7);
    // Member slot 5 comes back below under the key 100005, which is 100000 plus the slot.
    Value_CopyAssign(instance->MemberCell(5), &seven);

    // One live id and two that name no instance; each is answered in the order asked.
    Reply r = Ask(Request(7).U32(3).U32(uint32_t(instance->id)).U32(999999).U32(0xFFFFFFFFu));
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), uint32_t(instance->id));
    EXPECT_EQ(r.U32(), 1u);
    // Marks the start of the fixed part of the record, measured below as 79 words before the own
    // variables.
    const size_t start = r.Position();
    EXPECT_EQ(r.U32(), uint32_t(instance->id));
    EXPECT_EQ(r.U32(), uint32_t(object));
    EXPECT_FLOAT_EQ(r.F32(), 12.0f);
    EXPECT_FLOAT_EQ(r.F32(), 34.0f);
    // Four words are read, so this passes words 5 to 13 and leaves the reader at word 14,
    // sprite_index.
    r.Skip(9 * 4);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu) << "sprite_index -1";
    // Passes words 15 to 52, so the loop begins at word 53.
    r.Skip((52 - 14) * 4);
    for (int field = 53; field <= 74; ++field)
        EXPECT_EQ(r.U32(), 0u) << "field " << field << ": no sprite, no physics body";
    r.Skip(5 * 4);
    EXPECT_EQ(r.Position() - start, 79u * 4);
    EXPECT_EQ(r.U32(), 1u) << "one own variable";
    EXPECT_EQ(r.S32(), 100005);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_DOUBLE_EQ(r.F64(), 7.0);
    // A missing instance takes two words only, its id and 0, with no record behind them.
    EXPECT_EQ(r.U32(), 999999u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST_F(DebugCommands, ContainerPagesFollowTheirRanges) {
    auto* list = new CDS_List;
    ScriptValue v;
    // Every element equals its index, so the first value of a page tells where the page began.
    for (int i = 0; i < 51; ++i) {
        Value_MakeReal(&v, i);
        list->Add(&v);
    }
    const int32_t listId = DsList_Table().Alloc(list);
    // The two grids lie on either side of the limit for sending everything: 20 x 20 = 400 cells
    // are sent, 21 x 20 = 420 are not.
    auto* grid20 = new CDS_Grid(20, 20);
    auto* grid21 = new CDS_Grid(21, 20);
    const int32_t grid20Id = DsGrid_Table().Alloc(grid20);
    const int32_t grid21Id = DsGrid_Table().Alloc(grid21);

    struct Case {
        uint32_t kind;
        int32_t id;
        int32_t start;
        std::vector<uint32_t> head;  // the words after kind, id and start
        size_t values;              // values that follow
    };
    // Start -1 asks for the whole container, and the list of 51 is too long for that. From 10 the
    // list sends 51 - 10 = 41 values, and from 60 none. An id that names no list gives all ones as
    // its size, and kind 9 gets no words beyond the echoed ones.
    const Case cases[] = {
        {0, listId, -1, {51, 0}, 0},
        {0, listId, 10, {51, 41}, 41},
        {0, listId, 60, {51, 0}, 0},
        {0, listId + 7, 0, {0xFFFFFFFFu}, 0},
        {5, grid20Id, -1, {20, 20, 20}, 400},
        {5, grid21Id, -1, {21, 20, 0}, 0},
        {5, grid20Id, 5, {20, 20, 1}, 20},
        {9, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " start " << c.start);
        Reply r = Ask(Request(13).U32(1).U32(c.kind).U32(uint32_t(c.id)).U32(uint32_t(c.start)));
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), c.kind);
        EXPECT_EQ(r.U32(), uint32_t(c.id));
        // The start is echoed after clamping, so -1 comes back as 0.
        EXPECT_EQ(r.U32(), uint32_t(std::max(c.start, 0)));
        for (uint32_t word : c.head) EXPECT_EQ(r.U32(), word);
        EXPECT_EQ(r.Remaining(), c.values * 12) << "numbers: kind word and f64 each";
        if (c.kind == 0 && c.values) {
            r.U32();
            EXPECT_DOUBLE_EQ(r.F64(), 10.0) << "the page starts at its start";
        }
    }
}

TEST_F(DebugCommands, ContainerValuesAreSetInsideTheirBoundsOnly) {
    auto* list = new CDS_List;
    ScriptValue v;
    Value_MakeReal(&v, 1);
    for (int i = 0; i < 3; ++i) list->Add(&v);
    const int32_t listId = DsList_Table().Alloc(list);
    const int32_t gridId = DsGrid_Table().Alloc(new CDS_Grid(2, 2));

    // For a grid, index and second are the two cell coordinates; a list ignores second, which is 0
    // here.
    struct Case {
        uint32_t kind;
        int32_t id, index, second;
        uint32_t answer;
    };
    // Index 2 is the last of three elements and 3 the first one outside. The grid is 2 x 2, so (1,
    // 1) is its far corner and (2, 0) lies outside. An unknown id and kind 7 are refused as well.
    const Case cases[] = {
        {0, listId, 2, 0, 1}, {0, listId, 3, 0, 0}, {0, listId, -1, 0, 0}, {0, 99, 0, 0, 0},
        {5, gridId, 1, 1, 1}, {5, gridId, 2, 0, 0}, {7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        // The value has the layout that Written shows: kind 1, then the counted text.
        Reply r = Ask(Request(17).U32(c.kind).U32(uint32_t(c.id)).U32(uint32_t(c.index)).U32(uint32_t(c.second)).U32(1).String("set"));
        EXPECT_EQ(r.U32(), c.answer);
    }
    // Reads the containers themselves, since an answer of 1 alone would not prove that the value
    // was stored.
    EXPECT_STREQ(Value_StringText(list->Item(2)), "set");
    EXPECT_STREQ(Value_StringText(DsGrid_Table().Get(gridId)->Cell(1, 1)), "set");
}

TEST_F(DebugCommands, ArraysAreSentTenRowsAtMost) {
    ScriptValue* holder = Code_GlobalObject()->GetSlot(3);
    ScriptValue v;
    for (int row = 0; row < 11; ++row) {
        Value_MakeReal(&v, row);
        // A flat index holds row times kArrayRowWidth plus column, so this fills column 0 of
        // eleven rows, one more than a reply sends.
        Array_SetElement(holder, &v, row * kArrayRowWidth);
    }
    // Has to hold before arr is read, because the array pointer is meaningful only for this kind.
    ASSERT_EQ(Value_Kind(holder), uint32_t(VALUE_ARRAY));
    // The debugger names an array by the address of its record.
    const uint64_t handle = uint64_t(reinterpret_cast<uintptr_t>(holder->arr));

    Reply all = Ask(Request(12).U32(1).U64(handle).S32(-1));
    EXPECT_EQ(all.U32(), 1u);
    EXPECT_EQ(all.U64(), handle);
    EXPECT_EQ(all.U32(), 11u) << "rows";
    EXPECT_EQ(all.U32(), 0u) << "first row";
    EXPECT_EQ(all.U32(), 0u) << "more than ten rows: none sent";

    // From row 4 there are 11 - 4 = 7 rows left, which is within the limit, so they are sent.
    Reply page = Ask(Request(12).U32(1).U64(handle).S32(4));
    page.U32();
    page.U64();
    EXPECT_EQ(page.U32(), 11u);
    EXPECT_EQ(page.U32(), 4u);
    EXPECT_EQ(page.U32(), 7u);
    EXPECT_EQ(page.U32(), 1u) << "row length";
    page.U32();
    EXPECT_DOUBLE_EQ(page.F64(), 4.0);

    Reply unknown = Ask(Request(12).U32(1).U64(0xDEADBEEF).S32(0));
    unknown.U32();
    unknown.U64();
    EXPECT_EQ(unknown.U32(), 0u) << "a handle that names no live array has no rows";
    EXPECT_EQ(unknown.U32(), 0u);
    EXPECT_EQ(unknown.U32(), 0u);
}

TEST_F(DebugCommands, BufferPagesAndMissingBuffers) {
    const int32_t id = Buffer_Create(2500, 0, 1);
    IBuffer* buffer = Buffer_Get(id);
    // The content is the offset modulo 256.
    for (int i = 0; i < 2500; ++i) buffer->data[i] = uint8_t(i);
    // Each entry is a buffer id and a page number. Pages are 1024 bytes, so 2500 bytes fill pages
    // 0 to 2; page 5 is brought back to page 2, which starts at 2048 and holds 2500 - 2048 = 452
    // bytes.
    Reply r = Ask(Request(16).S32(2).S32(id).U32(5).S32(id + 50).U32(0));
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), uint32_t(id));
    EXPECT_EQ(r.U32(), 2500u) << "size";
    r.U32();
    EXPECT_EQ(r.U32(), 1u) << "alignment";
    r.U32();
    EXPECT_EQ(r.U32(), 2048u) << "a page past the end gives the last page";
    EXPECT_EQ(r.U32(), 452u);
    EXPECT_EQ(r.Byte(), uint8_t(2048));
    // One byte of the 452 has been read already.
    r.Skip(451);
    EXPECT_EQ(r.U32(), uint32_t(id + 50));
    // A missing buffer is reported by all ones in place of its size, and nothing follows.
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(r.Remaining(), 0u);
    Buffer_Delete(id);
}

// A watch record: id, name, program, no fix-ups, the string table, no string pushes.
Request Watch(Request request, uint32_t id, const std::vector<uint32_t>& program, const std::vector<std::string>& strings) {
    // The program's length is given in bytes, four to a word. The request is taken by value and
    // returned, so the caller has to assign the result back.
    request.U32(id).String("w").U32(uint32_t(program.size() * 4));
    for (uint32_t word : program) request.U32(word);
    request.U32(0).U32(0).U32(uint32_t(strings.size()));
    for (const std::string& s : strings) request.String(s);
    return request.U32(0);
}

TEST_F(DebugCommands, WatchesRunWithTheDebuggersStrings) {
    // push.ds 1, conv.s.v; then pushi -1 and the array-index check, which fails.
    const std::vector<uint32_t> text = {0xC0070000u, 1, 0x07560000u};
    // The low half of the first word is the immediate, 0xFFFF, which is -1 and therefore fails the
    // index check.
    const std::vector<uint32_t> broken = {0x840FFFFFu, 0xFF00FFFFu};
    Request request(10);
    request.U32(2);
    // The string table is counted from 0, so push.ds 1 selects "hello" from the watch's own
    // strings.
    request = Watch(request, 11, text, {"first", "hello"});
    request = Watch(request, 12, broken, {});
    Reply r = Ask(request);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 11u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "hello");
    EXPECT_EQ(r.U32(), 12u);
    // A watch that fails still answers with 1 and a text, so the reply keeps one shape for both
    // results.
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.String(), "Unable to evaluate");
    // The failure must end with the watch; a pending error left here would reach whatever script
    // runs next.
    EXPECT_FALSE(Script_ErrorPending());
}

TEST_F(DebugCommands, StateSummaryWhenRunning) {
    world.room->CreateInstance(0, 0, object);
    Reply r = Ask(Request(11).S32(1 | 8));
    EXPECT_EQ(r.U32(), 0u) << "not paused";
    EXPECT_EQ(r.U32(), 0u) << "no global is set";
    // Six words are read past without a check of their values; only their number matters to this
    // test.
    for (int table = 0; table < 6; ++table) r.U32();
    EXPECT_EQ(r.U32(), 1u) << "one instance";
    EXPECT_EQ(r.U32(), 100001u);
    EXPECT_EQ(r.U32(), uint32_t(object));
    // While running, the reply ends with the instance list and carries no code address or offset.
    EXPECT_EQ(r.Remaining(), 0u);
}

}  // namespace
