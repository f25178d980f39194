// Opening web pages, mail links and the game's own files in the desktop's default program.
// The address goes to xdg-open as one argument of its argument vector, never through a shell,
// and only the web and mail schemes, and the file addresses made here from the game's own files,
// are passed on: any other scheme could reach whatever handler the desktop registered for it.
#include <cstring>
#include <string>
#include <strings.h>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/IO/IO_Shell.h"
#include "Files/Support/LoadSave.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

// Backslashes become slashes and runs of slashes one slash, except the two right after a colon.
std::string NormaliseSlashes(const char* url) {
    std::string out;
    for (const char* p = url; *p; ++p) {
        const char c = *p == '\\' ? '/' : *p;
        if (c == '/' && !out.empty() && out.back() == '/') {
            const size_t n = out.size();
            if (n < 2 || out[n - 2] != ':') continue;
        }
        out.push_back(c);
    }
    return out;
}

bool Failure(const char* line) {
    Console_Main().Output("%s", line);
    Error_ShowAction("Could not launch openUrl", false);
    return false;
}

void OpenUrlBuiltin(ScriptValue* result, int argc, ScriptValue* args, int expected) {
    Value_MakeReal(result, 0.0);
    if (argc != expected) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    if (Value_Kind(&args[0]) != VALUE_STRING) {
        Error_ShowAction("Illegal argument type", false);
        return;
    }
    const char* text = Value_StringText(&args[0]);
    const std::string url = text ? text : "";
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 1) {
        std::string path;
        if (LoadSave_SaveFileExists(url.c_str()))
            path = save_path_resolve(url.c_str());
        else if (LoadSave_BundleFileExists(url.c_str()))
            path = bundle_path_resolve(url.c_str());
        else {
            Error_ShowAction(
                "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
                "file.",
                false);
            return;
        }
        if (!path.empty()) {
            // The address holds the absolute path, whose first slash is the address's own.
            const std::string full = Path_MakeFull(path.c_str());
            std::string fileUrl = "file:/" + full.substr(!full.empty() && full[0] == '/' ? 1 : 0);
            if (fileUrl.size() > 1023) fileUrl.resize(1023);
            Value_MakeReal(result, OpenURL(fileUrl.c_str()));
            return;
        }
    }
    if (StartsWithNoCase(url, "file:/")) {
        Error_ShowAction("file URI protocol not support.", false);
        return;
    }
    Value_MakeReal(result, OpenURL(url.c_str()));
}

}  // namespace

int32_t OpenURL(const char* url) {
    const std::string normal = NormaliseSlashes(url ? url : "");
    const bool allowed = StartsWithNoCase(normal, "http://") || StartsWithNoCase(normal, "https://") ||
                         StartsWithNoCase(normal, "mailto:") || StartsWithNoCase(normal, "file:/");
    if (!allowed) return Failure("OpenURL: Refused a scheme other than http, https, mailto and file.") ? 0 : 1;
    if (!Shell_Execute(normal.c_str(), nullptr, File_GetCurrentDirectory().c_str()))
        return Failure("OpenURL: Failed to start xdg-open.") ? 0 : 1;
    return 0;
}

TAZU_FN(F_UrlOpen) { OpenUrlBuiltin(result, argc, args, 1); }
TAZU_FN(F_UrlOpenExt) { OpenUrlBuiltin(result, argc, args, 2); }
TAZU_FN(F_UrlOpenFull) { OpenUrlBuiltin(result, argc, args, 3); }
TAZU_FN(F_UrlGetDomain) { Value_MakeString(result, "localhost"); }

void Tazu_RegisterUrlFunctions() {
    static const TazuRow kRows[] = {
        {"url_open", F_UrlOpen, 1, 0},
        {"url_open_ext", F_UrlOpenExt, 2, 0},
        {"url_open_full", F_UrlOpenFull, 3, 0},
        {"url_get_domain", F_UrlGetDomain, 0, 0},
    };
    Tazu_RegisterRows(kRows);
}
