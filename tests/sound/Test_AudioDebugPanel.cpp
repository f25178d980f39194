// The audio panel of the debug overlay on the loopback device: rows only for playing sources,
// the six columns and the bars at the overlay font's widths, and the play-position marker.
#include <AL/al.h>

#include <string>
#include <vector>

#include "Files/Sound/Audio_DebugPanel.h"
#include "tests/sound/AudioTestSupport.h"

namespace {

// Records what the audio panel draws and compares it with expected positions, texts and colours.
// The callbacks from Drawer append to g_drawn, the test starts OpenAL sources through Play and
// draws the panel once, and Row then picks out the records of one line by their y. Within a line
// the records stay in drawing order, which the indexed checks rely on.
struct Drawn {
    char kind;  // 't' text, 'r' rectangle
    float x, y, width;
    std::string text;
    uint32_t colour;
};
// The callbacks capture nothing and share this list. It outlives a single test, so SetUp clears
// it.
std::vector<Drawn> g_drawn;

// The built-in overlay font: every letter 12 pixels wide, lines 15 high.
AudioPanelDrawer Drawer() {
    AudioPanelDrawer d;
    d.printOutlined = [](float x, float y, const char* text, uint32_t, uint32_t colour) {
        g_drawn.push_back({'t', x, y, 0, text, colour});
    };
    d.fillRect = [](float x, float y, float w, float, uint32_t colour) { g_drawn.push_back({'r', x, y, w, "", colour}); };
    d.textWidth = [](const char* text, int32_t) { return 12.0f * float(strlen(text)); };
    d.lineHeight = 15.0f;
    return d;
}

class AudioDebugPanel : public audiotest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        g_drawn.clear();
        // Comes after the base SetUp because OpenAL calls need a current context.
        alGenBuffers(1, &m_buffer);
        // 16-bit stereo, 17,640 bytes.
        std::vector<int16_t> samples(17640 / 2, 0);
        alBufferData(m_buffer, AL_FORMAT_STEREO16, samples.data(), ALsizei(samples.size() * 2), audiotest::kRate);
    }
    void TearDown() override {
        // OpenAL refuses to delete a buffer that is still attached to a source, so the sources are
        // stopped and detached first, while the base fixture's context still exists.
        for (int32_t i = 0; i < Audio_SourceCount(); ++i) {
            alSourceStop(Audio_Source(i));
            alSourcei(Audio_Source(i), AL_BUFFER, 0);
        }
        alDeleteBuffers(1, &m_buffer);
        AudioFixture::TearDown();
    }
    void Play(int32_t index, float gain, int32_t offset) {
        const ALuint source = Audio_Source(index);
        alSourcei(source, AL_BUFFER, ALint(m_buffer));
        alSourcef(source, AL_GAIN, gain);
        alSourcePlay(source);
        // The offset counts stereo frames of 4 bytes. The buffer has 17,640 / 4 = 4,410 of them,
        // so it must stay below that.
        alSourcei(source, AL_SAMPLE_OFFSET, offset);
    }
    std::vector<Drawn> Row(float y) {
        std::vector<Drawn> row;
        for (const Drawn& d : g_drawn)
            if (d.y == y) row.push_back(d);
        return row;
    }
    ALuint m_buffer = 0;
};

}  // namespace

TEST_F(AudioDebugPanel, PlayingSourcesTakeRowsWithColumnsAndBars) {
    ASSERT_GE(Audio_SourceCount(), 3);
    Play(0, 0.5f, 1000);
    Play(2, 1.0f, 4096);
    alSourcePause(Audio_Source(0));  // paused: no row, the next playing source takes its place
    Play(1, 0.5f, 1000);
    // The test renders nothing between Play and this call, so the sources still stand at the
    // offsets they were given.
    DebugOverlay_DrawAudio(Drawer());

    const std::vector<Drawn> first = Row(100.0f);
    ASSERT_EQ(first.size(), 9u);  // six columns, a bar, its number and the marker
    // The gaps are whole letters of 12 pixels: 8, 8, 3, 3 and 5. Another 8 letters after the last
    // column put the bar at 334 + 96 = 430.
    const float columns[] = {10, 106, 202, 238, 274, 334};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(first[size_t(i)].kind, 't');
        EXPECT_EQ(first[size_t(i)].x, columns[i]) << "column " << i + 1;
        EXPECT_EQ(first[size_t(i)].colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(first[0].text, std::to_string(Audio_Source(1)));
    EXPECT_EQ(first[1].text, std::to_string(m_buffer));
    EXPECT_EQ(first[3].text, "1") << "one buffer queued";
    // Gain is shown in 65536ths, so 0.5 gives 32768. The offset in the next column is hexadecimal:
    // 1000 is 0x3e8.
    EXPECT_EQ(first[4].text, "32768") << "gain 0.5";
    EXPECT_EQ(first[5].text, "000003e8");
    EXPECT_EQ(first[6].kind, 'r');
    EXPECT_EQ(first[6].x, 430.0f);
    EXPECT_EQ(first[6].width, 100.0f);
    EXPECT_EQ(first[7].text, "0");
    EXPECT_EQ(first[7].x, 470.0f);
    EXPECT_EQ(first[7].colour, 0xFF0000FFu) << "opaque red in the text's byte order";
    EXPECT_EQ(first[8].kind, 'r');
    // 1000 * 4 / 17640 = 0.2268 of the bar's 100 pixels.
    EXPECT_NEAR(first[8].x - 430.0f, 22.68f, 0.01f) << "1000 samples of 4 bytes in 17,640";
    EXPECT_EQ(first[8].colour, 0xFF0000FFu);

    const std::vector<Drawn> second = Row(115.0f);
    ASSERT_EQ(second.size(), 9u);
    EXPECT_EQ(second[0].text, std::to_string(Audio_Source(2)));
    EXPECT_EQ(second[5].text, "00001000");
    EXPECT_TRUE(Row(130.0f).empty());
}
