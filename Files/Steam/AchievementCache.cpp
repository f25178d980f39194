/*
 * Queued posts go out one at a time, in a cycle driven by AchievementCache_Pump: the head entry is
 * handed to the platform, AchievementCache_Answer records the result, and a later pump acts on it.
 * A success removes the entry; a failure moves it to the tail and starts a pause. Adds, removals
 * and reorderings rewrite the save file, which AchievementCache_Load reads back into an empty
 * queue. The state is shared through g_cache, and the platform's calls must be set and the service
 * enabled before pumping does useful work.
 */
#include "Files/Steam/AchievementCache.h"
#include "Platform/ModuleState.h"

#include <cstring>
#include <list>
#include <mutex>

#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// The test is made before the push, so an add at 2048 entries still succeeds and the queue stops
// at 2049.
constexpr size_t kMaxEntries = 2048;  // an add is refused while the count is above this
constexpr int32_t kRetryFrames = 600;

enum PumpState { kIdle = 0, kPosting = 1, kPosted = 2, kFailed = 3, kWaiting = 4 };

struct Entry {
    int32_t type;
    std::string name;
    uint32_t value;  // an integer for achievements, a 32-bit float's bits for scores
};

struct Cache {
    std::list<Entry> queue;
    bool changed = false;
    // Meaningful only while hasPosting is true. It outlasts other changes to the queue because
    // list iterators survive push_back and splice; only erasing this entry or clearing the list
    // invalidates it.
    std::list<Entry>::iterator posting;
    bool hasPosting = false;
    int32_t state = kIdle;
    int32_t wait = 0;
    bool enabled = false;
    AchievementPlatform platform;
};
Cache g_cache;
// Recursive because Add, Remove and the pump call AchievementCache_Save, which locks again, with
// the lock already held.
std::recursive_mutex g_lock;  // "comsachievementcache"

// The player's name on this platform.
const char* Platform_PlayerName() { return "player"; }

// The caller holds g_lock and must drop hasPosting afterwards if this was the entry being posted.
void Remove(std::list<Entry>::iterator entry) {
    g_cache.queue.erase(entry);
    g_cache.changed = true;
    AchievementCache_Save();
}

// Changes memory only, so the caller decides whether to save. A null name is stored as an empty
// one.
bool Append(int32_t type, const char* name, uint32_t value) {
    if (g_cache.queue.size() > kMaxEntries) return false;
    g_cache.queue.push_back(Entry{type, name ? name : "", value});
    g_cache.changed = true;
    return true;
}

void StartWait() {
    g_cache.hasPosting = false;
    g_cache.wait = kRetryFrames;
    g_cache.state = kWaiting;
}

}  // namespace

std::string AchievementCache_FileName() {
    char name[1024];
    snprintf(name, sizeof name, "%s%s", Platform_PlayerName(), "achievementcache.dat");
    return name;
}

void AchievementCache_Load() {
    if (!g_cache.queue.empty()) return;
    uint32_t size = 0;
    // The buffer belongs to this function and is freed after the loop, which leaves by break
    // rather than return for that reason.
    uint8_t* data = LoadSave_ReadSaveFile(AchievementCache_FileName().c_str(), &size);
    if (!data) return;
    // A damaged file ends at its first incomplete entry.
    for (uint32_t at = 0; size - at >= 4;) {
        int32_t type = 0;
        std::memcpy(&type, data + at, 4);
        const auto* name = reinterpret_cast<const char*>(data + at + 4);
        const void* end = std::memchr(name, 0, size - at - 4);
        if (!end) break;
        const uint32_t length = uint32_t(static_cast<const char*>(end) - name);
        // The terminator was found inside the buffer, so this subtraction cannot wrap below zero.
        if (size - at - 4 - length - 1 < 4) break;
        uint32_t value = 0;
        std::memcpy(&value, name + length + 1, 4);
        // The file already holds what is added: rewriting it entry by entry would only lose the
        // rest of it if the process stopped halfway.
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        Append(type, std::string(name, length).c_str(), value);
        // Four bytes of type, the name, its terminator and four bytes of value: a name of 3
        // characters takes 12 bytes.
        at += length + 9;
    }
    MemoryManager_Free(data);
}

bool AchievementCache_Add(int32_t type, const char* name, uint32_t value) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (!Append(type, name, value)) return false;
    AchievementCache_Save();
    return true;
}

void AchievementCache_Save() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    const char* player = Platform_PlayerName();
    if (player && *player) {
        std::vector<uint8_t> bytes;
        for (const Entry& e : g_cache.queue) {
            const size_t at = bytes.size();
            bytes.resize(at + e.name.size() + 9);
            std::memcpy(&bytes[at], &e.type, 4);
            // Copies the terminator too, which is how the loader finds the end of the name.
            std::memcpy(&bytes[at + 4], e.name.c_str(), e.name.size() + 1);
            std::memcpy(&bytes[at + 5 + e.name.size()], &e.value, 4);
        }
        LoadSave_WriteFile(AchievementCache_FileName().c_str(), bytes.data(), uint32_t(bytes.size()));
    }
    g_cache.changed = false;
}

void AchievementCache_Pump() {
    if (!g_cache.enabled) return;
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    if (g_cache.queue.empty()) return;
    switch (g_cache.state) {
        case kIdle: {
            auto head = g_cache.queue.begin();
            g_cache.posting = head;
            g_cache.hasPosting = true;
            // Set before the platform is called, so an answer given from inside that call is
            // accepted.
            g_cache.state = kPosting;
            if (head->type == kCacheAchievement) {
                if (g_cache.platform.postAchievement)
                    g_cache.platform.postAchievement(head->name.c_str(), int32_t(head->value));
            } else if (head->type == kCacheScore || head->type == kCacheScoreAlt) {
                float score = 0.0f;
                // Copies the bits without converting the number: 0x3F800000 becomes 1.0f.
                std::memcpy(&score, &head->value, 4);
                if (g_cache.platform.postScore) g_cache.platform.postScore(head->type, head->name.c_str(), score);
            } else {
                // An entry of another type, such as 7, can't be posted and would block the head
                // for good, so it is dropped.
                Remove(head);
                StartWait();
            }
            break;
        }
        case kPosting: break;  // the platform's answer moves on
        case kPosted:
            if (g_cache.hasPosting) Remove(g_cache.posting);
            g_cache.hasPosting = false;
            g_cache.state = kIdle;
            break;
        case kFailed:
            // Relinks the entry at the tail, so one that keeps failing does not hold up the
            // others.
            if (g_cache.hasPosting) g_cache.queue.splice(g_cache.queue.end(), g_cache.queue, g_cache.posting);
            AchievementCache_Save();
            StartWait();
            break;
        case kWaiting:
            // Counts pumps, not time: the 600th returns to idle and the next one posts. Pumps with
            // an empty queue don't count.
            if (--g_cache.wait <= 0) g_cache.state = kIdle;
            break;
        default: break;
    }
}

void AchievementCache_Answer(bool posted) {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    // Only records the result; the entry stays until the next pump, so its name remains valid if
    // the platform answers during the post. A repeated answer before that pump is ignored.
    if (g_cache.state == kPosting) g_cache.state = posted ? kPosted : kFailed;
}

void AchievementCache_Clear() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    g_cache.queue.clear();
    g_cache.hasPosting = false;
    g_cache.state = kIdle;
    g_cache.wait = 0;
    g_cache.changed = false;
}

int32_t AchievementCache_Count() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    return int32_t(g_cache.queue.size());
}

std::vector<AchievementCacheEntryView> AchievementCache_Entries() {
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    std::vector<AchievementCacheEntryView> out;
    // Names are copied, so the result stays usable after the lock is released.
    for (const Entry& e : g_cache.queue) out.push_back({e.type, e.name, e.value});
    return out;
}

void Achievements_SetEnabled(bool enabled) { g_cache.enabled = enabled; }
bool Achievements_IsEnabled() { return g_cache.enabled; }
void AchievementCache_SetPlatform(const AchievementPlatform& platform) { g_cache.platform = platform; }

namespace {
const bool kResetRegistered = Module_RegisterReset(kLevelSteam, [] {
    // Clearing does not save, so a reset leaves the cache file for a later load.
    AchievementCache_Clear();
    Achievements_SetEnabled(false);
    AchievementCache_SetPlatform({});
});
}  // namespace
