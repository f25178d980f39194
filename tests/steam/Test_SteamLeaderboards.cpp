// Leaderboards through the fake client: finds, queued uploads and downloads, and their events.
#include "tests/steam/SteamTestSupport.h"

namespace {

using namespace steamtest;
using fntest::Call;

// Follows leaderboard requests from the call through the fake client to their events. A name must
// first be found: uploads and downloads made before that are queued, and the frame that delivers
// the find sends them. The client's answer arrives in the following frame, whose handler posts an
// event for Drain to return. SetUp gives the fake one leaderboard, "best", and two personas, so
// other names fail their find.
class SteamLeaderboards : public SteamFixture {
protected:
    void SetUp() override {
        StartReady();
        // With -1 as the reported count, a download counts the entries themselves; the test of
        // download limits sets a number to override it.
        fake->leaderboards.push_back(FakeLeaderboard{0x77, "best", {}, -1});
        fake->personas = {{10, "Ann"}, {11, "Bob \"The\" \\Best\\"}};
    }
    // A frame's results, then the drain that raises their events.
    std::vector<Event> FrameAndDrain() {
        Frame();
        return Drain();
    }
};

TEST_F(SteamLeaderboards, UploadsWaitForTheFindAndLeaveNewestFirst) {
    EXPECT_EQ(Call("steam_upload_score", "best", 100).real(), 1.0);
    EXPECT_EQ(Call("steam_upload_score_ext", "best", 200, 1).real(), 2.0);
    // Both uploads wait on a single find, since they name the same leaderboard.
    EXPECT_EQ(fake->findCalls, 1);
    EXPECT_TRUE(fake->uploads.empty());
    EXPECT_EQ(Frame(), "found leaderboard: best\nSending queued LB post: best, 200 \nSending queued LB post: best, 100 \n");
    ASSERT_EQ(fake->uploads.size(), 2u);
    EXPECT_EQ(fake->uploads[0].score, 200);
    // The last argument of 1 in the extended call becomes method 2, while the plain call sends
    // method 1.
    EXPECT_EQ(fake->uploads[0].method, 2);
    EXPECT_EQ(fake->uploads[1].score, 100);
    EXPECT_EQ(fake->uploads[1].method, 1);
    // Once found, an upload leaves at once.
    EXPECT_EQ(Call("steam_upload_score", "best", 300).real(), 3.0);
    EXPECT_EQ(fake->uploads.size(), 3u);
    std::vector<Event> events = FrameAndDrain();
    ASSERT_EQ(events.size(), 3u);
    // Events are sorted by post id, compared as text. The ids 1 to 3 have one digit each, so this
    // is also their number order.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.map.at("post_id") < b.map.at("post_id"); });
    const char* const kScores[] = {"100", "200", "300"};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(events[k].subtype, 69);
        const EventMap expected = {{"event_type", "leaderboard_upload"}, {"lb_name", "best"}, {"success", "1"},
                                   {"updated", "1"}, {"post_id", std::to_string(k + 1)}, {"score", kScores[k]}};
        EXPECT_EQ(events[k].map, expected);
    }
}

TEST_F(SteamLeaderboards, AMissingLeaderboardDropsItsUploadsAndFailsItsDownloads) {
    EXPECT_EQ(Call("steam_upload_score", "nowhere", 5).real(), 1.0);
    const double id = Call("steam_download_scores", "nowhere", 1, 10).real();
    EXPECT_EQ(Frame(), "Failed to find leaderboard \"nowhere\"\n");
    const std::vector<Event> events = Drain();
    // Two calls were waiting but one event comes: the upload is dropped silently, while the
    // download reports a failure under the id it returned.
    ASSERT_EQ(events.size(), 1u);
    const EventMap expected = {{"event_type", "leaderboard_download"}, {"id", std::to_string(int(id))},
                               {"status", "-1"}, {"lb_name", "0"}, {"num_entries", "0"}, {"entries", "0"}};
    EXPECT_EQ(events[0].map, expected);
    // The slot is gone: a later use finds again.
    Call("steam_upload_score", "nowhere", 5);
    EXPECT_EQ(fake->findCalls, 2);
}

TEST_F(SteamLeaderboards, ADownloadGivesTheEntriesTextWithEscapedNamesAndData) {
    // The words are stored low byte first: 0x64636261 is "abcd" and 0x65 is "e" with three zero
    // bytes. These eight bytes give "YWJjZGUAAAA=" in Base64. Ann's entry has no words, so it gets
    // no "data" field.
    fake->leaderboards[0].entries = {{10, 50, {}}, {11, 40, {0x64636261, 0x65}}};
    const double id = Call("steam_download_scores", "best", 1, 2).real();
    EXPECT_EQ(Frame(), "found leaderboard: best\nSending queued LB get: best, " + std::to_string(int(id)) +
                           ", 0, 1, 2 \n");
    EXPECT_EQ(Frame(), "got scores for lb:best 2 entries\n");
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 69);
    const EventMap expected = {
        {"event_type", "leaderboard_download"},
        {"id", std::to_string(int(id))},
        {"status", "0"},
        {"lb_name", "best"},
        {"num_entries", "2"},
        {"entries", "{\n\"entries\": [\n{ \"name\":\"Ann\" , \"score\":50 , \"rank\":1 },\n"
                    "{ \"name\":\"Bob \\\"The\\\" \\\\Best\\\\\" , \"score\":40 , \"rank\":2, "
                    "\"data\":\"YWJjZGUAAAA=\" }\n]}"},
    };
    EXPECT_EQ(events[0].map, expected);
}

TEST_F(SteamLeaderboards, DownloadKindsAndTheirLimits) {
    FakeLeaderboard& board = fake->leaderboards[0];
    board.reportedCount = 150;
    board.entries.assign(150, FakeLeaderboardEntry{10, 1, {}});
    Call("steam_create_leaderboard", "best", 1, 0);  // found at once in the next frame
    Frame();
    Call("steam_download_scores_around_user", "best", -2, 2);
    Call("steam_download_friends_scores", "best");
    // The first number is the kind of download, 1 around the user and 2 for friends, followed by
    // the range. Friends take no range, so both ends are 0.
    EXPECT_EQ(fake->downloads, (std::vector<std::string>{"best 1 -2 2", "best 2 0 0"}));
    Frame();
    const std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    // The board reports 150 entries, but a download hands over at most 100.
    EXPECT_EQ(events[0].map.at("num_entries"), "100");
    // No entries at all.
    board.entries.clear();
    board.reportedCount = -1;
    Call("steam_download_scores", "best", 1, 5);
    Frame();
    const std::vector<Event> empty = Drain();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].map.at("entries"), "{\n\"entries\": [\n]}");
}

TEST_F(SteamLeaderboards, BufferDataIsSentAsWholeWordsOfAtMost256Bytes) {
    const double small = Call("buffer_create", 64, 1, 1).real();
    for (int k = 1; k <= 10; ++k) Call("buffer_write", small, 1, k);  // ten bytes, buffer_u8
    const double large = Call("buffer_create", 400, 1, 1).real();
    // Nothing is written here; moving the position to 300 is enough, because the position sets how
    // many bytes are sent.
    Call("buffer_seek", large, 0, 300);
    Frame();
    // The find has to be complete before the uploads below, or they would be queued and missing
    // from the fake's list.
    Call("steam_create_leaderboard", "best", 1, 0);
    Frame();
    Log();
    Call("steam_upload_score_buffer", "best", 1, small);
    Call("steam_upload_score_buffer_ext", "best", 2, large, 1);
    Call("steam_upload_score_buffer", "best", 3, 99);
    EXPECT_EQ(Log(),
              "steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes\n"
              "buffer index 99 does not exist - no data will be uploaded\n");
    ASSERT_EQ(fake->uploads.size(), 3u);
    // Ten bytes fill three words, low byte first: 1 to 4 make 0x04030201, and the last word holds
    // 9 and 10 with two zero bytes, 0x00000a09.
    EXPECT_EQ(fake->uploads[0].details, (std::vector<int32_t>{0x04030201, 0x08070605, 0x00000a09}));
    // The 300 bytes are cut to 256, which is 64 words of four bytes.
    EXPECT_EQ(fake->uploads[1].details.size(), 64u);
    EXPECT_EQ(fake->uploads[1].method, 2);
    // A missing buffer costs only the data; the score itself is still uploaded.
    EXPECT_TRUE(fake->uploads[2].details.empty());
}

TEST_F(SteamLeaderboards, LoggedOffUploadsAndDownloadsAreRefused) {
    fake->loggedOn = false;
    const int32_t next = Async_PeekNextId();
    Log();
    EXPECT_EQ(Call("steam_upload_score", "best", 1).real(), -1.0);
    EXPECT_EQ(Call("steam_download_scores", "best", 1, 2).real(), -1.0);
    EXPECT_EQ(Call("steam_create_leaderboard", "best", 1, 0).real(), 0.0);
    EXPECT_EQ(Log(), "Upload score failed: must be logged on\nDownload scores failed: must be logged on\n"
                     "Create leaderboard failed: must be logged on\n");
    EXPECT_EQ(Async_PeekNextId(), next);
    EXPECT_EQ(fake->findCalls, 0);
    fake->loggedOn = true;
    EXPECT_EQ(Call("steam_upload_score", "best", 1).real(), 1.0);  // no post id was used
}

TEST_F(SteamLeaderboards, IOFailuresRetryTheFindAndFailTheResults) {
    fake->ioFailure = true;
    Call("steam_create_leaderboard", "best", 1, 0);
    EXPECT_EQ(Frame(), "IO Error finding leaderboard \"best\" - retrying\n");
    // The second find is sent while the failed one is being handled, so the count is 2 before
    // another frame runs.
    EXPECT_EQ(fake->findCalls, 2);
    fake->ioFailure = false;
    Frame();
    // The leaderboard is found by now, so both requests leave at once and only their results fail.
    fake->ioFailure = true;
    const double id = Call("steam_download_scores", "best", 1, 2).real();
    Call("steam_upload_score", "best", 9);
    EXPECT_EQ(Frame(), "Download leaderboard scores: IO Failure\nIO Error uploading score 9 to \"best\"\n");
    std::vector<Event> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    // "leaderboard_download" sorts before "leaderboard_upload", which fixes which event is checked
    // first.
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.map.at("event_type") < b.map.at("event_type"); });
    EXPECT_EQ(events[0].map.at("id"), std::to_string(int(id)));
    EXPECT_EQ(events[0].map.at("status"), "-1");
    EXPECT_EQ(events[1].map.at("success"), "0");
    EXPECT_EQ(events[1].map.at("updated"), "0");
}

}  // namespace
