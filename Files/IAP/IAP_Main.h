// In-app purchases: the product and purchase tables, the store state, requests deferred while the
// store is busy, and the store back-end's responses, which become the purchase event (7, 66) with
// iap_data holding the response's map. This platform's back-end has no store behind it:
// activation answers at once that the store is unavailable, and every other request does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/IAP/IAPProduct_Class.h"

class CDS_Map;
struct json_object;

enum IAPStoreState : int32_t {
    kIAPNotActivated = -2,
    kIAPUnavailable = -1,
    kIAPActivating = 0,
    kIAPReady = 1,
    kIAPBusy = 2,
    kIAPRestoring = 3,
};
enum IAPRequestType : int32_t { kIAPActivate = 0, kIAPPurchase = 1, kIAPConsume = 2, kIAPDetails = 3, kIAPRestore = 4 };
// What a response answers, by its "type". Product details may come while the store activates,
// and purchases while it restores.
enum IAPResponseType : int32_t {
    kIAPStoreStatus = 0,
    kIAPProductResponse = 1,
    kIAPPurchaseResponse = 2,
    kIAPConsumeResponse = 3,
    kIAPRestoreFinished = 4,
};

int32_t IAP_State();
std::vector<IAPProduct>& IAP_Products();
// Empty slots (after an invalidation) are null.
std::vector<IAPPurchase*>& IAP_Purchases();

// A request or response map, not yet in the map table, from (key, number, text) triples.
struct IAPPair {
    const char* key;
    double number;
    const char* text;  // the value when not null
};
CDS_Map* IAP_MakeRequestMap(std::initializer_list<IAPPair> pairs);

// Passes a request on by the store state: carried out, deferred or dropped.
void IAP_SubmitRequest(int32_t type, CDS_Map* request);
void IAP_HandleRequest(CDS_Map* request);

// The product list of iap_activate: a ds_list of ds_map ids, or a JSON object of products.
void IAP_SetProductsFromList(int32_t list);
void IAP_SetProductsFromJson(const char* text);
// The product index a product argument names (an index below the count, else an id compared
// exactly); -1 for none.
int32_t IAP_FindProduct(const char* id);
// The first purchase of that product whose status is 0; -1 for none.
int32_t IAP_FindPurchase(const char* productId);
// The first empty purchase slot, else a new one at the end.
int32_t IAP_NewPurchaseSlot();

// The back-end's reports, callable from any thread: {type 0, status}, and a response with the
// store's JSON object, which the response then owns.
void IAP_PostStatus(int32_t status);
void IAP_PostResponse(int32_t type, json_object* json);

// Once a frame, first in the asynchronous phase: each response is handled and raises the
// purchase event through raise (subtype 66) with iap_data holding its map.
void IAP_ProcessEvents(void (*raise)(int32_t subtype));
// The built-in variable iap_data: -1 at start; it keeps its last value after an event.
int32_t IAP_DataMap();

// Back to the start (tests): no products, purchases or queued maps, state -2, iap_data -1.
void IAP_Reset();
