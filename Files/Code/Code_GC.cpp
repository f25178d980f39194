#include "Files/Code/Code_GC.h"

namespace {
int32_t g_pass = 0;
}  // namespace

int32_t GC_CurrentPass() { return g_pass; }
int32_t GC_BeginPass() { return ++g_pass; }
