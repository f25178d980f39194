// Maps filled by another thread while the main thread reads them: every operation runs under
// DsMutex, so nothing added is lost and no reader sees a half-made element.
#include <atomic>
#include <thread>

#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
class DsThreads : public DsTest {};
}  // namespace

TEST_F(DsThreads, AMapFilledByAnotherThreadLosesNothing) {
    constexpr int kKeys = 3000;
    const int32_t map = int32_t(Num("ds_map_create"));
    std::atomic<bool> done{false};
    std::vector<int32_t> made;
    std::thread writer([&] {
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = "k" + std::to_string(i);
            if (i % 2)
                DsMap_AddRealLocked(map, key.c_str(), i);
            else
                DsMap_AddStringLocked(map, key.c_str(), key.c_str());
            if (i % 100 == 0) {
                const DsMapPair pair[] = {{"id", double(i), nullptr}};
                made.push_back(DsMap_CreateFromPairs(1, pair));
            }
        }
        done = true;
    });
    // The main thread reads, walks and writes the map while it grows, and makes maps of its own.
    int reads = 0;
    std::vector<int32_t> own;
    while (!done || reads < 200) {
        const double size = Num("ds_map_size", map);
        EXPECT_GE(size, 0);
        if (size > 0) {
            std::string key = Str("ds_map_find_first", map);
            for (int step = 0; step < 5 && key != "<undefined>"; ++step) key = Str("ds_map_find_next", map, key);
        }
        Str("ds_map_find_value", map, "k" + std::to_string(reads % kKeys));
        if (reads % 50 == 0) own.push_back(int32_t(Num("ds_map_create")));
        if (reads % 97 == 0) Str("ds_map_write", map);
        ++reads;
    }
    writer.join();
    EXPECT_EQ(Num("ds_map_size", map), kKeys);
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i % 2)
            EXPECT_EQ(Num("ds_map_find_value", map, key), i) << key;
        else
            EXPECT_EQ(Str("ds_map_find_value", map, key), key) << key;
    }
    // Every map made on either thread has an id of its own.
    std::vector<int32_t> all = made;
    all.insert(all.end(), own.begin(), own.end());
    all.push_back(map);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (int32_t id : made) EXPECT_EQ(Num("ds_map_size", id), 1) << id;
    EXPECT_EQ(errors.Take(), "");
}
