// The storefront queries: thin calls into the storefront client's user, utils and apps
// interfaces. Until the client has started (and when it never does) every query answers "not
// available": not logged on, id 0, app 0, no languages.
#pragma once

#include <cstdint>

// What a connected client supplies; any entry may be null.
struct SteamQueryInterfaces {
    bool (*loggedOn)() = nullptr;               // the user interface's BLoggedOn
    uint64_t (*steamId)() = nullptr;            // the user interface's GetSteamID
    uint32_t (*appId)() = nullptr;              // the utils interface's GetAppID
    const char* (*currentLanguage)() = nullptr; // the apps interface's GetCurrentGameLanguage
    const char* (*availableLanguages)() = nullptr;
};
// Installs the client's interfaces (null: none); the storefront start-up calls it.
void Steam_SetQueryInterfaces(const SteamQueryInterfaces* interfaces);

double Steam_IsUserLoggedOn();
uint64_t Steam_GetUserSteamId();
// The low 32 bits of the user's id, unsigned.
double Steam_GetUserAccountId();
double Steam_GetAppId();
// Texts that belong to the client; callers copy them. Empty when not available.
const char* Steam_GetCurrentGameLanguage();
const char* Steam_GetAvailableGameLanguages();
