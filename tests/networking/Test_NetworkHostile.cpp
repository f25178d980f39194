/*
 * Feeds malformed, cut-off, oversized and very numerous frames to a raw server, and once to a
 * client socket, and checks what events come out and how much memory is held. A frame is a 12-byte
 * header, made of a marker, the number 12 and the payload length, followed by the payload. In the
 * events, type 1 is a connection, 2 its end and 3 data. SetUp leaves one connected peer, which
 * most tests use directly and the first one keeps as a bystander. Frames runs the network until
 * the expected events have arrived.
 */
#include <string>
#include <vector>

#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "tests/networking/Network_TestSupport.h"

using namespace nettest;

namespace {

// A raw server on a free port with one plain peer connected to it; the peer's entry id.
class NetworkHostile : public NetworkTest {
protected:
    // Done here and not in a constructor because the ASSERT macros need a function returning void.
    // The server has to listen before the peer connects, and the connection event then gives the
    // entry id of the client.
    void SetUp() override {
        port = FreePort();
        ASSERT_EQ(Call("network_create_server_raw", 0, port, 8).real(), 0);
        peer = std::make_unique<Peer>(port);
        ASSERT_TRUE(Frames([] { return OfType(1).size() == 1; }));
        client = OfType(1)[0].Num("socket");
    }
    uint16_t port = 0;
    std::unique_ptr<Peer> peer;
    int32_t client = -1;
};

TEST_F(NetworkHostile, ImpossibleLengthsCloseThatConnectionWithAnEvent) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The second length is negative when read as a signed 32-bit number; the third is just one
    // past the limit and guards the comparison itself.
    const Case cases[] = {
        {"4 GB", Header(0xFFFFFFFFu) + "xx"},
        {"negative", Header(0x80000000u)},
        {"past the largest frame", Header(kMaxFramePayload + 1)},
    };
    for (const Case& c : cases) {
        // Cleared each time round, so a count of one means the connection made in this round and
        // not an earlier one.
        Events().clear();
        Peer hostile(port);
        ASSERT_TRUE(Frames([] { return OfType(1).size() == 1; })) << c.name;
        // Kept from the connection event, to prove that the entry closed is this one and not the
        // bystander's.
        const int32_t id = OfType(1)[0].Num("socket");
        ASSERT_TRUE(hostile.Send(c.bytes)) << c.name;
        ASSERT_TRUE(Frames([] { return OfType(2).size() == 1; })) << c.name;
        EXPECT_EQ(OfType(2)[0].Num("socket"), id) << c.name;
        EXPECT_TRUE(OfType(3).empty()) << c.name;
        EXPECT_TRUE(hostile.Closed()) << c.name;
        EXPECT_EQ(Network_EntrySocket(id), nullptr) << c.name << ": its entry is free";
    }
    // The well-behaved client is untouched.
    ASSERT_TRUE(peer->Send(Frame("still here")));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 1; }));
    EXPECT_EQ(OfType(3)[0].bytes, "still here");
}

TEST_F(NetworkHostile, EmptyFramesAndGarbageAfterAFrame) {
    // The word "garbage" is shorter than a header but does not begin like one, so it is delivered
    // at once instead of waiting for more bytes.
    ASSERT_TRUE(peer->Send(Frame("") + Frame("one") + "garbage"));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 2; }));
    EXPECT_EQ(OfType(3)[0].bytes, "one") << "an empty frame raises nothing";
    EXPECT_EQ(OfType(3)[1].bytes, "garbage") << "bytes without a header are raw data";
    EXPECT_FALSE(peer->Closed(20));
}

TEST_F(NetworkHostile, ATruncatedHeaderThenCloseIsReadAsRawBytes) {
    // Seven of the twelve header bytes: the whole marker and three bytes of the next number. That
    // still fits the start of a header, so the receiver has to wait.
    const std::string cut = Header(5).substr(0, 7);
    ASSERT_TRUE(peer->Send(cut));
    Frames([] { return false; }, 30);
    EXPECT_TRUE(OfType(3).empty()) << "the rest of the header may still come";
    peer->Close();
    ASSERT_TRUE(Frames([] { return OfType(2).size() == 1; }));
    // Once the connection has ended the header cannot be completed, so the waiting bytes are
    // handed over as data and not lost.
    ASSERT_EQ(OfType(3).size(), 1u);
    EXPECT_EQ(OfType(3)[0].bytes, cut);
}

TEST_F(NetworkHostile, AFloodOfTinyFramesIsDeliveredWithBoundedMemory) {
    constexpr int kCount = 10000;
    std::string flood;
    for (int i = 0; i < kCount; ++i) flood += Frame(std::string(1, char('a' + i % 26)));
    // The flood is 10000 frames of 13 bytes, 130000 in all, and is sent before this test runs
    // another network step.
    ASSERT_TRUE(peer->Send(flood));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == size_t(kCount); }, 10000));
    // Frame 27 carries letter 27 % 26 = 1, which is "b", so the order survived past the first run
    // through the alphabet.
    EXPECT_EQ(OfType(3)[27].bytes, "b");
    const tzSocket* socket = Network_EntrySocket(client);
    ASSERT_NE(socket, nullptr);
    // The bound is about half of the flood, so frames already delivered must leave the receive
    // buffer.
    EXPECT_LE(socket->receive.size(), 65536u);
    EXPECT_EQ(Buffer_TableCapacity() <= 64, true) << "each event's buffer is freed at once";
}

TEST_F(NetworkHostile, AnAnnouncedLargeFrameCostsOnlyWhatHasArrived) {
    // Announces the largest length allowed, so the header is accepted, but sends only 100 bytes of
    // it.
    ASSERT_TRUE(peer->Send(Header(kMaxFramePayload) + std::string(100, 'x')));
    Frames([] { return false; }, 30);
    const tzSocket* socket = Network_EntrySocket(client);
    ASSERT_NE(socket, nullptr);
    EXPECT_TRUE(OfType(3).empty()) << "the rest of the frame may still come";
    EXPECT_LE(socket->receive.size(), 65536u) << "a 12-byte header reserves nothing";
}

TEST_F(NetworkHostile, AFrameGrowingPastTheFirstBlockArrivesWhole) {
    std::string payload(300000, '\0');
    // A period of 23 does not divide a power of two: a block of 65536 bytes put in the wrong place
    // shifts the letters by 9 and the comparison fails.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = char('a' + i % 23);
    ASSERT_TRUE(peer->Send(Frame(payload) + Frame("after")));
    ASSERT_TRUE(Frames([] { return OfType(3).size() == 2; }, 2000));
    EXPECT_EQ(OfType(3)[0].bytes, payload);
    // The small frame behind the large one arrives intact only if exactly the large frame's bytes
    // were consumed.
    EXPECT_EQ(OfType(3)[1].bytes, "after");
}

TEST_F(NetworkHostile, AClientSocketFedAnImpossibleHeaderIsClosedWithAnEvent) {
    // This time the runner is the client of a hostile server.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    const int32_t socket = int32_t(Call("network_create_socket", 0).real());
    // The connect succeeds before accept is called, because the system completes it in the
    // listener's queue.
    EXPECT_EQ(Call("network_connect_raw", socket, "127.0.0.1", PortOf(listener)).real(), 0);
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    const std::string bytes = Header(0xFFFFFFF0u);
    ::send(accepted, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ASSERT_TRUE(Frames([] { return OfType(2).size() == 1; }));
    EXPECT_EQ(OfType(2)[0].Num("socket"), socket);
    EXPECT_EQ(OfType(2)[0].Num("id"), socket);
    // The script created this socket itself, so its entry stays until destroyed and only the
    // handle is gone. The server's clients in the first test lose the whole entry.
    EXPECT_EQ(Network_EntrySocket(socket)->handle, -1);
    ::close(accepted);
    ::close(listener);
}

}  // namespace
