// Helpers of the tests that open real X windows under Xvfb: finding programs, the test's own
// executable (the test starts itself again inside xvfb-run), and reading xwd window dumps.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace xvfbtest {

inline bool OnPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

inline std::string SelfPath() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    return path;
}

// An X window dump: the header's fields are big-endian words; pixels follow in the byte
// order the header names.
struct XwdImage {
    uint32_t width = 0, height = 0, bitsPerPixel = 0, bytesPerLine = 0, byteOrder = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    std::vector<uint8_t> pixels;

    uint32_t Rgb(uint32_t x, uint32_t y) const {
        const uint8_t* p = pixels.data() + size_t(y) * bytesPerLine + size_t(x) * (bitsPerPixel / 8);
        uint32_t v;
        if (bitsPerPixel == 24)
            v = byteOrder == 0 ? uint32_t(p[0] | p[1] << 8 | p[2] << 16) : uint32_t(p[0] << 16 | p[1] << 8 | p[2]);
        else
            v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                               : (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
        auto channel = [v](uint32_t mask) {
            int shift = __builtin_ctz(mask);
            return ((v & mask) >> shift) & 0xFF;
        };
        return channel(redMask) << 16 | channel(greenMask) << 8 | channel(blueMask);
    }
};

inline bool ReadXwd(const std::string& path, XwdImage* image) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    fclose(f);
    if (data.size() < 100) return false;
    auto word = [&](size_t index) {
        const uint8_t* p = data.data() + index * 4;
        return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    uint32_t headerSize = word(0);
    image->width = word(4);
    image->height = word(5);
    image->byteOrder = word(7);
    image->bitsPerPixel = word(11);
    image->bytesPerLine = word(12);
    image->redMask = word(14);
    image->greenMask = word(15);
    image->blueMask = word(16);
    uint32_t colours = word(19);
    size_t offset = size_t(headerSize) + size_t(colours) * 12;
    size_t bytes = size_t(image->height) * image->bytesPerLine;
    // The root window of a depth-24 screen may come as packed three-byte pixels.
    if ((image->bitsPerPixel != 32 && image->bitsPerPixel != 24) || !image->redMask || !image->greenMask || !image->blueMask ||
        data.size() < offset + bytes)
        return false;
    image->pixels.assign(data.begin() + long(offset), data.begin() + long(offset + bytes));
    return true;
}

}  // namespace xvfbtest

namespace xvfbtest {

// A display number for a server of this process's own. "xvfb-run -a" looks for a free number
// and only then starts its server, so two tests started together can pick the same one and end up
// on one screen; a number taken from the process id keeps concurrent test processes apart.
inline std::string XvfbServerNumber() {
    for (int n = 1000 + int(getpid() % 20000);; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) != 0 && access(socket.c_str(), F_OK) != 0) return std::to_string(n);
    }
}

// Runs this test executable again inside xvfb-run for the tests the filter names, with
// SKARROW_XVFB_CHILD set, on a screen of the given size; the child's output and exit status.
inline int RunSelfUnderXvfb(const std::string& filter, std::string* output, const char* screen = "800x600x24") {
    const std::string self = SelfPath();
    if (self.empty()) return -1;
    const std::string command = "SKARROW_XVFB_CHILD=1 SDL_VIDEODRIVER=x11 xvfb-run -n " + XvfbServerNumber() +
                                " -s '-screen 0 " + std::string(screen) + "' '" + self + "' --gtest_filter='" + filter +
                                "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[4096];
    while (fgets(line, sizeof line, pipe)) *output += line;
    return pclose(pipe);
}

}  // namespace xvfbtest

namespace xvfbtest {

// Whether this process is the copy that runs under Xvfb.
inline bool InXvfbChild() { return getenv("SKARROW_XVFB_CHILD") != nullptr; }

// Runs the tests the filter names under xvfb-run on a screen of the given size and expects them
// to pass there (skipped where Xvfb is missing).
inline void PassUnderXvfb(const std::string& filter, const char* screen, int tests = 1) {
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::string output;
    EXPECT_EQ(RunSelfUnderXvfb(filter, &output, screen), 0) << output;
    const std::string passed = "[  PASSED  ] " + std::to_string(tests) + (tests == 1 ? " test" : " tests");
    EXPECT_NE(output.find(passed), std::string::npos) << output;
}

// The same for the running test alone (one case of a parameterised test included).
inline void PassThisTestUnderXvfb(const char* screen) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    PassUnderXvfb(std::string(test->test_suite_name()) + "." + test->name(), screen);
}

}  // namespace xvfbtest

namespace xvfbtest {

// A window as the X server has it (through xwininfo, given "-name NAME" or "-id ID"): its id,
// its position on the screen and its size; -1 where not found.
struct XWindowInfo {
    unsigned long id = 0;
    int x = -1, y = -1, width = -1, height = -1;
};

inline XWindowInfo WindowInfo(const std::string& which) {
    XWindowInfo w;
    const std::string command = "xwininfo " + which + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return w;
    char line[256];
    while (fgets(line, sizeof line, pipe)) {
        sscanf(line, "xwininfo: Window id: %lx", &w.id);
        sscanf(line, " Absolute upper-left X: %d", &w.x);
        sscanf(line, " Absolute upper-left Y: %d", &w.y);
        sscanf(line, " Width: %d", &w.width);
        sscanf(line, " Height: %d", &w.height);
    }
    pclose(pipe);
    return w;
}

}  // namespace xvfbtest
