/*
 * Exercises the network_* script functions end to end over loopback, with server and client
 * sockets living in the same program or a Peer acting as the remote side. Calls return a socket
 * id, a byte count or a negative result, while arrivals show up later as events. Frames runs the
 * program until its condition holds, and OfType then picks the collected events by type: 1 for a
 * connect, 2 for a disconnect, 3 for data, 4 for the result of a non-blocking connect. Events
 * accumulate within a test, so later checks count on top of earlier ones.
 */
#include <set>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "tests/networking/Network_TestSupport.h"

using namespace nettest;

namespace {

class NetworkSockets : public NetworkTest {};

int32_t Id(const fntest::Val& v) { return int32_t(v.real()); }

// Keeps just the keys, so comparing with an expected set fails on an extra key as well as on a
// missing one.
std::set<std::string> Names(const Event& e) {
    std::set<std::string> names;
    for (const auto& [key, value] : e.keys) names.insert(key);
    return names;
}

TEST_F(NetworkSockets, AServerAndTwoClientsConnectExchangePacketsAndDisconnect) {
    const uint16_t port = FreePort();
    const int32_t server = Id(Call("network_create_server", 0, port, 4));
    // The fixed ids further down depend on this: the server takes 0, the two clients 1 and 2, and
    // the server's own entries for the accepted clients 3 and 4.
    ASSERT_EQ(server, 0);
    const int32_t one = Id(Call("network_create_socket", 0));
    const int32_t two = Id(Call("network_create_socket", 0));
    ASSERT_EQ(one, 1);
    ASSERT_EQ(two, 2);
    // The waiting handshake serves the server of this same program while it waits.
    EXPECT_EQ(Call("network_connect", one, "127.0.0.1", port).real(), 0);
    EXPECT_EQ(Call("network_connect", two, "localhost", port).real(), 0);
    // No Frames call is needed first, because both logins completed inside the network_connect
    // calls above.
    const std::vector<Event> joined = OfType(1);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(Names(joined[0]), (std::set<std::string>{"type", "id", "socket", "port", "ip"}));
    EXPECT_EQ(joined[0].Num("id"), server);
    EXPECT_EQ(joined[0].Num("socket"), 3) << "the first free entry";
    EXPECT_EQ(joined[0].Num("port"), port);
    EXPECT_EQ(joined[0].keys.at("ip"), "127.0.0.1");
    EXPECT_EQ(joined[1].Num("socket"), 4);

    // Client to server and server to client, framed.
    EXPECT_EQ(Call("network_send_packet", one, BufferOf("hello"), 5).real(), 17);
    // Id 4 is the server's entry for the second client, so this packet surfaces as an event on
    // socket two.
    EXPECT_EQ(Call("network_send_packet", 4, BufferOf("to two"), 6).real(), 18);
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 2; }));
    for (const Event& e : OfType(3)) {
        EXPECT_EQ(Names(e), (std::set<std::string>{"type", "id", "buffer", "size", "ip", "port"}));
        EXPECT_EQ(e.keys.at("ip"), "127.0.0.1");
        // Id 3 is the server's side of the first connection, where "hello" arrives; the other
        // event belongs to client two.
        if (e.Num("id") == 3) {
            EXPECT_EQ(e.bytes, "hello");
            EXPECT_EQ(e.Num("size"), 5);
            EXPECT_EQ(e.Num("port"), port) << "a server's client reports the server's port";
        } else {
            EXPECT_EQ(e.Num("id"), two);
            EXPECT_EQ(e.bytes, "to two");
        }
        // The payload has to be compared through e.bytes, since the buffer can no longer be looked
        // up once the event is over.
        EXPECT_EQ(Buffer_Get(e.buffer), nullptr) << "the event's buffer is deleted after it";
    }
    EXPECT_EQ(OfType(3)[0].map, OfType(3)[1].map) << "one map serves every networking event";
    EXPECT_EQ(Async_LoadMap(), -1);

    // A client that goes: the server reports its former id.
    Call("network_destroy", two);
    ASSERT_TRUE(Frames([] { return OfType(2).size() == 1; }));
    const Event left = OfType(2)[0];
    EXPECT_EQ(Names(left), (std::set<std::string>{"type", "id", "socket", "port", "ip"}));
    EXPECT_EQ(left.Num("id"), server);
    EXPECT_EQ(left.Num("socket"), 4);
    EXPECT_EQ(Call("network_send_packet", 4, BufferOf("x"), 1).real(), -1) << "its entry is free";
}

TEST_F(NetworkSockets, FramesSplitOrJoinedInTheStreamArriveWholeAndInOrder) {
    const uint16_t port = FreePort();
    const int32_t server = Id(Call("network_create_server_raw", 0, port, 4));
    Peer peer(port);
    ASSERT_TRUE(peer.connected);
    ASSERT_TRUE(Frames([] { return OfType(1).size() == 1; })) << "a raw server reports the client at accept";
    EXPECT_EQ(peer.Read(100), "") << "and sends no greeting";
    const int32_t client = OfType(1)[0].Num("socket");

    const std::string first = Frame("first packet");
    // Split inside the header, then inside the payload.
    for (const std::string& piece : {first.substr(0, 5), first.substr(5, 10), first.substr(15)}) {
        ASSERT_TRUE(peer.Send(piece));
        // The condition never holds, so this merely gives the program time to receive each piece
        // separately; the false result is expected and ignored.
        Frames([] { return false; }, 20);
    }
    // Two frames and raw bytes in one segment.
    ASSERT_TRUE(peer.Send(Frame("second") + Frame("third")));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 3; }));
    // Sent only after the three frames have been delivered, so the fourth event can hold nothing
    // but these bytes.
    ASSERT_TRUE(peer.Send("raw bytes"));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 4; }));
    std::vector<std::string> payloads;
    for (const Event& e : OfType(3)) {
        payloads.push_back(e.bytes);
        EXPECT_EQ(e.Num("id"), client);
    }
    EXPECT_EQ(payloads, (std::vector<std::string>{"first packet", "second", "third", "raw bytes"}));

    // Raw sends pass bytes through unframed.
    EXPECT_EQ(Call("network_send_raw", client, BufferOf("plain"), 5).real(), 5);
    EXPECT_EQ(peer.Read(), "plain");
    EXPECT_EQ(Call("network_send_packet", client, BufferOf("boxed"), 5).real(), 17);
    EXPECT_EQ(peer.Read(), Frame("boxed"));
    EXPECT_EQ(server, 0);
}

TEST_F(NetworkSockets, PacketLoggingDumpsWhatIsWrittenAndReceived) {
    const uint16_t port = FreePort();
    Call("network_create_server_raw", 0, port, 4);
    Peer peer(port);
    ASSERT_TRUE(Frames([] { return OfType(1).size() == 1; }));
    test::ConsoleCapture console;
    Network_SetPacketLogging(true);
    Call("network_send_packet", OfType(1)[0].Num("socket"), BufferOf("Hi!"), 3);
    ASSERT_TRUE(peer.Send(Frame(std::string("ok\x01", 3))));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 1; }));
    // The written dump shows the 3 payload bytes without their header, whereas the received one
    // shows all 15 bytes, header included. In the text column '!' (21) appears as a dot, just like
    // the control byte 01.
    EXPECT_EQ(console.Text(),
              "WRI : 00000000 ::  48 69 21\t H i .\n"
              "RCV : 00000000 ::  de c0 ad de 0c 00 00 00 03 00 00 00 6f 6b 01\t . . . . . . . . . . . . o k .\n");
}

TEST_F(NetworkSockets, DatagramsTravelFramedOrRawAndBroadcastNeedsItsOwnCall) {
    const uint16_t port = FreePort(SOCK_DGRAM);
    const int32_t receiver = Id(Call("network_create_socket_ext", 1, port));
    const int32_t sender = Id(Call("network_create_socket", 1));
    ASSERT_GE(receiver, 0);
    // The framed datagram counts its header, 6 + 12 = 18, and the raw one does not; the receiver
    // sees the bare payload in both cases.
    EXPECT_EQ(Call("network_send_udp", sender, "127.0.0.1", port, BufferOf("framed"), 6).real(), 18);
    EXPECT_EQ(Call("network_send_udp_raw", sender, "127.0.0.1", port, BufferOf("raw"), 3).real(), 3);
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 2; }));
    const std::vector<Event> data = OfType(3);
    EXPECT_EQ(data[0].bytes, "framed");
    EXPECT_EQ(data[1].bytes, "raw");
    EXPECT_EQ(data[0].Num("id"), receiver);
    EXPECT_EQ(data[0].keys.at("ip"), "127.0.0.1");
    EXPECT_GT(data[0].Num("port"), 0) << "the sender's port";

    // A datagram server reports under its own id and the sender's address.
    const uint16_t serverPort = FreePort(SOCK_DGRAM);
    const int32_t server = Id(Call("network_create_server", 1, serverPort, 4));
    ASSERT_GE(server, 0);
    EXPECT_EQ(Call("network_send_udp", sender, "127.0.0.1", serverPort, BufferOf("to server"), 9).real(), 21);
    // The two datagrams from before are still in the list, so the server's one is the third, at
    // index 2.
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 3; }));
    EXPECT_EQ(OfType(3)[2].Num("id"), server);
    EXPECT_EQ(OfType(3)[2].bytes, "to server");

    // Ordinary sends may not broadcast; an unresolvable host is refused.
    EXPECT_EQ(Call("network_send_udp", sender, "255.255.255.255", port, BufferOf("all"), 3).real(), -2);
    EXPECT_EQ(Call("network_send_udp", sender, "no.such.host.invalid", port, BufferOf("x"), 1).real(), -1);
}

TEST_F(NetworkSockets, ANonBlockingConnectReportsItsResultAsAnEvent) {
    const uint16_t port = FreePort();
    Call("network_create_server", 0, port, 4);
    // With this setting network_connect returns 0 before the outcome is known, and success or
    // failure comes in a type 4 event.
    Call("network_set_config", 1, 1);
    const int32_t socket = Id(Call("network_create_socket", 0));
    EXPECT_EQ(Call("network_connect", socket, "127.0.0.1", port).real(), 0);
    EXPECT_TRUE(OfType(4).empty()) << "nothing yet";
    ASSERT_TRUE(Frames([] { return OfType(4).size() == 1; }));
    const Event done = OfType(4)[0];
    EXPECT_EQ(Names(done), (std::set<std::string>{"type", "socket", "id", "succeeded", "ip", "port"}));
    EXPECT_EQ(done.Num("socket"), socket);
    EXPECT_EQ(done.Num("id"), socket);
    EXPECT_EQ(done.Num("succeeded"), 1);
    EXPECT_EQ(done.Num("port"), port);
    EXPECT_EQ(OfType(1).size(), 1u) << "the server saw the login";

    const int32_t refused = Id(Call("network_create_socket", 0));
    // Nothing listens on this fresh port, yet the call still returns 0; only the event's succeeded
    // value of 0 tells of the refusal.
    EXPECT_EQ(Call("network_connect", refused, "127.0.0.1", FreePort()).real(), 0);
    ASSERT_TRUE(Frames([] { return OfType(4).size() == 2; }));
    EXPECT_EQ(OfType(4)[1].Num("succeeded"), 0);
}

TEST_F(NetworkSockets, AServerFullUpRefusesWithTheFarewell) {
    const uint16_t port = FreePort();
    Call("network_create_server", 0, port, 1);
    Peer first(port);
    // Lets the server take in the first peer before the second connects, so that the single place
    // is certainly the first one's.
    Frames([] { return false; }, 30);
    Peer second(port);
    Frames([] { return false; }, 30);
    // The explicit length 18 keeps the greeting's closing zero byte, which a plain literal would
    // lose in the comparison. The farewell below has no such byte.
    EXPECT_EQ(first.Read(), std::string("QV:Tomsel-Connect\0", 18)) << "the greeting";
    EXPECT_EQ(second.Read(), "QV:BYE");
    EXPECT_TRUE(second.Closed());
    EXPECT_FALSE(first.Closed(50)) << "the first stays";
    // A client that leaves before its login answer raises nothing.
    first.Close();
    Frames([] { return false; }, 50);
    // Neither peer ever answered the greeting, so there is no connect event, and hence no
    // disconnect event either.
    EXPECT_TRUE(Events().empty());
}

}  // namespace
