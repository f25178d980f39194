// The table of the built-in constants that Code_Constant_Init registers.
#pragma once

#include <cstdint>

enum BuiltinConstantGate : uint8_t {
    kConstantAlways,
    kConstantVersionGated,   // only when the data file's IDE major version is 2 or more
    kConstantExternalGated,  // only while the external-call built-ins are not withheld
};

struct BuiltinConstant {
    const char* name;
    double value;
    BuiltinConstantGate gate;
};

extern const BuiltinConstant kBuiltinConstants[];
extern const int32_t kBuiltinConstantCount;
