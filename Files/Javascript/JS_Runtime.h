// Setting up the script object runtime (when the header's information flag 0x8000 asks for it),
// the global object's runtime members, and the helper built-ins compiled code reaches it through.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Builds the built-in prototypes, constructors and global members, in their fixed order.
void JS_InitRuntime();
// Registers the 24 helper built-ins (whatever the runtime switch says).
void JS_RegisterHelperBuiltins();

void F_JS_InstanceOf(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_New(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_ForInIterator(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// The resources whose names the "resource" object maps to their indices, one kind per entry in
// the fixed order (objects, sprites, legacy sounds, sounds, backgrounds, paths, fonts, timelines,
// scripts, rooms, shaders); installed by the loader. name answers null for an empty index.
struct JSResourceKind {
    int32_t (*count)();
    const char* (*name)(int32_t index);
};
void JS_SetResourceKinds(const JSResourceKind* kinds, int32_t count);
// Builds the global "resource" object (after all chunks are read, with the runtime on).
void JS_MakeResourceObject();

void JS_Runtime_Reset();
