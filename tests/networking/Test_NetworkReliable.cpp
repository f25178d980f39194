/*
 * Tests the reliable datagram sockets: numbered messages, resends until acknowledged, grouped
 * acknowledgements and the refusal of bad or repeated datagrams. Time comes from a fake clock that
 * only the tests advance, so waits of seconds cost nothing and limits can be hit to the
 * millisecond. One test joins two sockets through a proxy that loses and reorders datagrams; the
 * others play the far side with a plain UDP socket, building datagrams by hand and reading raw
 * replies. In both cases the fixture's Frame moves the clock and then runs one network step.
 */
#include <map>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "tests/networking/Network_TestSupport.h"

using namespace nettest;

namespace {

// Microseconds. It outlives a single test, so the fixture sets it back before each one.
uint64_t g_now = 1000000;
uint64_t FakeNow() { return g_now; }

int UdpSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the system choose a free port, which PortOf reads back later.
    sockaddr_in a = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

// Takes everything waiting without blocking, one string per datagram. If asked, it also gives the
// sender of the last one; when nothing was waiting, from is left as it was.
std::vector<std::string> Drain(int fd, sockaddr_in* from = nullptr) {
    std::vector<std::string> out;
    char block[65536];
    for (;;) {
        sockaddr_in a{};
        // Set again for each datagram, because recvfrom overwrites it with the length of the
        // address.
        socklen_t n = sizeof a;
        const ssize_t got = ::recvfrom(fd, block, sizeof block, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), &n);
        // Only a negative result ends the loop: 0 is an empty datagram and is kept.
        if (got < 0) break;
        if (from) *from = a;
        out.emplace_back(block, size_t(got));
    }
    return out;
}

// Stands between two sockets of the runner: what the sender sends to its front port goes on to
// the receiver from its back port, and the answers go the other way. A stated share of the
// datagrams is dropped, and every third one held back until the next has gone (reordering).
class LossyProxy {
public:
    LossyProxy(uint16_t receiverPort, int dropPercent) : m_to(Loopback(receiverPort)), m_drop(dropPercent) {}
    ~LossyProxy() {
        ::close(front);
        ::close(back);
    }
    // The front is read first, because the sender's address is learned there and the answers at
    // the back need it. Nothing moves through the proxy between calls.
    void Pass() {
        sockaddr_in from{};
        for (const std::string& d : Drain(front, &from)) {
            m_sender = from;
            Forward(back, m_to, d);
        }
        for (const std::string& d : Drain(back)) Forward(front, m_sender, d);
    }
    int front = UdpSocket(), back = UdpSocket();
    int dropped = 0;

private:
    void Forward(int fd, const sockaddr_in& to, const std::string& d) {
        // A fixed seed repeats the same sequence of draws. The higher bits are used because the
        // low ones of such a generator repeat quickly. The first draw is 40352, and 40352 % 100 =
        // 52, so at 25 percent the first datagram passes.
        m_seed = m_seed * 214013u + 2531011u;
        if (int((m_seed >> 16) % 100) < m_drop) {
            ++dropped;
            return;
        }
        // Only survivors are counted, so without losses the order becomes 1, 2, 4, 3, 5, 7, 6. A
        // held datagram waits until another one passes, in either direction, which is why its own
        // target and socket are kept with it.
        if (++m_count % 3 == 0 && m_held.empty()) {
            m_held = d;
            m_heldTo = to;
            m_heldFd = fd;
            return;
        }
        ::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (!m_held.empty()) {
            ::sendto(m_heldFd, m_held.data(), m_held.size(), 0, reinterpret_cast<const sockaddr*>(&m_heldTo),
                     sizeof m_heldTo);
            m_held.clear();
        }
    }
    sockaddr_in m_to, m_sender{}, m_heldTo{};
    int m_drop;
    uint32_t m_seed = 12345;
    int m_count = 0, m_heldFd = -1;
    std::string m_held;
};

// Starts each test at the same fake time, before any socket exists.
class NetworkReliable : public NetworkTest {
protected:
    NetworkReliable() {
        g_now = 1000000;
        Net_SetClock(FakeNow);
    }
    // A reliable datagram socket bound to a free port.
    int32_t ReliableSocket(uint16_t* port) {
        *port = FreePort(SOCK_DGRAM);
        const int32_t id = int32_t(Call("network_create_socket_ext", 1, *port).real());
        // Option 2 switches the socket to numbered, acknowledged sending.
        Call("network_set_config", 2, id);
        return id;
    }
    // A frame, with the clock moved on by ms.
    static void Frame(int ms) {
        // The clock moves before the step, so the step already sees the new time. Inside this
        // class the name hides nettest::Frame, which builds a stream frame.
        g_now += uint64_t(ms) * 1000;
        Network_ResendTick();
    }
    static std::string Datagram(uint32_t kind, uint32_t sequence, const std::string& payload) {
        // The layout is checksum at 0, kind at 4, number at 8 and payload from 12, each number
        // with its lowest byte first. The checksum covers all that follows it. Kind 1 is a
        // message; kind 2 an acknowledgement whose payload lists numbers of 4 bytes.
        std::string body = Word(kind) + Word(sequence) + payload;
        return Word(CRC32_Buffer(body.data(), int32_t(body.size()))) + body;
    }
};

TEST_F(NetworkReliable, EveryMessageArrivesExactlyOnceThroughALossyPath) {
    uint16_t senderPort = 0, receiverPort = 0;
    const int32_t sender = ReliableSocket(&senderPort);
    const int32_t receiver = ReliableSocket(&receiverPort);
    LossyProxy proxy(receiverPort, 25);
    constexpr int kMessages = 30;
    for (int i = 0; i < kMessages; ++i) {
        const std::string text = "message " + std::to_string(i);
        // Addressed to the proxy's front and not to the receiver. The result counts the text
        // alone, without the 12 bytes put in front of it.
        EXPECT_EQ(Call("network_send_udp", sender, "127.0.0.1", PortOf(proxy.front), BufferOf(text),
                       int32_t(text.size()))
                      .real(),
                  double(text.size()));
    }
    // Two simulated minutes at most, 50 ms a frame.
    int frame = 0;
    for (; frame < 2400; ++frame) {
        // Datagrams are passed on before the step, so the receiver can read in this frame what was
        // sent in the last one.
        proxy.Pass();
        Frame(50);
        std::map<std::string, int> seen;
        for (const Event& e : OfType(3)) ++seen[e.bytes];
        // Counts different texts, so a duplicate cannot end the wait early.
        if (seen.size() == size_t(kMessages)) break;
    }
    std::map<std::string, int> seen;
    for (const Event& e : OfType(3)) {
        EXPECT_EQ(e.Num("id"), receiver);
        ++seen[e.bytes];
    }
    EXPECT_EQ(seen.size(), size_t(kMessages));
    // Lost acknowledgements make the sender repeat messages that did arrive; the receiver has to
    // recognise them, or a count would be 2.
    for (const auto& [text, count] : seen) EXPECT_EQ(count, 1) << text;
    EXPECT_GT(proxy.dropped, 0) << "the path lost datagrams";
    // Sixty frames of 50 ms are exactly 3000 ms, so finishing later means that at least one
    // message needed a resend.
    EXPECT_GT(frame, 60) << "lost messages came with their resends, three seconds on";
}

TEST_F(NetworkReliable, AVanishedPeerIsResentEveryThreeSecondsOnePerFrame) {
    uint16_t port = 0;
    const int32_t sender = ReliableSocket(&port);
    const int silent = UdpSocket();  // receives and never answers
    for (const char* text : {"a", "b", "c"})
        Call("network_send_udp", sender, "127.0.0.1", PortOf(silent), BufferOf(text), 1);
    EXPECT_EQ(Drain(silent).size(), 3u);
    // Exactly 3000 ms after the sends; a resend needs more than that, so the next millisecond sets
    // it off.
    Frame(3000);
    EXPECT_TRUE(Drain(silent).empty()) << "not before three seconds have passed";
    for (int i = 0; i < 3; ++i) {
        // All three are due from here on, but they go out at 3001, 3002 and 3003 ms, one in each
        // step.
        Frame(1);
        const std::vector<std::string> resent = Drain(silent);
        ASSERT_EQ(resent.size(), 1u) << "one a frame";
        EXPECT_EQ(resent[0].substr(12), std::string(1, char('a' + i))) << "oldest first";
    }
    Frame(1000);
    EXPECT_TRUE(Drain(silent).empty());
    // The time is now 6103 ms, more than three seconds after all three resends. All are due again,
    // yet one step still sends just one.
    Frame(2100);
    EXPECT_EQ(Drain(silent).size(), 1u) << "each waits another three seconds";
    EXPECT_EQ(Rely_PendingCount(), 3) << "entries stay until acknowledged";
    ::close(silent);
}

TEST_F(NetworkReliable, AcknowledgementsGoOutEachSecondOrAtOnceWhenTheRingFills) {
    uint16_t port = 0;
    ReliableSocket(&port);
    const int peer = UdpSocket();
    const sockaddr_in to = Loopback(port);
    auto send = [&](const std::string& d) {
        ::sendto(peer, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    auto acked = [](const std::string& d) {
        std::vector<uint32_t> numbers;
        // The listed numbers start behind the 12 bytes of header, four bytes each.
        for (size_t at = 12; at + 4 <= d.size(); at += 4)
            numbers.push_back(uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 |
                              uint32_t(uint8_t(d[at + 2])) << 16 | uint32_t(uint8_t(d[at + 3])) << 24);
        return numbers;
    };
    // Three numbers, then a second of quiet: one acknowledgement lists them.
    for (uint32_t n : {10u, 11u, 12u}) send(Datagram(1, n, "x"));
    // Reads the three messages without moving the clock, so the second of waiting starts here.
    Frame(0);
    EXPECT_TRUE(Drain(peer).empty()) << "not within the second";
    Frame(1001);
    std::vector<std::string> got = Drain(peer);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(uint8_t(got[0][4]), 2) << "an acknowledgement";
    EXPECT_EQ(acked(got[0]), (std::vector<uint32_t>{10, 11, 12}));
    // 254 numbers without a pause: the acknowledgement goes at once.
    for (uint32_t n = 100; n < 354; ++n) {
        send(Datagram(1, n, "y"));
        // Steps along the way keep at most 50 datagrams waiting in the socket. The clock stands
        // still, so the acknowledgement cannot come from the one-second timer.
        if (n % 50 == 0) Frame(0);
    }
    // Picks up 351 to 353, sent after the last step in the loop. The last of them is the 254th
    // number.
    Frame(0);
    got = Drain(peer);
    ASSERT_EQ(got.size(), 1u);
    const std::vector<uint32_t> numbers = acked(got[0]);
    ASSERT_EQ(numbers.size(), 254u);
    EXPECT_EQ(numbers.front(), 100u);
    EXPECT_EQ(numbers.back(), 353u);
    ::close(peer);
}

TEST_F(NetworkReliable, AnAcknowledgementEndsTheResendsOfItsNumberOnce) {
    uint16_t port = 0;
    const int32_t sender = ReliableSocket(&port);
    const int peer = UdpSocket();
    Call("network_send_udp", sender, "127.0.0.1", PortOf(peer), BufferOf("hi"), 2);
    Call("network_send_udp", sender, "127.0.0.1", PortOf(peer), BufferOf("ho"), 2);
    const std::vector<std::string> sent = Drain(peer);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Rely_PendingCount(), 2);
    const sockaddr_in to = Loopback(port);
    // Bytes 8 to 11 of the first datagram are its number, copied as they stand into the payload of
    // the acknowledgement. The 500 is the acknowledgement's own number.
    const std::string ack = Datagram(2, 500, sent[0].substr(8, 4));
    ::sendto(peer, ack.data(), ack.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    Frame(0);
    EXPECT_EQ(Rely_PendingCount(), 1);
    // Carries a fresh number, 501, so it is not dropped as a duplicate; what it names is a message
    // no longer pending.
    const std::string again = Datagram(2, 501, sent[0].substr(8, 4));
    ::sendto(peer, again.data(), again.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    Frame(0);
    EXPECT_EQ(Rely_PendingCount(), 1) << "a second acknowledgement changes nothing";
    Frame(3001);
    std::vector<std::string> resent, acks;
    // Byte 4 is the lowest byte of the kind, which tells resent messages from acknowledgements.
    for (const std::string& d : Drain(peer)) (uint8_t(d[4]) == 1 ? resent : acks).push_back(d);
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0].substr(12), "ho");
    ASSERT_EQ(acks.size(), 1u) << "the peer's two acknowledgements are acknowledged in turn";
    // Both are listed, even the one that had nothing left to acknowledge.
    EXPECT_EQ(acks[0].substr(12), Word(500) + Word(501));
    ::close(peer);
}

TEST_F(NetworkReliable, CorruptDuplicateAndUnknownDatagramsAreDropped) {
    uint16_t port = 0;
    const int32_t receiver = ReliableSocket(&port);
    const int peer = UdpSocket();
    const sockaddr_in to = Loopback(port);
    test::ConsoleCapture console;
    auto send = [&](const std::string& d) {
        ::sendto(peer, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        // A step after each datagram, so they are judged one by one and in this order.
        Frame(1);
    };
    std::string corrupt = Datagram(1, 7, "bad");
    // Byte 14 is the third of the payload: one flipped bit turns "bad" into "baD" while the
    // checksum stays as it was.
    corrupt[14] ^= 0x20;
    send(corrupt);
    // Uses the corrupt datagram's number again. It must be accepted, so the checksum has to be
    // checked before a number is recorded as received.
    send(Datagram(1, 7, "good"));
    send(Datagram(1, 7, "good"));
    send(Datagram(9, 8, "what"));
    send(Datagram(0, 0, "plain").erase(8, 4));  // a plain datagram: its payload starts at 8
    send("tiny");
    const std::string from = "127.0.0.1:" + std::to_string(PortOf(peer));
    std::vector<std::string> payloads;
    for (const Event& e : OfType(3)) payloads.push_back(e.bytes);
    // One "good" only: the repeat of number 7 raises no event, and neither do the malformed ones.
    EXPECT_EQ(payloads, (std::vector<std::string>{"good"}));
    const std::string lines = console.Text();
    EXPECT_NE(lines.find("RELY: crc on incoming packet from " + from + " does not match, discarding!\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Already received packet 7 from " + from + "\n"), std::string::npos);
    EXPECT_NE(lines.find("RELY: malformed packet from " + from + " (unknown type).  discarding!\n"), std::string::npos);
    (void)receiver;
    ::close(peer);
}

}  // namespace
