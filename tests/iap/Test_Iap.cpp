// In-app purchases: the built-ins, the store state and its deferred requests, and the responses a
// store back-end gives, over this platform's store-less back-end and responses queued by hand.
#include <json-c/json.h>

#include "Files/Base/Console.h"
#include "Files/DS/DS_Containers.h"
#include "Files/IAP/IAP_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/function/Registration_TestSupport.h"
#include "tests/support/TestProcess.h"

namespace {

using fntest::Call;
using fntest::Val;

// One callback from the store, with the contents of its map copied as text. The copy is needed
// because the map no longer exists once IAP_ProcessEvents has returned; data keeps just its id.
struct Raised {
    int32_t subtype;
    std::map<std::string, std::string> map;
    int32_t data;
};

// Record is handed over as a plain function and can carry no state, so it leaves its results in
// this list for the fixture to pick up.
std::vector<Raised>& Events() {
    static std::vector<Raised> events;
    return events;
}

// Runs during IAP_ProcessEvents, while the map named by IAP_DataMap can still be read. If there is
// no such map, the event is recorded with an empty one.
void Record(int32_t subtype) {
    Raised r{subtype, {}, IAP_DataMap()};
    if (const CDS_Map* map = DsMap_Get(IAP_DataMap())) {
        map->ForEach([&](const CDS_Map::Element& e) {
            // Numbers become short text, so a status of -1.0 is compared as "-1" and an index of 0
            // as "0".
            char number[64];
            snprintf(number, sizeof number, "%g", e.value.real);
            r.map[Value_StringText(&e.key)] =
                Value_Kind(&e.value) == VALUE_STRING ? std::string(Value_StringText(&e.value)) : number;
        });
    }
    Events().push_back(std::move(r));
}

// Sends the console's debug output to a temporary file, so that tests can check the BILLING lines
// as well as the events. Store state is global and is reset after each test.
class Iap : public fntest::LibraryTest {
protected:
    Iap() {
        m_logPath = m_logDir.File("console.log");
        Console_SetDebugOutputFile(m_logPath.c_str());
        Events().clear();
    }
    ~Iap() override {
        // The output is detached here because the members, and with them the temporary directory,
        // are destroyed after this body has run.
        Console_SetDebugOutputFile(nullptr);
        IAP_Reset();
    }
    // Empties the file after reading it, so a check sees just the lines written since the previous
    // call. Tests also call it for that effect alone, to drop lines they don't care about.
    std::string Log() {
        const std::string text = testsupport::ReadFile(m_logPath);
        testsupport::WriteFile(m_logPath, "");
        return text;
    }
    // Clears the list first, so the result holds the events of this one pass and none from earlier
    // passes.
    std::vector<Raised> Process() {
        Events().clear();
        IAP_ProcessEvents(Record);
        return Events();
    }
    // A products list of two: "sword" (with a title and price) and "shield".
    double Products() {
        const double sword = Call("ds_map_create").real();
        Call("ds_map_add", sword, "id", "sword");
        Call("ds_map_add", sword, "title", "Sword");
        Call("ds_map_add", sword, "price", 1.5);
        const double shield = Call("ds_map_create").real();
        Call("ds_map_add", shield, "id", "shield");
        Call("ds_map_add", shield, "itemType", "Durable");
        const double list = Call("ds_list_create").real();
        Call("ds_list_add", list, sword);
        Call("ds_list_add", list, -1);  // makes no product
        Call("ds_list_add", list, shield);
        return list;
    }
    // Makes the store ready as a back-end with a store would.
    void Ready() {
        IAP_PostStatus(0);
        Process();
        ASSERT_EQ(IAP_State(), kIAPReady);
    }
    // json_tokener_parse returns null for malformed text. The result goes straight to
    // IAP_PostResponse and the tests keep no reference to it.
    static json_object* Json(const char* text) { return json_tokener_parse(text); }

private:
    testsupport::TempDir m_logDir;
    std::string m_logPath;
};

TEST_F(Iap, BuiltinsAreRegisteredInOrderWithTheirArgumentCounts) {
    fntest::ExpectRegisteredInOrder({
        {"iap_activate", 1}, {"iap_status", 0}, {"iap_store_status", 0}, {"iap_acquire", 2},
        {"iap_consume", 1}, {"iap_is_purchased", 1}, {"iap_enumerate_products", 1}, {"iap_restore_all", 0},
        {"iap_product_details", 2}, {"iap_purchase_details", 2}, {"iap_event_queue", 0},
        {"iap_product_status", 1}, {"iap_is_downloaded", 1}, {"iap_product_files", 2}, {"iap_files_purchased", 0},
    });
}

TEST_F(Iap, ActivationFindsTheStoreUnavailable) {
    EXPECT_EQ(Call("iap_status").real(), -2.0);
    EXPECT_EQ(IAP_DataMap(), -1);
    EXPECT_EQ(Call("iap_activate", Products()).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("iap_store_status").real(), 0.0);
    // The back-end's answer arrives as a queued event, so iap_status turns to -1 only through this
    // pass.
    const std::vector<Raised> events = Process();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 66);
    EXPECT_EQ(events[0].map, (std::map<std::string, std::string>{{"type", "0"}, {"status", "-1"}}));
    EXPECT_EQ(Call("iap_status").real(), -1.0);
    // iap_data keeps its last value although that map is gone.
    EXPECT_EQ(IAP_DataMap(), events[0].data);
    EXPECT_EQ(DsMap_Get(events[0].data), nullptr);
    Log();
    // An unavailable store drops requests instead of deferring them: three calls log three lines,
    // and the pass at the end finds nothing to raise.
    EXPECT_EQ(Call("iap_acquire", "sword", "").real(), 0.0);
    Call("iap_consume", "sword");
    Call("iap_restore_all");
    EXPECT_EQ(Log(), "BILLING: Request ignored; Store is not available\n"
                     "BILLING: Request ignored; Store is not available\n"
                     "BILLING: Request ignored; Store is not available\n");
    EXPECT_TRUE(Process().empty());
}

TEST_F(Iap, ProductsAreDeclaredFromAListOrFromJson) {
    Call("iap_activate", Products());
    // The products are there as soon as iap_activate returns, before any event has been processed.
    ASSERT_EQ(IAP_Products().size(), 2u);
    const double map = Call("ds_map_create").real();
    EXPECT_EQ(Call("iap_product_details", "sword", map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "title").text(), "Sword");
    // A numeric price is turned into text with two decimals, while a price given as text, such as
    // "2 EUR" below, is kept as written.
    EXPECT_EQ(Call("ds_map_find_value", map, "price").text(), "1.50");
    EXPECT_EQ(Call("ds_map_find_value", map, "verified").real(), 0.0);
    // An index and the id name the same product; an index past the end names none.
    EXPECT_EQ(Call("iap_product_details", 1, map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "type").text(), "Durable");
    EXPECT_EQ(Call("iap_product_details", 2, map).real(), 0.0);
    EXPECT_EQ(Call("iap_product_details", "axe", map).real(), 0.0);
    // The JSON form adds to the table.
    Call("iap_activate", "{\"axe\": {\"title\": \"Axe\", \"price\": \"2 EUR\"}, \"bow\": 0}");
    ASSERT_EQ(IAP_Products().size(), 4u);
    const double list = Call("ds_list_create").real();
    Call("ds_list_add", list, "first");
    Call("iap_enumerate_products", list);
    // The four ids are appended after "first"; the list is not cleared beforehand.
    EXPECT_EQ(Call("ds_list_size", list).real(), 5.0);
    EXPECT_EQ(Call("iap_product_details", "axe", map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "price").text(), "2 EUR");
    Call("iap_enumerate_products", 9999);
    EXPECT_EQ(errors.Take(), "Data structure with index does not exist.");
}

TEST_F(Iap, RequestsWaitWhileTheStoreIsBusyAndEachResponseRunsOne) {
    Call("iap_activate", Products());  // activating
    Log();
    // The result is the purchase's index, handed out even though the request has to wait. The
    // responses below refer to it as purchaseIndex.
    EXPECT_EQ(Call("iap_acquire", "sword", "p1").real(), 0.0);
    EXPECT_EQ(Call("iap_acquire", "shield", "p2").real(), 1.0);
    EXPECT_EQ(Log(), "BILLING: Request deferred, store isn't available right now\n"
                     "BILLING: Request deferred, store isn't available right now\n");
    Process();  // this platform's answer: unavailable; the requests stay deferred
    EXPECT_EQ(IAP_State(), kIAPUnavailable);
    // Becoming ready starts the first deferred purchase at once, so the store is found busy after
    // this pass, not ready.
    IAP_PostStatus(0);
    Process();
    EXPECT_EQ(Log(), "BILLING: Executing deferred request=1\n");
    EXPECT_EQ(IAP_State(), kIAPBusy);
    IAP_PostResponse(kIAPPurchaseResponse, Json("{\"productId\":\"sword\",\"purchaseIndex\":0}"));
    Process();
    EXPECT_EQ(Log(), "BILLING: Executing deferred request=1\n");
    // With nothing left to run after this response, no line is logged and the store settles at
    // ready.
    IAP_PostResponse(kIAPPurchaseResponse, Json("{\"productId\":\"shield\",\"purchaseIndex\":1}"));
    Process();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(IAP_State(), kIAPReady);
    Call("iap_activate", Products());
    EXPECT_EQ(Log(), "BILLING: Activate request ignored; Store has already loaded\n");
}

TEST_F(Iap, ResponsesUpdateTheTablesAndStartTheNextDeferredRequest) {
    Call("iap_activate", Products());
    Process();  // unavailable
    Ready();
    // The store is ready, so this request runs immediately and makes it busy, which is why the
    // next one is deferred.
    Call("iap_acquire", "sword", "p1");  // busy now
    Log();
    EXPECT_EQ(Call("iap_acquire", "shield", "p2").real(), 1.0);
    EXPECT_EQ(Log(), "BILLING: Request deferred, store isn't available right now\n");
    EXPECT_EQ(Call("iap_is_purchased", "sword").real(), 0.0);  // status still -2
    // One pass both records this purchase and starts the waiting one for shield, so the store is
    // busy again afterwards.
    IAP_PostResponse(kIAPPurchaseResponse, Json("{\"productId\":\"sword\",\"orderId\":\"o-1\",\"purchaseState\":0,"
                                        "\"purchaseIndex\":0,\"purchaseToken\":\"t1\",\"purchaseTime\":1e3}"));
    std::vector<Raised> events = Process();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].map.at("index"), "0");
    EXPECT_EQ(events[0].map.count("json"), 0u);
    EXPECT_EQ(Log(), "BILLING: Executing deferred request=1\n");
    EXPECT_EQ(IAP_State(), kIAPBusy);
    EXPECT_EQ(Call("iap_is_purchased", "sword").real(), 1.0);
    const double map = Call("ds_map_create").real();
    // A purchase can be looked up by its order id, as here, or by its index, as further down.
    EXPECT_EQ(Call("iap_purchase_details", "o-1", map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "token").text(), "t1");
    EXPECT_EQ(Call("ds_map_find_value", map, "time").real(), 1000.0);
    // A consumption invalidates the purchase, and its slot is taken by the next purchase.
    IAP_PostResponse(kIAPConsumeResponse, Json("{\"productId\":\"sword\",\"token\":\"t1\",\"consumed\":true}"));
    events = Process();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].map.at("consumed"), "1");
    EXPECT_EQ(Log(), "BILLING(R): Product sword has been consumed\nBILLING(R): Invalidating purchase 0\n");
    EXPECT_EQ(Call("iap_is_purchased", "sword").real(), 0.0);
    EXPECT_EQ(Call("iap_purchase_details", 0, map).real(), 0.0);
    // Index 0 is free again while shield's purchase still holds 1, so the new purchase gets 0 and
    // not 2.
    EXPECT_EQ(Call("iap_acquire", "sword", "again").real(), 0.0);
    // A product response confirms a product's details.
    IAP_PostResponse(kIAPProductResponse, Json("{\"PRODUCTID\":\"shield\",\"title\":\"Shield\",\"price\":\"3\"}"));
    events = Process();
    // The key was sent as PRODUCTID and still matched, so the case of response keys does not
    // matter here.
    EXPECT_EQ(events[0].map.at("product"), "shield");
    EXPECT_EQ(events[0].map.at("index"), "1");
    EXPECT_TRUE(IAP_Products()[1].verified);
}

TEST_F(Iap, UnknownProductsAndTheDeprecatedRoutines) {
    Call("iap_activate", Products());
    Log();
    // The product is checked before the store's state: the store is still activating, yet the call
    // returns -1 and logs an error instead of deferring.
    EXPECT_EQ(Call("iap_acquire", "axe", "").real(), -1.0);
    // An index past the table is reported as -1, not as the 7 that was passed, whereas an unknown
    // id is printed as given.
    Call("iap_consume", 7);
    EXPECT_EQ(Log(), "BILLING(R): Error, product axe does not exist\nBILLING(R): Error, product -1 does not exist\n");
    Call("iap_event_queue");
    EXPECT_EQ(errors.Take(), "IAP routine has been deprecated");
}

}  // namespace
