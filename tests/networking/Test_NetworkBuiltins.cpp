/*
 * Calls the network built-ins by name, as a script would, and checks their results, error texts
 * and behaviour when a handler destroys things during an event. Ids are slots in one table shared
 * by sockets and servers, so the tests fill it, free entries and reuse them. Events arrive through
 * a runner function that Capture records; two tests replace it with one that records first and
 * then destroys the server or the event's map. Real loopback peers supply the traffic, and Frames
 * keeps the network running until the expected events have come.
 */
#include <set>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Networking/Network_Table.h"
#include "tests/networking/Network_TestSupport.h"

using namespace nettest;

namespace {

// The base class resets the network after each test, which lets a test count on ids starting from
// 0.
class NetworkBuiltins : public NetworkTest {};

// Compiled code binds built-ins by index: the fifteen rows in this order, each its own routine.
TEST_F(NetworkBuiltins, TheRowsAreRegisteredInOrder) {
    // Only the first row is looked up by name; the others must follow it directly, each with its
    // argument count. A row inserted in the middle would move all later ones.
    fntest::ExpectRowsFrom(fntest::IndexOf("network_create_socket"),
                           {{"network_create_socket", 1}, {"network_create_socket_ext", 2},
                            {"network_create_server", 3}, {"network_create_server_raw", 3},
                            {"network_connect", 3}, {"network_connect_raw", 3}, {"network_send_packet", 3},
                            {"network_send_raw", 3}, {"network_send_broadcast", 4}, {"network_send_udp", 5},
                            {"network_send_udp_raw", 5}, {"network_resolve", 1}, {"network_destroy", 1},
                            {"network_set_timeout", 3}, {"network_set_config", 2}});
}

TEST_F(NetworkBuiltins, IdsOutOfRangeFreeOrDestroyedAreRefusedByEveryBuiltin) {
    const int32_t buffer = BufferOf("data");
    // Created and destroyed at once, which gives an id that was valid and no longer is.
    const int32_t gone = int32_t(Call("network_create_socket", 1).real());
    Call("network_destroy", gone);
    // The ids cover below the table, one past its last slot 1023, far outside it, a slot not in
    // use and a slot already freed.
    for (int32_t id : {-1, 1024, 5000, 7, gone}) {
        EXPECT_EQ(Call("network_send_packet", id, buffer, 4).real(), -1) << id;
        EXPECT_EQ(Call("network_send_raw", id, buffer, 4).real(), -1) << id;
        EXPECT_EQ(Call("network_send_udp", id, "127.0.0.1", 9, buffer, 4).real(), -1) << id;
        EXPECT_EQ(Call("network_send_udp_raw", id, "127.0.0.1", 9, buffer, 4).real(), -1) << id;
        EXPECT_EQ(Call("network_send_broadcast", id, 9, buffer, 4).real(), -1) << id;
        // The refusals differ by built-in: sends give -1, while timeout, configuration and connect
        // give 0. Only the two connects are checked for an error text.
        EXPECT_EQ(Call("network_set_timeout", id, 10, 10).real(), 0) << id;
        for (int option : {2, 3, 4}) EXPECT_EQ(Call("network_set_config", option, id).real(), 0) << id;
        EXPECT_EQ(Call("network_connect", id, "127.0.0.1", 9).real(), 0) << id;
        // Taken after each connect, so the text left by the first cannot make the second pass.
        EXPECT_EQ(errors.Take(), "Illegal socket index") << id;
        EXPECT_EQ(Call("network_connect_raw", id, "127.0.0.1", 9).real(), 0) << id;
        EXPECT_EQ(errors.Take(), "Illegal socket index") << id;
        Call("network_destroy", id);
    }
    // A server entry is no socket to connect.
    const int32_t server = int32_t(Call("network_create_server", 0, FreePort(), 2).real());
    // The id is in range and in use, so a check for a free slot would let it through; the entry
    // must also be of the right sort.
    Call("network_connect", server, "127.0.0.1", 9);
    EXPECT_EQ(errors.Take(), "Illegal socket index");
    // Unknown buffers, and sizes past the buffer's end.
    const int32_t udp = int32_t(Call("network_create_socket", 1).real());
    EXPECT_EQ(Call("network_send_udp", udp, "127.0.0.1", 9, 99, 4).real(), -1);
    EXPECT_EQ(Call("network_send_broadcast", udp, 9, 99, 4).real(), -1);
    EXPECT_EQ(errors.Take(), "Illegal Buffer ID");
    // The buffer holds 4 bytes, so a request for 1000 is cut down to 4 and the result tells what
    // was sent, not what was asked for.
    EXPECT_EQ(Call("network_send_udp_raw", udp, "127.0.0.1", FreePort(SOCK_DGRAM), buffer, 1000).real(), 4);
}

TEST_F(NetworkBuiltins, LimitsAndSettingsReportTheirTexts) {
    // Ids are handed out in order from 0, so this fills all 1024 slots.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(Call("network_create_socket", 0).real(), i);
    EXPECT_EQ(Call("network_create_socket", 0).real(), -1);
    EXPECT_EQ(errors.Take(), "Cannot allocate any more sockets");
    // Servers take slots from the same table, so a full one refuses them too, but with a text
    // spelled differently from the one for sockets.
    EXPECT_EQ(Call("network_create_server", 0, FreePort(), 4).real(), -1);
    EXPECT_EQ(errors.Take(), "Cannot allocate anymore sockets");
    Call("network_destroy", 10);
    EXPECT_EQ(Call("network_create_socket", 0).real(), 10) << "the lowest free id is reused";
    // Frees one slot again, so that the refusals below come from the client count and not from a
    // full table.
    Call("network_destroy", 10);

    EXPECT_EQ(Call("network_create_server", 0, FreePort(), 1015).real(), -1);
    EXPECT_EQ(errors.Take(), "Maximum number of clients for server must be less than 1014 on this platform");
    EXPECT_EQ(Call("network_create_server", 0, FreePort(), 0).real(), -1);
    EXPECT_EQ(errors.Take(), "Maximum number of clients for server cannot be less than 1");
    EXPECT_EQ(Call("network_set_config", 9, 0).real(), -1);
    EXPECT_EQ(errors.Take(), "network_set_config : unknown parameter");
    EXPECT_EQ(Call("network_resolve", "localhost").text(), "127.0.0.1");
    EXPECT_EQ(Call("network_resolve", "10.1.2.3").text(), "10.1.2.3");
    // The top-level domain invalid is reserved and does not resolve. Failure is an empty text.
    EXPECT_EQ(Call("network_resolve", "no.such.host.invalid").text(), "");
}

TEST_F(NetworkBuiltins, AScriptMayDestroyTheSocketOfTheEventItIsIn) {
    const uint16_t port = FreePort();
    const int32_t server = int32_t(Call("network_create_server_raw", 0, port, 4).real());
    Peer peer(port);
    ASSERT_TRUE(Frames([] { return OfType(1).size() == 1; }));
    // Static, so that the lambda below can use it without capturing anything.
    static int32_t s_destroy = -1;
    s_destroy = server;
    Network_SetEventRunner([] {
        Capture();
        // Capture has already added this event, so back() is the one being handled.
        if (Events().back().Type() == 3) Call("network_destroy", s_destroy);
    });
    // Both frames go out in one send, so the second may already be waiting when the handler for
    // the first destroys the server.
    ASSERT_TRUE(peer.Send(Frame("a") + Frame("b")));
    ASSERT_TRUE(Frames([] { return OfType(3).size() >= 1; }));
    // Runs the network a little longer, so that any later use of the destroyed entries would
    // happen inside this test.
    Frames([] { return false; }, 20);
    EXPECT_EQ(Network_EntrySocket(server), nullptr);
}

TEST_F(NetworkBuiltins, AScriptThatDestroysTheEventMapLeavesItsOwnMapsAlone) {
    const uint16_t port = FreePort();
    Call("network_create_server_raw", 0, port, 4);
    Peer peer(port);
    ASSERT_TRUE(Frames([] { return OfType(1).size() == 1; }));
    Network_SetEventRunner([] {
        Capture();
        // Capture reads the event's map, so it has to run before the map is destroyed. Only the
        // frame "a" triggers this, which leaves the event for "b" to clean up normally.
        if (Events().back().Type() == 3 && Events().back().bytes == "a") DsMap_Destroy(Async_LoadMap());
    });
    ASSERT_TRUE(peer.Send(Frame("a")));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 1; }));
    // The map id freed by the handler is handed out again here. Cleaning up a later event by a
    // remembered id would then destroy the script's map.
    const int32_t mine = int32_t(Call("ds_map_create").real());
    EXPECT_EQ(mine, OfType(3)[0].map) << "the freed id is the script's now";
    Call("ds_map_add", mine, "mine", 1);
    ASSERT_TRUE(peer.Send(Frame("b")));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 2; }));
    EXPECT_EQ(OfType(3)[1].bytes, "b");
    // The new event must take another id, as its predecessor's now belongs to the script.
    EXPECT_NE(OfType(3)[1].map, mine);
    EXPECT_EQ(Call("ds_map_size", mine).real(), 1) << "the script's map is untouched";
}

}  // namespace
