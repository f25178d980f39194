// Replays: a readable script of input becomes a recorded-input file (the format "-record" writes
// and "-playback" reads), made by driving the input state with its own recorder on; a small game
// then plays it back frame by frame and hashes its instance table after every frame.
//
// A script has one item a line; "#" starts a comment:
//   frames N            frames to run
//   seed N              the game's random seed
//   hash H              the expected hash after the last frame (16 hex digits)
//   F key down|up VK    a key message before frame F (frames count from 1)
//   F button down|up B X Y   a mouse button message at window point (X, Y) before frame F
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace replaytest {

struct InputMessage {
    int32_t frame = 0;
    bool key = true;  // else a mouse button
    bool down = true;
    int32_t code = 0;  // virtual key or button
    int32_t x = 0, y = 0;
};

struct ReplayScript {
    int32_t frames = 0;
    int32_t seed = 0;
    std::optional<uint64_t> hash;
    std::vector<InputMessage> messages;
};

// Reads a script; false with a reason for a line it does not understand.
inline bool ParseReplay(const std::string& text, ReplayScript* script, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        bool ok = true;
        if (first == "frames") {
            ok = bool(words >> script->frames);
        } else if (first == "seed") {
            ok = bool(words >> script->seed);
        } else if (first == "hash") {
            std::string hex;
            ok = bool(words >> hex) && hex.size() == 16;
            if (ok) script->hash = std::stoull(hex, nullptr, 16);
        } else {
            InputMessage m;
            std::string kind, direction;
            m.frame = std::atoi(first.c_str());
            ok = m.frame > 0 && bool(words >> kind >> direction >> m.code) && (direction == "down" || direction == "up");
            m.down = direction == "down";
            if (ok && kind == "button") {
                m.key = false;
                ok = bool(words >> m.x >> m.y);
            } else {
                ok = ok && kind == "key";
            }
            if (ok) script->messages.push_back(m);
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
    }
    if (script->frames <= 0) {
        *error = "no frames";
        return false;
    }
    return true;
}

// Writes the recorded-input file of the script: the messages of each frame reach the input
// state's handlers, then the frame's snapshot writes its record, as in a "-record" run.
void WriteRecording(const ReplayScript& script, const std::string& path);

// Hash of what a frame leaves in the instance table, chained over the frames.
class StateHash {
public:
    // Built optimised apart from the suites: the runs under X add every byte of each frame's
    // picture.
    void Add(const void* data, size_t size);
    template <typename T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 14695981039346656037ull;
};

inline std::string Hex(uint64_t value) {
    char text[17];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace replaytest
