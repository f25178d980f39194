// The achievement cache: posts to a platform's achievement service that have not been answered
// yet, kept in a queue and mirrored in a file of the save area, so that posts made while the
// service is unreachable survive until it answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum AchievementCacheType : int32_t { kCacheAchievement = 1, kCacheScore = 2, kCacheScoreAlt = 3 };

// The cache file's name: the player's name joined to "achievementcache.dat".
std::string AchievementCache_FileName();
// At registration, only while the queue is empty: the entries of the cache file, in order, up
// to the first incomplete one. The file is left as it is.
void AchievementCache_Load();
// False when the queue is full (more than 2,048 entries); the cache is saved after each add.
bool AchievementCache_Add(int32_t type, const char* name, uint32_t value);
void AchievementCache_Save();
// Once a frame while the service is enabled: posts the head entry and follows its answer.
void AchievementCache_Pump();
// Empties the queue without saving (registration and tests).
void AchievementCache_Clear();
int32_t AchievementCache_Count();

// The achievement service of a platform: the enabled flag (never set on this one), its post
// calls and the answer that moves the pump on.
void Achievements_SetEnabled(bool enabled);
bool Achievements_IsEnabled();
struct AchievementPlatform {
    void (*postAchievement)(const char* name, int32_t value) = nullptr;
    void (*postScore)(int32_t type, const char* name, float value) = nullptr;
};
void AchievementCache_SetPlatform(const AchievementPlatform& platform);
void AchievementCache_Answer(bool posted);

struct AchievementCacheEntryView {
    int32_t type;
    std::string name;
    uint32_t value;
};
std::vector<AchievementCacheEntryView> AchievementCache_Entries();
