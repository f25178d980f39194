// A native extension for the extension tests: exported C functions of each argument shape, an
// initialisation and finalisation pair that count their calls, and a RegisterCallbacks entry
// that keeps the runner's callbacks for building a map.
#include <cstdio>
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_inits = 0;
int g_finals = 0;
char g_text[256];
using CreateMap = int (*)(int count, ...);
using AddReal = void (*)(int map, const char* key, double value);
CreateMap g_createMap = nullptr;
AddReal g_addReal = nullptr;
}  // namespace

EXPORT double ext_none() { return 42.0; }
EXPORT double ext_add(double a, double b) { return a + b; }
EXPORT double ext_len(const char* s) { return s ? double(strlen(s)) : -1.0; }
EXPORT const char* ext_greet(const char* s) {
    snprintf(g_text, sizeof g_text, "hello %s", s ? s : "(none)");
    return g_text;
}
// Numbers and texts interleaved: every argument lands in its own digit.
EXPORT double ext_mix(double a, const char* s, double b, const char* t) {
    return a + double(strlen(s)) * 10 + b * 100 + double(strlen(t)) * 1000;
}
EXPORT const char* ext_join(const char* a, double n, const char* b) {
    snprintf(g_text, sizeof g_text, "%s%g%s", a, n, b);
    return g_text;
}
EXPORT const char* ext_null_text() { return nullptr; }
EXPORT double ext_sum5(double a, double b, double c, double d, double e) { return a + 2 * b + 3 * c + 4 * d + 5 * e; }
EXPORT double ext_sum8(double a, double b, double c, double d, double e, double f, double g, double h) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}
EXPORT double ext_sum16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                        double a9, double a10, double a11, double a12, double a13, double a14, double a15,
                        double a16) {
    const double v[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
    double sum = 0;
    for (int i = 0; i < 16; ++i) sum += v[i] * (i + 1);
    return sum;
}

EXPORT double ext_init() { return ++g_inits; }
EXPORT double ext_final() { return ++g_finals; }
EXPORT double ext_inits() { return g_inits; }
EXPORT double ext_finals() { return g_finals; }

EXPORT void ext_RegisterCallbacks(void*, void* createMap, void* addReal, void*) {
    g_createMap = reinterpret_cast<CreateMap>(createMap);
    g_addReal = reinterpret_cast<AddReal>(addReal);
}
// A map {"name": "probe", "level": n, "score": 2n} built through the callbacks.
EXPORT double ext_make_map(double n) {
    if (!g_createMap || !g_addReal) return -1;
    const int map = g_createMap(2, "name", 0.0, "probe", "level", n, static_cast<const char*>(nullptr));
    g_addReal(map, "score", n * 2);
    return map;
}
