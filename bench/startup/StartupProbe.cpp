// Preloaded into skarrow by bench/startup: it watches the frames the runner presents and reports,
// on standard error, when the first came and when the first frame of the main menu came (told by
// the menu rooms' crimson background in the window's upper left), with the resident memory
// then and a second later; then it ends the process.
//
//     STARTUP_PROBE_FRAMES_AFTER_MENU=60 LD_PRELOAD=libskarrow_startup_probe.so skarrow ...
//
// Lines: "PROBE first_frame <s>", "PROBE first_splash <s>" (the first frame with something drawn in
// the window's middle), "PROBE menu_frame <s> rss_mb <m>", "PROBE settled rss_mb <m> hwm_mb <m>",
// times in seconds of CLOCK_MONOTONIC, as Python's time.monotonic() reads it; the first frame
// and the menu's also give the process's CPU time so far ("cpu_s"). With STARTUP_PROBE_MENU_SKIP=k
// (below the frames after the menu) it also reports the menu's steady frames, from the k-th after
// its first to the end: "PROBE menu_steady frames <n> fps <f> process_cpu_ms <p> main_cpu_ms <m>
// raster_cpu_ms <r>", CPU times a frame (raster: all threads but the main one, which swaps).
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using SwapFunction = void (*)(void*);
using ProcFunction = void* (*)(const char*);
using GetIntegerv = void (*)(unsigned, int*);
using BindFramebuffer = void (*)(unsigned, unsigned);
using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
using GetWindowSize = void (*)(void*, int*, int*);

constexpr unsigned kReadFramebuffer = 0x8CA8, kReadFramebufferBinding = 0x8CAA, kRgba = 0x1908, kUnsignedByte = 0x1401;

// The CPU time the process has had, all its threads: a figure the machine's other load disturbs less.
double Cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double MainCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Resident and peak resident memory in megabytes.
void Memory(double* rss, double* hwm) {
    *rss = *hwm = 0;
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        long kb = 0;
        if (sscanf(line, "VmRSS: %ld", &kb) == 1) *rss = double(kb) / 1024;
        if (sscanf(line, "VmHWM: %ld", &kb) == 1) *hwm = double(kb) / 1024;
    }
    fclose(f);
}

struct Probe {
    int frames = 0;
    bool splash = false;
    int menuFrame = -1;
    int afterMenu = 60;
    // The menu's steady frames: from the skip-th frame after its first to the last before the end.
    int menuSkip = -1;
    double menuWall = 0, menuCpu = 0, menuMainCpu = 0;
};
Probe g_probe;

// The back buffer's pixel at (x, y) from the top-left, as it is about to be shown.
bool Pixel(void* window, double fx, double fy, unsigned char rgba[4]) {
    static auto proc = reinterpret_cast<ProcFunction>(dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress"));
    static auto size = reinterpret_cast<GetWindowSize>(dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize"));
    if (!proc || !size) return false;
    static auto getInteger = reinterpret_cast<GetIntegerv>(proc("glGetIntegerv"));
    static auto bind = reinterpret_cast<BindFramebuffer>(proc("glBindFramebuffer"));
    static auto read = reinterpret_cast<ReadPixels>(proc("glReadPixels"));
    if (!getInteger || !bind || !read) return false;
    int w = 0, h = 0;
    size(window, &w, &h);
    if (w <= 0 || h <= 0) return false;
    int previous = 0;
    getInteger(kReadFramebufferBinding, &previous);
    bind(kReadFramebuffer, 0);
    read(int(fx * (w - 1)), int((1 - fy) * (h - 1)), 1, 1, kRgba, kUnsignedByte, rgba);
    bind(kReadFramebuffer, unsigned(previous));
    return true;
}

void Dump(void* window, int frame) {
    static auto proc = reinterpret_cast<ProcFunction>(dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress"));
    static auto size = reinterpret_cast<GetWindowSize>(dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize"));
    auto read = reinterpret_cast<ReadPixels>(proc("glReadPixels"));
    auto bind = reinterpret_cast<BindFramebuffer>(proc("glBindFramebuffer"));
    auto getInteger = reinterpret_cast<GetIntegerv>(proc("glGetIntegerv"));
    int w = 0, h = 0, previous = 0;
    size(window, &w, &h);
    if (w <= 0 || h <= 0) return;
    unsigned char* px = static_cast<unsigned char*>(malloc(size_t(w) * size_t(h) * 4));
    getInteger(kReadFramebufferBinding, &previous);
    bind(kReadFramebuffer, 0);
    read(0, 0, w, h, kRgba, kUnsignedByte, px);
    bind(kReadFramebuffer, unsigned(previous));
    char name[64];
    snprintf(name, sizeof name, "/tmp/skarrow-probe-%d.ppm", frame);
    if (FILE* f = fopen(name, "wb")) {
        fprintf(f, "P6 %d %d 255\n", w, h);
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) fwrite(px + (size_t(y) * size_t(w) + size_t(x)) * 4, 1, 3, f);
        fclose(f);
    }
    free(px);
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto next = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    Probe& p = g_probe;
    const double now = Now();
    if (p.frames++ == 0) {
        if (const char* after = getenv("STARTUP_PROBE_FRAMES_AFTER_MENU")) p.afterMenu = atoi(after);
        if (const char* skip = getenv("STARTUP_PROBE_MENU_SKIP")) p.menuSkip = atoi(skip);
        fprintf(stderr, "PROBE first_frame %.4f cpu_s %.3f\n", now, Cpu());
    }
    unsigned char middle[4] = {0, 0, 0, 0}, corner[4] = {0, 0, 0, 0};
    if (!p.splash && Pixel(window, 0.5, 0.5, middle) && middle[0] + middle[1] + middle[2] > 30) {
        p.splash = true;
        fprintf(stderr, "PROBE first_splash %.4f\n", now);
    }
    if (p.menuFrame < 0 && Pixel(window, 0.03, 0.12, corner) && corner[0] > 140 && corner[1] < 40 && corner[2] < 40) {
        p.menuFrame = p.frames;
        double rss, hwm;
        Memory(&rss, &hwm);
        fprintf(stderr, "PROBE menu_frame %.4f rss_mb %.1f cpu_s %.3f\n", now, rss, Cpu());
        // STARTUP_PROBE_SMAPS=file: the process's mappings then, to see where the memory lies.
        if (const char* path = getenv("STARTUP_PROBE_SMAPS")) {
            FILE* in = fopen("/proc/self/smaps", "r");
            FILE* out = fopen(path, "w");
            char line[512];
            while (in && out && fgets(line, sizeof line, in)) fputs(line, out);
            if (in) fclose(in);
            if (out) fclose(out);
        }
    }
    // STARTUP_PROBE_DUMP_EVERY=n: every n-th frame as /tmp/skarrow-probe-<frame>.ppm, to look at.
    static const int dumpEvery = getenv("STARTUP_PROBE_DUMP_EVERY") ? atoi(getenv("STARTUP_PROBE_DUMP_EVERY")) : 0;
    if (dumpEvery > 0 && p.frames % dumpEvery == 0) Dump(window, p.frames);
    if (next) next(window);
    // The swap runs on the main thread: its CPU time is the main thread's, the rest the process's
    // other threads (software GL's rasterisers).
    if (p.menuFrame >= 0 && p.menuSkip >= 0 && p.frames - p.menuFrame == p.menuSkip) {
        p.menuWall = Now();
        p.menuCpu = Cpu();
        p.menuMainCpu = MainCpu();
    }
    if (p.menuFrame >= 0 && p.frames - p.menuFrame >= p.afterMenu) {
        if (p.menuSkip >= 0 && p.afterMenu > p.menuSkip) {
            const int n = p.afterMenu - p.menuSkip;
            const double wall = Now() - p.menuWall, cpu = Cpu() - p.menuCpu, main = MainCpu() - p.menuMainCpu;
            fprintf(stderr, "PROBE menu_steady frames %d fps %.2f process_cpu_ms %.3f main_cpu_ms %.3f raster_cpu_ms %.3f\n",
                    n, n / wall, 1000 * cpu / n, 1000 * main / n, 1000 * (cpu - main) / n);
        }
        double rss, hwm;
        Memory(&rss, &hwm);
        fprintf(stderr, "PROBE settled rss_mb %.1f hwm_mb %.1f\n", rss, hwm);
        fflush(stderr);
        _exit(0);
    }
}
