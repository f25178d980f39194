/*
 * Moves product and purchase records between their structs, script maps and the store's JSON
 * objects. Every text field is an optional, so a reader leaves unset what it does not find and a
 * writer can tell unset from empty. Readers look up or walk the names they know and ignore the
 * rest. Writers clear the target map first, so no key of an earlier record survives.
 */
#include "Files/IAP/IAPProduct_Class.h"

#include <json-c/json.h>
#include <strings.h>

#include <cmath>
#include <cstdio>

#include "Files/Code/Code_Value.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"

namespace {

// The value under a text key of a map, or null.
const ScriptValue* MapValue(CDS_Map* map, const char* key) {
    // The key is a temporary that is freed before returning. The result points into the map's own
    // element, so it holds only while the map is unchanged and the caller keeps its lock.
    ScriptValue k;
    Value_MakeString(&k, key);
    CDS_Map::Element* e = map ? map->Find(&k) : nullptr;
    Value_Free(&k);
    return e ? &e->value : nullptr;
}

// Assigns only when the value is a text; the result lets a caller fall back to a second key.
bool ReadText(CDS_Map* map, const char* key, IAPText& out) {
    const ScriptValue* v = MapValue(map, key);
    if (!v || Value_Kind(v) != VALUE_STRING) return false;
    out = Value_StringText(v);
    return true;
}

// Walks an object's members, comparing names ignoring case.
template <class F>
void ForEachMember(json_object* json, F&& visit) {
    // A null pointer or another JSON type, such as an array, gives no visits at all.
    if (!json || !json_object_is_type(json, json_type_object)) return;
    json_object_object_foreach(json, name, member) visit(name, member);
}

bool Is(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// A JSON null or a number leaves the field as it was. The text is copied, so the record outlives
// the JSON object.
void TakeText(json_object* member, IAPText& out) {
    if (json_object_is_type(member, json_type_string)) out = json_object_get_string(member);
}

// An unset text still creates its key, holding "".
void AddText(int32_t map, const char* key, const IAPText& text) {
    DsMap_AddString(map, key, text ? text->c_str() : "");
}

// A number of the JSON object truncated to 32 bits, with the usual rule for values out of range.
int32_t TruncatedInt(json_object* member) {
    // Casting a double outside the 32-bit range is undefined in C++, so the range is tested first:
    // -1.9 gives -1, while 3000000000 or a NaN gives INT32_MIN.
    const double d = json_object_get_double(member);
    if (!std::isfinite(d) || d >= 2147483648.0 || d < -2147483648.0) return INT32_MIN;
    return int32_t(d);
}

}  // namespace

void IAPProduct_ReadMap(IAPProduct& product, int32_t id) {
    // Held to the end, because the values read below are pointers into the map.
    DsLock lock;
    CDS_Map* map = DsMap_Get(id);
    if (!map) return;
    ReadText(map, "id", product.id);
    ReadText(map, "title", product.title);
    ReadText(map, "description", product.description);
    if (const ScriptValue* price = MapValue(map, "price")) {
        if (Value_Kind(price) == VALUE_STRING) {
            product.price = Value_StringText(price);
        } else if (Value_IsNumeric(price)) {
            // Each numeric kind is widened to double before formatting, so an integer 3 becomes
            // "3.00" and a real 1.5 becomes "1.50".
            char text[64];
            snprintf(text, sizeof text, "%.2f", Value_Kind(price) == VALUE_INT64 ? double(price->v64)
                                                : Value_Kind(price) == VALUE_INT32 ? double(price->v32)
                                                                                   : price->real);
            product.price = text;
        }
    }
    if (!ReadText(map, "type", product.type)) ReadText(map, "itemType", product.type);
}

void IAPProduct_WriteMap(const IAPProduct& product, int32_t map) {
    DsMap_Clear(map);
    AddText(map, "id", product.id);
    if (product.title) AddText(map, "title", product.title);
    if (product.description) AddText(map, "description", product.description);
    if (product.price) AddText(map, "price", product.price);
    if (product.type) AddText(map, "type", product.type);
    DsMap_AddReal(map, "verified", product.verified ? 1.0 : 0.0);
}

void IAPProduct_ReadJson(IAPProduct& product, json_object* json) {
    // Names are tried one after another, and a member visited later overwrites an earlier one
    // whose name differs only in case.
    ForEachMember(json, [&](const char* name, json_object* member) {
        if (Is(name, "productId"))
            TakeText(member, product.id);
        else if (Is(name, "title"))
            TakeText(member, product.title);
        else if (Is(name, "price"))
            TakeText(member, product.price);
        else if (Is(name, "description"))
            TakeText(member, product.description);
        else if (Is(name, "type"))
            TakeText(member, product.type);
        // "price_currency_code" is read by the store's format and not kept.
    });
}

int32_t IAPPurchase_ReadJson(IAPPurchase& purchase, json_object* json) {
    // Kept apart from the record, since it names a slot in the purchase table and is no property
    // of the purchase.
    int32_t index = -1;
    // The state and response go through json_object_get_int, which clamps large integers to the
    // nearest 32-bit limit; the time uses TruncatedInt, where the same overflow gives INT32_MIN.
    ForEachMember(json, [&](const char* name, json_object* member) {
        if (Is(name, "orderId"))
            TakeText(member, purchase.orderId);
        else if (Is(name, "productId"))
            TakeText(member, purchase.productId);
        else if (Is(name, "purchaseToken"))
            TakeText(member, purchase.token);
        else if (Is(name, "developerPayload"))
            TakeText(member, purchase.payload);
        else if (Is(name, "receipt"))
            TakeText(member, purchase.receipt);
        else if (Is(name, "purchaseState"))
            purchase.status = json_object_get_int(member);
        else if (Is(name, "purchaseTime"))
            purchase.time = TruncatedInt(member);
        else if (Is(name, "response"))
            purchase.response = json_object_get_int(member);
        else if (Is(name, "purchaseIndex"))
            index = json_object_get_int(member);
    });
    return index;
}

void IAPPurchase_WriteMap(const IAPPurchase& purchase, int32_t map) {
    // Unlike the product form, every text key is written here, as "" when unset, so the map has
    // the same eight keys for each purchase.
    DsMap_Clear(map);
    AddText(map, "product", purchase.productId);
    AddText(map, "order", purchase.orderId);
    AddText(map, "receipt", purchase.receipt);
    AddText(map, "payload", purchase.payload);
    AddText(map, "token", purchase.token);
    DsMap_AddReal(map, "status", purchase.status);
    DsMap_AddReal(map, "time", purchase.time);
    DsMap_AddReal(map, "response", purchase.response);
}
