/*
 * Forwards each query to a function the started client installs, and supplies a default when that
 * function or its text is null, so callers need no check of their own.
 */
#include "Files/Steam/Steam_Queries.h"

namespace {

SteamQueryInterfaces g_queries;

}  // namespace

void Steam_SetQueryInterfaces(const SteamQueryInterfaces* interfaces) {
    // The table is copied, so the caller's need not outlive the call.
    g_queries = interfaces ? *interfaces : SteamQueryInterfaces{};
}

double Steam_IsUserLoggedOn() { return g_queries.loggedOn && g_queries.loggedOn() ? 1.0 : 0.0; }

uint64_t Steam_GetUserSteamId() { return g_queries.steamId ? g_queries.steamId() : 0; }

double Steam_GetUserAccountId() { return double(uint32_t(Steam_GetUserSteamId() & 0xFFFFFFFFu)); }

double Steam_GetAppId() { return g_queries.appId ? double(g_queries.appId()) : 0.0; }

const char* Steam_GetCurrentGameLanguage() {
    const char* text = g_queries.currentLanguage ? g_queries.currentLanguage() : nullptr;
    return text ? text : "";
}

const char* Steam_GetAvailableGameLanguages() {
    const char* text = g_queries.availableLanguages ? g_queries.availableLanguages() : nullptr;
    return text ? text : "";
}
