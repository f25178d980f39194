// The asynchronous-event queue and the frame step's asynchronous phase: results posted from other
// threads reach every instance with the event in the next frame, with async_load holding their
// map, which is freed after the event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <thread>

#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Variable_Register.h"
#include "Files/Run/Run_Command.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Step.h"
#include "tests/object/Game_TestSupport.h"

using namespace test;

namespace {

// "key=value,..." of a map, keys sorted; "<none>" when the id names no map.
std::string MapText(int32_t id) {
    const CDS_Map* map = DsMap_Get(id);
    if (!map) return "<none>";
    std::vector<std::string> pairs;
    map->ForEach([&](const CDS_Map::Element& e) {
        ScriptValue* value = const_cast<ScriptValue*>(&e.value);
        // String values go in as they are and other kinds through ToText, so 3 and "3" look the
        // same in the result.
        pairs.push_back(std::string(Value_StringText(&e.key)) + "=" +
                        (Value_Kind(value) == VALUE_STRING ? std::string(Value_StringText(value)) : ToText(value)));
    });
    // Sorting makes the expected texts independent of the order in which ForEach visits the
    // elements; "group_id=3" comes before "type=audiogroup_load" even though it was added second.
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const std::string& p : pairs) text += (text.empty() ? "" : ",") + p;
    return text;
}

// Posts a map with one numeric entry; the null third field of the pair selects the number over a
// string. The queue takes over the map and frees it after the event, so callers don't destroy it.
// The result is the request's id, which counts up from 0 together with the ids of kept requests.
int32_t PostNumber(const char* key, double value, int32_t subtype) {
    const DsMapPair pair{key, value, nullptr};
    return Async_PostMapEvent(DsMap_CreateFromPairs(1, &pair), subtype);
}

// Each test builds its game in file, sets the event code, calls Begin and then runs single frames
// with Run_Step. The map table is reset before and after, so ids start at 0 and no map leaks into
// another test; one test relies on its first map having id 0.
class AsyncEvents : public TracedGameTest {
protected:
    AsyncEvents() {
        Variable_BuiltIn_Init();
        Ds_ResetAll();
    }
    ~AsyncEvents() override { Ds_ResetAll(); }

    // Call it after the objects and rooms have been added to file, because this is where the file
    // is loaded.
    void Begin() {
        game.LoadAndPrepare(file);
        Run_GameStart();
    }

    // The built-in variable async_load as the instance reads it.
    static int32_t AsyncLoad(CInstance* self) {
        ScriptValue value;
        // The value is given a defined state before the getter writes to it, and is freed once the
        // id has been taken out. The id is -1 outside an event.
        Value_MakeUndefined(&value);
        Variable_GetByIndex(self, Variable_FindBuiltin("async_load"), kArrayNoIndex, &value);
        const int32_t id = Value_ToInt32(&value);
        Value_Free(&value);
        return id;
    }

    // Code index code traces "<what> <self id> <async_load's map>" and remembers the map id.
    void TraceAsync(int32_t code, const std::string& what) {
        // The code runs long after this call returns, so the lambda holds its own copy of what.
        LoadedGame::On(code, [this, what](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
            seenMap = AsyncLoad(self);
            trace.Add(what + " " + std::to_string(IdOf(self)) + " " + MapText(seenMap));
        });
    }

    // Starts at -2, which is neither a map id nor the -1 read outside an event, so a handler that
    // never ran can be told apart.
    int32_t seenMap = -2;
};

TEST_F(AsyncEvents, AnEventPostedFromAnotherThreadRunsInTheNextFrameForEveryInstanceWithIt) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(kEventOther, kAsyncSaveLoad, 1);
    file.Objects().Add("obj_b");  // has no such event
    Writer::Room& room = file.Rooms().Add("rm");
    room.AddInstance(0, 0, 0).id = 100001;
    room.AddInstance(1, 0, 0).id = 100002;
    room.AddInstance(0, 0, 0).id = 100003;
    TraceAsync(1, "loaded");
    Begin();

    std::thread loader([] {
        const DsMapPair pairs[] = {{"type", 0, "audiogroup_load"}, {"group_id", 3, nullptr}};
        Async_PostMapEvent(DsMap_CreateFromPairs(2, pairs), kAsyncSaveLoad);
    });
    // Joining first makes sure that the event is queued before the frame starts; otherwise the
    // step could run ahead of the post.
    loader.join();
    EXPECT_EQ(trace.Joined(), "") << "nothing runs until the frame's asynchronous phase";
    Run_Step();
    EXPECT_EQ(trace.Joined(),
              "loaded 100001 group_id=3,type=audiogroup_load loaded 100003 group_id=3,type=audiogroup_load");
    EXPECT_EQ(DsMap_Get(seenMap), nullptr) << "the map lives only for the event";
    EXPECT_EQ(AsyncLoad(Instance_FindById(100001)), -1) << "outside the event";
    trace.Clear();
    Run_Step();
    EXPECT_EQ(trace.Joined(), "") << "raised once";
}

TEST_F(AsyncEvents, EventCodePostsIntoTheSameDrainWhileAnotherThreadWaitsForTheNextFrame) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, kAsyncHttp, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    std::thread poster;
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        // Takes the id straight from the asynchronous state instead of reading the built-in
        // variable through an instance.
        const std::string map = MapText(Async_MapIds().load);
        trace.Add(map);
        // Only the first event posts more. Without this check, each handled event would queue
        // another and the drain would not end.
        if (map == "n=1") {
            PostNumber("n", 2, kAsyncHttp);  // from event code: handled in this drain
            // From another thread: it waits for the lock that the drain holds.
            poster = std::thread([] { PostNumber("n", 3, kAsyncHttp); });
        }
    });
    Begin();
    PostNumber("n", 1, kAsyncHttp);
    Run_Step();
    // The join has to wait until the step has returned: inside the handler it would deadlock,
    // since the poster needs the lock that the drain holds. After it, n=3 is certain to be queued
    // for the second step.
    poster.join();
    EXPECT_EQ(trace.Joined(), "n=1 n=2");
    Run_Step();
    EXPECT_EQ(trace.Joined(), "n=1 n=2 n=3");
}

TEST_F(AsyncEvents, TheQueueSurvivesARoomChangeAndDeliversInTheNewRoom) {
    Writer::Object& o = file.Objects().Add("obj_a");
    o.AddEvent(kEventOther, kAsyncDialog, 1);
    o.AddEvent(kEventStep, 0, 2);
    file.Rooms().Add("rm0").AddInstance(0, 0, 0).id = 100001;
    file.Rooms().Add("rm1").AddInstance(0, 0, 0).id = 100002;
    TraceAsync(1, "dialog");
    LoadedGame::On(2, [](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        // The room check lets the step event ask for the change once; in room 1 the frame runs
        // through to its asynchronous phase.
        if (Run_CurrentRoom() == 0) Command_RoomGoto(1);
    });
    Begin();
    PostNumber("status", 1, kAsyncDialog);
    Run_Step();  // the room change cuts the frame short before the asynchronous phase
    EXPECT_EQ(trace.Joined(), "");
    // The step only leaves the change pending, so the test carries it out itself. The event then
    // reaches 100002, the instance of the new room, and not 100001, which was there when it was
    // posted.
    SwitchRoom(1);
    Run_Step();
    EXPECT_EQ(trace.Joined(), "dialog 100002 status=1");
}

TEST_F(AsyncEvents, SubtypesWithoutAQueuedEventRunNothingButStillFreeTheMap) {
    Writer::Object& o = file.Objects().Add("obj_a");
    // The object does have code for these subtypes, so an empty trace shows that the queue skips
    // them, not that nobody listens.
    for (int32_t subtype : {65, 66, 68}) o.AddEvent(kEventOther, subtype, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    TraceAsync(1, "ran");
    Begin();
    std::vector<int32_t> maps;
    for (int32_t subtype : {65, 66, 68}) {
        maps.push_back(DsMap_Create());
        Async_PostMapEvent(maps.back(), subtype);
    }
    Run_Step();
    EXPECT_EQ(trace.Joined(), "");
    for (int32_t map : maps) EXPECT_EQ(DsMap_Get(map), nullptr) << map;
    // The first request of a test has id 0; its record must be gone along with its map.
    EXPECT_EQ(Async_FindRequest(0), nullptr);
}

TEST_F(AsyncEvents, AScriptThatDestroysTheMapLeavesNothingForTheQueueToFree) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, kAsyncHttp, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        DsMap_Destroy(Async_MapIds().load);
    });
    Begin();
    // Takes id 0, and posted takes 1. After the event the two new maps must get 1 and then 2: a
    // map freed twice could hand out 1 again, and a wrong free could take 0.
    const int32_t kept = DsMap_Create();
    const int32_t posted = DsMap_Create();
    Async_PostMapEvent(posted, kAsyncHttp);
    Run_Step();
    EXPECT_EQ(DsMap_Get(posted), nullptr);
    EXPECT_NE(DsMap_Get(kept), nullptr) << "no other map is touched";
    EXPECT_EQ(DsMap_Create(), posted) << "the freed id is free once";
    EXPECT_EQ(DsMap_Create(), posted + 1);
}

TEST_F(AsyncEvents, AMapMadeInTheEventWithTheFreedIdIsKept) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, kAsyncHttp, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    int32_t made = -1;
    LoadedGame::On(1, [&](CInstance* self, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        // The event's map has id 0. Once it is destroyed, the new map gets 0 as well, so the id
        // alone can't tell the queue whether the map it finds after the event is still the one it
        // posted.
        DsMap_Destroy(AsyncLoad(self));
        made = DsMap_Create();  // takes the lowest free id: the one just freed
        DsMap_AddReal(made, "kept", 1);
    });
    Begin();
    PostNumber("n", 1, kAsyncHttp);
    Run_Step();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(MapText(made), "kept=1") << "the script's new map is not the event's";
}

// A request that a producer keeps and finishes itself, as HTTP and dialogs do.
struct Kept {
    int32_t made = 0;
    int32_t released = 0;
};
// Builds the event's map when the request has finished, hands its id back through map and returns
// the subtype to raise. The queue frees the map after the event, as it does for posted ones.
int32_t KeptComplete(HTTP_REQ_CONTEXT* request, void* user, int32_t* map) {
    ++static_cast<Kept*>(user)->made;
    const DsMapPair pairs[] = {{"id", double(request->id), nullptr}, {"status", double(request->status), nullptr}};
    *map = DsMap_CreateFromPairs(2, pairs);
    return kAsyncHttp;
}
void KeptRelease(HTTP_REQ_CONTEXT* request) { ++static_cast<Kept*>(request->user)->released; }

TEST_F(AsyncEvents, KeptRequestsGoFirstNewestFirstThenPostedEventsInOrder) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, kAsyncHttp, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    LoadedGame::On(1, [&](CInstance*, CInstance*, ScriptValue*, int32_t, ScriptValue**) {
        trace.Add(MapText(Async_MapIds().load));
    });
    Begin();
    Kept kept;
    EXPECT_EQ(PostNumber("posted", 0, kAsyncHttp), 0);
    // The constructor puts the record in the queue by itself, with the next id: the posted events
    // take 0 and 3, these two take 1 and 2.
    auto* first = new HTTP_REQ_CONTEXT("http://a", 4, KeptComplete, KeptRelease, &kept, false);
    auto* second = new HTTP_REQ_CONTEXT("http://b", 0, KeptComplete, KeptRelease, &kept, false);
    EXPECT_EQ(PostNumber("posted", 3, kAsyncHttp), 3);
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(first->data[3], 0xFF);
    EXPECT_EQ(first->content_length, -1);
    EXPECT_NE(DsMap_Get(first->headers_map), nullptr) << "every record holds a map id";

    // Running records stay; a downloading one gives a progress event in every frame.
    first->state = eAsync_Downloading;
    first->length = 10;
    first->content_length = 40;
    // Only first gives a progress event, since second is neither downloading nor finished. The
    // status=1 in that map marks progress and isn't the request's own status, which is still 200.
    Run_Step();
    EXPECT_EQ(trace.Joined(),
              "contentLength=40,id=1,sizeDownloaded=10,status=1,url=http://a posted=0 posted=3");
    trace.Clear();
    {
        // The lock keeps the queue still while records are looked up and changed, and the block
        // ends before the step so that it isn't held during the drain.
        DsLock lock;
        ASSERT_EQ(Async_FindRequest(2), second);
        second->status = 404;
        second->state = eAsync_Finished;
        Async_FindRequest(1)->state = eAsync_Finished;
    }
    // Both records finish in one frame, so id 2 comes before id 1. Each is completed and released
    // once, then leaves the queue; the posted events went in the frame before and don't return.
    Run_Step();
    EXPECT_EQ(trace.Joined(), "id=2,status=404 id=1,status=200");
    EXPECT_EQ(kept.made, 2);
    EXPECT_EQ(kept.released, 2);
    EXPECT_EQ(Async_FindRequest(1), nullptr);
}

TEST_F(AsyncEvents, ACompletionBelowTheFirstSubtypeRunsNoEventButItsMapIsFreed) {
    file.Objects().Add("obj_a").AddEvent(kEventOther, kAsyncHttp, 1);
    file.Rooms().Add("rm").AddInstance(0, 0, 0).id = 100001;
    TraceAsync(1, "ran");
    Begin();
    // Static, so that the lambda below can write to it without a capture; a lambda with captures
    // wouldn't convert to a plain function pointer.
    static int32_t made = -1;
    auto* request = new HTTP_REQ_CONTEXT(
        nullptr, 0,
        [](HTTP_REQ_CONTEXT*, void*, int32_t* map) {
            *map = made = DsMap_Create();
            // The cast makes the lambda's return type int32_t, as the callback needs. No event
            // runs for 59, yet the map made here must still be freed.
            return int32_t(59);
        },
        nullptr, nullptr, false);
    request->state = eAsync_Finished;
    Run_Step();
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_EQ(DsMap_Get(made), nullptr);
}

}  // namespace
