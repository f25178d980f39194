// The real skarrow under Xvfb stepped one frame at a time by its own input recording: the game
// writes each frame's input record ("-record") into a named pipe that holds one record, so it
// runs a frame and then waits in its write of the next frame's record until the test has read the
// last. While it waits, its window shows the frame just run, which the test photographs (xwd) and
// hashes; chained over the frames these are the run's state hash per frame. Input goes through
// the X server's test extension while the game waits: the snapshot it has already taken is the
// next frame's, so what the test gives after frame k is taken in frame k + 2, on every run alike.
// Playback cannot drive the menus, which read the pointer's place from the window and not from the
// recording; the records the game writes are the run's recorded input.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/GameFrames.h"
#include "tests/graphics/XvfbSupport.h"
#include "tests/run/Replay_TestSupport.h"
#include "tests/support/TestProcess.h"

namespace gamestepped {

// Pointer moves, button and key presses through the X server's test extension (libX11 and libXtst
// loaded when present), and the keyboard focus given to a window.
class XInput {
public:
    XInput() {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_x11 || !m_xtst) return;
        bool bound = Bind(m_x11, "XOpenDisplay", &m_open) && Bind(m_x11, "XCloseDisplay", &m_close) &&
                     Bind(m_x11, "XSync", &m_sync) && Bind(m_x11, "XKeysymToKeycode", &m_keycode) &&
                     Bind(m_x11, "XSetInputFocus", &m_focus) && Bind(m_xtst, "XTestFakeMotionEvent", &m_motion) &&
                     Bind(m_xtst, "XTestFakeButtonEvent", &m_button) && Bind(m_xtst, "XTestFakeKeyEvent", &m_key);
        if (bound) m_display = m_open(nullptr);
    }
    ~XInput() {
        if (m_display) m_close(m_display);
        if (m_xtst) dlclose(m_xtst);
        if (m_x11) dlclose(m_x11);
    }
    bool Ready() const { return m_display != nullptr; }
    void Move(int x, int y) { Done(m_motion(m_display, -1, x, y, 0)); }
    void Button(bool press) { Done(m_button(m_display, 1, press, 0)); }
    void Key(unsigned long keysym, bool press) { Done(m_key(m_display, m_keycode(m_display, keysym), press, 0)); }
    void Focus(unsigned long window) { Done(m_focus(m_display, window, 2 /* RevertToParent */, 0)); }

private:
    template <class F>
    static bool Bind(void* library, const char* name, F* out) {
        *out = reinterpret_cast<F>(dlsym(library, name));
        return *out != nullptr;
    }
    // The server has acted on the request before the game runs on.
    void Done(int) { m_sync(m_display, 0); }

    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_display = nullptr;
    void* (*m_open)(const char*) = nullptr;
    int (*m_close)(void*) = nullptr;
    int (*m_sync)(void*, int) = nullptr;
    unsigned char (*m_keycode)(void*, unsigned long) = nullptr;
    int (*m_focus)(void*, unsigned long, int, unsigned long) = nullptr;
    int (*m_motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*m_button)(void*, unsigned, int, unsigned long) = nullptr;
    int (*m_key)(void*, unsigned, int, unsigned long) = nullptr;
};

// The game in a child process, held after each frame by the pipe its recording goes into.
class SteppedGame {
public:
    ~SteppedGame() { Stop(); }

    // Starts the game in `folder` with the environment's additions; false when the pipe cannot
    // be made or held to one record.
    bool Start(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& environment) {
        const std::string pipe = folder + "/frames.pipe";
        if (mkfifo(pipe.c_str(), 0600) != 0) return false;
        fflush(stdout);
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(90);
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            const std::string log = folder + "/output.log";
            execl(SKARROW_BINARY, SKARROW_BINARY, "-output", log.c_str(), "-record", pipe.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid < 0) return false;
        m_fd = open(pipe.c_str(), O_RDONLY);
        m_wchan = open(("/proc/" + std::to_string(m_pid) + "/wchan").c_str(), O_RDONLY);
        // One page, the least a pipe holds: one record fits, a second waits.
        return m_fd >= 0 && m_wchan >= 0 && fcntl(m_fd, F_SETPIPE_SZ, 4096) == 4096;
    }

    // Waits until the game has run its next frame and waits to write the record after it; false
    // when it ended or spent five minutes of processor time without getting there. Each look
    // while the game runs takes processor time from it (and, on a small machine, from the tests
    // beside it): the processor time is read only every tenth of a second or so.
    bool Next() {
        const double progress = gameframes::ProcessorSeconds(m_pid);
        for (unsigned looks = 1;; ++looks) {
            if (gameframes::Ended(m_pid)) return false;
            int unread = 0;
            if (ioctl(m_fd, FIONREAD, &unread) == 0 && unread == int(gameframes::kRecordBytes) && Waits()) return true;
            if (looks % 256 == 0 && gameframes::ProcessorSeconds(m_pid) - progress > 300.0) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Takes the frame's record, which lets the game run the next frame.
    std::string Release() {
        std::string record(size_t(gameframes::kRecordBytes), '\0');
        size_t got = 0;
        while (got < record.size()) {
            const ssize_t n = read(m_fd, record.data() + got, record.size() - got);
            if (n <= 0) return {};
            got += size_t(n);
        }
        return record;
    }

    // The game's process, for reading its state.
    pid_t Pid() const { return m_pid; }

    void Stop() {
        if (m_fd >= 0) close(m_fd);
        if (m_wchan >= 0) close(m_wchan);
        m_fd = m_wchan = -1;
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    // The game's main thread sleeps in a write to a pipe: the recording's is the only one it writes.
    // The file kept open is read again from its start.
    bool Waits() const {
        char wchan[128];
        const ssize_t n = pread(m_wchan, wchan, sizeof wchan - 1, 0);
        wchan[n > 0 ? n : 0] = '\0';
        return strstr(wchan, "pipe_write") != nullptr || strstr(wchan, "pipe_wait") != nullptr;
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    int m_wchan = -1;
};

// The window's picture as xwd dumps it, added to the hash: its size and its pixels. The dump is
// taken again until two agree, so that a picture still on its way to the server is not hashed.
// (HashWindow, below, gives the same picture for less.)
// xwd is spawned rather than run through a shell: forking the test's large process for each of
// the run's photographs would cost more than the game's frames.
inline bool Xwd(unsigned long window, const std::string& file) {
    const std::string id = std::to_string(window);
    const char* argv[] = {"xwd", "-silent", "-id", id.c_str(), "-out", file.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xwd", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool HashWindowByXwd(unsigned long window, const std::string& file, replaytest::StateHash* hash,
                            xvfbtest::XwdImage* kept) {
    std::string last;
    for (int tries = 0; tries < 6; ++tries) {
        if (!Xwd(window, file)) return false;
        std::string now = testsupport::ReadFile(file);
        if (!now.empty() && now == last) {
            if (!xvfbtest::ReadXwd(file, kept)) return false;
            hash->Add(kept->width);
            hash->Add(kept->height);
            hash->Add(kept->pixels.data(), kept->pixels.size());
            return true;
        }
        last = std::move(now);
    }
    return false;
}

}  // namespace gamestepped

// ---------------------------------------------------------------------------------------------
// The stepped game's process, for reading its state (the shoot-out's run).
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

namespace gamestepped {

// The process id of this process's child that runs `binary` (the stepped game), -1 when there is
// none.
inline pid_t ChildRunning(const std::string& binary) {
    char wanted[PATH_MAX];
    if (!realpath(binary.c_str(), wanted)) return -1;
    DIR* proc = opendir("/proc");
    if (!proc) return -1;
    pid_t found = -1;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = pid_t(atoi(entry->d_name));
        if (pid <= 0) continue;
        // The fourth field of the stat line, after the command's parenthesised name, is the parent.
        const std::string stat = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        int parent = 0;
        if (close == std::string::npos || sscanf(stat.c_str() + close + 1, " %*c %d", &parent) != 1 ||
            parent != getpid())
            continue;
        char exe[PATH_MAX];
        const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
        if (n > 0 && std::string(exe, size_t(n)) == wanted) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

}  // namespace gamestepped

// ---------------------------------------------------------------------------------------------
// The window's pixels read straight from the X server through libxcb (loaded when present), for
// the shoot-out's run: two xwd processes a frame made most of a stepped frame's cost on a loaded
// machine. The picture is taken again until two agree, as HashWindow takes its dumps.
namespace gamestepped {

class WindowPictures {
public:
    WindowPictures() {
        m_xcb = dlopen("libxcb.so.1", RTLD_NOW);
        if (!m_xcb) return;
        const bool bound = Bind("xcb_connect", &m_connect) && Bind("xcb_disconnect", &m_disconnect) &&
                           Bind("xcb_connection_has_error", &m_error) && Bind("xcb_get_image", &m_get) &&
                           Bind("xcb_get_image_reply", &m_reply) && Bind("xcb_get_image_data", &m_data) &&
                           Bind("xcb_get_image_data_length", &m_length);
        // The window's geometry is optional: Hash does without it.
        if (bound) {
            Bind("xcb_get_geometry", &m_geometry);
            Bind("xcb_get_geometry_reply", &m_geometryReply);
            m_connection = m_connect(nullptr, nullptr);
        }
        if (m_connection && m_error(m_connection)) {
            m_disconnect(m_connection);
            m_connection = nullptr;
        }
    }
    ~WindowPictures() {
        if (m_connection) m_disconnect(m_connection);
        if (m_xcb) dlclose(m_xcb);
    }
    bool Ready() const { return m_connection != nullptr; }

    // The window's size, depth and border width; false when they cannot be read.
    bool Geometry(unsigned long window, int* width, int* height, int* depth, int* border) {
        if (!m_geometry || !m_geometryReply) return false;
        const Cookie cookie = m_geometry(m_connection, uint32_t(window));
        uint8_t* reply = static_cast<uint8_t*>(m_geometryReply(m_connection, cookie, nullptr));
        if (!reply) return false;
        // The reply: type, depth, sequence, length, root, x, y, then width, height and border, 16 bits each.
        uint16_t w, h, b;
        memcpy(&w, reply + 16, 2);
        memcpy(&h, reply + 18, 2);
        memcpy(&b, reply + 20, 2);
        *width = w;
        *height = h;
        *depth = reply[1];
        *border = b;
        free(reply);
        return true;
    }

    // The window's size and pixels added to the hash; false when they cannot be read.
    bool Hash(unsigned long window, int width, int height, replaytest::StateHash* hash) {
        m_last.clear();
        for (int tries = 0; tries < 6; ++tries) {
            if (!Take(window, width, height, &m_now)) return false;
            if (m_now == m_last) {
                hash->Add(width);
                hash->Add(height);
                hash->Add(m_now.data(), m_now.size());
                return true;
            }
            m_last.swap(m_now);
        }
        return false;
    }

    // The window's pixels as one Z-format image of that size.
    bool Take(unsigned long window, int width, int height, std::vector<uint8_t>* out) {
        const Cookie cookie = m_get(m_connection, 2 /* Z pixmap */, uint32_t(window), 0, 0, uint16_t(width),
                                    uint16_t(height), ~0u);
        void* reply = m_reply(m_connection, cookie, nullptr);
        if (!reply) return false;
        const uint8_t* data = m_data(reply);
        const int length = m_length(reply);
        if (length > 0) out->assign(data, data + length);
        free(reply);
        return length > 0;
    }

private:
    struct Cookie {
        unsigned int sequence;
    };
    template <class F>
    bool Bind(const char* name, F* out) {
        *out = reinterpret_cast<F>(dlsym(m_xcb, name));
        return *out != nullptr;
    }

    // The pictures Hash compares, kept from frame to frame: a fresh picture's pages cost more
    // than reading it.
    std::vector<uint8_t> m_last, m_now;
    void* m_xcb = nullptr;
    void* m_connection = nullptr;
    void* (*m_connect)(const char*, int*) = nullptr;
    void (*m_disconnect)(void*) = nullptr;
    int (*m_error)(void*) = nullptr;
    Cookie (*m_get)(void*, uint8_t, uint32_t, int16_t, int16_t, uint16_t, uint16_t, uint32_t) = nullptr;
    void* (*m_reply)(void*, Cookie, void**) = nullptr;
    uint8_t* (*m_data)(const void*) = nullptr;
    int (*m_length)(const void*) = nullptr;
    Cookie (*m_geometry)(void*, uint32_t) = nullptr;
    void* (*m_geometryReply)(void*, Cookie, void**) = nullptr;
};

// The window's picture added to the hash, its size and its pixels, as HashWindowByXwd adds them,
// with the picture kept as xwd would have given it. Two xwd processes a frame made most of a
// stepped frame's cost: once xwd's dump of a window has matched the picture read through libxcb
// byte for byte, the window is read through libxcb while its display, size, depth and border stay
// the same, taken again until two agree as the dumps are. Without libxcb, or for a window whose
// pictures differ, xwd goes on dumping it.
inline bool HashWindow(unsigned long window, const std::string& file, replaytest::StateHash* hash,
                       xvfbtest::XwdImage* kept) {
    struct Checked {
        std::string display;
        unsigned long window = 0;
        int width = 0, height = 0, depth = 0, border = 0;
        bool same = false;         // xwd's dump matched
        xvfbtest::XwdImage layout;  // its fields, without the pixels
    };
    static Checked checked;
    const char* display = getenv("DISPLAY");
    WindowPictures pictures;
    int width = 0, height = 0, depth = 0, border = 0;
    if (!display || !pictures.Ready() || !pictures.Geometry(window, &width, &height, &depth, &border))
        return HashWindowByXwd(window, file, hash, kept);
    const bool known = checked.display == display && checked.window == window && checked.width == width &&
                       checked.height == height && checked.depth == depth && checked.border == border;
    if (!known) {
        checked = Checked{display, window, width, height, depth, border, false, {}};
        if (!HashWindowByXwd(window, file, hash, kept)) return false;
        // The picture just hashed, unchanged while the game waits.
        std::vector<uint8_t> read;
        checked.same = border == 0 && kept->width == uint32_t(width) && kept->height == uint32_t(height) &&
                       pictures.Take(window, width, height, &read) && read == kept->pixels;
        checked.layout = *kept;
        checked.layout.pixels.clear();
        return true;
    }
    if (!checked.same) return HashWindowByXwd(window, file, hash, kept);
    std::vector<uint8_t> last, now;
    for (int tries = 0; tries < 6; ++tries) {
        if (!pictures.Take(window, width, height, &now)) return false;
        if (!now.empty() && now == last) {
            *kept = checked.layout;
            kept->pixels = std::move(now);
            hash->Add(kept->width);
            hash->Add(kept->height);
            hash->Add(kept->pixels.data(), kept->pixels.size());
            return true;
        }
        last.swap(now);
    }
    return false;
}

}  // namespace gamestepped

// ---------------------------------------------------------------------------------------------
// Input chosen each frame from the game's state, for the runs that steer by it (the shoot-out's,
// the spree's): each change is given to the X server after the frame just run and logged with the
// frame that takes it, two on, so that the run can hold the game's own records against the log.
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace gamestepped {

// One input given to the X server, by the frame that is to take it.
struct Given {
    int32_t frame;
    enum Kind { Move, Button, Key } kind;
    bool press;
    unsigned long keysym;
    int x, y;
};

class SteppedInput {
public:
    explicit SteppedInput(int width = 800, int height = 600) : m_width(width), m_height(height) {}

    // The game's key numbers of the keys the runs press.
    static int GameKey(unsigned long keysym) {
        switch (keysym) {
            case XK_space: return 32;
            case XK_Shift_L: return 16;
            case XK_w: return 'W';
            case XK_a: return 'A';
            case XK_s: return 'S';
            default: return 'D';
        }
    }

    void Key(unsigned long keysym, bool press) {
        if (held[keysym] == press) return;
        held[keysym] = press;
        x.Key(keysym, press);
        given.push_back({frame + 2, Given::Key, press, keysym, 0, 0});
    }
    void Button(bool press) {
        if (button == press) return;
        button = press;
        x.Button(press);
        given.push_back({frame + 2, Given::Button, press, 0, 0, 0});
    }
    // The pointer at a point of the window, kept inside it.
    void Pointer(int px, int py) {
        px = std::clamp(px, 0, m_width - 1);
        py = std::clamp(py, 0, m_height - 1);
        if (px == pointerX && py == pointerY) return;
        pointerX = px;
        pointerY = py;
        x.Move(window.x + px, window.y + py);
        given.push_back({frame + 2, Given::Move, true, 0, px, py});
    }
    // The pointer `reach` window pixels (counted on the window's height) from its middle, on the
    // way from the player toward a point `dx`, `dy` away in the room: the view's 1920 x 1080 is
    // scaled to the window, about the player.
    void AimToward(double dx, double dy, double reach) {
        const double scale = reach / std::max(std::hypot(dx, dy), 1.0);
        Pointer(m_width / 2 + int(std::lround(dx * scale * m_width / 1920.0 * 1080 / m_height)),
                m_height / 2 + int(std::lround(dy * scale)));
    }
    // The four direction keys held toward the point (both axes at once when it lies aslant), with
    // Shift to run; all let go within `near`.
    void Toward(double px, double py, double tx, double ty, double near) {
        const double dx = tx - px, dy = ty - py, slack = 12;
        const bool far = std::hypot(dx, dy) >= near;
        Key(XK_d, far && dx > slack);
        Key(XK_a, far && dx < -slack);
        Key(XK_s, far && dy > slack);
        Key(XK_w, far && dy < -slack);
        Key(XK_Shift_L, far);
    }
    void Still() { Toward(0, 0, 0, 0, 1); }

    // The inputs given for frames before `end` that the game's records (by frame) do not show
    // taken in their frame, or show taken a frame early; empty when all were taken as given.
    std::string NotTaken(const std::vector<std::vector<uint8_t>>& records, int32_t end) const {
        std::string missed;
        for (const Given& in : given) {
            if (in.frame >= end || in.frame < 1 || size_t(in.frame) >= records.size()) continue;
            const std::vector<uint8_t>& taken = records[size_t(in.frame)];
            const std::vector<uint8_t>& before = records[size_t(in.frame - 1)];
            // The move or the key's new state seen in its frame, and not yet in the one before.
            auto seen = [&](const std::vector<uint8_t>& r) {
                if (r.empty()) return false;
                if (in.kind == Given::Move) return gameframes::Recording::MouseAt(r, in.x, in.y);
                const bool down = in.kind == Given::Button ? gameframes::Recording::LeftHeld(r)
                                                           : gameframes::Recording::KeyHeld(r, GameKey(in.keysym));
                return down == in.press;
            };
            const bool now = seen(taken), early = seen(before);
            if (now && !early) continue;
            const std::string what = in.kind == Given::Move     ? "move"
                                     : in.kind == Given::Button ? "button"
                                                                : "key " + std::to_string(GameKey(in.keysym));
            missed += what + (in.press ? " press" : " release") + (now ? " early" : " missed") + " at frame " +
                      std::to_string(in.frame) + "\n";
        }
        return missed;
    }

    XInput x;
    xvfbtest::XWindowInfo window;
    // The frame just run.
    int32_t frame = 0;
    std::map<unsigned long, bool> held;
    bool button = false;
    int pointerX = -1, pointerY = -1;
    std::vector<Given> given;

private:
    int m_width, m_height;
};

}  // namespace gamestepped
