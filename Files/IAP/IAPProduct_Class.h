// The in-app purchase records: products the game declares (confirmed by the store's details) and
// purchases (made here, or reported by the store), with their ds_map and JSON forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct json_object;

using IAPText = std::optional<std::string>;

struct IAPProduct {
    IAPText id, title, description, price, type;
    bool verified = false;
};

struct IAPPurchase {
    IAPText orderId, productId, receipt, token, payload;
    int32_t response = 0;
    int32_t time = 0;
    int32_t status = -2;  // -2 while new, else the store's purchase state (0: purchased)
};

// "id", "title", "description" as texts; "price" as a number ("%.2f") or a text; "type", else
// "itemType", as a text. Keys that are absent or of another kind leave the field alone.
void IAPProduct_ReadMap(IAPProduct& product, int32_t map);
// Clears the map, then "id", each field that is set, then "verified".
void IAPProduct_WriteMap(const IAPProduct& product, int32_t map);
// The store's product object: keys compared ignoring case, only texts taken.
void IAPProduct_ReadJson(IAPProduct& product, json_object* json);

// The store's purchase object; gives the "purchaseIndex" it named, -1 when none.
int32_t IAPPurchase_ReadJson(IAPPurchase& purchase, json_object* json);
void IAPPurchase_WriteMap(const IAPPurchase& purchase, int32_t map);
