// The storefront queries: "not available" answers without a client, and the client's answers
// passed on as they come (the account id as the low 32 bits of the user's id).
#include <gtest/gtest.h>

#include <string>

#include "Files/Steam/Steam_Queries.h"

namespace {

// Runs the query functions once with no interfaces set and once with interfaces filled from
// lambdas. The steamId lambda reads this variable, so the second test can change the id between
// calls without setting the interfaces again.
uint64_t g_id = 0;

class SteamQueries : public ::testing::Test {
protected:
    // The client of a test is a local of its body, so the interfaces are cleared here to keep them
    // from carrying over into the next test.
    ~SteamQueries() override { Steam_SetQueryInterfaces(nullptr); }
};

}  // namespace

TEST_F(SteamQueries, WithoutAClientNothingIsAvailable) {
    Steam_SetQueryInterfaces(nullptr);
    EXPECT_EQ(Steam_IsUserLoggedOn(), 0.0);
    EXPECT_EQ(Steam_GetUserSteamId(), 0u);
    EXPECT_EQ(Steam_GetUserAccountId(), 0.0);
    EXPECT_EQ(Steam_GetAppId(), 0.0);
    EXPECT_STREQ(Steam_GetCurrentGameLanguage(), "");
    EXPECT_STREQ(Steam_GetAvailableGameLanguages(), "");
}

TEST_F(SteamQueries, AClientsAnswersArePassedOn) {
    SteamQueryInterfaces client;
    client.loggedOn = [] { return true; };
    client.steamId = [] { return g_id; };
    client.appId = [] { return uint32_t(0xFFFFFFF0u); };
    client.currentLanguage = [] { return "english"; };
    client.availableLanguages = [] { return "english,german"; };
    Steam_SetQueryInterfaces(&client);
    EXPECT_EQ(Steam_IsUserLoggedOn(), 1.0);
    EXPECT_EQ(Steam_GetAppId(), 4294967280.0) << "unsigned";
    EXPECT_STREQ(Steam_GetCurrentGameLanguage(), "english");
    EXPECT_STREQ(Steam_GetAvailableGameLanguages(), "english,german");
    struct Case {
        uint64_t id;
        double account;
    };
    // Both ids have 0x01100001 as their upper half. The second has all of its low 32 bits set, so
    // 4294967295 also shows that the account id is not read as a signed -1.
    for (const Case& c : {Case{0x0110000100000001ull, 1.0}, Case{0x01100001FFFFFFFFull, 4294967295.0}}) {
        g_id = c.id;
        EXPECT_EQ(Steam_GetUserSteamId(), c.id);
        EXPECT_EQ(Steam_GetUserAccountId(), c.account);
    }
}
