// The overlay, the screenshot key, user and language information, and workshop items through the
// fake client.
#include <unistd.h>

#include "tests/steam/SteamTestSupport.h"

namespace {

using namespace steamtest;
using fntest::Call;

// Checks the overlay, screenshot, user, language and workshop functions against the fake client.
// Answers come back as the call's own result, as a flag set during a frame and read later, or as
// an event. For workshop events, Frame delivers the client's replies and notices, and Drain then
// returns the events posted, with 64-bit integers written as "i64:" and the number. SteamFriends
// and SteamWorkshop start the client in SetUp; SteamWorkshopItems leaves that to its tests,
// because the fake's items must be filled in before startup looks at them.
class SteamFriends : public SteamFixture {
protected:
    void SetUp() override { StartReady(); }
};

TEST_F(SteamFriends, TheOverlayOpensOnlyOnItsSixDialogs) {
    struct Case {
        int index;
        double result;
    };
    // Both ends of the valid range, 0 and 5, and the index just past each end.
    static const Case kCases[] = {{0, 1}, {5, 1}, {6, 0}, {-1, 0}};
    for (const Case& c : kCases) EXPECT_EQ(Call("steam_activate_overlay", c.index).real(), c.result) << c.index;
    EXPECT_EQ(Call("steam_activate_overlay_browser", "https://example.org/").real(), 1.0);
    EXPECT_EQ(Call("steam_activate_overlay_user", "steamid", fntest::Val("76561197960265728")).real(), 1.0);
    EXPECT_EQ(Call("steam_activate_overlay_store", 480).real(), 1.0);
    // The fake lists what reached it, in call order. Four dialog indexes were tried but only two
    // names appear, so the refused ones, 6 and -1, never got to the client.
    EXPECT_EQ(fake->overlays, (std::vector<std::string>{"Friends", "Achievements", "web:https://example.org/",
                                                        "user:steamid:76561197960265728", "store:480"}));
}

TEST_F(SteamFriends, TheOverlayNoticeSetsItsFlag) {
    EXPECT_EQ(Call("steam_is_overlay_enabled").real(), 1.0);
    EXPECT_EQ(Call("steam_is_overlay_activated").real(), 0.0);
    // Posting alone changes nothing a script can see; the flag and the log line follow when Frame
    // delivers the notice. Whether the overlay is enabled is a separate answer, already 1 while
    // the activated flag is still 0.
    fake->Post(GameOverlayActivated_t{1}, false);
    EXPECT_EQ(Frame(), "Steam overlay now active\n");
    EXPECT_EQ(Call("steam_is_overlay_activated").real(), 1.0);
    fake->Post(GameOverlayActivated_t{0}, false);
    EXPECT_EQ(Frame(), "Steam overlay now inactive\n");
    EXPECT_EQ(Call("steam_is_overlay_activated").real(), 0.0);
}

TEST_F(SteamFriends, AScreenshotRequestIsSeenOnce) {
    EXPECT_EQ(Call("steam_is_screenshot_requested").real(), 0.0);
    fake->Post(ScreenshotRequested_t{}, false);
    // Two requests in one frame leave a single flag, not a count. The first query returns 1 and
    // clears it, so the second returns 0.
    fake->Post(ScreenshotRequested_t{}, false);
    Frame();
    EXPECT_EQ(Call("steam_is_screenshot_requested").real(), 1.0);
    EXPECT_EQ(Call("steam_is_screenshot_requested").real(), 0.0);
}

TEST_F(SteamFriends, AScreenshotIsSentFromTheSaveAreaThenTheGameFolder) {
    // Only the game folder has the file at first, so its path is the one sent. Once the save area
    // has a file of the same name, that one is sent instead.
    testsupport::WriteFile(folders.game + "/shot.png", "png");
    EXPECT_EQ(Call("steam_send_screenshot", "shot.png", 640, 480).real(), 77.0);
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    testsupport::WriteFile(folders.save + "shot.png", "png");
    // A handle with its top bit set: 0xFFFFFFF0 has to come back as 4294967280. Passing through a
    // signed 32-bit integer would turn it into -16.
    fake->nextScreenshot = 0xFFFFFFF0u;
    EXPECT_EQ(Call("steam_send_screenshot", "shot.png", 8, 6).real(), 4294967280.0);
    EXPECT_EQ(fake->screenshots, (std::vector<std::string>{folders.game + "/shot.png 640 480",
                                                           folders.save + "shot.png 8 6"}));
    Log();
    // A missing file gives -1 and is not passed on, so the fake still holds two screenshots.
    EXPECT_EQ(Call("steam_send_screenshot", "none.png", 8, 6).real(), -1.0);
    EXPECT_EQ(Log(), "steam_send_screenshot: failed to find file none.png\n");
    EXPECT_EQ(fake->screenshots.size(), 2u);
}

TEST_F(SteamFriends, UserAndLanguageInformationComesFromTheClient) {
    EXPECT_EQ(Call("steam_get_persona_name").text(), "Player One");
    EXPECT_EQ(Call("steam_is_user_logged_on").real(), 1.0);
    const fntest::Val id = Call("steam_get_user_steam_id");
    // The id has to stay a 64-bit integer: a real holds every whole number exactly only up to 2 to
    // the power of 53, and ids such as 76561197960265728 lie above that.
    EXPECT_EQ(id.kind(), VALUE_INT64);
    EXPECT_EQ(uint64_t(id.v.v64), fake->steamId);
    EXPECT_EQ(Call("steam_get_user_account_id").real(), 1111.0);
    EXPECT_EQ(Call("steam_get_app_id").real(), 480.0);
    EXPECT_EQ(Call("steam_current_game_language", 0).text(), "german");
    EXPECT_EQ(Call("steam_available_languages", 0).text(), "english,german");
}

TEST_F(SteamFriends, AKnownPersonaNameIsPostedAtOnce) {
    fake->personas = {{42, "Zed"}};
    // Peeking does not use the id up. If it is 10, the first call returns 10 and its event record
    // takes 11, the second call returns 12, and the next free id is 13.
    const int32_t first = Async_PeekNextId();
    EXPECT_EQ(Call("steam_get_user_persona_name", 42).real(), double(first));
    // The posted event's record took the next id; an unknown name uses up one more, and no
    // event follows for it.
    EXPECT_EQ(Call("steam_get_user_persona_name", 43).real(), double(first + 2));
    EXPECT_EQ(Async_PeekNextId(), first + 3);
    // No Frame is needed here: the name was already known, so the event was posted during the call
    // itself.
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 69);
    const EventMap expected = {{"id", std::to_string(first)},
                               {"event_type", "user_persona_name"},
                               {"persona_name", "Zed"},
                               {"steamid", "i64:42"}};
    EXPECT_EQ(events[0].map, expected);
}

TEST_F(SteamFriends, WorkshopRepliesArriveAsStorefrontEvents) {
    const double created = Call("steam_ugc_create_item", 480, 0).real();
    const double details = Call("steam_ugc_request_item_details", fntest::Val("2"), 60).real();
    Frame();
    std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    // Both replies arrive in one frame, so the events are put in id order before they are
    // compared. The create call took its id first and is expected first.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.map.at("id") < b.map.at("id"); });
    const EventMap createdMap = {{"id", std::to_string(int(created))}, {"event_type", "ugc_create_item"},
                                 {"result", "1"}, {"legal_agreement_required", "1"},
                                 {"published_file_id", "i64:31337"}};
    EXPECT_EQ(events[0].map, createdMap);
    // A details reply that failed carries no details.
    const EventMap detailsMap = {{"id", std::to_string(int(details))}, {"event_type", "ugc_item_details"},
                                 {"result", "2"}, {"cached_data", "0"}};
    EXPECT_EQ(events[1].map, detailsMap);
}

TEST_F(SteamFriends, SubscribedItemsFillAList) {
    const double list = Call("ds_list_create").real();
    // An old entry is put in so that the later size of 0 shows the list being cleared, not merely
    // left empty.
    Call("ds_list_add", list, 9);
    // With -1 there is no list to fill, and the result is 0.
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", -1).real(), 0.0);
    // With no subscriptions the list is still emptied: the 9 is gone and the size is 0. With items
    // 5 and 6 the result and the size are both 2.
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", list).real(), 0.0);
    EXPECT_EQ(Call("ds_list_size", list).real(), 0.0);
    fake->subscribed = {5, 6};
    EXPECT_EQ(Call("steam_ugc_num_subscribed_items").real(), 2.0);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", list).real(), 2.0);
    EXPECT_EQ(Call("ds_list_size", list).real(), 2.0);
}

TEST_F(SteamFriends, NoticesForAnotherGameRaiseNothing) {
    // The running game is 480, so this notice for 481 is dropped without a log line or an event.
    // The two structures order their fields differently: here the game comes first and the item
    // second, in the next one the item is first.
    fake->Post(ItemInstalled_t{481, 7}, false);
    fake->Post(RemoteStoragePublishedFileSubscribed_t{8, 480}, false);
    EXPECT_EQ(Frame(), "Steam UGC - an item was subscribed (8)\n");
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    // Nobody called for this notice, so its event has no "id" entry, unlike the replies to calls.
    EXPECT_EQ(events[0].map, (EventMap{{"event_type", "ugc_item_subscribed"}, {"published_file_id", "i64:8"}}));
}

}  // namespace

namespace {

using namespace steamtest;
using fntest::Call;

class SteamWorkshop : public SteamFixture {
protected:
    void SetUp() override { StartReady(); }
};

TEST_F(SteamWorkshop, ADownloadLandsInTheSaveAreaAndNeverOutsideIt) {
    const double id = Call("steam_ugc_download", fntest::Val("12345"), "maps/level.zip").real();
    Frame();
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    // The names seem swapped at a glance: "original_filename" holds the full path in the save
    // area, while "dest_filename" repeats the relative name given to the call.
    const EventMap expected = {{"id", std::to_string(int(id))},
                               {"event_type", "ugc_download"},
                               {"result", "1"},
                               {"original_filename", folders.save + "maps/level.zip"},
                               {"dest_filename", "maps/level.zip"},
                               {"ugc_handle", "i64:12345"}};
    EXPECT_EQ(events[0].map, expected);
    // A destination that climbs out of the save area is refused: the id is used, nothing is asked.
    const int32_t next = Async_PeekNextId();
    EXPECT_EQ(Call("steam_ugc_download", fntest::Val("7"), "../../outside.zip").real(), double(next));
    // An empty pending list shows that the refusal came before a request was made. The script
    // still gets an id, but no event will follow for it.
    EXPECT_TRUE(fake->pending.empty());
    EXPECT_TRUE(Drain().empty());
    // So is one that a link in the save folder leads out of it.
    const std::string outside = folders.dir.File("outside");
    ASSERT_TRUE(Directory_CreatePath(outside.c_str()));
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    // The name "out/level.zip" has no ".." in it, so looking at the text would not catch it; the
    // link has to be followed to see that the file would land outside the save area.
    ASSERT_EQ(symlink(outside.c_str(), (folders.save + "out").c_str()), 0);
    // The refused call before this one used up one id and posted no event, so this call gets the
    // very next one.
    EXPECT_EQ(Call("steam_ugc_download", fntest::Val("8"), "out/level.zip").real(), double(next + 1));
    EXPECT_TRUE(fake->pending.empty());
}

TEST_F(SteamWorkshop, UpdateProgressFillsAMapWhenOneIsGiven) {
    const double map = Call("ds_map_create").real();
    EXPECT_EQ(Call("steam_ugc_get_item_update_progress", fntest::Val("1"), map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "status_code").real(), 3.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "status_string").text(), "UploadingContent");
    EXPECT_EQ(Call("ds_map_find_value", map, "bytes_processed").real(), 5.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "bytes_total").real(), 10.0);
    // With -1 there is no map to fill, yet the call returns the same 1.
    EXPECT_EQ(Call("steam_ugc_get_item_update_progress", fntest::Val("1"), -1).real(), 1.0);
}

TEST_F(SteamWorkshop, CallResultsThatReportIOFailureGiveResultZero) {
    fake->ioFailure = true;
    Call("steam_ugc_subscribe_item", fntest::Val("99"));
    Frame();
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].map.at("event_type"), "ugc_subscribe_item");
    EXPECT_EQ(events[0].map.at("result"), "0");
    // The item number is still the one given to the call, so a script can tell which request
    // failed. The result of 0 differs from the 1 of a success and the 2 of the failed details
    // reply.
    EXPECT_EQ(events[0].map.at("published_file_id"), "i64:99");
}

}  // namespace

namespace {

using namespace steamtest;
using fntest::Call;

class SteamWorkshopItems : public SteamFixture {
protected:
    // The list of readable paths is not part of the fixture and would outlive it. Without this,
    // folders allowed by one test would still be readable in the next.
    ~SteamWorkshopItems() override { PathList_Clear(PathList::AllowedRead); }
};

TEST_F(SteamWorkshopItems, InstalledItemFoldersBecomeReadableButNotWritable) {
    InstallFake();
    // Set between InstallFake and Start, since startup walks the subscribed items and allows the
    // folders of those that are installed.
    fake->subscribed = {5, 6};
    fake->items[5] = {4, "/workshop/content/5", 4096};
    fake->items[6] = {0, "", 0};  // subscribed, not installed
    // This item is not among the subscribed ones, so startup passes it by and its folder is
    // allowed only by the notice below.
    fake->items[7] = {4 | 2, "/workshop/legacy/7/item.bin", 10};
    const std::string log = Start();
    // Only a part is matched, as the start log may hold other lines. Two items are counted but one
    // folder is added, because item 6 has none.
    EXPECT_NE(log.find("Found 2 subscribed items\nAdding Workshop Item to whitelist: /workshop/content/5/\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(PathList_ContainsPrefix(PathList::AllowedRead, "/workshop/content/5/level.dat"));
    // The path "/workshop/content/50" begins with "/workshop/content/5" as text. The separator
    // added to the end of the allowed folder is what keeps the two apart.
    EXPECT_FALSE(PathList_ContainsPrefix(PathList::AllowedRead, "/workshop/content/50/level.dat"));
    EXPECT_FALSE(PathList_ContainsPrefix(PathList::AllowedWrite, "/workshop/content/5/level.dat"));
    Frame();
    // An installed notice allows its folder (a legacy item's is the folder of its file) and is raised.
    fake->Post(ItemInstalled_t{480, 7}, false);
    EXPECT_EQ(Frame(), "SteamUGC - an item was installed (7)\nAdding Workshop Item to whitelist: /workshop/legacy/7/\n");
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].map, (EventMap{{"event_type", "ugc_item_installed"}, {"published_file_id", "i64:7"}}));
}

TEST_F(SteamWorkshopItems, InstallAndUpdateInformationFillTheirMaps) {
    InstallFake();
    // The state 4 | 8 reads back below as installed and in need of an update, neither legacy nor
    // downloading. The folder name is made longer than what the call hands back.
    fake->items[5] = {4 | 8, std::string(600, 'f'), 4096};
    Start();
    const double map = Call("ds_map_create").real();
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", fntest::Val("5"), map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "size_on_disk").real(), 4096.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "legacy_item").real(), 0.0);
    // Of the 600 characters 511 come back, which with a closing zero byte make 512.
    EXPECT_EQ(Call("ds_map_find_value", map, "folder").text(), std::string(511, 'f'));
    // An unknown item gives 0 and also empties the map, so the values of item 5 are not mistaken
    // for its own.
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", fntest::Val("9"), map).real(), 0.0);
    EXPECT_EQ(Call("ds_map_size", map).real(), 0.0);
    EXPECT_EQ(Call("steam_ugc_get_item_update_info", fntest::Val("5"), map).real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "needs_update").real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "is_installed").real(), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "is_downloading").real(), 0.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "bytes_downloaded").real(), 2048.0);
    EXPECT_EQ(Call("ds_map_find_value", map, "bytes_total").real(), 4096.0);
}

}  // namespace
