// The frame step's asynchronous phase: the queue's finished results become events of the
// instances of the current room, whatever room that is when they arrive.
#include "Files/DS/DS_Async.h"
#include "Files/IAP/IAP_Main.h"
#include "Files/IO/Http_Request.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/Run/Run_Async.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Run/Run_Listed.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sprite/Sprite_Skeleton.h"

namespace {

// The purchase event, raised by each purchase response before the queue's events.
void RaisePurchaseEvent(int32_t subtype) {
    const uint64_t pass = Run_NextPass();
    Run_ForEachListed(kEventOther, subtype, pass,
                      [subtype](CInstance* i) { PerformEvent_ForInstance(i, i, kEventOther, subtype); });
}

}  // namespace

void ProcessAsyncEvents() {
    // The purchase responses raise their own event first, with iap_data holding their map.
    IAP_ProcessEvents(RaisePurchaseEvent);
    // Requests whose workers ended finish in this same drain.
    Http_Poll();
    Async_Drain(Run_AsyncEvent);
}

void Run_NetworkEvent() {
    Run_ForEachListed(kEventOther, 68, Run_NextPass(), [](CInstance* i) {
        PerformEvent(i, i, i->object_index, kEventOther, 68);
    });
}

AsyncMapIds Async_MapIds() {
    // event_data names the map of the skeleton animation event running now, else the gesture's.
    const int32_t skeleton = Skeleton_EventDataMap();
    return AsyncMapIds{Async_LoadMap(), skeleton != -1 ? skeleton : Gesture_EventData(), IAP_DataMap()};
}
