// libFuzzer target: bytes from a remote debugger. They reach a debugger client's socket past the
// handshake (in pieces whose size the first byte sets), are framed by the network layer's
// stream reader and handled as debugger packets in a small world of one object and two
// instances: every command, sub-command, watch program and container request the bytes make.
//
// Watch programs may loop: the interpreter's debugger service, called every 20,000 instructions
// while a debugger is attached, ends such a run with an error.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Header.h"
#include "Files/Code/Code_Main.h"
#include "Files/Code/Code_Pending.h"
#include "Files/Code/Code_RunState.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Code/Code_VariableList.h"
#include "Files/Debugger/Debugger_Internal.h"
#include "Files/Debugger/Debugger_Link.h"
#include "Files/Networking/Network_Socket.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Debug.h"
#include "Files/VM/VM_Exec.h"

namespace {

constexpr int32_t kGlobals = 91;
constexpr int32_t kInstanceVariables = 598;

// Stands in for the link in the interpreter: never pauses, and stops runs that go on too long.
class Watchdog final : public IVMDebugger {
public:
    bool LinkOpen() override { return true; }
    void Update() override {
        if (VMState* state = VM_CurrentState()) VM_Error(state, "the watch ran too long");
    }
    void PauseLoop(VMState*) override {}
    bool EvaluateCondition(const uint8_t*, int32_t, double* value) override {
        *value = 0;
        return true;
    }
    VMStepState& Step() override { return step; }
    int32_t LineOf(const VMBuffer*, int32_t) override { return -1; }
    bool NewFormat() override { return false; }
    VMStepState step;
};
Watchdog g_watchdog;

void OnPacket(tzSocket* client, const uint8_t* bytes, size_t n) { ProcessDebugPacket(client, bytes, n); }
void Ignore(tzSocket*) {}
const DebugServerHooks kHooks{OnPacket, Ignore, Ignore};

void MakeWorld() {
    Code_Variable_Init(kGlobals, kInstanceVariables, 0);
    Code_Variable_SetInstanceSlotCount(kGlobals + kInstanceVariables);
    Code_Variable_SetNewLayout(true);
    Object_InitTable();
    Room_SetCurrent(new CRoom());
    Variable_CreateGlobals(kGlobals + kInstanceVariables);
    Variable_ResetGlobalFlags();
    Instance_SetLastId(100000);
    const int32_t object = Object_Add();
    Object_Find(object)->SetName("obj_fuzz");
    Object_LinkParents();
    Room_GetCurrent()->CreateInstance(0, 0, object);
    Room_GetCurrent()->CreateInstance(16, 16, object);
}

void FreeWorld() {
    delete Room_GetCurrent();
    Room_SetCurrent(nullptr);
    Instance_DeleteAll();
    Variable_FreeGlobals();
    Object_FreeAll();
    Code_Variable_Free();
    CVariableList_FreeNodePool();
}

void Drain(int fd) {
    uint8_t chunk[65536];
    while (recv(fd, chunk, sizeof chunk, MSG_DONTWAIT) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    static bool started = [] {
        VM_Init();
        return true;
    }();
    (void)started;
    const size_t piece = size_t(data[0]) * 16 + 1;
    ++data;
    --size;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return 0;
    MakeWorld();
    VM_SetDebugger(&g_watchdog);
    tzServer server(false);
    server.type = 0;
    server.debugHooks = &kHooks;
    tzSocket client;
    client.Init(0);
    client.handle = ends[1];
    client.debug = true;
    client.loginState = 2;
    client.SocketAllocReceive(4096);
    for (size_t at = 0; at < size && client.handle >= 0 && !client.broken; at += piece) {
        const size_t n = std::min(piece, size - at);
        if (send(ends[0], data + at, n, MSG_NOSIGNAL) != ssize_t(n)) break;
        client.SocketReadStream(&server);
        Drain(ends[0]);
    }
    client.SocketCloseAll();
    close(ends[0]);
    VM_SetDebugger(nullptr);
    VM_BreakpointClearAll();
    Run_SetPaused(false);
    Run_SetPendingRoom(kPendingRoomNone);
    FreeWorld();
    return 0;
}
