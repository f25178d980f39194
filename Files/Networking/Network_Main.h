// Sockets: the packet logging switch and the socket table's shutdown. Stand-in until the
// network module is built.
#pragma once

void Network_SetPacketLogging(bool on);  // "-networkdebug"
void Socket_CloseAll();                  // all 1,024 socket slots
