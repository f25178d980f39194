#include "Files/Networking/Network_Main.h"

void Network_SetPacketLogging(bool) {}
void Socket_CloseAll() {}
