// The audio engine on OpenAL Soft's loopback device: the mix is rendered into memory as float
// stereo at 44100 Hz and checked by level (RMS) and frequency (zero crossings). Tones are made
// here; Ogg Vorbis data is encoded here with libvorbisenc, so no sound file comes from elsewhere.
#pragma once

#include <AL/al.h>
#include <gtest/gtest.h>
#include <tremor/ivorbisfile.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Base/GameData.h"
#include "Files/Sound/Audio_Device.h"
#include "Files/Sound/Audio_Emitter.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Support/Support_Paths.h"
#include "tests/support/ChunkFixture.h"
#include "tools/writer/DataWriter.h"

namespace audiotest {

constexpr int32_t kRate = 44100;
constexpr int32_t kFrameTicks = kRate / 30;  // frames of audio per game frame at 30 frames a second

// A sine tone of 16-bit samples; with two channels the right one gets rightFrequency.
inline std::vector<int16_t> Tone(double frequency, double seconds, double amplitude, int32_t channels = 1,
                                 double rightFrequency = 0.0) {
    const size_t frames = size_t(seconds * kRate);
    std::vector<int16_t> out;
    out.reserve(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < channels; ++c) {
            const double f = c == 1 && rightFrequency > 0.0 ? rightFrequency : frequency;
            out.push_back(int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * f * double(i) / kRate))));
        }
    }
    return out;
}

// Ogg Vorbis bytes of the samples, made by the encoder tool in a process of its own (the
// encoder's library shares its symbol names with the runner's integer decoder, so the two
// never load into one process).
inline std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int32_t channels) {
    char folder[] = "/tmp/skarrow_oggenc_XXXXXX";
    if (!mkdtemp(folder)) return {};
    const std::string raw = std::string(folder) + "/in.raw";
    const std::string ogg = std::string(folder) + "/out.ogg";
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
    const std::string channelText = std::to_string(channels), rateText = std::to_string(kRate);
    char* argv[] = {const_cast<char*>(SKARROW_OGG_ENCODER), const_cast<char*>(channelText.c_str()),
                    const_cast<char*>(rateText.c_str()), const_cast<char*>(raw.c_str()),
                    const_cast<char*>(ogg.c_str()), nullptr};
    pid_t pid = 0;
    std::vector<uint8_t> out;
    if (posix_spawn(&pid, SKARROW_OGG_ENCODER, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(ogg, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(out.empty()) << "the Ogg encoder tool gave nothing";
    return out;
}

// The samples the runner's decoder gets from Ogg bytes (interleaved 16-bit).
inline std::vector<int16_t> DecodeOgg(const std::vector<uint8_t>& bytes) {
    struct Source {
        const std::vector<uint8_t>* bytes;
        size_t at;
    } source{&bytes, 0};
    ov_callbacks callbacks{
        [](void* ptr, size_t size, size_t count, void* s) -> size_t {
            Source* src = static_cast<Source*>(s);
            const size_t n = std::min(size * count, src->bytes->size() - src->at);
            memcpy(ptr, src->bytes->data() + src->at, n);
            src->at += n;
            return n;
        },
        nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    std::vector<int16_t> out;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) < 0) return out;
    char block[4096];
    int bitstream = 0;
    long got = 0;
    while ((got = ov_read(&vf, block, sizeof block, &bitstream)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(block);
        out.insert(out.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return out;
}

struct Stereo {
    std::vector<float> left, right;
    size_t Frames() const { return left.size(); }
};

inline double Rms(const std::vector<float>& s, size_t begin, size_t end) {
    if (end > s.size()) end = s.size();
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(end - begin));
}

// Frequency from the rising zero crossings between the first and the last one found.
inline double ZeroCrossingFrequency(const std::vector<float>& s, size_t begin, size_t end) {
    if (end > s.size()) end = s.size();
    long first = -1, last = -1, count = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (first < 0) first = long(i);
            last = long(i);
            ++count;
        }
    }
    if (count < 2) return 0.0;
    return double(count - 1) * kRate / double(last - first);
}

// Waits until every decoding thread (stream threads and sync groups) has completed n more
// passes: whatever was asked of them before the call has then been done.
inline void WaitForPasses(uint32_t n) {
    const uint32_t streams = COggAudio_FewestStreamPasses();
    const uint32_t groups = Audio_FewestSyncGroupPasses();
    auto done = [&] {
        return (streams == UINT32_MAX || COggAudio_FewestStreamPasses() - streams >= n) &&
               (groups == UINT32_MAX || Audio_FewestSyncGroupPasses() - groups >= n);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Waits until every buffer that had played through is refilled. A thread refills a buffer by
// unqueuing it, decoding into it and queuing it again, so "nothing processed" alone can be read
// mid-refill: when something had played through, two whole passes are waited for.
inline void WaitForRefill() {
    bool processedAny = false;
    for (int32_t i = 0; i < Audio_SourceCount() && !processedAny; ++i) {
        ALint processed = 0;
        alGetSourcei(Audio_Source(i), AL_BUFFERS_PROCESSED, &processed);
        processedAny = processed > 0;
    }
    if (processedAny) WaitForPasses(2);
}

// Waits until the voice's source plays (a decoded voice starts on its thread's next pass).
inline bool WaitUntilSourcePlays(int32_t instanceId) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& voice : Audio_Voices()) {
            if (voice->instanceId != instanceId) continue;
            ALint state = 0;
            alGetSourcei(Audio_Source(voice->sourceIndex), AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Renders frames of the mix, one game frame (Audio_Tick) at a time, letting the decoding
// threads refill between frames.
inline Stereo Render(size_t frames, bool tick = true) {
    Stereo out;
    std::vector<float> chunk(size_t(kFrameTicks) * 2);
    while (out.Frames() < frames) {
        if (tick) Audio_Tick();
        const size_t n = std::min(size_t(kFrameTicks), frames - out.Frames());
        AudioDevice_Render(chunk.data(), int32_t(n));
        for (size_t i = 0; i < n; ++i) {
            out.left.push_back(chunk[2 * i]);
            out.right.push_back(chunk[2 * i + 1]);
        }
        WaitForRefill();
    }
    return out;
}

// The engine on a fresh loopback device, with a writer-made data file loaded through the chunk
// readers and its group-0 sounds prepared.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Diagnostics are checked on standard output, which headless runs silence.
        Console_SetHeadless(false);
        Audio_Reset();
        ASSERT_TRUE(AudioDevice_OpenLoopback(kRate));
        Audio_Init(true);
    }
    void TearDown() override {
        Audio_Reset();
        AudioDevice_Close();
        m_loaded.reset();
        GameData_Set(nullptr, 0);
        if (!m_folder.empty()) {
            std::filesystem::remove_all(m_folder);
            Win32_FreePaths();
        }
    }

    // Reads SOND, AGRP (when written) and AUDO, then prepares group 0. False when a reader failed.
    bool Load(Writer::CGameDataWriter& file, bool hasGroups = false) {
        m_loaded = std::make_unique<testsupport::LoadedGameFile>(file);
        bool ok = Audio_Load(m_loaded->Chunk("SOND"));
        if (hasGroups) ok = ok && AudioGroup_Load(m_loaded->Chunk("AGRP"));
        ok = ok && Audio_WAVs(m_loaded->Chunk("AUDO"));
        if (ok) Audio_PrepareSounds();
        return ok && !GameData_HasFailed();
    }

    // A fresh folder standing for the game's own folder (where audio group files are found).
    const std::string& BundleFolder() {
        if (m_folder.empty()) {
            char pattern[] = "/tmp/skarrow_audio_XXXXXX";
            m_folder = mkdtemp(pattern);
            Win32_FreePaths();
            Runner_SetDataFilePath(m_folder + "/data.win");
        }
        return m_folder;
    }

    void WriteBundleFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(BundleFolder() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // One sound of the given playback flags whose data is the entry at its index.
    static Writer::Sound& AddSound(Writer::CGameDataWriter& file, const char* name, uint32_t flags,
                                   const std::vector<uint8_t>& bytes, int32_t group = 0) {
        Writer::Sound& sound = file.Sounds().Add(name);
        sound.flags = flags;
        sound.group = group;
        sound.audioIndex = file.Audio().Count();
        file.Audio().Add().bytes = bytes;
        return sound;
    }

    // Groups 0 and 1: snd_tone (a 440 Hz tone of the given length) in group 0, and snd_far in
    // group 1, whose data is the entry at farIndex of the group's own file.
    static Writer::Sound& AddTwoGroups(Writer::CGameDataWriter& file, double toneSeconds, int32_t farIndex) {
        file.AudioGroups().Add("audiogroup_default");
        file.AudioGroups().Add("ag_sounds");
        AddSound(file, "snd_tone", 101, Writer::Audio_MakeWav(Tone(440.0, toneSeconds, 0.5), kRate, 1));
        Writer::Sound& far = file.Sounds().Add("snd_far");
        far.group = 1;
        far.audioIndex = farIndex;
        return far;
    }

    std::unique_ptr<testsupport::LoadedGameFile> m_loaded;
    std::string m_folder;
};

}  // namespace audiotest
