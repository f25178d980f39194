// Reliable datagrams: numbered, checksummed datagrams kept for resending until the peer
// acknowledges them; each peer gets the list of numbers received from it about once a second.
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"

namespace {

// A datagram starts with a checksum word and a kind word. kData and kAck add a sequence word,
// making 12 header bytes against 8 for kPlain.
enum Kind : uint32_t { kPlain = 0, kData = 1, kAck = 2 };
// Keeps ring positions within 0 to 254, so they fit the uint8_t indices of Peer.
constexpr int kRing = 255;
constexpr uint64_t kAckInterval = 1000000;     // 1.0 s
constexpr uint64_t kResendInterval = 3000000;  // 3.0 s

// One sender as seen through one socket. The ring holds the last 255 numbers received; those from
// ackedUpTo up to writeIndex still have to be acknowledged. Unused cells are 0, which is no early
// number because numbering starts at 1.
struct Peer {
    std::string address;
    int32_t port;
    int32_t socketId;
    uint32_t ring[kRing];
    uint8_t ackedUpTo;
    uint8_t writeIndex;
    uint64_t lastAck;
};

// Owns its datagram buffer, but has no destructor: whoever drops an entry must delete the buffer
// too.
struct Resend {
    int32_t sequence;
    int32_t datagram;  // buffer id
    std::string address;
    int32_t port;
    int32_t socketId;
    uint64_t sent;
};

uint32_t g_sequence = 1;
std::vector<std::unique_ptr<Peer>> g_peers;  // in order of first contact
std::list<Resend> g_resends;                 // oldest send first

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Adding kRing handles the wrap: with writeIndex 3 and ackedUpTo 250 it gives (3 - 250 + 255) %
// 255 = 8, cells 250 to 254 and 0 to 2.
int Unacknowledged(const Peer& peer) { return (int(peer.writeIndex) - int(peer.ackedUpTo) + kRing) % kRing; }

// Builds a datagram of the kind around the payload in a new buffer_fast buffer: the header,
// the payload, the CRC of everything after the first word, then the header again with it.
int32_t BuildDatagram(uint32_t kind, uint32_t sequence, const uint8_t* payload, int32_t size) {
    const int32_t buffer = Buffer_Create(size + 12, 3, 1);
    IBuffer* b = Buffer_Get(buffer);
    if (!b) return -1;
    uint32_t header[3] = {0, kind, sequence};
    b->Write(header, 4, 3);
    if (size > 0) b->Write(payload, 1, size);
    // The checksum leaves out its own word. For a 100-byte payload the buffer has 112 bytes and
    // 108 of them are covered.
    header[0] = CRC32_Buffer(b->data + 4, size + 8);
    b->Seek(0, 0);
    b->Write(header, 4, 3);
    // The second header write ended at byte 12, so the full length is noted here; sending and
    // resending go by usedSize.
    b->NoteUsed(int64_t(size) + 12);
    return buffer;
}

// Takes over the datagram buffer, which then belongs to the resend queue.
int SendQueued(int32_t id, const char* host, int32_t port, int32_t datagram, uint32_t sequence) {
    IBuffer* b = Buffer_Get(datagram);
    const int result = b ? Network_SendUdpRaw(id, host, port, b->data, size_t(b->usedSize)) : -1;
    // Queued all the same: a failed send is tried again.
    g_resends.push_back(Resend{int32_t(sequence), datagram, host ? host : "", port, id, Net_Now()});
    return result;
}

// An acknowledgement has a number and is queued like data, so it too is resent until the peer
// lists it.
int SendAckPacket(int32_t id, const std::string& address, int32_t port, const std::vector<uint8_t>& list) {
    const uint32_t sequence = g_sequence++;
    const int32_t datagram = BuildDatagram(kAck, sequence, list.data(), int32_t(list.size()));
    if (datagram < 0) return -1;
    return SendQueued(id, address.c_str(), port, datagram, sequence);
}

void FlushAcks(Peer& peer) {
    const int count = Unacknowledged(peer);
    if (count == 0) return;
    std::vector<uint8_t> list(size_t(count) * 4);
    for (int k = 0, at = peer.ackedUpTo; k < count; ++k, at = (at + 1) % kRing)
        for (int b = 0; b < 4; ++b) list[size_t(k) * 4 + size_t(b)] = uint8_t(peer.ring[at] >> (8 * b));
    SendAckPacket(peer.socketId, peer.address, peer.port, list);
    // Counted as acknowledged once sent. Should the list get lost, its own resend covers it.
    peer.ackedUpTo = peer.writeIndex;
    peer.lastAck = Net_Now();
}

// False for a number already received from this peer.
bool RecordReceived(int32_t id, const char* address, int32_t port, uint32_t sequence) {
    Peer* peer = nullptr;
    for (const auto& p : g_peers)
        if (p->address == address && p->port == port && p->socketId == id) peer = p.get();
    if (peer) {
        // The whole ring is searched, acknowledged cells included, so a repeat is noticed as long
        // as its number has not been overwritten.
        for (uint32_t seen : peer->ring)
            if (seen == sequence) {
                Console_Main().Output("Already received packet %d from %s:%d\n", int(sequence), address, port);
                return false;
            }
    } else {
        g_peers.push_back(std::make_unique<Peer>(Peer{address, port, id, {}, 0, 0, Net_Now()}));
        peer = g_peers.back().get();
    }
    peer->ring[peer->writeIndex] = sequence;
    peer->writeIndex = uint8_t((peer->writeIndex + 1) % kRing);
    // Sends the list early at 254 waiting numbers. One more would bring writeIndex round to
    // ackedUpTo, and the count would read 0.
    if (Unacknowledged(*peer) >= kRing - 1) FlushAcks(*peer);
    return true;
}

// The number alone identifies the entry, because one counter serves all peers. False means it is
// not queued, as when it was acknowledged before.
bool AckReceived(uint32_t sequence) {
    for (auto it = g_resends.begin(); it != g_resends.end(); ++it) {
        if (uint32_t(it->sequence) != sequence) continue;
        Buffer_Delete(it->datagram);
        g_resends.erase(it);
        return true;
    }
    return false;
}

}  // namespace

// The result counts payload only: 112 bytes sent gives 100. If no more than the header went out it
// is -4. Even after a negative send result the datagram stays queued for another try.
int Rely_SendReliable(int32_t id, const char* host, int32_t port, int32_t buffer, int32_t size) {
    const uint32_t sequence = g_sequence++;
    IBuffer* source = Buffer_Get(buffer);
    if (!source) return -1;
    const int32_t datagram = BuildDatagram(kData, sequence, source->data, size);
    if (datagram < 0) return -1;
    const int result = SendQueued(id, host, port, datagram, sequence);
    if (result < 0) return result;
    if (result <= 12) return -4;
    return result - 12;
}

// Returns the offset at which the payload starts, or -1 when there is nothing to pass on, as for
// damaged, repeated and acknowledgement datagrams.
int32_t Rely_Receive(int32_t id, const uint8_t* datagram, size_t length, const char* address, int32_t port) {
    // The first test makes byte 4, the kind, readable before the second one looks at it.
    if (length < 8 || (length < 12 && (datagram[4] == kData || datagram[4] == kAck))) {
        Console_Main().Output("RELY: short packet from %s:%d, discarding!\n", address, port);
        return -1;
    }
    if (CRC32_Buffer(datagram + 4, int32_t(length - 4)) != Word(datagram)) {
        Console_Main().Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address, port);
        return -1;
    }
    switch (datagram[4]) {
        case kPlain:
            return 8;
        case kData:
            return RecordReceived(id, address, port, Word(datagram + 8)) ? 12 : -1;
        case kAck:
            // A repeated list is skipped. Otherwise each full four-byte number after the header
            // removes one queued datagram.
            if (RecordReceived(id, address, port, Word(datagram + 8)))
                for (size_t at = 12; at + 4 <= length; at += 4) AckReceived(Word(datagram + at));
            return -1;
        default:
            Console_Main().Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address, port);
            return -1;
    }
}

void Rely_Tick() {
    const uint64_t now = Net_Now();
    for (const auto& peer : g_peers)
        if (now - peer->lastAck > kAckInterval) FlushAcks(*peer);
    // New and resent entries go to the back, so only the front is examined and at most one
    // datagram is resent per call.
    if (g_resends.empty() || now - g_resends.front().sent <= kResendInterval) return;
    Resend entry = std::move(g_resends.front());
    g_resends.pop_front();
    tzSocket* socket = Network_EntrySocket(entry.socketId);
    IBuffer* b = Buffer_Get(entry.datagram);
    if (!socket || !b) {
        // Its socket is gone: nothing will ever send it again.
        Buffer_Delete(entry.datagram);
        return;
    }
    socket->SocketSendTo(entry.address.c_str(), entry.port, b->data, size_t(b->usedSize), false);
    entry.sent = now;
    g_resends.push_back(std::move(entry));
}

void Rely_Reset() {
    // The list only stores buffer ids, so clearing it alone would leave the buffers behind.
    for (const Resend& r : g_resends) Buffer_Delete(r.datagram);
    g_resends.clear();
    g_peers.clear();
    g_sequence = 1;
}

int32_t Rely_PendingCount() { return int32_t(g_resends.size()); }
