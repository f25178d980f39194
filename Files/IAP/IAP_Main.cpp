/*
 * Runs the store as a small state machine fed by two queues of maps. IAP_SubmitRequest carries a
 * request out, defers it or drops it by the current state. Back-end answers are queued under a
 * mutex, and IAP_ProcessEvents later takes them out, updates the tables and state, and raises the
 * event. An answer that makes the store ready also starts the oldest deferred request. The tables
 * and state have no lock of their own, so all calls but the two posting ones belong on one thread.
 */
#include "Files/IAP/IAP_Main.h"
#include "Platform/ModuleState.h"

#include <json-c/json.h>
#include <strings.h>

#include <cstdarg>
#include <deque>
#include <mutex>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Json.h"
#include "Files/DS/DS_Main.h"

namespace {

// Owns the purchases and the deferred maps through raw pointers. A purchase's position is its
// index for scripts, so a removed one leaves a null slot and the others keep their numbers.
struct IAPState {
    int32_t state = kIAPNotActivated;
    std::vector<IAPProduct> products;
    std::vector<IAPPurchase*> purchases;
    std::deque<CDS_Map*> deferred;
    int32_t data = -1;
};
IAPState g_iap;

// The response queue is the one thing a back-end touches from another thread.
std::mutex g_responseLock;  // "comsiapevents"
// Maps in here are owned by the queue and have no map id until IAP_ProcessEvents gives them one.
std::deque<CDS_Map*> g_responses;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The text goes through "%s", so a percent sign in a product id is not read as a format.
    Console_Main().Output("%s", line);
}

// The caller must free the value it gets.
ScriptValue Key(const char* key) {
    ScriptValue k;
    Value_MakeString(&k, key);
    return k;
}

// The result points into the map and must not be used once that key is replaced or deleted.
const ScriptValue* Find(CDS_Map* map, const char* key) {
    ScriptValue k = Key(key);
    CDS_Map::Element* e = map->Find(&k);
    Value_Free(&k);
    return e ? &e->value : nullptr;
}

// An absent key and a text both read as 0, so a response without a "type" counts as
// kIAPStoreStatus.
int32_t ReadInt(CDS_Map* map, const char* key) {
    const ScriptValue* v = Find(map, key);
    if (!v) return 0;
    ScriptValue copy = *v;
    return Value_Kind(v) == VALUE_STRING ? 0 : Value_ToInt32(&copy);
}

std::string ReadString(CDS_Map* map, const char* key) {
    const ScriptValue* v = Find(map, key);
    return v && Value_Kind(v) == VALUE_STRING ? Value_StringText(v) : std::string();
}

// A text that is not null wins over the number. Callers use this to store 0 where a product id is
// missing.
void Put(CDS_Map* map, const char* key, double number, const char* text = nullptr) {
    ScriptValue k = Key(key), v;
    if (text)
        Value_MakeString(&v, text);
    else
        Value_MakeReal(&v, number);
    map->Replace(&k, &v);
    Value_Free(&k);
    Value_Free(&v);
}

// Takes the store's JSON object out of a response; the caller releases it.
json_object* TakeJson(CDS_Map* map) {
    ScriptValue k = Key("json");
    CDS_Map::Element* e = map->Find(&k);
    json_object* json = nullptr;
    // The pointer is read before the key is deleted, as the element does not outlive that. With
    // the key gone, neither the event's script nor a second call can reach the object.
    if (e && Value_Kind(&e->value) == VALUE_PTR) json = static_cast<json_object*>(e->value.ptr);
    if (e) map->Delete(&k);
    Value_Free(&k);
    return json;
}

// For maps that never got an id. Destruction goes by id, so the map gets a slot just for that; the
// JSON object is released first, while its pointer can still be found.
void DestroyUnlisted(CDS_Map* map) {
    if (json_object* json = TakeJson(map)) json_object_put(json);
    DsMap_Destroy(DsMap_AllocSlot(map));
}

void QueueResponse(CDS_Map* map) {
    std::lock_guard<std::mutex> hold(g_responseLock);
    g_responses.push_back(map);
}

// ---- the back-end of this platform ----
void IAPStore_Activate() { IAP_PostStatus(-1); }
void IAPStore_Purchase(const std::string&, const std::string&, int32_t) {}
void IAPStore_Consume(const std::string&) {}
void IAPStore_RequestDetails(const std::string&) {}
void IAPStore_RestoreAll() {}

// Starts at most one deferred request, since carrying it out normally makes the store busy again;
// its own response then brings the next one.
void Ready() {
    g_iap.state = kIAPReady;
    if (g_iap.deferred.empty()) return;
    CDS_Map* next = g_iap.deferred.front();
    g_iap.deferred.pop_front();
    // Logged before the call, because IAP_HandleRequest destroys the map.
    Log("BILLING: Executing deferred request=%d\n", ReadInt(next, "type"));
    IAP_HandleRequest(next);
}

bool SameText(const IAPText& a, const std::string& b) { return a && *a == b; }

// Adds or updates the product the JSON names and puts its id and index into the response for the
// event. Without a product id nothing is stored, and the event sees product 0 and index -1.
void ReadProductResponse(CDS_Map* response) {
    json_object* json = TakeJson(response);
    IAPProduct read;
    IAPProduct_ReadJson(read, json);
    int32_t index = -1;
    if (read.id) {
        index = IAP_FindProduct(read.id->c_str());
        if (index < 0) {
            g_iap.products.push_back(IAPProduct{});
            index = int32_t(g_iap.products.size()) - 1;
        }
        // Taken after the push_back, which may move the elements. Every field is replaced, so a
        // text missing from this response becomes unset.
        IAPProduct& product = g_iap.products[size_t(index)];
        product.id = read.id;
        product.title = read.title;
        product.price = read.price;
        product.description = read.description;
        product.type = read.type;
        product.verified = true;
    }
    if (read.id)
        Put(response, "product", 0.0, read.id->c_str());
    else
        Put(response, "product", 0.0);
    Put(response, "index", index);
    if (json) json_object_put(json);
}

// Picks the slot in falling order of certainty: the index the store named, if its product agrees,
// then an equal order id, then a purchased record of that product, then an empty slot. With two
// slots and a "purchaseIndex" of 2, the first test fails on range and the search goes on.
void ReadPurchaseResponse(CDS_Map* response) {
    json_object* json = TakeJson(response);
    IAPPurchase read;
    const int32_t named = IAPPurchase_ReadJson(read, json);
    int32_t slot = -1;
    if (read.productId) {
        std::vector<IAPPurchase*>& purchases = g_iap.purchases;
        if (named >= 0 && size_t(named) < purchases.size() && purchases[size_t(named)] &&
            purchases[size_t(named)]->productId &&
            strcasecmp(purchases[size_t(named)]->productId->c_str(), read.productId->c_str()) == 0)
            slot = named;
        if (slot < 0 && read.orderId) {
            for (size_t k = 0; k < purchases.size() && slot < 0; ++k)
                if (purchases[k] && SameText(purchases[k]->orderId, *read.orderId)) slot = int32_t(k);
        }
        if (slot < 0) slot = IAP_FindPurchase(read.productId->c_str());
        if (slot < 0) slot = IAP_NewPurchaseSlot();
        // A slot from IAP_NewPurchaseSlot is null until filled. An existing record is overwritten
        // in place, so its index and pointer stay valid.
        if (!purchases[size_t(slot)]) purchases[size_t(slot)] = new IAPPurchase;
        *purchases[size_t(slot)] = read;
    }
    Put(response, "index", slot);
    Put(response, "response", read.response);
    if (json) json_object_put(json);
}

void ReadConsumeResponse(CDS_Map* response) {
    json_object* json = TakeJson(response);
    IAPText id, token;
    bool consumed = false;
    if (json && json_object_is_type(json, json_type_object)) {
        // The "consumed" member is compared as text, so a JSON true and the string "true" both
        // count.
        json_object_object_foreach(json, name, member) {
            if (strcasecmp(name, "productId") == 0 && json_object_is_type(member, json_type_string))
                id = json_object_get_string(member);
            else if (strcasecmp(name, "token") == 0 && json_object_is_type(member, json_type_string))
                token = json_object_get_string(member);
            else if (strcasecmp(name, "consumed") == 0)
                consumed = strcasecmp(json_object_get_string(member), "true") == 0;
        }
    }
    if (id && consumed) Log("BILLING(R): Product %s has been consumed\n", id->c_str());
    if (id) {
        std::vector<IAPPurchase*>& purchases = g_iap.purchases;
        for (size_t k = 0; k < purchases.size(); ++k) {
            IAPPurchase* p = purchases[k];
            // Tokens are optionals: two unset ones are equal, but a set one never equals an unset
            // one.
            if (!p || !SameText(p->productId, *id) || p->token != token) continue;
            Log("BILLING(R): Invalidating purchase %d\n", int32_t(k));
            delete p;
            // The slot is emptied, not erased, so later purchases keep their indexes.
            purchases[k] = nullptr;
        }
    }
    if (id)
        Put(response, "product", 0.0, id->c_str());
    else
        Put(response, "product", 0.0);
    Put(response, "consumed", consumed ? 1.0 : 0.0);
    if (json) json_object_put(json);
}

// Applies one response to the tables, then decides whether it ends the current operation.
void IAP_HandleResponse(CDS_Map* response) {
    switch (ReadInt(response, "type")) {
        case kIAPStoreStatus:
            if (ReadInt(response, "status") != 0) {
                g_iap.state = kIAPUnavailable;
                // Leaves without Ready, so no deferred request starts while the store is
                // unavailable.
                return;
            }
            Ready();
            return;
        case kIAPProductResponse:
            ReadProductResponse(response);
            // Details that arrive during activation must not end it; the status response does
            // that.
            if (g_iap.state != kIAPActivating) Ready();
            return;
        case kIAPPurchaseResponse:
            ReadPurchaseResponse(response);
            // A restore may report several purchases. The state stays kIAPRestoring through all of
            // them until kIAPRestoreFinished.
            if (g_iap.state != kIAPActivating && g_iap.state != kIAPRestoring) Ready();
            return;
        case kIAPConsumeResponse:
            ReadConsumeResponse(response);
            Ready();
            return;
        case kIAPRestoreFinished: Ready(); return;
        default: return;
    }
}

}  // namespace

int32_t IAP_State() { return g_iap.state; }
std::vector<IAPProduct>& IAP_Products() { return g_iap.products; }
std::vector<IAPPurchase*>& IAP_Purchases() { return g_iap.purchases; }
int32_t IAP_DataMap() { return g_iap.data; }

CDS_Map* IAP_MakeRequestMap(std::initializer_list<IAPPair> pairs) {
    auto* map = new CDS_Map();
    for (const IAPPair& p : pairs) map->AddKeyValue(p.key, p.number, p.text);
    return map;
}

// Takes over the request map on every path: it is handled, queued or destroyed. While the store is
// unavailable only an activation passes, and once it is ready everything but an activation does.
void IAP_SubmitRequest(int32_t type, CDS_Map* request) {
    const int32_t state = g_iap.state;
    if (state == kIAPActivating || state == kIAPBusy) {
        Log("BILLING: Request deferred, store isn't available right now\n");
        g_iap.deferred.push_back(request);
        return;
    }
    const bool activate = type == kIAPActivate;
    if (state == kIAPNotActivated || state == kIAPUnavailable) {
        if (activate) return IAP_HandleRequest(request);
        Log("BILLING: Request ignored; Store is not available\n");
    } else if (state == kIAPReady) {
        if (!activate) return IAP_HandleRequest(request);
        Log("BILLING: Activate request ignored; Store has already loaded\n");
    }
    DestroyUnlisted(request);  // a restore under way drops every request silently
}

// Acts on the "type" inside the map, not on the one given to IAP_SubmitRequest, so the two must
// agree. The state is set before the back-end is called, and the map is destroyed afterwards
// whatever its type.
void IAP_HandleRequest(CDS_Map* request) {
    switch (ReadInt(request, "type")) {
        case kIAPActivate:
            g_iap.state = kIAPActivating;
            IAPStore_Activate();
            break;
        case kIAPPurchase:
            g_iap.state = kIAPBusy;
            IAPStore_Purchase(ReadString(request, "product"), ReadString(request, "payload"),
                              ReadInt(request, "purchaseIndex"));
            break;
        case kIAPConsume:
            g_iap.state = kIAPBusy;
            IAPStore_Consume(ReadString(request, "product"));
            break;
        case kIAPDetails:
            g_iap.state = kIAPBusy;
            IAPStore_RequestDetails(ReadString(request, "product"));
            break;
        case kIAPRestore:
            g_iap.state = kIAPRestoring;
            IAPStore_RestoreAll();
            break;
        default: g_iap.state = kIAPReady; break;
    }
    DestroyUnlisted(request);
}

void IAP_SetProductsFromList(int32_t list) {
    g_iap.products.clear();
    // The ids are collected under the lock first, and each map is read afterwards. A list of 5,
    // "x", 7 gives products 0 and 1, from maps 5 and 7.
    std::vector<int32_t> maps;
    {
        DsLock lock;
        CDS_List* items = DsList_Table().Get(list);
        for (int32_t k = 0; items && k < items->Size(); ++k) {
            ScriptValue v = *items->Item(k);
            // Only numbers name maps.
            const int32_t id = Value_IsNumeric(&v) ? Value_ToInt32(&v) : -1;
            if (id >= 0) maps.push_back(id);
        }
    }
    for (int32_t id : maps) {
        IAPProduct product;
        IAPProduct_ReadMap(product, id);
        g_iap.products.push_back(std::move(product));
    }
}

void IAP_SetProductsFromJson(const char* text) {
    const int32_t decoded = DsMap_DecodeJson(text ? text : "", -1);
    if (decoded < 0) return;
    // IAPProduct_ReadMap takes its own DsLock inside this one, so the lock has to allow nesting.
    DsLock lock;
    CDS_Map* map = DsMap_Get(decoded);
    std::vector<std::pair<std::string, int32_t>> entries;
    if (map) {
        map->ForEach([&](const CDS_Map::Element& e) {
            if (Value_Kind(&e.key) != VALUE_STRING) return;
            ScriptValue v = e.value;
            const int32_t id = Value_Kind(&v) == VALUE_STRING ? -1 : Value_ToInt32(&v);
            entries.emplace_back(Value_StringText(&e.key), id);
        });
    }
    for (const auto& [key, id] : entries) {
        IAPProduct product;
        // The key serves as the id unless the product's own map has an "id" text. The entry "gem"
        // with a price of 1.5 gives id "gem" and price "1.50"; an entry whose value is a text
        // gives a product with just its id.
        product.id = key;
        if (id >= 0) IAPProduct_ReadMap(product, id);
        g_iap.products.push_back(std::move(product));
    }
    DsMap_Clear(decoded);
    DsMap_Destroy(decoded);
}

int32_t IAP_FindProduct(const char* id) {
    for (size_t k = 0; id && k < g_iap.products.size(); ++k)
        if (SameText(g_iap.products[k].id, id)) return int32_t(k);
    return -1;
}

// Records still at -2, or in another store state, are passed over.
int32_t IAP_FindPurchase(const char* productId) {
    for (size_t k = 0; productId && k < g_iap.purchases.size(); ++k) {
        const IAPPurchase* p = g_iap.purchases[k];
        if (p && SameText(p->productId, productId) && p->status == 0) return int32_t(k);
    }
    return -1;
}

// The slot stays null, so a second call before it is filled gives the same index.
int32_t IAP_NewPurchaseSlot() {
    for (size_t k = 0; k < g_iap.purchases.size(); ++k)
        if (!g_iap.purchases[k]) return int32_t(k);
    g_iap.purchases.push_back(nullptr);
    return int32_t(g_iap.purchases.size()) - 1;
}

void IAP_PostStatus(int32_t status) { QueueResponse(IAP_MakeRequestMap({{"type", 0, nullptr}, {"status", double(status), nullptr}})); }

void IAP_PostResponse(int32_t type, json_object* json) {
    CDS_Map* map = IAP_MakeRequestMap({{"type", double(type), nullptr}});
    // The pointer value is built by hand with the kind TakeJson looks for. Only the key is freed
    // here, as the JSON object now belongs to the queued map.
    ScriptValue k = Key("json"), v;
    v.ptr = json;
    v.flags = 0;
    v.kind = VALUE_PTR;
    map->Replace(&k, &v);
    Value_Free(&k);
    QueueResponse(map);
}

void IAP_ProcessEvents(void (*raise)(int32_t subtype)) {
    DsLock lock;
    std::deque<CDS_Map*> responses;
    {
        std::lock_guard<std::mutex> hold(g_responseLock);
        // The queue is emptied in one step and the mutex released before any handling. A deferred
        // activation posts its status from inside IAP_HandleResponse, which would lock the same
        // mutex again; posts made meanwhile wait for the next call.
        responses.swap(g_responses);
    }
    for (CDS_Map* response : responses) {
        // The map needs an id before the event so that a script can read it through iap_data.
        // Handling comes first, because it writes the keys the script looks for.
        const int32_t id = DsMap_AllocSlot(response);
        IAP_HandleResponse(response);
        g_iap.data = id;
        if (raise) raise(66);
        DsMap_Destroy(id);
    }
}

void IAP_Reset() {
    {
        std::lock_guard<std::mutex> hold(g_responseLock);
        for (CDS_Map* map : g_responses) DestroyUnlisted(map);
        g_responses.clear();
    }
    for (CDS_Map* map : g_iap.deferred) DestroyUnlisted(map);
    for (IAPPurchase* p : g_iap.purchases) delete p;
    // The fresh state only drops the raw pointers, so the maps and purchases had to be freed
    // before this.
    g_iap = IAPState{};
}

namespace {
// Initialised at program start, which registers the reset without a call from elsewhere.
const bool kResetRegistered = Module_RegisterReset(kLevelIAP, IAP_Reset);
}  // namespace
