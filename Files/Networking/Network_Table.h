// Inside the networking area: the socket table and the networking events, as the socket
// objects and the reliable layer use them.
#pragma once

#include <cstddef>
#include <cstdint>

struct tzSocket;
struct tzServer;

constexpr int32_t kSocketTableSize = 1024;

int32_t Network_AllocSocketSlot();
// Puts an accepted client's socket into its entry.
void Network_SetClientSlot(int32_t id, tzSocket* socket);
// Frees the entry whose socket this is; the index, or -1.
int32_t Network_FreeSocketSlot(tzSocket* socket);
// The socket of an entry in use (a server entry: its main socket); null otherwise.
tzSocket* Network_EntrySocket(int32_t id);
bool Network_EntryInUse(int32_t id);
void Network_ProcessServers();

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, const char* address, bool connected);
void Network_PostConnectResult(int32_t id, bool succeeded);
void Network_PostDataEvent(int32_t id, int32_t buffer, int32_t size);
// A client socket whose peer broke the framing: type 2 with the socket's own id.
void Network_PostClosedEvent(tzSocket* socket);

// The datagram send of network_send_udp_raw, also used by the reliable layer: the bytes go to
// host:port on the entry's socket; the datagram's length or a negative code.
int Network_SendUdpRaw(int32_t id, const char* host, int32_t port, const void* bytes, size_t length);

// Deletion of sockets and servers is put off while the network step runs (an event may
// destroy the socket being read).
struct NetworkBusyScope {
    NetworkBusyScope();
    ~NetworkBusyScope();
    NetworkBusyScope(const NetworkBusyScope&) = delete;
    NetworkBusyScope& operator=(const NetworkBusyScope&) = delete;
};
void Network_Discard(tzSocket* socket);
void Network_Discard(tzServer* server);

// ---- reliable datagrams
// The payload bytes sent, or a negative code.
int Rely_SendReliable(int32_t id, const char* host, int32_t port, int32_t buffer, int32_t size);
// The payload of a verified datagram to deliver (its offset into the datagram), or -1.
int32_t Rely_Receive(int32_t id, const uint8_t* datagram, size_t length, const char* address, int32_t port);
void Rely_Tick();
void Rely_Reset();
int32_t Rely_PendingCount();
