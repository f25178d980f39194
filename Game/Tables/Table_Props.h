// The props that stand still: each member's parent, object record, physics block kind and which of
// the shared event bodies it takes, with the number of placements the rooms make of it. The object
// records (Table_Objects.cpp) and the code list (Table_CodeList.h) must agree with this table, and
// the tests hold them to it.
#pragma once

#include <cstdint>

namespace game {

struct PropMember {
    enum class Body { None, Box, Circle, Polygon };
    enum class Create { Common, TV, Own };
    enum class Step { Common, Own };
    enum class Draw { Shadow, Plain, Own, None };
    int32_t object;
    int32_t parent;  // -100: none
    int32_t sprite;
    int32_t depth;
    Body body;
    int32_t points;  // stored points of the body
    bool sensor;
    Create create;
    Step step;
    Draw draw;
    int32_t placed;     // placements over all rooms
    const char* rooms;  // mission room numbers, or "G n; F n" for the city and the fight club
};
constexpr int32_t kPropMemberCount = 115;
extern const PropMember kPropMembers[kPropMemberCount];

}  // namespace game
