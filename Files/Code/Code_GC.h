// The mark-and-sweep collector of script objects. It runs only when the game uses the script
// object runtime; instances are never freed by it (their rooms free them).
#pragma once

#include <cstdint>

class TZObjectBase;

// With null: frees every registered script object that no root reaches; returns false.
// With an object: true when that object is unreachable; nothing is freed.
// Returns false at once when the game does not use script objects.
bool GC_Collect(TZObjectBase* object);
// The number of the collection running now (objects marked by it carry this stamp).
int32_t GC_CurrentPass();

// Back to the start: no collection counted.
void GC_Reset();
