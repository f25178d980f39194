// The process-level check: the whole runner (a module that embeds no data) started on mutated
// game data files, each under a time limit, a few at a time. Every run must end by itself with
// exit code 0, or 1 after a failure line (or -1 after the device failure's), with no sanitizer
// report and no crash caught by the runner's own handler; the unmutated seeds must exit 0.
//
//     skarrow_fuzz_process <runner> <seed folder> <work folder> <files> [<jobs>]
//
// Seeds whose names start with "room_" are left out: their rooms would run until the limit. A
// relaunch sequence (two files back to back, see GameData_FirstFileLength) runs its first file with
// "-exit" naming the second: the runner relaunches into it when the first game ends, and counts
// as two of the <files> (which count the seeds' runs too).
// A failing file and its output (<file>.log, .log.output, .log.debug) stay in the work folder;
// passing ones are removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fuzz/GameDataMutator.h"

namespace {

constexpr int kSecondsPerRun = 60;

std::minstd_rand g_rand(20);

// Flips, overwrites, inserts and cuts a few bytes.
size_t MutateBytes(uint8_t* data, size_t size, size_t maxSize) {
    const int edits = 1 + int(g_rand() % 4);
    for (int i = 0; i < edits; ++i) {
        const size_t at = size ? g_rand() % size : 0;
        switch (g_rand() % 4) {
            case 0:
                if (size) data[at] ^= uint8_t(1u << (g_rand() % 8));
                break;
            case 1:
                if (size) data[at] = uint8_t(g_rand());
                break;
            case 2:
                if (size < maxSize) {
                    memmove(data + at + 1, data + at, size - at);
                    data[at] = uint8_t(g_rand());
                    ++size;
                }
                break;
            default:
                if (size) {
                    memmove(data + at, data + at + 1, size - at - 1);
                    --size;
                }
                break;
        }
    }
    return size;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        fclose(f);
    }
    return bytes;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

struct Case {
    std::string file;
    std::string next;  // the game of the relaunch, or none
    std::string log;
    bool seed;  // unmutated: must load
};

// The case of the bytes: one file, or a relaunch sequence split into the file and "<file>.next".
Case WriteCase(const std::string& file, const std::vector<uint8_t>& bytes, bool seed) {
    const size_t first = GameData_FirstFileLength(bytes.data(), bytes.size());
    WriteFile(file, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(first)));
    std::string next;
    if (first < bytes.size()) {
        next = file + ".next";
        WriteFile(next, std::vector<uint8_t>(bytes.begin() + long(first), bytes.end()));
    }
    return {file, next, file + ".log", seed};
}

pid_t Start(const std::string& runner, const Case& c, const std::string& home) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int log = open(c.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0) _exit(97);
    dup2(log, 1);
    dup2(log, 2);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LP_NUM_THREADS", "1", 1);
    // A sanitizer report must not pass for the runner's own exit code 1.
    setenv("ASAN_OPTIONS", "detect_leaks=0:exitcode=86", 1);
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:exitcode=86", 1);
    const std::string limit = std::to_string(kSecondsPerRun);
    // The runner's consoles go to files of their own ("-output", "-debugoutput").
    const std::string output = c.log + ".output", debug = c.log + ".debug";
    std::vector<const char*> arguments = {"timeout",       "-s",           "KILL",  limit.c_str(), runner.c_str(),
                                          "-headless",     "-noaudio",     "-output", output.c_str(), "-debugoutput",
                                          debug.c_str(),   "-game",        c.file.c_str()};
    if (!c.next.empty()) {
        arguments.push_back("-exit");
        arguments.push_back(c.next.c_str());
    }
    arguments.push_back(nullptr);
    execvp("timeout", const_cast<char* const*>(arguments.data()));
    _exit(98);
}

// Empty when the run passed, else why not.
std::string Judge(const Case& c, int status) {
    std::string log;
    for (const std::string& file : {c.log, c.log + ".output", c.log + ".debug"}) {
        const std::vector<uint8_t> bytes = ReadFile(file);
        log.append(bytes.begin(), bytes.end());
    }
    for (const char* report : {"Sanitizer", "runtime error:", "Exception detected"}) {
        if (log.find(report) != std::string::npos) return std::string("the output holds \"") + report + "\"";
    }
    if (!WIFEXITED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    if (code == 124 || code == 137) return "did not end within " + std::to_string(kSecondsPerRun) + " s";
    if (c.seed && code != 0) return "the unmutated file ended with exit code " + std::to_string(code);
    // A header window no device can have ends the process with -1 after its own line.
    if (code == 255 && log.find("Failed to create Direct3D Device") != std::string::npos) return std::string();
    if (code != 0 && code != 1) return "exit code " + std::to_string(code);
    if (code == 1 && log.find("Corrupt game data") == std::string::npos && log.find("Failed to") == std::string::npos &&
        log.find("Error on load") == std::string::npos)
        return "exit code 1 without a failure line";
    return std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s <runner> <seed folder> <work folder> <files> [<jobs>]\n", argv[0]);
        return 2;
    }
    const std::string runner = argv[1], seeds = argv[2], work = argv[3];
    const int files = atoi(argv[4]);
    const int jobs = argc > 5 ? std::max(1, atoi(argv[5])) : 4;
    // The work folder's parent is made by whichever fuzz target runs first: ctest may start this
    // check before any of them.
    for (size_t slash = work.find('/', 1); slash != std::string::npos; slash = work.find('/', slash + 1))
        mkdir(work.substr(0, slash).c_str(), 0755);
    mkdir(work.c_str(), 0755);
    const std::string home = work + "/home";
    mkdir(home.c_str(), 0755);

    std::vector<std::string> names;
    if (DIR* dir = opendir(seeds.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name[0] != '.' && name.rfind("room_", 0) != 0) names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        fprintf(stderr, "no seeds in %s\n", seeds.c_str());
        return 2;
    }

    // <files> counts the data files run, the seeds' included: a relaunch sequence runs two.
    std::vector<Case> cases;
    int run = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        cases.push_back(WriteCase(work + "/seed_" + names[i], ReadFile(seeds + "/" + names[i]), true));
        run += cases.back().next.empty() ? 1 : 2;
    }
    for (int i = 0; run < files; ++i) {
        std::vector<uint8_t> bytes = ReadFile(seeds + "/" + names[size_t(i) % names.size()]);
        const int rounds = 1 + int(g_rand() % 3);
        for (int r = 0; r < rounds; ++r) {
            const size_t size = bytes.size();
            bytes.resize(size * 2 + 64);
            bytes.resize(
                GameData_MutateSequence(bytes.data(), size, bytes.size(), unsigned(g_rand()), MutateBytes));
        }
        cases.push_back(WriteCase(work + "/case_" + std::to_string(i) + ".win", bytes, false));
        run += cases.back().next.empty() ? 1 : 2;
    }

    int failures = 0, refused = 0;
    std::map<pid_t, const Case*> running;
    size_t next = 0;
    while (next < cases.size() || !running.empty()) {
        while (next < cases.size() && int(running.size()) < jobs) {
            running[Start(runner, cases[next], home)] = &cases[next];
            ++next;
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        const Case& c = *it->second;
        running.erase(it);
        const std::string problem = Judge(c, status);
        if (problem.empty()) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) ++refused;
            for (const std::string& file : {c.file, c.next, c.log, c.log + ".output", c.log + ".debug"})
                if (!file.empty()) unlink(file.c_str());
        } else {
            ++failures;
            fprintf(stderr, "FAILED %s: %s (output in %s)\n", c.file.c_str(), problem.c_str(), c.log.c_str());
        }
    }
    printf("%zu runs (%zu seeds), %d refused with a failure line, %d failed\n", cases.size(), names.size(), refused,
           failures);
    return failures ? 1 : 0;
}
