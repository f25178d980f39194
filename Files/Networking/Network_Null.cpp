/*
 * Gives packet logging, the per-frame step and close-all empty bodies.
 */
#include "Files/Networking/Network_Main.h"

void Network_SetPacketLogging(bool) {}
void Network_ResendTick() {}
void Socket_CloseAll() {}
