// The game-structure reply's code and object sections in process: bytecode is padded to whole
// words, and an object's events are listed by type with their code's index, address and name.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "tests/debugger/DebugClient.h"
#include "tests/object/Instance_TestSupport.h"

namespace {

using debugtest::Reply;

// Captures the structure reply without a server or handshake: the sender writes into one end of a
// local socket pair and the bytes are read from the other once it has returned. The test first
// builds a small world with one code record and one object, then walks the captured reply in wire
// order.
Reply Structure() {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    tzSocket client;
    client.Init(0);
    client.handle = ends[1];
    Debug_SendGameStructure(&client);
    std::vector<uint8_t> bytes;
    // The sender's end is still open, so a blocking read would hang after the last byte; the
    // non-blocking one ends the loop once the queue is empty.
    uint8_t chunk[65536];
    ssize_t n;
    while ((n = recv(ends[0], chunk, sizeof chunk, MSG_DONTWAIT)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    client.SocketCloseAll();
    close(ends[0]);
    Reply reply(bytes);
    reply.Skip(12);
    return reply;
}

TEST(DebugStructure, CodeIsPaddedAndEventsAreListedByType) {
    test::InstanceWorld world;
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    // Creating the record is enough for it to appear in the code section.
    CCode* code = new CCode(4, 0);
    code->name = "gml_Object_obj_probe_Step_0";
    code->bytecode = VMBuffer_Make(five, 5, 0, 0);
    const int32_t index = world.AddObject("obj_probe");
    CEvent* step = Object_Find(index)->EnsureEvent(kEventStep, 2);
    step->text = "";
    step->code = code;

    Reply r = Structure();
    r.U32();
    r.U32();
    r.U32();
    r.U32();  // CODE
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 4u) << "code index";
    EXPECT_EQ(r.String(), "gml_Object_obj_probe_Step_0");
    // The true length, 5, is sent first; the bytes after it are filled with zeros up to 8.
    EXPECT_EQ(r.U32(), 5u);
    for (uint8_t b : {1, 2, 3, 4, 5, 0, 0, 0}) EXPECT_EQ(r.Byte(), b);
    r.U32();  // OBJ_
    EXPECT_EQ(r.U32(), 1u);
    r.Skip(6 * 4);
    EXPECT_EQ(r.String(), "obj_probe");
    for (int type = 0; type < kEventTypeCount; ++type) {
        // Types without events still send a zero count, so the position in the list identifies the
        // type.
        if (type != kEventStep) {
            EXPECT_EQ(r.U32(), 0u) << type;
            continue;
        }
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), 2u) << "subtype";
        EXPECT_EQ(r.U32(), 4u) << "code index";
        EXPECT_EQ(r.U64(), uint64_t(reinterpret_cast<uintptr_t>(code->bytecode->code)));
        EXPECT_EQ(r.String(), "gml_Object_obj_probe_Step_0");
    }
    // The world outlives this block, so the event must let go of the literal and of the record
    // before the record is deleted.
    step->code = nullptr;
    step->text = nullptr;
    delete code;
}

}  // namespace
