// The frames of the real skarrow running in a child process, as a test outside it sees them. The
// game records each frame's keyboard and mouse input ("-record FILE") or reads it from a recording
// ("-playback FILE"): one 3,034-byte record a frame, written or read unbuffered as the frame
// starts. The frames run so far are the bytes written (or read) so far over 3,034, and the records
// written say what input the game took in each frame. Tests wait on these, never on a time they
// assume a machine takes: a loaded machine only runs the same frames more slowly.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace gameframes {

constexpr int64_t kRecordBytes = 3034;
// Where a record keeps the fields the tests read (see IO_Record.cpp).
constexpr size_t kKeyHeldAt = 2060;
constexpr size_t kMouseHeldAt = 2908;  // device 0: left, right, middle
constexpr size_t kRawMouseAt = 3026;   // x, y in the window (s32 each)

// The records a game writes with "-record".
class Recording {
public:
    explicit Recording(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }

    int64_t Count() const {
        struct stat info;
        return stat(m_path.c_str(), &info) == 0 ? int64_t(info.st_size) / kRecordBytes : 0;
    }
    // Record `frame` (counted from 0); empty while it is not written yet.
    std::vector<uint8_t> Record(int64_t frame) const {
        std::vector<uint8_t> record(static_cast<size_t>(kRecordBytes));
        FILE* f = fopen(m_path.c_str(), "rb");
        if (!f) return {};
        const bool read = fseek(f, long(frame * kRecordBytes), SEEK_SET) == 0 &&
                          fread(record.data(), 1, record.size(), f) == record.size();
        fclose(f);
        return read ? record : std::vector<uint8_t>{};
    }
    // Whether some frame from `first` on took the input as `taken` says.
    bool AnySince(int64_t first, const std::function<bool(const std::vector<uint8_t>&)>& taken) const {
        for (int64_t frame = first, n = Count(); frame < n; ++frame) {
            const std::vector<uint8_t> record = Record(frame);
            if (!record.empty() && taken(record)) return true;
        }
        return false;
    }

    static bool KeyHeld(const std::vector<uint8_t>& r, int key) { return r[kKeyHeldAt + size_t(key)] != 0; }
    static bool LeftHeld(const std::vector<uint8_t>& r) { return r[kMouseHeldAt] != 0; }
    static int32_t S32(const std::vector<uint8_t>& r, size_t at) {
        return int32_t(uint32_t(r[at]) | uint32_t(r[at + 1]) << 8 | uint32_t(r[at + 2]) << 16 | uint32_t(r[at + 3]) << 24);
    }
    static bool MouseAt(const std::vector<uint8_t>& r, int x, int y) {
        return S32(r, kRawMouseAt) == x && S32(r, kRawMouseAt + 4) == y;
    }

private:
    std::string m_path;
};

// The frames a game playing back the file has read so far: its read position in the file.
inline int64_t PlayedBack(pid_t pid, const std::string& path) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* folder = opendir(fds.c_str());
    if (!folder) return 0;
    int64_t frames = 0;
    while (dirent* entry = readdir(folder)) {
        char target[4096];
        const ssize_t n = readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0 || std::string(target, size_t(n)) != path) continue;
        const std::string info = "/proc/" + std::to_string(pid) + "/fdinfo/" + entry->d_name;
        if (FILE* f = fopen(info.c_str(), "r")) {
            long long position = 0;
            if (fscanf(f, "pos: %lld", &position) == 1) frames = position / kRecordBytes;
            fclose(f);
        }
    }
    closedir(folder);
    return frames;
}

// The processor time the process has used, in seconds (user and system).
inline double ProcessorSeconds(pid_t pid) {
    FILE* f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char line[1024] = {};
    const bool read = fgets(line, sizeof line, f) != nullptr;
    fclose(f);
    // The fields after the name (which may hold spaces) up to utime and stime, the 14th and 15th.
    const char* rest = read ? strrchr(line, ')') : nullptr;
    unsigned long long user = 0, system = 0;
    if (!rest || sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return 0;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Whether the child has ended (left for its parent to collect).
inline bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// A game in a child process and its frame count.
struct Game {
    pid_t pid = -1;
    std::function<int64_t()> frames;

    // Tries `done` at once and again after each frame the game runs, until it holds: false once
    // the game has run `limit` frames without it or has ended. A game that spends five minutes of
    // processor time without a frame (a load of its data takes well under one) is stuck in a
    // loop, however loaded the machine; that ends the wait too.
    bool WaitUntil(int64_t limit, const std::function<bool()>& done) const {
        const int64_t start = frames();
        int64_t seen = -1;
        double progress = ProcessorSeconds(pid);
        for (;;) {
            const int64_t now = frames();
            if (now != seen) {
                if (done()) return true;
                if (now - start >= limit || Ended(pid)) return false;
                seen = now;
                progress = ProcessorSeconds(pid);
            } else if (Ended(pid) || ProcessorSeconds(pid) - progress > 300.0) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Lets the game run `n` frames; false when it ends or hangs first.
    bool Run(int64_t n) const {
        const int64_t target = frames() + n;
        return WaitUntil(n + 1, [&] { return frames() >= target; });
    }
};

}  // namespace gameframes
