// The remote-debugger link: a TCP server on the loopback address whose clients, once past the
// network layer's handshake, send framed commands (pause, resume, step, breakpoints, requests for
// game state) and receive replies built from the live game. The frame loop serves it every tick;
// a breakpoint or a runtime error waits in its pause loop; a modal dialog leaves it to a poll
// thread. Nothing starts it unless the command line asks for it ("-remotedebug").
#pragma once

#include <cstdint>
#include <string>

struct tzSocket;

constexpr uint32_t kDebugMagic = 0xBE11C0DEu;
constexpr uint32_t kDebugRequestMark = 44;

// "-remotedebug": the port of the debugger's server (0 lets the system choose); the game then
// waits for a debugger before its first room.
void Debug_SetRemotePort(int32_t port);
// The start-up step: makes the server when a port was asked for. False when it could not listen.
bool Debug_InitRemoteInterface();
// Makes the server on 127.0.0.1:port now (tests); the port it listens on, or -1.
int32_t Debug_StartServer(int32_t port, bool waitForDebugger);
void Debug_StopServer();
bool Debug_ServerRunning();

// The per-frame service (also while paused).
void Debug_Update();
// Stops the game until the debugger resumes or steps; true when a step was asked for.
bool Debug_PauseLoop();
bool Debug_IsConnected();
void Debug_SetConnected(bool on);
void Debug_SetPaused(bool on);
bool Debug_WaitingForDebugger();
// The runtime error report hands its text over while it waits in the pause loop.
void Debug_SetPendingError(const char* text);

void Debug_StartPollThread();
void Debug_StopPollThread();
bool Debug_PollThreadRunning();

// The UDP announce: "QVS:Ping" to host:port through a socket of the network table, twice a
// second while no debugger is connected.
void DebuggerDestroyIPSocket();
void PingIP();

void Debug_UpdateMouseInstance();
int32_t Debug_MouseInstance();

// The frame-rate limit: cleared by a status request that asks the game to run unthrottled.
bool Debug_FrameLimit();
void Debug_SetFrameLimit(bool on);

void Debug_SendPacket(tzSocket* client, const uint8_t* bytes, size_t length);

// Back to the start: no server, no client, no state (tests).
void Debug_ResetLink();
