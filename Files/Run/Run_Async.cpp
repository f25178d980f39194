// The frame step's asynchronous phase: the queue's finished results become events of the
// instances of the current room, whatever room that is when they arrive.
#include "Files/DS/DS_Async.h"
#include "Files/IAP/IAP_Main.h"
#include "Files/Run/Run_Async.h"
#include "Files/Run/Run_Step.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Pass.h"
#include "Files/Run/Run_Listed.h"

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
    Async_Drain(Run_AsyncEvent);
}

AsyncMapIds Async_MapIds() { return AsyncMapIds{Async_LoadMap(), -1, IAP_DataMap()}; }
