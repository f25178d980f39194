// A game's instances see the networking events (7, 68) from the frame's network step and the
// HTTP event (7, 62) from the frame's asynchronous phase, with async_load holding the map only
// while the event runs. All traffic stays on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Variable_Register.h"
#include "Files/IO/Http_Request.h"
#include "Files/Networking/Network_Main.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Step.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/io/HttpTestServer.h"
#include "tests/networking/Network_TestSupport.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// Plays a loaded game inside the test process while real sockets and a small web server on this
// machine feed it events. TraceKeys registers the code that runs in an event and records chosen
// entries of the async_load map in the trace. A test fills in the file, calls Begin, starts some
// traffic through the built-ins, and lets StepUntil run frames until the expected text appears.
// The network, HTTP and data structure state is shared by the process, so the constructor and
// destructor reset it around each test.
class NetworkGame : public TracedGameTest {
protected:
    NetworkGame() {
        UseBuiltinTable();
        Variable_BuiltIn_Init();
        Ds_ResetAll();
        // Networking hands its events to this function, which passes them on to the game's
        // instances.
        Network_SetEventRunner(Run_NetworkEvent);
    }
    // This body runs before the inherited game is destroyed, so requests and sockets are shut down
    // while the game still exists.
    ~NetworkGame() override {
        Http_Shutdown();
        Network_Reset();
        Ds_ResetAll();
    }

    void Begin() {
        game.LoadAndPrepare(file);
        Run_GameStart();
    }

    static int32_t AsyncLoad(CInstance* self) {
        ScriptValue value;
        // The value has to be initialised before the getter writes to it, and the id is taken out
        // before the value is freed.
        Value_MakeUndefined(&value);
        Variable_GetByIndex(self, Variable_FindBuiltin("async_load"), kArrayNoIndex, &value);
        const int32_t id = Value_ToInt32(&value);
        Value_Free(&value);
        return id;
    }

    // Code index code traces "<self id>:<key>=<value>" of the event's map for the keys asked.
    void TraceKeys(int32_t code, std::vector<std::string> keys) {
        // The keys are captured by copy because the handler runs long after TraceKeys has
        // returned.
        LoadedGame::On(code, [this, keys](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            std::string entry = std::to_string(IdOf(self));
            const int32_t map = AsyncLoad(self);
            std::map<std::string, std::string> values;
            if (const CDS_Map* m = DsMap_Get(map))
                m->ForEach([&](const CDS_Map::Element& e) { values[nettest::Text(e.key)] = nettest::Text(e.value); });
            // Entries follow the order the keys were asked for, and a key absent from the map is
            // left out.
            for (const std::string& key : keys)
                if (values.count(key)) entry += ":" + key + "=" + values[key];
            // The buffer's bytes are added without a key, so a packet holding "ping" ends the
            // entry with ":ping".
            if (values.count("buffer"))
                if (IBuffer* b = Buffer_Get(std::stoi(values["buffer"])))
                    entry += ":" + std::string(reinterpret_cast<const char*>(b->data), size_t(b->size));
            trace.Add(entry);
        });
    }

    // Frames a millisecond apart until the trace holds the text.
    bool StepUntil(const std::string& text, int frames = 3000) {
        // The text is looked for before each frame, so no frame runs if it is already there. The
        // pause gives the traffic time to arrive, and the limit ends the wait if it never does.
        for (int i = 0; i < frames && trace.Joined().find(text) == std::string::npos; ++i) {
            Run_Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return trace.Joined().find(text) != std::string::npos;
    }
};

TEST_F(NetworkGame, InstancesWithTheNetworkingEventSeeConnectDataAndDisconnect) {
    file.Objects().Add("obj_net").AddEvent(kEventOther, 68, 1);
    // This object lacks the event, so a trace naming 100002 would mean that events reach instances
    // that did not ask for them.
    file.Objects().Add("obj_quiet");
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    TraceKeys(1, {"type", "id", "socket"});
    Begin();

    const uint16_t port = nettest::FreePort();
    const int32_t server = int32_t(fntest::Call("network_create_server", 0, port, 4).real());
    const int32_t client = int32_t(fntest::Call("network_create_socket", 0).real());
    EXPECT_EQ(fntest::Call("network_connect", client, "127.0.0.1", port).real(), 0);
    EXPECT_EQ(trace.Joined(), "100001:type=1:id=0:socket=2") << "raised inside the connecting call";
    EXPECT_EQ(AsyncLoad(Instance_FindById(100001)), -1) << "outside the event";

    // Clearing the trace keeps the wait and the comparison to what happens from here on.
    trace.Clear();
    fntest::Call("network_send_packet", client, nettest::BufferOf("ping"), 4);
    ASSERT_TRUE(StepUntil("type=3"));
    // For data, id is the accepted connection, 2. For connect and disconnect, id is the server, 0,
    // and the connection is given as socket.
    EXPECT_EQ(trace.Joined(), "100001:type=3:id=2:ping");
    trace.Clear();
    fntest::Call("network_destroy", client);
    ASSERT_TRUE(StepUntil("type=2"));
    EXPECT_EQ(trace.Joined(), "100001:type=2:id=0:socket=2");
    EXPECT_EQ(server, 0);
}

TEST_F(NetworkGame, AnHttpAnswerReachesTheGameThroughTheFrame) {
    httptest::Server web;
    web.On("/score", [](const httptest::Request&, const httptest::Connection& c) { c.Answer(200, "42"); });
    file.Objects().Add("obj_web").AddEvent(kEventOther, 62, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    TraceKeys(1, {"status", "result", "http_status"});
    Begin();
    // The call returns a request id at once; the answer comes in a later frame, which is why
    // frames have to be stepped.
    const int32_t id = int32_t(fntest::Call("http_get", web.Url("/score")).real());
    EXPECT_GE(id, 0);
    ASSERT_TRUE(StepUntil("status=0"));
    // Progress events (status 1) may come first; the last is the answer.
    EXPECT_EQ(trace.Entries().back(), "100001:status=0:result=42:http_status=200");
}

}  // namespace
