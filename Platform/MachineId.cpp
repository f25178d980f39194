/*
 * Yields the identity text from the override when one is set, else from the first of two files
 * whose first line is not empty after trimming, read afresh on each call.
 */
#include "Platform/MachineId.h"

#include <fstream>
#include <optional>

namespace {
// An empty string still counts as an override; only null clears it.
std::optional<std::string> g_override;

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}
}  // namespace

std::string Platform_GetMachineId() {
    if (g_override) return *g_override;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = ReadFirstLine(path);
        if (!id.empty()) return id;
    }
    return "NOT SUPPORTED";
}

void Platform_SetMachineIdOverride(const char* id) {
    if (id)
        g_override = id;
    else
        g_override.reset();
}
