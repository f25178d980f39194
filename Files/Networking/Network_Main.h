// Networking: the socket table behind the 1,024 socket ids that scripts use, the network
// built-ins, the networking events (other event 68 with async_load holding a ds_map) and the
// per-frame network step. Sockets are POSIX (IPv4), non-blocking, polled on the main thread.
#pragma once

#include <cstdint>

void Network_SetPacketLogging(bool on);  // "-networkdebug"
// The per-frame network step: connects, servers and sockets are read and their events run,
// then the reliable-datagram resend tick.
void Network_ResendTick();
// Destroys the socket or server of a socket id, as network_destroy does.
void Network_DestroyId(int32_t id);
// Destroys every socket and server (shut-down).
void Socket_CloseAll();

// Marks all entries free and registers the network built-ins in their order.
void Network_Init();
// Runs event (7, 68) for every instance that has it while async_load holds the event's map;
// installed at start-up by the frame step's side.
using NetworkEventRunner = void (*)();
void Network_SetEventRunner(NetworkEventRunner runner);

// Back to the start: no sockets, default settings, no reliable-datagram state (tests).
void Network_Reset();
