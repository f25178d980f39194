#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "Files/Object/Instance_IdMap.h"

namespace {

// Stand-ins for instances: the map files and returns pointers, it never reaches through them.
CInstance* Fake(uintptr_t n) { return reinterpret_cast<CInstance*>(n * 16); }

struct IdMapCase {
    const char* what;
    std::vector<std::pair<int32_t, uintptr_t>> inserts;
    std::vector<int32_t> deletes;
    std::vector<std::pair<int32_t, uintptr_t>> expected;  // key -> instance found (0: none)
    int32_t count;
};

class InstanceIdMapCases : public ::testing::TestWithParam<IdMapCase> {};

TEST_P(InstanceIdMapCases, FindsWhatTheChainedTableFound) {
    const IdMapCase& c = GetParam();
    InstanceIdMap map(512);
    for (auto [key, value] : c.inserts) map.Insert(key, Fake(value));
    for (int32_t key : c.deletes) map.Delete(key);
    for (auto [key, value] : c.expected) EXPECT_EQ(map.Find(key), value ? Fake(value) : nullptr) << "id " << key;
    EXPECT_EQ(map.Count(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceIdMapCases,
    ::testing::Values(
        IdMapCase{"empty", {}, {}, {{100001, 0}}, 0},
        // Ids 512 apart shared a bucket in the chained table: each is still found by its own id.
        IdMapCase{"same bucket", {{100001, 1}, {100513, 2}, {101025, 3}}, {100513}, {{100001, 1}, {100513, 0}, {101025, 3}}, 2},
        // An id filed twice: lookups see the earliest filing, a removal takes it out first.
        IdMapCase{"filed twice", {{7, 1}, {7, 2}}, {}, {{7, 1}}, 2},
        IdMapCase{"filed twice, one removed", {{7, 1}, {7, 2}}, {7}, {{7, 2}}, 1},
        IdMapCase{"filed twice, both removed", {{7, 1}, {7, 2}}, {7, 7}, {{7, 0}}, 0},
        IdMapCase{"removing an absent id", {{7, 1}}, {8}, {{7, 1}, {8, 0}}, 1}),
    [](const ::testing::TestParamInfo<IdMapCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(InstanceIdMap, RemovalReportsWhetherTheIdWasFiled) {
    InstanceIdMap map(512);
    map.Insert(100001, Fake(1));
    EXPECT_TRUE(map.Delete(100001));
    EXPECT_FALSE(map.Delete(100001));
}

// A room of 100,000 instances (about 200 ids to each bucket of the chained table): every id is
// found, and removing every other one leaves the rest in place.
TEST(InstanceIdMap, HundredThousandIdsAreAllFound) {
    InstanceIdMap map(512);
    constexpr int32_t kCount = 100000;
    for (int32_t k = 0; k < kCount; ++k) map.Insert(100001 + k, Fake(uintptr_t(k) + 1));
    int32_t found = 0;
    for (int32_t k = 0; k < kCount; ++k) found += map.Find(100001 + k) == Fake(uintptr_t(k) + 1) ? 1 : 0;
    EXPECT_EQ(found, kCount);
    for (int32_t k = 0; k < kCount; k += 2) map.Delete(100001 + k);
    EXPECT_EQ(map.Count(), kCount / 2);
    EXPECT_EQ(map.Find(100001), nullptr);
    EXPECT_EQ(map.Find(100002), Fake(2));
}

// A room's block of ids and the ids made later, which climb past the room's: here a block that
// lies 2^20 ids on shares every residue of the room's below that power of two. Each id is found
// as the instances come and go, and the pages lie near their homes: filed by residue, every id of
// the later block moved the room's whole run of slots, and a lookup walked it.
TEST(InstanceIdMap, BlocksOfIdsSharingResiduesStayNearTheirHomes) {
    InstanceIdMap map(512);
    constexpr int32_t kRoom = 100001, kMade = kRoom + (1 << 20), kCount = 20000;
    for (int32_t k = 0; k < kCount; ++k) map.Insert(kRoom + k, Fake(uintptr_t(k) + 1));
    std::mt19937 random(7);
    std::deque<int32_t> made;
    for (int32_t k = 0; k < kCount; ++k) {
        map.Insert(kMade + k, Fake(uintptr_t(kCount + k) + 1));
        made.push_back(kMade + k);
        // A few hundred of the made instances live at a time.
        if (made.size() > 300) {
            ASSERT_TRUE(map.Delete(made.front()));
            made.pop_front();
        }
        const int32_t room = kRoom + int32_t(random() % kCount);
        ASSERT_EQ(map.Find(room), Fake(uintptr_t(room - kRoom) + 1)) << room;
    }
    for (int32_t id : made) EXPECT_EQ(map.Find(id), Fake(uintptr_t(kCount + id - kMade) + 1)) << id;
    EXPECT_EQ(map.Find(kMade), nullptr);
    EXPECT_EQ(map.Count(), kCount + int32_t(made.size()));
    EXPECT_LE(map.LongestDisplacement(), 8u);
}

// Ids filed, refiled and removed in a random order, many of them twice, crowded into a few hash
// homes and spread wide (negative ones too): every lookup answers as a plain list of filings per
// id does, through the lookup table's growth and the moves its removals make.
TEST(InstanceIdMap, ChurnAnswersAsAListOfFilingsPerId) {
    std::mt19937 random(4242);
    const std::vector<int32_t> pools[] = {{100001, 100002, 100003, 100004}, {-7, 0, 1, 512, 1024, 2147483647}};
    InstanceIdMap map(512);
    std::map<int32_t, std::deque<CInstance*>> model;
    int32_t filed = 0;
    for (int32_t step = 0; step < 20000; ++step) {
        const int32_t key = step % 3 == 0 ? pools[step % 2][random() % pools[step % 2].size()]
                                          : 100000 + int32_t(random() % 3000);
        if (random() % 5 < 3) {
            map.Insert(key, Fake(uintptr_t(++filed)));
            model[key].push_back(Fake(uintptr_t(filed)));
        } else {
            auto it = model.find(key);
            ASSERT_EQ(map.Delete(key), it != model.end()) << key;
            if (it != model.end()) {
                it->second.pop_front();
                if (it->second.empty()) model.erase(it);
            }
        }
        if (step % 500 == 0) {
            int32_t count = 0;
            for (int32_t k = 99990; k < 103010; ++k) {
                auto it = model.find(k);
                ASSERT_EQ(map.Find(k), it == model.end() ? nullptr : it->second.front()) << "id " << k << ", step " << step;
            }
            for (const auto& [k, filings] : model) {
                ASSERT_EQ(map.Find(k), filings.front()) << "id " << k << ", step " << step;
                count += int32_t(filings.size());
            }
            ASSERT_EQ(map.Count(), count);
        }
    }
}

}  // namespace
