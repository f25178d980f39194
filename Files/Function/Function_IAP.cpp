// The in-app purchase built-ins: the game declares its products, asks for purchases,
// consumptions, details and restores, and learns the outcome in the purchase event.
#include "Files/Function/Function_IAP.h"

#include <string>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Text.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Main.h"
#include "Files/IAP/IAP_Main.h"
#include "Files/Base/Console.h"
#include "Platform/MemoryManager.h"

namespace {

// Script calls about products and purchases become changes to shared lists and requests handed to
// IAP_SubmitRequest. A product or purchase argument is usually resolved to a list index first,
// with -1 for no match, and the handlers test for that before indexing. An acquired purchase gets
// its slot before its request is made, so that the request can carry the slot number. Details are
// written into a map whose id the script passes.
#define IAP_FN(name) void name(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args)

// The product a product argument names: an index below the count, else an id compared exactly.
int32_t ProductOf(ScriptValue* arg) {
    if (Value_IsNumeric(arg)) {
        const int32_t index = Value_ToInt32(arg);
        // With three products, 0 to 2 are accepted, while 3 and -1 both give -1.
        return index >= 0 && size_t(index) < IAP_Products().size() ? index : -1;
    }
    return Value_Kind(arg) == VALUE_STRING ? IAP_FindProduct(Value_StringText(arg)) : -1;
}

// The purchase a purchase argument names: a live slot's index, or an order id compared exactly.
int32_t PurchaseOf(ScriptValue* arg) {
    std::vector<IAPPurchase*>& purchases = IAP_Purchases();
    if (Value_IsNumeric(arg)) {
        const int32_t index = Value_ToInt32(arg);
        // Slots may be empty, so being in range is not enough: F_IapPurchaseDetails dereferences
        // the entry without testing it again.
        return index >= 0 && size_t(index) < purchases.size() && purchases[size_t(index)] ? index : -1;
    }
    if (Value_Kind(arg) != VALUE_STRING) return -1;
    const std::string order = Value_StringText(arg);
    // Empty slots and purchases without an order id are skipped, and the lowest matching slot
    // wins.
    for (size_t k = 0; k < purchases.size(); ++k)
        if (purchases[k] && purchases[k]->orderId && *purchases[k]->orderId == order) return int32_t(k);
    return -1;
}

std::string TextOf(ScriptValue* value) {
    ValueTextBlock block{nullptr, nullptr, 0};
    Value_ToText(&block, value);
    // The text runs from start up to write, so their difference is its length. It is copied before
    // the block is freed; a null start gives an empty text.
    std::string text = block.start ? std::string(block.start, size_t(block.write - block.start)) : std::string();
    if (block.start) MemoryManager_Free(block.start);
    return text;
}

// The index must already have passed ProductOf, as it is not checked here. The returned text still
// belongs to the product record, and a product without an id gives an empty text.
const char* IdOf(int32_t product) {
    const IAPText& id = IAP_Products()[size_t(product)].id;
    return id ? id->c_str() : "";
}

IAP_FN(F_IapActivate) {
    if (Value_IsNumeric(&args[0]))
        IAP_SetProductsFromList(Value_ToInt32(&args[0]));
    else if (Value_Kind(&args[0]) == VALUE_STRING)
        IAP_SetProductsFromJson(Value_StringText(&args[0]));
    // The products are set before the request goes out. An argument that is neither a number nor a
    // string leaves them as they are, and the activation is still submitted.
    IAP_SubmitRequest(kIAPActivate, IAP_MakeRequestMap({{"type", kIAPActivate, nullptr}}));
}

IAP_FN(F_IapStatus) { Value_MakeReal(result, IAP_State()); }

IAP_FN(F_IapAcquire) {
    // Set first so that the early return answers -1; a successful call overwrites it with the
    // slot.
    Value_MakeReal(result, -1.0);
    const int32_t product = ProductOf(&args[0]);
    if (product < 0) {
        Console_Main().Output("BILLING(R): Error, product %s does not exist\n", TextOf(&args[0]).c_str());
        return;
    }
    const int32_t slot = IAP_NewPurchaseSlot();
    auto* purchase = new IAPPurchase;
    purchase->productId = IdOf(product);
    // The record must be in its slot before the request is submitted, because the request names it
    // by number. If the slot is 2, purchaseIndex is 2 and the script also gets 2, which PurchaseOf
    // accepts later.
    IAP_Purchases()[size_t(slot)] = purchase;
    const char* payload = Arg_String(args, 1);
    IAP_SubmitRequest(kIAPPurchase, IAP_MakeRequestMap({{"type", kIAPPurchase, nullptr},
                                                        {"product", 0, IdOf(product)},
                                                        {"payload", 0, payload ? payload : ""},
                                                        {"purchaseIndex", double(slot), nullptr}}));
    Value_MakeReal(result, slot);
}

IAP_FN(F_IapConsume) {
    const int32_t product = ProductOf(&args[0]);
    if (product < 0) {
        Console_Main().Output("BILLING(R): Error, product %d does not exist\n", product);
        return;
    }
    IAP_SubmitRequest(kIAPConsume,
                      IAP_MakeRequestMap({{"type", kIAPConsume, nullptr}, {"product", 0, IdOf(product)}}));
}

IAP_FN(F_IapIsPurchased) {
    const char* id = Arg_String(args, 0);
    // Slot 0 is a valid find, hence the comparison with zero rather than a truth test.
    Value_MakeReal(result, IAP_FindPurchase(id) >= 0 ? 1.0 : 0.0);
}

IAP_FN(F_IapEnumerateProducts) {
    const int32_t list = Arg_Int32(args, 0);
    if (!Ds_Exists(list, eDsType_List)) {
        Error_ShowAction("Data structure with index does not exist.", false);
        return;
    }
    for (const IAPProduct& p : IAP_Products()) {
        ScriptValue v;
        Value_MakeString(&v, p.id ? p.id->c_str() : "");
        DsLock lock;
        // The list is looked up again under the lock for each product, so one that has gone since
        // the first check is skipped instead of being dereferenced.
        if (CDS_List* items = DsList_Table().Get(list)) items->Add(&v);
        Value_Free(&v);
    }
}

IAP_FN(F_IapRestoreAll) {
    IAP_SubmitRequest(kIAPRestore, IAP_MakeRequestMap({{"type", kIAPRestore, nullptr}}));
}

IAP_FN(F_IapProductDetails) {
    const int32_t product = ProductOf(&args[0]);
    if (product < 0) return Value_MakeReal(result, 0.0);
    if (!IAP_Products()[size_t(product)].verified)
        IAP_SubmitRequest(kIAPDetails,
                          IAP_MakeRequestMap({{"type", kIAPDetails, nullptr}, {"product", 0, IdOf(product)}}));
    IAPProduct_WriteMap(IAP_Products()[size_t(product)], Arg_Int32(args, 1));
    // 1 means that the product was found, not that it is verified: an unverified one gets a
    // details request, and the map is filled from its record in this same call.
    Value_MakeReal(result, 1.0);
}

IAP_FN(F_IapPurchaseDetails) {
    const int32_t purchase = PurchaseOf(&args[0]);
    if (purchase < 0) return Value_MakeReal(result, 0.0);
    IAPPurchase_WriteMap(*IAP_Purchases()[size_t(purchase)], Arg_Int32(args, 1));
    Value_MakeReal(result, 1.0);
}

IAP_FN(F_IapDeprecated) { Error_Show("IAP routine has been deprecated", true); }

}  // namespace

void IAP_RegisterFunctions() {
    // The number in each row is the argument count. Handlers index args without checking how many
    // came, so it must cover the highest index read: 2 for F_IapAcquire, which reads 0 and 1.
    // Retired names keep their rows and share one handler that reports the error.
    static const BuiltinRow kRows[] = {
        {"iap_activate", F_IapActivate, 1},
        {"iap_status", F_IapStatus, 0},
        {"iap_store_status", F_IapStatus, 0},
        {"iap_acquire", F_IapAcquire, 2},
        {"iap_consume", F_IapConsume, 1},
        {"iap_is_purchased", F_IapIsPurchased, 1},
        {"iap_enumerate_products", F_IapEnumerateProducts, 1},
        {"iap_restore_all", F_IapRestoreAll, 0},
        {"iap_product_details", F_IapProductDetails, 2},
        {"iap_purchase_details", F_IapPurchaseDetails, 2},
        {"iap_event_queue", F_IapDeprecated, 0},
        {"iap_product_status", F_IapDeprecated, 1},
        {"iap_is_downloaded", F_IapDeprecated, 1},
        {"iap_product_files", F_IapDeprecated, 2},
        {"iap_files_purchased", F_IapDeprecated, 0},
    };
    Code_Function_RegisterRows(kRows, 0);
}
