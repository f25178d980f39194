// Inside the debugger area: the link's state and what the commands, value writers and the
// game-structure reply share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Files/VM/VM_Debug.h"

struct tzSocket;
struct tzServer;
struct Thread;
struct ScriptValue;
struct VMState;
class CInstance;
class DebugWriter;
class DebugReader;
class TZObjectBase;

struct DebugLinkState {
    tzServer* server = nullptr;
    int32_t port = -1;
    bool connected = false;
    bool waitForDebugger = false;
    VMStepState step;
    int32_t mouseInstance = -1;
    bool lastMouseDown = false;
    uint64_t lastService = 0;
    float fpsSum = 0.0f;
    int32_t fpsCount = 0;
    bool frameLimit = true;
    bool announce = false;
    std::string announceHost;
    int32_t announcePort = 0;
    int32_t announceSocket = -1;
    uint64_t lastAnnounce = 0;
    bool announced = false;
    bool hasPendingError = false;
    std::string pendingError;
    Thread* pollThread = nullptr;
};
DebugLinkState& DebugLink();

// Commands (one complete debugger packet from a client past the handshake).
void ProcessDebugPacket(tzSocket* client, const uint8_t* bytes, size_t length);
// The run a watch evaluates in: the run the interpreter is paused in, or null.
VMState* Debug_PausedState();
// Runs a watch program from the request; its value goes into result. False when it failed.
bool Debug_EvaluateWatchPacket(DebugReader& r, ScriptValue* result);
// Removes every breakpoint with its condition.
void Debug_ClearBreakpoints();
uint64_t Debug_MemoryInUse();

// Values, instances and containers.
void Debug_WriteValue(DebugWriter& w, const ScriptValue* value);
void Debug_WriteInstance(DebugWriter& w, CInstance* instance);
void Debug_WriteObject(DebugWriter& w, TZObjectBase* object, bool flag);
void Debug_WriteStateSummary(DebugWriter& w, int32_t flags);
void Debug_WritePausedState(DebugWriter& w, int32_t flags);
// Page of a container: kind 0 list, 1 map, 2 stack, 3 queue, 4 priority, 5 grid.
void Debug_WriteDsPage(DebugWriter& w, uint32_t kind, int32_t id, int32_t start);
bool Debug_SetDsValue(uint32_t kind, int32_t id, int32_t index, int32_t second, const ScriptValue* value);
// A handle that earlier replies wrote for an array or a script object, when it names a live one.
ScriptValue* Debug_FindArrayHolder(uint64_t handle);
TZObjectBase* Debug_FindObject(uint64_t handle);

// The game-structure reply.
void Debug_SendGameStructure(tzSocket* client);
