// Device and operating-system queries of the extra built-ins, the platform's read-only
// variables and the release-mode switch, answered from Linux: the locale from the environment,
// the version from uname, the network from the interfaces, the density from the host.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Base/Timer.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_Header.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Tazu_Device.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/Function/Tazu_Platform.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_Display.h"
#include "Files/IO/IO_PauseEvent.h"
#include "Platform/Host.h"

namespace {

// Changed by F_QvlReleaseMode, put back to true by Platform_ResetDevice, and read by other modules
// through Platform_IsDevelopmentMode.
bool g_developmentMode = true;

// The primary languages as Windows numbers them, with their ISO 639 codes. Where two rows share
// a number the first is the one reported.
struct LanguageRow {
    uint16_t id;
    const char* code;
};
// Row order matters within a number: "nb" and "nn" are both reported as "no" because that row
// stands first for 20, and "sr" and "bs" as "hr" for 26. A new code for an existing number belongs
// after the row that is to be reported.
constexpr LanguageRow kLanguages[] = {
    {1, "ar"},     {2, "bg"},    {3, "ca"},    {3, "vl"},    {4, "zh"},    {5, "cs"},   {6, "da"},
    {7, "de"},     {8, "el"},    {9, "en"},    {10, "es"},   {11, "fi"},   {12, "fr"},  {13, "he"},
    {14, "hu"},    {15, "is"},   {16, "it"},   {17, "ja"},   {18, "ko"},   {19, "nl"},  {20, "no"},
    {20, "nb"},    {20, "nn"},   {21, "pl"},   {22, "pt"},   {23, "rm"},   {24, "ro"},  {25, "ru"},
    {26, "hr"},    {26, "sr"},   {26, "bs"},   {27, "sk"},   {28, "sq"},   {29, "sv"},  {30, "th"},
    {31, "tr"},    {32, "ur"},   {33, "id"},   {34, "uk"},   {35, "be"},   {36, "sl"},  {37, "et"},
    {38, "lv"},    {39, "lt"},   {40, "tg"},   {41, "fa"},   {42, "vi"},   {43, "hy"},  {44, "az"},
    {45, "eu"},    {46, "dsb"},  {46, "hsb"},  {47, "mk"},   {48, "st"},   {49, "ts"},  {50, "tn"},
    {51, "ve"},    {52, "xh"},   {53, "zu"},   {54, "af"},   {55, "ka"},   {56, "fo"},  {57, "hi"},
    {58, "mt"},    {59, "se"},   {60, "ga"},   {61, "yi"},   {62, "ms"},   {63, "kk"},  {64, "ky"},
    {65, "sw"},    {66, "tk"},   {67, "uz"},   {68, "tt"},   {69, "bn"},   {70, "pa"},  {71, "gu"},
    {72, "or"},    {73, "ta"},   {74, "te"},   {75, "kn"},   {76, "ml"},   {77, "as"},  {78, "mr"},
    {79, "sa"},    {80, "mn"},   {81, "bo"},   {82, "cy"},   {83, "km"},   {84, "lo"},  {85, "my"},
    {86, "gl"},    {87, "kok"},  {88, "mni"},  {89, "sd"},   {90, "syr"},  {91, "si"},  {92, "chr"},
    {93, "iu"},    {94, "am"},   {95, "tzm"},  {96, "ks"},   {97, "ne"},   {98, "fy"},  {99, "ps"},
    {100, "fil"},  {101, "dv"},  {103, "ff"},  {104, "ha"},  {106, "yo"},  {107, "quz"}, {108, "nso"},
    {109, "ba"},   {110, "lb"},  {111, "kl"},  {112, "ig"},  {114, "om"},  {115, "ti"}, {116, "gn"},
    {117, "haw"},  {118, "la"},  {119, "so"},  {120, "ii"},  {121, "pap"}, {122, "arn"}, {124, "moh"},
    {126, "br"},   {128, "ug"},  {129, "mi"},  {130, "oc"},  {131, "co"},  {132, "gsw"}, {133, "sah"},
    {134, "qut"},  {135, "rw"},  {136, "wo"},  {140, "prs"}, {145, "gd"},  {146, "ku"},
};

// The user's locale name: LC_ALL, else LC_MESSAGES, else LANG, as the C library ranks them.
std::string LocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(name);
        // A variable that is set but empty counts as unset, so an empty LC_ALL still lets
        // LC_MESSAGES or LANG decide.
        if (v && *v) return v;
    }
    return "";
}

// "de_DE.UTF-8@euro" → language "de", territory "DE".
void SplitLocale(const std::string& locale, std::string* language, std::string* territory) {
    // The codeset and modifier are cut off before the underscore is looked for, so an underscore
    // inside them cannot be taken for the separator. Without either, end is npos and substr keeps
    // the whole name.
    const size_t end = locale.find_first_of(".@");
    const std::string base = locale.substr(0, end);
    // In "de_DE" the bar is at 2. A name without one, such as "C", becomes the language whole and
    // leaves the territory empty.
    const size_t bar = base.find('_');
    *language = base.substr(0, bar);
    *territory = bar == std::string::npos ? "" : base.substr(bar + 1);
}

// Builds a new map with five entries per adapter and returns its id. The map is not destroyed
// here; the script holds it through that id.
TAZU_FN(F_OsGetInfo) {
    const int32_t id = DsMap_Create();
    // Ample for the longest key, which stays under 50 characters even with a ten-digit adapter
    // number.
    char key[255];
    for (int32_t i = 0; i < Graphics_GetAdapterCount(); ++i) {
        const AdapterRecord* a = Graphics_GetAdapter(i);
        // A skipped adapter leaves a gap in the numbering, since the keys use the adapter's own
        // index. Scripts cannot assume that the numbers present are consecutive.
        if (!a) continue;
        snprintf(key, sizeof key, "video_adapter_%d_name", i);
        DsMap_AddStringLocked(id, key, a->description);
        snprintf(key, sizeof key, "video_adapter_%d_device_name", i);
        DsMap_AddStringLocked(id, key, a->deviceName);
        // GL reports no driver version words and no adapter identifier.
        snprintf(key, sizeof key, "video_adapter_%d_driver_version_high", i);
        DsMap_AddRealLocked(id, key, 0.0);
        snprintf(key, sizeof key, "video_adapter_%d_driver_version_low", i);
        DsMap_AddRealLocked(id, key, 0.0);
        snprintf(key, sizeof key, "video_adapter_%d_device_identifier", i);
        DsMap_AddStringLocked(id, key, "{00000000-0000-0000-0000-000000000000}");
    }
    Value_MakeReal(result, double(id));
}

TAZU_FN(F_OsGetConfig) { Value_MakeString(result, Header_ConfigName()); }
TAZU_FN(F_OsGetLanguage) { Value_MakeString(result, OS_GetLanguageCode().c_str()); }
TAZU_FN(F_OsGetRegion) { Value_MakeString(result, OS_GetRegionCode().c_str()); }
TAZU_FN(F_OsIsNetworkConnected) { Value_MakeReal(result, OS_IsNetworkConnected() ? 1.0 : 0.0); }
TAZU_FN(F_OsIsPaused) { Value_MakeReal(result, OS_IsPaused() ? 1.0 : 0.0); }
TAZU_FN(F_WindowHasFocus) { Value_MakeReal(result, Window_HasFocus() ? 1.0 : 0.0); }
TAZU_FN(F_One) { Value_MakeReal(result, 1.0); }
TAZU_FN(F_Zero) { Value_MakeReal(result, 0.0); }
TAZU_FN(F_MinusOne) { Value_MakeReal(result, -1.0); }
// Writes no result, so the built-ins that use it give the script no number of their own.
TAZU_FN(F_Nothing) {}
TAZU_FN(F_DisplayGetDpiX) { Value_MakeReal(result, Display_GetDpiX()); }
TAZU_FN(F_DisplayGetDpiY) { Value_MakeReal(result, Display_GetDpiY()); }
TAZU_FN(F_GetTimer) { Value_MakeReal(result, double(Timer_GetMicroseconds())); }

// Release mode drops the development checks of the grid accessors.
TAZU_FN(F_QvlReleaseMode) {
    // An argument of 0.5 or more means release. Because the comparison is negated rather than
    // turned round, a NaN ends up as development mode.
    g_developmentMode = !(Arg_Real(args, 0) >= 0.5);
    // The grid accessors and the vertex writers are both chosen by this flag, so they are selected
    // again, together, as soon as it changes.
    DsGrid_SelectAccessors(g_developmentMode);
    VertexBuffer_RegisterWriters(g_developmentMode);
}

// Returns true so that a getter can store its value and report success in one expression.
bool Number(ScriptValue* out, double value) {
    Value_MakeReal(out, value);
    return true;
}
bool Get_os_type(CInstance*, int32_t, ScriptValue* out) { return Number(out, OS_GetType()); }
bool Get_os_device(CInstance*, int32_t, ScriptValue* out) { return Number(out, -1); }
bool Get_os_version(CInstance*, int32_t, ScriptValue* out) { return Number(out, OS_GetVersion()); }
bool Get_os_browser(CInstance*, int32_t, ScriptValue* out) { return Number(out, -1); }
// There is no browser here; width and height are those of the back buffer, asked for anew at each
// read.
bool Get_browser_width(CInstance*, int32_t, ScriptValue* out) {
    // Zeroed first, so the script reads 0 should the call leave them unset.
    int32_t w = 0, h = 0;
    Graphics_GetBackBufferSize(&w, &h);
    return Number(out, w);
}
bool Get_browser_height(CInstance*, int32_t, ScriptValue* out) {
    int32_t w = 0, h = 0;
    Graphics_GetBackBufferSize(&w, &h);
    return Number(out, h);
}

// Each axis falls back to 96 on its own: if the host reports 0 across and 110 down, the horizontal
// answer is 96 and the vertical one 110. A failed host call gives 96 for both.
float Dpi(bool vertical) {
    float h = 0.0f, v = 0.0f;
    if (Host_GetDisplayDpi(0, &h, &v)) {
        const float value = vertical ? v : h;
        if (value > 0.0f) return value;
    }
    return 96.0f;
}

}  // namespace

bool Platform_IsDevelopmentMode() { return g_developmentMode; }

// Looks the locale's language up by code and then reports the first code that shares its number.
// "nn_NO.UTF-8" splits to "nn", matches number 20 and returns "no"; "C" matches no row and returns
// "--".
std::string OS_GetLanguageCode() {
    std::string language, territory;
    SplitLocale(LocaleName(), &language, &territory);
    for (const LanguageRow& row : kLanguages) {
        // The comparison is exact and case-sensitive, so "DE" would not match the row for "de".
        if (language != row.code) continue;
        // This inner search cannot come up empty, because row itself carries the number; at the
        // latest it returns row's own code.
        for (const LanguageRow& first : kLanguages)
            if (first.id == row.id) return first.code;
    }
    return "--";
}

// Whatever follows the underscore is returned as it stands, without a table: "es_419" gives "419".
std::string OS_GetRegionCode() {
    std::string language, territory;
    SplitLocale(LocaleName(), &language, &territory);
    return territory;
}

// A release of "6.8.0-45-generic" gives 6 * 65536 + 8 = 393224. The minor number sits below the
// factor, so comparing two results compares major first, then minor.
double OS_GetVersion() {
    utsname u{};
    if (uname(&u) != 0) return -1.0;
    int major = 0, minor = 0;
    // Both numbers have to be read; the rest of the release text is ignored. A release without a
    // minor number counts as unknown.
    if (sscanf(u.release, "%d.%d", &major, &minor) != 2) return -1.0;
    return double(major) * 65536.0 + double(minor);
}

// Tells whether the machine has a live interface, not whether a remote host can be reached. If the
// interfaces cannot be listed the answer is false.
bool OS_IsNetworkConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // One address can make the answer true, and later entries do not take it back. Entries may
        // come without an address, and those do not count.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && a->ifa_addr) connected = true;
    }
    // The list belongs to the caller of getifaddrs. The loop has no early return, so this line is
    // reached whatever was found.
    freeifaddrs(list);
    return connected;
}

float Display_GetDpiX() { return Dpi(false); }
float Display_GetDpiY() { return Dpi(true); }

// The null last argument stands where a setter would go, which is what makes these variables
// read-only.
void Platform_RegisterVariables() {
    Variable_RegisterBuiltin("os_type", Get_os_type, nullptr);
    Variable_RegisterBuiltin("os_device", Get_os_device, nullptr);
    Variable_RegisterBuiltin("os_version", Get_os_version, nullptr);
    Variable_RegisterBuiltin("os_browser", Get_os_browser, nullptr);
    Variable_RegisterBuiltin("browser_width", Get_browser_width, nullptr);
    Variable_RegisterBuiltin("browser_height", Get_browser_height, nullptr);
}

// Fixed answers share F_One, F_Zero, F_MinusOne and F_Nothing. To give one of these names a real
// answer, point its row at a new handler; editing the shared one would change the others too.
void Tazu_RegisterDeviceFunctions() {
    static const TazuRow kRows[] = {
        {"os_get_info", F_OsGetInfo, 0, 0},
        {"os_get_config", F_OsGetConfig, 0, 0},
        {"os_get_language", F_OsGetLanguage, 0, 0},
        {"os_get_region", F_OsGetRegion, 0, 0},
        {"os_is_network_connected", F_OsIsNetworkConnected, 0, 0},
        {"os_is_paused", F_OsIsPaused, 0, 0},
        {"window_has_focus", F_WindowHasFocus, 0, 0},
        {"code_is_compiled", F_One, 0, 0},
        {"display_get_dpi_x", F_DisplayGetDpiX, 0, 0},
        {"display_get_dpi_y", F_DisplayGetDpiY, 0, 0},
        {"get_timer", F_GetTimer, 0, 0},
        {"device_get_tilt_x", F_Zero, 0, 0},
        {"device_get_tilt_y", F_Zero, 0, 0},
        {"device_get_tilt_z", F_Zero, 0, 0},
        {"device_is_keypad_open", F_Zero, 0, 0},
        {"Tazu_GetPlatform", F_Zero, 0, 0},
        {"Tazu_GetDevice", F_MinusOne, 0, 0},
        {"Tazu_GetCPUDetails", F_Zero, 0, 0},
        {"os_request_permission", F_Zero, 1, 0},
        {"os_check_permission", F_Zero, 1, 0},
        // Neither power saving nor the screen orientation can be changed on this platform.
        {"os_powersave_enable", F_Nothing, 1, 0},
        {"os_lock_orientation", F_Nothing, 1, 0},
        {"qvl_release_mode", F_QvlReleaseMode, 1, 1},
    };
    Tazu_RegisterRows(kRows);
}

// Called from Platform_ResetModule, so that neither the flag nor the pause event's state outlives
// the reset.
void Platform_ResetDevice() {
    g_developmentMode = true;
    OS_ResetPauseEvent();
}
