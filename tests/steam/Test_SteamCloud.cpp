// Cloud files and workshop publishing through the fake client.
#include "tests/steam/SteamTestSupport.h"

namespace {

using namespace steamtest;
using fntest::Call;

// Calls the cloud file and workshop publish functions by name and checks what they return, what
// they log and what the fake client recorded. Both fixtures begin with a client made ready. A
// share or publish only sends its request; Frame then delivers the client's answer and returns the
// text logged for it. Log returns the text gathered so far and clears it, so some tests call it
// once without a check to drop earlier lines.
class SteamCloud : public SteamFixture {
protected:
    void SetUp() override { StartReady(); }
    // The string is built from the byte range, not from a C string, so zero bytes in a file are
    // kept and can be compared.
    std::string Cloud(const std::string& name) {
        const std::vector<uint8_t>& bytes = fake->cloudFiles[name];
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(SteamCloud, AFileWrittenIsReadBack) {
    EXPECT_EQ(Call("steam_file_write", "save.txt", "hello", 5).real(), 1.0);
    EXPECT_EQ(Cloud("save.txt"), "hello");
    EXPECT_EQ(Call("steam_file_exists", "save.txt").real(), 1.0);
    EXPECT_EQ(Call("steam_file_persisted", "save.txt").real(), 1.0);
    EXPECT_EQ(Call("steam_file_size", "save.txt").real(), 5.0);
    EXPECT_EQ(Call("steam_file_read", "save.txt").text(), "hello");
    EXPECT_EQ(Call("steam_file_delete", "save.txt").real(), 1.0);
    EXPECT_EQ(Call("steam_file_delete", "save.txt").real(), 0.0);
    Log();
    EXPECT_EQ(Call("steam_file_read", "save.txt").text(), "");
    EXPECT_EQ(Log(), "File read failed: file does not exist\n");
}

TEST_F(SteamCloud, ReadsAndWritesStayWithinTheirTexts) {
    // A size past the text writes the text and its zero byte only.
    EXPECT_EQ(Call("steam_file_write", "long.txt", "abc", 4000).real(), 1.0);
    // The length is given because a plain literal would end at the zero byte and compare three
    // characters instead of the four stored.
    EXPECT_EQ(Cloud("long.txt"), std::string("abc\0", 4));
    EXPECT_EQ(Call("steam_file_write", "short.txt", "abcdef", 2).real(), 1.0);
    EXPECT_EQ(Cloud("short.txt"), "ab");
    // A zero byte inside a file ends the text read.
    fake->cloudFiles["zero.bin"] = {'x', 'y', 0, 'z'};
    EXPECT_EQ(Call("steam_file_read", "zero.bin").text(), "xy");
    fake->cloudFiles["empty"] = {};
    // An empty file gives the same empty text as a missing one, so the text alone does not tell
    // them apart.
    EXPECT_EQ(Call("steam_file_read", "empty").text(), "");
    // A size the client gives that the file does not hold reads as a failure.
    fake->reportedFileSize = 1 << 30;
    EXPECT_EQ(Call("steam_file_read", "zero.bin").text(), "");
}

TEST_F(SteamCloud, ALocalFileIsFoundInTheSaveAreaThenTheGameFolder) {
    testsupport::WriteFile(folders.game + "/level.dat", "bundle");
    EXPECT_EQ(Call("steam_file_write_file", "cloud.dat", "level.dat").real(), 1.0);
    EXPECT_EQ(Cloud("cloud.dat"), "bundle");
    // The save folder has to exist before a file can be written into it. Its path already ends in
    // a separator, while the game folder's needs one added.
    ASSERT_TRUE(Directory_CreatePath(folders.save.c_str()));
    testsupport::WriteFile(folders.save + "level.dat", "saved");
    // Both folders now hold level.dat; the save area's copy wins and replaces the earlier
    // cloud.dat.
    EXPECT_EQ(Call("steam_file_write_file", "cloud.dat", "level.dat").real(), 1.0);
    EXPECT_EQ(Cloud("cloud.dat"), "saved");
    Log();
    EXPECT_EQ(Call("steam_file_write_file", "cloud.dat", "missing.dat").real(), 0.0);
    EXPECT_EQ(Log(), "Failed to find local file missing.dat\n");
}

TEST_F(SteamCloud, QuotaAndSwitchesComeFromTheClient) {
    EXPECT_EQ(Call("steam_get_quota_total").real(), 1000000.0);
    EXPECT_EQ(Call("steam_get_quota_free").real(), 999000.0);
    EXPECT_EQ(Call("steam_is_cloud_enabled_for_app").real(), 0.0);
    EXPECT_EQ(Call("steam_is_cloud_enabled_for_account").real(), 1.0);
}

TEST_F(SteamCloud, SharingNeedsAWrittenFileAndALoggedOnUser) {
    Log();
    EXPECT_EQ(Call("steam_file_share", "none.txt").real(), 0.0);
    Call("steam_file_write", "a.txt", "a", 1);
    fake->loggedOn = false;
    // The file exists this time, so being logged off is what stops the share.
    EXPECT_EQ(Call("steam_file_share", "a.txt").real(), 0.0);
    fake->loggedOn = true;
    EXPECT_EQ(Call("steam_file_share", "a.txt").real(), 1.0);
    EXPECT_EQ(Log(), "File share failed: \"none.txt\" does not exist, must write first\n"
                     "File share failed: must be logged on\n"
                     "Uploading a.txt to cloud...\n");
    EXPECT_EQ(Frame(), "File share success\n");
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SteamCloud, APublishSharesItsFilesThenPublishes) {
    Call("steam_file_write", "item.bin", "data", 4);
    Log();
    EXPECT_EQ(Call("steam_publish_workshop_file", "item.bin", "", "Title", "About").real(), 1.0);
    // Refused because the first publish still waits for its share; the list of shares therefore
    // holds item.bin once.
    EXPECT_EQ(Call("steam_publish_workshop_file", "item.bin", "", "Title", "About").real(), 0.0);
    EXPECT_EQ(fake->shares, std::vector<std::string>{"item.bin"});
    EXPECT_EQ(Log(), "workshop publish - uploading to cloud...\nWorkshop publish already in progress...\n");
    // A publish takes two frames: the first delivers the share and sends the publish, the second
    // delivers the publish result.
    EXPECT_EQ(Frame(), "File share success\n");
    EXPECT_EQ(fake->published, std::vector<std::string>{"item.bin||Title|About"});
    EXPECT_EQ(Frame(), "workshop publish success\n");
    EXPECT_TRUE(Drain().empty());
    // Idle again.
    EXPECT_EQ(Call("steam_publish_workshop_file", "item.bin", "", "T", "D").real(), 1.0);
}

TEST_F(SteamCloud, AFailedShareStopsThePublish) {
    Call("steam_file_write", "item.bin", "data", 4);
    Call("steam_file_write", "shot.png", "png", 3);
    Log();
    // A missing preview is refused up front and leaves no publish in progress, so the next call
    // can start one.
    EXPECT_EQ(Call("steam_publish_workshop_file", "item.bin", "nothing.png", "T", "D").real(), 0.0);
    EXPECT_EQ(Log(), "Write file \"nothing.png\" to remote storage first\n");
    fake->failingShares = {"shot.png"};
    EXPECT_EQ(Call("steam_publish_workshop_file", "item.bin", "shot.png", "T", "D").real(), 1.0);
    Log();
    // Both shares answer in the same frame. One success is not enough: the failed preview keeps
    // the publish from being sent.
    EXPECT_EQ(Frame(), "File share success\nFile share failed with error: 2\n");
    EXPECT_TRUE(fake->published.empty());
    EXPECT_EQ(Call("steam_publish_workshop_file", "item.bin", "", "T", "D").real(), 1.0);
}

}  // namespace

namespace {

using namespace steamtest;
using fntest::Call;

class SteamCloudFailures : public SteamFixture {
protected:
    void SetUp() override { StartReady(); }
};

TEST_F(SteamCloudFailures, SharesAndPublishesThatReportIOFailureAreOnlyLogged) {
    Call("steam_file_write", "a.txt", "a", 1);
    fake->ioFailure = true;
    Call("steam_file_share", "a.txt");
    EXPECT_EQ(Frame(), "File share failed : IO Failure\n");
    Call("steam_publish_workshop_file", "a.txt", "", "T", "D");
    // The texts differ by the space before the colon, which tells a share asked for directly from
    // one made for a publish.
    EXPECT_EQ(Frame(), "File share failed: IO Failure\n");
    EXPECT_TRUE(fake->published.empty());
    // The publish ends, so another may start; its own result fails with the I/O failure.
    fake->ioFailure = false;
    EXPECT_EQ(Call("steam_publish_workshop_file", "a.txt", "", "T", "D").real(), 1.0);
    Frame();
    // The publish request already left in the frame before, so the flag acts when a result is
    // delivered, not when it is asked for.
    fake->ioFailure = true;
    EXPECT_EQ(Frame(), "Error publishing to workshop - error code 1\n");
    EXPECT_EQ(Call("steam_publish_workshop_file", "a.txt", "", "T", "D").real(), 1.0);
    EXPECT_TRUE(Drain().empty());
}

}  // namespace
