// The property iterator: an object's property names in the runtime's fixed order (named slots,
// then elements, then the member table bucket by bucket), filtered by attribute bits, optionally
// followed by the unshadowed names of the prototype chain. For-in loops, Object.keys and the JSON
// conversion walk objects with it.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class TZObjectBase;
struct VariableNode;

struct JS_PropertyIterator {
    TZObjectBase* object = nullptr;
    int32_t state = 3;  // 0 named slots, 1 elements, 2 member table, 3 done
    int32_t index = 2;
    uint32_t mask = 0;
    bool followPrototypes = false;
    bool includeInternal = false;
    TZObjectBase* origin = nullptr;
    VariableNode* node = nullptr;
    int32_t bucket = 0;
    JS_PropertyIterator* prototypeIterator = nullptr;  // owned
    JS_PropertyIterator* draining = nullptr;  // the deepest iterator of the chain still yielding
};

void JS_PropertyIterator_Init(JS_PropertyIterator* it, TZObjectBase* object, uint32_t mask);
bool JS_PropertyIterator_Step(JS_PropertyIterator* it, ScriptValue* keyOut, ScriptValue* valueOut);
// keyOut becomes the next name that passes the filters (a string value); false at the end.
bool JS_PropertyIterator_Next(JS_PropertyIterator* it, ScriptValue* keyOut);
// Frees the chain of prototype iterators (not the iterator itself).
void JS_PropertyIterator_Finish(JS_PropertyIterator* it);

// A heap iterator of a for-in loop over object: enumerable names, prototypes followed.
JS_PropertyIterator* JS_NewForInIterator(TZObjectBase* object);
void JS_DeleteForInIterator(JS_PropertyIterator* it);

void F_JS_ForInIteratorGetNext(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_ForInIteratorDelete(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
