/*
 * Checks that images added from a web address arrive later than the call that asks for them. The
 * add call hands back a slot at once, and the picture fills it when the download ends, announced
 * by an event. The fixture's server offers a small PNG and a page that is no image. Each test
 * pumps until Loaded finds the event for its slot, then compares the event's keys with what the
 * slot now holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "tests/function/Function_TestSupport.h"
#include "tests/io/HttpTestServer.h"
#include "tests/io/Http_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tools/writer/DataWriter.h"

using fntest::Call;
using namespace httptest;

namespace {

class HttpImages : public HttpTest {
protected:
    HttpImages() {
        test::UseBuiltinTable();
        // A 6 x 2 opaque image: two frames of 3 x 2.
        const std::vector<uint8_t> rgba(6 * 2 * 4, 255);
        const std::vector<uint8_t> png = Writer::Image_EncodePng(6, 2, rgba);
        // The handler keeps its own copy of the bytes, because png is gone once the constructor
        // returns and requests come later.
        server.On("/x.png", [bytes = std::string(png.begin(), png.end())](const Request&, const Connection& c) {
            c.Answer(200, bytes, "Content-Type: image/png\r\n");
        });
        // Answered with 200, so that what fails is the decoding and not the request.
        server.On("/page.png", [](const Request&, const Connection& c) { c.Answer(200, "<html>not an image</html>"); });
    }
    // Finds the first event of subtype 60 whose "id" equals the slot written as decimal text. Null
    // means it has not arrived yet, which lets the Pump conditions use it directly.
    const Event* Loaded(int32_t slot) {
        for (const Event& e : Events())
            if (e.subtype == 60 && e.keys.count("id") && e.keys.at("id") == std::to_string(slot)) return &e;
        return nullptr;
    }

    spritetest::Resources resources;
    Server server;
};

TEST_F(HttpImages, ASpriteFromAWebAddressAppearsAfterItsEvent) {
    const int32_t slot = int32_t(Call("sprite_add", server.Url("/x.png"), 2, 0, 0, 0, 0).real());
    ASSERT_GE(slot, 0);
    EXPECT_EQ(sprite_get(slot)->frameCount, 0) << "empty until the image arrives";
    ASSERT_TRUE(Pump([&] { return Loaded(slot) != nullptr; }));
    const Event& e = *Loaded(slot);
    EXPECT_EQ(e.names, (std::set<std::string>{"filename", "id", "http_status", "status"}));
    EXPECT_EQ(e.keys.at("filename"), server.Url("/x.png"));
    EXPECT_EQ(e.keys.at("http_status"), "200");
    EXPECT_EQ(e.keys.at("status"), "0");
    // Asking for two frames cuts the 6 x 2 picture side by side: 6 / 2 = 3 wide each, with the
    // height still 2.
    EXPECT_EQ(Call("sprite_get_number", slot).real(), 2);
    EXPECT_EQ(Call("sprite_get_width", slot).real(), 3);
    EXPECT_EQ(Call("sprite_get_height", slot).real(), 2);
}

TEST_F(HttpImages, ABackgroundFromAWebAddressAppearsAfterItsEvent) {
    const int32_t slot = int32_t(Call("background_add", server.Url("/x.png"), 0, 0, 0).real());
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(Pump([&] { return Loaded(slot) != nullptr; }));
    EXPECT_EQ(Loaded(slot)->keys.at("http_status"), "200");
    // A background is not cut into frames, so the full width of 6 remains.
    EXPECT_EQ(Call("background_get_width", slot).real(), 6);
    EXPECT_EQ(Call("background_get_height", slot).real(), 2);
}

TEST_F(HttpImages, AMissingOrUndecodableImageLeavesTheSlotEmpty) {
    test::ConsoleCapture console;
    const int32_t missing = int32_t(Call("sprite_add", server.Url("/none.png"), 1, 0, 0, 0, 0).real());
    const int32_t page = int32_t(Call("sprite_add", server.Url("/page.png"), 1, 0, 0, 0, 0).real());
    ASSERT_TRUE(Pump([&] { return Loaded(missing) && Loaded(page); }));
    EXPECT_EQ(Loaded(missing)->keys.at("http_status"), "404");
    EXPECT_EQ(Loaded(missing)->keys.at("status"), "0") << "bytes of the error page arrived";
    EXPECT_EQ(Loaded(page)->keys.at("http_status"), "200");
    for (int32_t slot : {missing, page}) {
        EXPECT_TRUE(sprite_exists_index(slot));
        EXPECT_EQ(sprite_get(slot)->frameCount, 0);
    }
    // The whole console text is compared, so the 404 must add no line of its own.
    EXPECT_EQ(console.Text(), "Failed to decode data in Sprite_Add " + server.Url("/page.png") + "\n");
}

}  // namespace
