/*
 * Carries out text commands on MP3 music that is decoded piece by piece and streamed through the
 * audio backend. Mci_SendString splits a command into words, passes "cdaudio" ones to the
 * installed responder, and sends the rest to Open, which files the music in g_files under its
 * alias, or to OnFile, which looks that alias up. Start fills and queues a file's blocks and sets
 * it going; from then on Mci_Tick has to run regularly, because Refill can only reuse a block once
 * the source has played it.
 */
#include "Files/Sound/Sound_Mci.h"

#include <mpg123.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "Files/Sound/Audio_Backend.h"

namespace {

CAudioBackend& Device() { return Audio_Backend(); }

// Decoded music goes to the source in blocks of this many bytes, a few blocks ahead.
constexpr size_t kBlockBytes = 16384;
// For 16-bit stereo at 44100 Hz a block is 4096 frames, about 93 ms, so the full queue lasts about
// 0.37 s: a longer gap between two ticks lets the source run dry.
constexpr int kBlocks = 4;

struct MediaFile {
    mpg123_handle* decoder = nullptr;
    // Zero until Open has generated it; the destructor then makes no device calls.
    uint32_t source = 0;
    uint32_t buffers[kBlocks] = {};
    // Read once by Open, which also fixes the decoder's output to them, so Fill can label every
    // block with the same format.
    long rate = 0;
    int channels = 0;
    // Stays true during a pause, and after the music has run out until Mode notices it.
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool ended = false;  // the decoder has given everything

    // Also runs for the half-built file of a failed Open, so each part is freed only if it exists.
    // The source is stopped and detached first because OpenAL does not delete a buffer that a
    // source still holds.
    ~MediaFile() {
        if (source) {
            Device().Stop(source);
            Device().SetInt(source, EAudioInt::Buffer, 0);
            Device().DeleteSources(1, &source);
            Device().DeleteBuffers(kBlocks, buffers);
        }
        if (decoder) {
            mpg123_close(decoder);
            mpg123_delete(decoder);
        }
    }

    // Decodes the next block into the buffer; false when nothing is left.
    bool Fill(uint32_t buffer) {
        unsigned char block[kBlockBytes];
        size_t got = 0;
        // Music that gives nothing between its start and its end (every sample dropped by the
        // encoder's tag) would otherwise go round for ever: done, back to the start, done...
        bool restarted = false;
        // A read can give no bytes and still not be the end, as when the decoder announces a
        // format, so reading goes on until there is music or a reason to stop.
        while (got == 0) {
            size_t done = 0;
            const int status = mpg123_read(decoder, block, sizeof block, &done);
            got = done;
            // Bytes win over the status: a short last block is played first, and the next call
            // meets the end with nothing in hand.
            if (got > 0) break;
            if (status == MPG123_NEW_FORMAT) continue;
            if (status != MPG123_DONE && status != MPG123_OK) return false;
            if (status == MPG123_DONE) {
                // Repeating happens here, in the decoder, so the start of the music follows its
                // end in the queue without a gap.
                if (!loop || restarted) return false;
                if (mpg123_seek(decoder, 0, SEEK_SET) < 0) return false;
                restarted = true;
            }
        }
        Device().BufferData(buffer, channels == 2 ? EAudioFormat::Stereo16 : EAudioFormat::Mono16, block,
                            int32_t(got), int32_t(rate));
        // A device error counts as nothing left, which makes both callers stop queueing.
        return Device().TakeError() == 0;
    }

    // Puts every block the source has played through back in the queue with new music.
    void Refill() {
        // Once the decoder is done, the blocks still queued just play out.
        if (!playing || ended) return;
        int32_t processed = Device().GetInt(source, EAudioInt::Processed);
        while (processed-- > 0) {
            const uint32_t buffer = Device().Unqueue(source);
            if (!Fill(buffer)) {
                // The unqueued buffer stays out of the queue; the next Start refills all of them
                // from the array.
                ended = true;
                break;
            }
            Device().Queue(source, 1, &buffer);
        }
        // A source that used up its queue between two ticks has stopped by itself and needs
        // another Play. A paused one is left alone.
        if (Device().GetState(source) != EAudioState::Playing && !paused && !ended) Device().Play(source);
    }

    // Fills the queue from where the decoder stands and starts the source.
    void Start() {
        Device().Stop(source);
        // Buffer 0 drops the whole queue, which OpenAL allows only on a source that is not
        // playing, hence the Stop before it.
        Device().SetInt(source, EAudioInt::Buffer, 0);
        ended = false;
        int queued = 0;
        for (uint32_t buffer : buffers) {
            if (!Fill(buffer)) {
                ended = true;
                break;
            }
            Device().Queue(source, 1, &buffer);
            ++queued;
        }
        // A looping source would repeat its queued blocks and never report them as processed, so
        // Refill would get none back.
        Device().SetInt(source, EAudioInt::Looping, 0);
        if (queued > 0) Device().Play(source);
        // Set even when nothing could be queued; ended is then true as well, and Mode turns the
        // pair into "stopped".
        playing = true;
        paused = false;
    }

    const char* Mode() {
        if (!playing) return "stopped";
        if (paused) return "paused";
        // The music has run out once the decoder is done and the source has played every block.
        if (ended && Device().GetState(source) != EAudioState::Playing) {
            // With the flag down, a later pause does nothing and a seek does not start the music
            // again.
            playing = false;
            return "stopped";
        }
        return "playing";
    }
};

// Owns the open files by alias, ignoring case. Erasing an entry closes its decoder and frees its
// source and buffers.
std::map<std::string, std::unique_ptr<MediaFile>, bool (*)(const std::string&, const std::string&)> g_files(
    [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
// Borrowed from the caller, so the list must live until another log or null is installed.
std::vector<std::string>* g_log = nullptr;
MciCdResponder g_cdResponder = nullptr;

// Splits a command into words; a word in double quotes keeps its spaces.
std::vector<std::string> Words(const char* command) {
    std::vector<std::string> words;
    const char* p = command;
    while (*p) {
        while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        std::string word;
        // open "a b.mp3" type mpegvideo alias X gives six words, the second being a b.mp3. A
        // missing closing quote takes the rest of the command.
        if (*p == '"') {
            ++p;
            while (*p && *p != '"') word += *p++;
            if (*p == '"') ++p;
        } else {
            while (*p && !isspace(static_cast<unsigned char>(*p))) word += *p++;
        }
        // An empty pair of quotes still yields a word, so the words after it keep their positions.
        words.push_back(word);
    }
    return words;
}

bool Is(const std::string& word, const char* text) { return strcasecmp(word.c_str(), text) == 0; }

void Reply(char* reply, int32_t length, const char* text) {
    if (reply && length > 0) snprintf(reply, size_t(length), "%s", text);
}

// The file is held locally until every step has worked, so an early return frees whatever was
// made.
int32_t Open(const std::vector<std::string>& w) {
    // open "path" type mpegvideo alias NAME
    if (w.size() < 6 || !Is(w[2], "type") || !Is(w[4], "alias")) return kMciErrorBadParameter;
    if (!Is(w[3], "mpegvideo")) return kMciErrorNoDevice;
    if (!Audio_HasDevice()) return kMciErrorNoDevice;
    auto file = std::make_unique<MediaFile>();
    file->decoder = mpg123_new(nullptr, nullptr);
    if (!file->decoder) return kMciErrorOpenFailed;
    mpg123_param(file->decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // All formats are cleared, then 16-bit output alone is allowed at each rate, as Fill has no
    // other sample type to offer the device.
    mpg123_format_none(file->decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(file->decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    int encoding = 0;
    // Asking for the format makes the decoder find the first frame, so a file that is not MPEG
    // audio fails here and not at play.
    if (mpg123_open(file->decoder, w[1].c_str()) != MPG123_OK ||
        mpg123_getformat(file->decoder, &file->rate, &file->channels, &encoding) != MPG123_OK ||
        file->rate <= 0 || (file->channels != 1 && file->channels != 2)) {
        return kMciErrorOpenFailed;
    }
    mpg123_format_none(file->decoder);
    mpg123_format(file->decoder, file->rate, file->channels, MPG123_ENC_SIGNED_16);
    // Drops an older error, so the check below answers for the two Gen calls alone.
    Device().TakeError();
    Device().GenSources(1, &file->source);
    Device().GenBuffers(kBlocks, file->buffers);
    if (Device().TakeError() != 0) return kMciErrorNoDevice;
    // A position of zero relative to the listener keeps the music centred wherever the listener
    // goes.
    Device().SetInt(file->source, EAudioInt::Relative, 1);
    Device().SetVector(file->source, EAudioVector::Position, 0.0f, 0.0f, 0.0f);
    // An alias already in use gets the new file, and the assignment closes the old one.
    g_files[w[5]] = std::move(file);
    return kMciOk;
}

// Needs at least two words, which Mci_SendString has checked.
int32_t OnFile(const std::vector<std::string>& w, char* reply, int32_t replyLength) {
    const auto found = g_files.find(w[1]);
    if (found == g_files.end()) return kMciErrorNoDevice;
    MediaFile& file = *found->second;
    const std::string& verb = w[0];
    if (Is(verb, "play")) {
        // Set on each play, so a plain "play" of a paused file also ends its repeating.
        file.loop = w.size() > 2 && Is(w[2], "repeat");
        if (file.paused) {
            file.paused = false;
            Device().Play(file.source);
        } else {
            file.Start();
        }
        return kMciOk;
    }
    if (Is(verb, "stop")) {
        // The decoder keeps its position: without a seek, the next play goes on from there.
        Device().Stop(file.source);
        file.playing = false;
        file.paused = false;
        return kMciOk;
    }
    if (Is(verb, "pause")) {
        // Ignored when stopped, so that a later resume cannot start music that was not playing.
        if (file.playing) {
            Device().Pause(file.source);
            file.paused = true;
        }
        return kMciOk;
    }
    if (Is(verb, "resume")) {
        if (file.paused) {
            file.paused = false;
            Device().Play(file.source);
        }
        return kMciOk;
    }
    if (Is(verb, "close")) {
        // This destroys the object behind `file`, so nothing may use it afterwards.
        g_files.erase(found);
        return kMciOk;
    }
    if (Is(verb, "seek")) {
        // seek NAME to start
        if (w.size() < 4 || !Is(w[3], "start")) return kMciErrorBadParameter;
        mpg123_seek(file.decoder, 0, SEEK_SET);
        // Blocks decoded before the seek are still queued; Start throws them away so the jump is
        // heard at once.
        if (file.playing && !file.paused) file.Start();
        return kMciOk;
    }
    if (Is(verb, "status")) {
        if (w.size() < 3 || !Is(w[2], "mode")) return kMciErrorBadParameter;
        Reply(reply, replyLength, file.Mode());
        return kMciOk;
    }
    if (Is(verb, "set")) return kMciOk;  // time format and exact seeking: both are how this player works
    if (Is(verb, "setaudio")) {
        // setaudio NAME volume to N
        if (w.size() < 5 || !Is(w[2], "volume") || !Is(w[3], "to")) return kMciErrorBadParameter;
        const int level = atoi(w[4].c_str());
        // 500 gives 0.5, 1500 is held at 1.0 and -20 at 0. A word that is not a number reads as 0,
        // which is silence.
        const float gain = float(level < 0 ? 0 : (level > 1000 ? 1000 : level)) / 1000.0f;
        Device().SetFloat(file.source, EAudioFloat::Gain, gain);
        return kMciOk;
    }
    return kMciErrorUnknownCommand;
}

}  // namespace

int32_t Mci_SendString(const char* command, char* reply, int32_t replyLength) {
    // Emptied first, so a failing command leaves no old text in the caller's buffer.
    Reply(reply, replyLength, "");
    if (!command) return kMciErrorUnknownCommand;
    if (g_log) g_log->push_back(command);
    const std::vector<std::string> w = Words(command);
    if (w.size() < 2) return kMciErrorUnknownCommand;
    // No audio CD drive here: the device cannot be opened, so nothing about it can be asked.
    if (Is(w[1], "cdaudio")) return g_cdResponder ? g_cdResponder(command, reply, replyLength) : kMciErrorNoDevice;
    if (Is(w[0], "open")) return Open(w);
    return OnFile(w, reply, replyLength);
}

void Mci_GetErrorString(int32_t error, char* text, int32_t length) {
    const char* message = "The specified command was carried out.";
    switch (error) {
        case kMciOk:
            break;
        case kMciErrorUnknownCommand:
            message = "Unknown command.";
            break;
        case kMciErrorNoDevice:
            message = "The device is not open or is not present.";
            break;
        case kMciErrorOpenFailed:
            message = "The file cannot be played: it is missing or is not MPEG audio.";
            break;
        default:
            message = "A parameter of the command is missing or wrong.";
            break;
    }
    Reply(text, length, message);
}

void Mci_Tick() {
    for (auto& [name, file] : g_files) file->Refill();
}

// The destructors call the audio backend, so this has to run while the backend still exists.
void Mci_CloseAll() { g_files.clear(); }

void Mci_SetCdResponder(MciCdResponder responder) { g_cdResponder = responder; }

void Mci_SetCommandLog(std::vector<std::string>* log) { g_log = log; }
