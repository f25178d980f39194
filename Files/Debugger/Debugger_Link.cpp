/*
 * Ties a loopback debug server to the running game, with one shared DebugLinkState holding the
 * server, step request, pending error and announce socket. Starting the server installs hooks into
 * the console, the error report and the interpreter; stopping it takes them out again. Packets
 * arrive in ServerPass, which is driven by Debug_Update, by Debug_PauseLoop while the game stands
 * still, or by the poll thread. The server's connect and disconnect hooks move the link between
 * its connected and idle states. The poll thread has to end before the server is freed, and the
 * server has to be stopped before the state is reset.
 */
#include "Files/Debugger/Debugger_Link.h"
#include "Platform/ModuleState.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_LineInfo.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_Record.h"
#include "Files/Code/Code_VMBuffer.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Debug/Debug_EventTags.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_Main.h"
#include "Files/IO/IO_State.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Networking/Network_Table.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Loop.h"
#include "Files/Run/Run_MessagePump.h"
#include "Files/Run/Run_Room.h"
#include "Files/VM/VM_Debug.h"
#include "Files/VM/VM_Exec.h"
#include "Platform/Thread.h"

namespace {

DebugLinkState g_link;
// Kept at -1 until a port is asked for; 0 cannot be the empty mark because it lets the system
// choose.
int32_t g_requestedPort = -1;

// The clock counts microseconds, so the 500000 in the checks below is half a second.
uint64_t Now() { return uint64_t(Timer_GetMicroseconds()); }

// The network pass of the debugger's server: accepts, handshakes, reads; debugger packets go to
// ProcessDebugPacket.
void ServerPass() {
    if (!g_link.server) return;
    NetworkBusyScope busy;
    g_link.server->ServerUpdate();
}

void OnPacket(tzSocket* client, const uint8_t* bytes, size_t n) { ProcessDebugPacket(client, bytes, n); }

// Once a debugger is in, the announce has done its work and its socket is given back.
void OnConnected(tzSocket*) {
    DebuggerDestroyIPSocket();
    Debug_SetConnected(true);
}

// The game is resumed here because nobody is left to do it; a pause loop waiting on this client
// ends with it.
void OnDisconnected(tzSocket*) {
    Debug_ClearBreakpoints();
    Debug_SetPaused(false);
    Debug_SetConnected(false);
}

// The server keeps a pointer to this table, so it has to outlive the server.
const DebugServerHooks kHooks{OnPacket, OnConnected, OnDisconnected};

// The interpreter's view of the link.
class LinkDebugger final : public IVMDebugger {
public:
    bool LinkOpen() override { return g_link.server != nullptr; }
    // Covers a script that runs so long that the frame loop gets no turn. With the last service at
    // 1000000, a call at 1400000 does nothing and one at 1500001 serves the link.
    void Update() override {
        if (Now() - g_link.lastService > 500000) Debug_Update();
    }
    void PauseLoop(VMState*) override { Debug_PauseLoop(); }
    bool EvaluateCondition(const uint8_t* code, int32_t length, double* value) override;
    VMStepState& Step() override { return g_link.step; }
    int32_t LineOf(const VMBuffer* code, int32_t offset) override;
    bool NewFormat() override { return Game_IsNewFormat(); }
};
LinkDebugger g_vmDebugger;

// False tells the caller that no debugger took the text. Otherwise the text is stored before the
// wait starts, because Debug_WritePausedState sends it while the game stands in the pause loop.
bool TakeError(const char* text) {
    if (!g_link.connected) return false;
    Debug_SetPendingError(text);
    Debug_PauseLoop();
    return true;
}

void CopyConsoleText(const char* text) {
    if (g_link.server) Debug_AppendLog(text);
}

// Serves the link about every 16 ms. The stop flag is read under the record's mutex, and a stop
// asked for during the sleep is seen after one more pass.
int32_t PollThreadProc(Thread* thread) {
    for (;;) {
        ServerPass();
        mutex_lock(thread->termMutex);
        const bool stop = thread->stopRequested != 0;
        mutex_unlock(thread->termMutex);
        if (stop) break;
        thread_sleep(16);
    }
    return 0;
}

}  // namespace

DebugLinkState& DebugLink() { return g_link; }

void Debug_SetRemotePort(int32_t port) { g_requestedPort = port; }

bool Debug_InitRemoteInterface() {
    // No port asked for counts as success, so start-up goes on without a debugger.
    if (g_requestedPort < 0) return true;
    return Debug_StartServer(g_requestedPort, true) >= 0;
}

// A second call returns the port already in use and ignores its arguments. The hooks go in after
// the server listens, so the failure paths have nothing to undo but the server object.
int32_t Debug_StartServer(int32_t port, bool waitForDebugger) {
    if (g_link.server) return g_link.port;
    if (port < 0 || port > 65535) return -1;
    auto* server = new tzServer(false);
    server->debugHooks = &kHooks;
    // One debugger at a time.
    if (server->ServerStart(0, port, 1) != 0) {
        delete server;
        return -1;
    }
    // With port 0 the system picks the number, so the real one is read back from the socket, where
    // it is in network byte order.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(server->mainSocket->handle, reinterpret_cast<sockaddr*>(&bound), &length);
    g_link.server = server;
    g_link.port = ntohs(bound.sin_port);
    g_link.waitForDebugger = waitForDebugger;
    // Starts the half-second count now; left at its old value, it could make the interpreter serve
    // the link at once.
    g_link.lastService = Now();
    Console_SetDebuggerCopy(CopyConsoleText);
    Error_SetDebuggerHook(TakeError);
    VM_SetDebugger(&g_vmDebugger);
    Console_Main().Output("Remote debugger listening on 127.0.0.1:%d\n", g_link.port);
    return g_link.port;
}

// The poll thread goes first because it uses the server. The pointer is then cleared before
// anything is freed, so that ServerPass and LinkOpen already see no server during the teardown.
void Debug_StopServer() {
    Debug_StopPollThread();
    if (!g_link.server) return;
    tzServer* server = g_link.server;
    g_link.server = nullptr;
    // The debugger's clients hold no socket id, so nothing else frees them.
    for (tzSocket* client : server->clients)
        if (client != server->mainSocket) Network_Discard(client);
    server->clients.clear();
    Network_Discard(server);
    // The same steps as OnDisconnected, for a debugger that was still connected when the server
    // went.
    if (g_link.connected) {
        Debug_ClearBreakpoints();
        Debug_SetPaused(false);
        Debug_SetConnected(false);
    }
    Console_SetDebuggerCopy(nullptr);
    Error_SetDebuggerHook(nullptr);
    // A different debugger installed in the meantime stays in place.
    if (VM_Debugger() == &g_vmDebugger) VM_SetDebugger(nullptr);
    g_link.port = -1;
    g_link.waitForDebugger = false;
}

bool Debug_ServerRunning() { return g_link.server != nullptr; }

void Debug_Update() {
    if (!g_link.server) return;
    g_link.lastService = Now();
    // Packets are handled between removal and installation, so a command that edits breakpoints or
    // sends bytecode runs while none is installed.
    VM_BreakpointsRemove();
    ServerPass();
    VM_BreakpointsInstall();
    // The wait ends once the game is no longer paused. The flag is cleared first, so the first
    // room is started once.
    if (g_link.waitForDebugger && !Run_IsPaused()) {
        g_link.waitForDebugger = false;
        const int32_t first = Room_First();
        if (Room_Exists(first)) {
            Run_SetPendingRoom(first);
            Run_RoomStart(first, true);
        } else {
            // Nothing to run: the game ends as it would have at its start.
            Console_Main().Output("No room to start\n");
            Run_SetPendingRoom(kPendingRoomEnd);
        }
        Run_SetPaused(false);
    }
    if (g_link.announce) PingIP();
    if (Run_IsPaused()) {
        Debug_UpdateMouseInstance();
        if (Run_IsPaused()) return;
    }
    // Paused frames have returned by now and do not count. Rates of 60 and 58 leave 118 over 2
    // frames, a mean of 59.
    g_link.fpsSum += Run_GetFpsReal();
    ++g_link.fpsCount;
}

// Blocks its caller but keeps pumping window messages and packets. It ends on a step request, a
// resume, the end of the run or the loss of the server, and makes at least one pass.
bool Debug_PauseLoop() {
    Run_SetPaused(true);
    do {
        Debug_UpdateMouseInstance();
        g_link.lastService = Now();
        Message_Pump();
        ServerPass();
        // A mode of 0 or more ends the wait even though the game is still marked paused; one
        // already set on entry ends it after the first pass.
        if (g_link.step.mode >= 0) return true;
        // Nothing to do until the debugger speaks: do not spin a core meanwhile.
        if (Run_IsPaused() && Run_IsRunning()) thread_sleep(1);
    } while (Run_IsPaused() && Run_IsRunning() && g_link.server);
    return false;
}

bool Debug_IsConnected() { return g_link.connected; }

void Debug_SetConnected(bool on) {
    g_link.connected = on;
    Console_Second().Output(on ? "Debugger connected\n" : "Debugger disconnected\n");
    // A debugger may have lifted the frame limit or started the profiler; without it the game goes
    // back to its normal pace.
    if (!on) {
        Debug_SetFrameLimit(true);
        Profiler::SetActive(false);
    }
}

void Debug_SetPaused(bool on) {
    Profiler::Suspend(on);
    Run_SetPaused(on);
    // Forgets the line and code a step was measured from, so that the next one does not compare
    // with an old place. The step mode is left alone.
    g_link.step.line = -1;
    g_link.step.code = nullptr;
    if (!on) Window_BringToFront();
}

bool Debug_WaitingForDebugger() { return g_link.waitForDebugger; }

void Debug_SetPendingError(const char* text) {
    // The flag is separate from the text, so an empty message still counts as an error; null
    // clears both.
    g_link.hasPendingError = text != nullptr;
    g_link.pendingError = text ? text : "";
}

void Debug_StartPollThread() {
    Profiler::Suspend(true);
    if (g_link.pollThread) return;
    // The thread record comes with its "TermMutex", which it frees with itself.
    auto* thread = new Thread;
    // Stored before the start and taken back if the start fails, so Debug_PollThreadRunning does
    // not report a thread that never ran.
    g_link.pollThread = thread;
    if (!thread_start(thread, PollThreadProc, nullptr)) {
        delete thread;
        g_link.pollThread = nullptr;
    }
}

void Debug_StopPollThread() {
    Thread* thread = g_link.pollThread;
    if (!thread) return;
    Profiler::Suspend(false);
    mutex_lock(thread->termMutex);
    thread->stopRequested = 1;
    mutex_unlock(thread->termMutex);
    // The mutex must be free during this wait, since the thread needs it to read the stop flag.
    // The record is deleted after the wait because the thread uses it until it ends.
    thread_wait(thread);
    delete thread;
    g_link.pollThread = nullptr;
}

bool Debug_PollThreadRunning() { return g_link.pollThread != nullptr; }

void DebuggerDestroyIPSocket() {
    if (g_link.announceSocket >= 0) {
        Console_Second().Output("DebuggerDestroyIPSocket %d\n", g_link.announceSocket);
        Network_DestroyId(g_link.announceSocket);
        g_link.announceSocket = -1;
    }
    g_link.announce = false;
}

void PingIP() {
    const uint64_t now = Now();
    // The announced flag lets the first ping out at once, whatever the clock says.
    if (g_link.announced && now - g_link.lastAnnounce < 500000) return;
    g_link.announced = true;
    g_link.lastAnnounce = now;
    Console_Second().Output("PingIP %s Port:%d\n", g_link.announceHost.c_str(), g_link.announcePort);
    const int32_t index = g_link.announceSocket;
    if (index >= 0 && index < kSocketTableSize && Network_EntryInUse(index)) {
        // The length of 8 covers the text without its terminating zero.
        const int sent = Network_SendUdpRaw(index, g_link.announceHost.c_str(), g_link.announcePort, "QVS:Ping", 8);
        Console_Second().Output("---sent= %d\n", sent);
    }
}

void Debug_UpdateMouseInstance() {
    const bool down = IO_MouseButtonDown(1, 0);
    // Only the change from up to down counts, so a held button picks once. A click on empty space
    // sets -1; without a click the earlier pick stays.
    const bool pressed = down && !g_link.lastMouseDown;
    g_link.lastMouseDown = down;
    if (!pressed) return;
    g_link.mouseInstance = -1;
    CRoom* room = Room_GetCurrent();
    if (!room) return;
    const float x = float(Input_GetDeviceMouseX(0));
    const float y = float(Input_GetDeviceMouseY(0));
    // The first hit in list order wins; depth is not compared.
    for (CInstance* instance = room->active.first; instance; instance = instance->next) {
        if (instance->marked || instance->deactivated) continue;
        if (instance->CollisionPoint(x, y, true)) {
            g_link.mouseInstance = instance->id;
            return;
        }
    }
}

int32_t Debug_MouseInstance() { return g_link.mouseInstance; }

bool Debug_FrameLimit() { return g_link.frameLimit; }
void Debug_SetFrameLimit(bool on) {
    g_link.frameLimit = on;
    Run_SetFrameWait(on);
}

void Debug_SendPacket(tzSocket* client, const uint8_t* bytes, size_t length) {
    if (!client || client->handle < 0) return;
    // A debugger that stops reading is dropped rather than holding the game up.
    if (client->SocketSendRaw(bytes, length) != long(length)) client->broken = true;
}

// Runs the condition as a watch and turns its result into a number. A string or another
// non-numeric result gives 0.0, and value is written even when the run failed, so callers need the
// returned flag as well.
bool LinkDebugger::EvaluateCondition(const uint8_t* code, int32_t length, double* value) {
    DebugReader r(code, size_t(length));
    ScriptValue result{{0}, 0, VALUE_UNSET};
    const bool ok = Debug_EvaluateWatchPacket(r, &result);
    const uint32_t kind = Value_Kind(&result);
    *value = kind == VALUE_REAL || kind == VALUE_BOOL ? result.real
             : kind == VALUE_INT32                    ? double(result.v32)
             : kind == VALUE_INT64                    ? double(result.v64)
                                                      : 0.0;
    Value_Free(&result);
    return ok;
}

// Finds the record that owns the buffer, then goes from bytecode offset to line entry, to source
// position, to line number. A missing record, table or entry gives -1.
int32_t LinkDebugger::LineOf(const VMBuffer* code, int32_t offset) {
    for (CCode* record = Code_ListHead(); record; record = record->next) {
        if (record->bytecode != code) continue;
        if (!record->lineTable || !record->lineTable->code) return -1;
        const auto* table = reinterpret_cast<const CodeLineEntry*>(record->lineTable->code);
        // A line entry takes 8 bytes, so a table of 80 bytes holds 10.
        const CodeLineEntry* entry = Code_FindLineEntry(table, record->lineTable->length / 8, offset);
        if (!entry) return -1;
        return Code_GetLineNumber(record->sourceText, entry->position);
    }
    return -1;
}

// The server is stopped while the state still names its thread and clients. Breakpoints are
// cleared again because Debug_StopServer does so only when a debugger was connected.
void Debug_ResetLink() {
    Debug_StopServer();
    Debug_ClearBreakpoints();
    g_link = DebugLinkState{};
    g_requestedPort = -1;
}

namespace {
// The constant exists so that the registration runs during static initialization.
const bool kResetRegistered = Module_RegisterReset(kLevelDebugger, Debug_ResetLink);
}  // namespace
