// Sockets: the packet logging switch, the per-frame service of open sockets and the socket
// table's shutdown. Networking is not offered by this runner: the null implementation
// (Network_Null.cpp) never opens a socket, so the service and the shutdown have nothing to do.
#pragma once

void Network_SetPacketLogging(bool on);  // "-networkdebug"
// Reliable-UDP resends and socket polling, once a frame.
void Network_ResendTick();
void Socket_CloseAll();                  // all 1,024 socket slots
