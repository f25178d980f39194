// Variable access of the interpreter: constant pushes, reads and writes by scope.
#include <string>

#include "Files/Base/GameData.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_BuiltinVariable.h"
#include "Files/Code/Code_GlobalFlags.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Debug/Debug_ObjectName.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Variable/Variable_Access.h"
#include "Files/VM/VM_Debug.h"
#include "Files/Code/Code_Header.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/VM/VM_Internal.h"
#include "Files/VM/VM_Locals.h"

namespace {

// Stands for "no index given". It is handed on to the variable functions like any index, so it
// must stay a number that scripts do not use.
constexpr int32_t kNoIndex = int32_t(0x80000000u);
// Used in two ways: variable ids below it are built-in variables, and an operand flag adds it to a
// scope number.
constexpr int32_t kGameBase = 100000;

// What a variable instruction refers to, once its operand and stack words are read. Negative
// scopes name special places such as self (-1), global (-5) and local (-7). When keepDeletable is
// false, a store takes kValueConfigurable off the value.
struct Reference {
    int32_t id;
    int32_t scope;
    int32_t index;
    bool keepDeletable;
};

// The low 28 bits are the id, and the four above are flags. With 0x200186A3 and an instruction
// word ending in FFF9, the id is 100003, the scope is -7 from the word, and the index is popped
// because the top bit is clear. False means the stack ran short.
bool TakeReference(VMState* state, uint32_t word, const uint8_t* operand, Reference* ref) {
    uint32_t bits = 0xA0000000u | 0x0FFFFFFFu;  // no operand: id -1, scope from the immediate, no index
    // The operand sits in the bytecode with no promise of alignment, hence the byte copy.
    if (word & 0x40000000u) memcpy(&bits, operand, 4);
    ref->id = (word & 0x40000000u) ? int32_t(bits & 0x0FFFFFFFu) : -1;
    ref->keepDeletable = (bits & 0x10000000u) == 0;
    ref->index = kNoIndex;
    // The index lies above the scope on the stack, so it has to be popped first. Swapping the two
    // steps would exchange their meanings.
    if (!(bits & 0x80000000u)) {
        if (!VM_CanPop(state, 4, "Variable")) return false;
        ref->index = VM_Pop<int32_t>(state);
    }
    if (bits & 0x20000000u) {
        // The low half of the word is signed: 0xFFFB is scope -5.
        ref->scope = int16_t(word & 0xFFFF);
    } else {
        if (!VM_CanPop(state, 4, "Variable")) return false;
        ref->scope = VM_Pop<int32_t>(state);
    }
    // A scope popped from the stack may be any number: the sum wraps as 32-bit arithmetic does.
    if (bits & 0x40000000u) ref->scope = int32_t(uint32_t(ref->scope) + uint32_t(kGameBase));
    return true;
}

// Made for messages: it falls back to a fixed text, so a %s is not given a null pointer.
const char* NameOf(VMState* state, int32_t scope, int32_t id) {
    const char* name = Code_Variable_GetName(state->name, scope, id);
    return name ? name : "<unknown variable>";
}

bool IsSet(const ScriptValue& v) { return Value_Kind(&v) != VALUE_UNSET; }

// Self and other may be plain script objects (the this of a function call, the object of a with
// block): built-in variables belong to instances only, so on anything else they are not found.
bool GetOn(CInstance* target, int32_t id, int32_t index, ScriptValue* out) {
    // Self and other can be null, so that is tested before constructed is read. Ids from 100000 up
    // are let through on any target.
    if (!target || (id < kGameBase && target->constructed != 1)) return false;
    return Variable_GetByIndex(target, id, index, out);
}
bool SetOn(CInstance* target, int32_t id, int32_t index, ScriptValue* value) {
    if (!target || (id < kGameBase && target->constructed != 1)) return false;
    return Variable_SetByIndex(target, id, index, value);
}

// The figures come from the shared record of the last failed array access. That is why reads and
// stores clear the record first: an older failure would otherwise be reported here.
void ReportOutOfRange(VMState* state, const char* which, int32_t scope, int32_t id, int32_t index) {
    const ArrayFailedIndex& f = Array_FailedIndex();
    VM_Error(state, "%s :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", which, f.row,
             f.column, f.rowCount, f.rowLength, scope, NameOf(state, scope, id), id, index);
}

// A store says only that it failed. The array record tells whether a bad index was the cause, and
// without one the variable is taken to be read-only.
void ReportStoreFailure(VMState* state, const Reference& ref) {
    if (Array_FailedIndex().failed) {
        ReportOutOfRange(state, "Pop", ref.scope, ref.id, ref.index);
    } else {
        VM_Error(state, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                 NameOf(state, ref.scope, ref.id));
    }
}

// The value item on top (the caller made sure there is one); a string value without its text
// holds the empty text.
ScriptValue TakeValueItem(VMState* state) {
    ScriptValue v = VM_Pop<ScriptValue>(state);
    if (v.kind == VALUE_STRING && !v.str) Value_MakeString(&v, "");
    return v;
}

}  // namespace

// The member scopes of the object runtime (VM_ObjectRules.cpp).
bool VM_TakeMemberOperands(VMState* state, int32_t scope, ScriptValue* object, ScriptValue* key);
void VM_ReadMember(int32_t scope, const char* name, int32_t id, int32_t index, const ScriptValue& objectValue,
                   const ScriptValue& key, ScriptValue* result);
void VM_WriteMember(VMState* state, int32_t scope, const char* name, int32_t id, const ScriptValue& objectValue,
                    const ScriptValue& key, ScriptValue* value, bool isDelete);

// Constants are pushed straight from the operand, and only type 5 leaves the switch for the
// variable path. An index that leads to no string pushes a null string, so the stack still gains
// the item that later instructions expect.
void VM_DoPush(VMState* state, uint32_t word, const uint8_t* operand) {
    switch (VM_Type1(word)) {
        case 0:
        case 3:
            VM_PushBytes(state, operand, 8);
            return;
        case 1:
        case 2:
        case 4:
            VM_PushBytes(state, operand, 4);
            return;
        case 6: {
            int32_t index = 0;
            memcpy(&index, operand, 4);
            uint32_t reference = 0;
            bool valid = false;
            const char* text = Code_StringReference(index, &reference) ? GameData_String(reference, &valid) : nullptr;
            VM_Push(state, valid && text ? SharedString_New(text) : static_cast<SharedString*>(nullptr));
            return;
        }
        case 7: {
            // An entry of the debugger's string table; an index outside it pushes no text.
            int32_t index = 0;
            memcpy(&index, operand, 4);
            const std::vector<std::string>* strings = VM_DebugStrings();
            const bool inside = strings && index >= 0 && size_t(index) < strings->size();
            VM_Push(state, inside ? SharedString_New((*strings)[size_t(index)].c_str()) : static_cast<SharedString*>(nullptr));
            return;
        }
        // The number is in the instruction word itself, sign-extended: 0xFFFF pushes -1.
        case 15:
            VM_Push(state, int32_t(int16_t(word & 0xFFFF)));
            return;
        case 5:
            break;
        default:
            return;
    }
    Reference ref{};
    if (!TakeReference(state, word, operand, &ref)) return;
    // Member reads take an object and a key from the stack and skip the checks below. If the
    // operands cannot be taken, an unset value is pushed.
    if (ref.scope == -9 || ref.scope == -10) {
        ScriptValue object, key;
        ScriptValue result{{0}, 0, VALUE_UNSET};
        if (VM_TakeMemberOperands(state, ref.scope, &object, &key))
            VM_ReadMember(ref.scope, NameOf(state, ref.scope, ref.id), ref.id, ref.index, object, key, &result);
        Value_Free(&object);
        Value_Free(&key);
        VM_PushValue(state, result);
        return;
    }
    ScriptValue result{{0}, 0, VALUE_UNSET};
    // Both records are shared by all reads. They are cleared here because the checks after the
    // switch rely on them to tell why this read failed.
    Variable_SetInstanceNotFound(false);
    Array_ClearFailedIndex();
    bool ok = true;
    switch (ref.scope) {
        case -1:
        case -2: {
            CInstance* target = ref.scope == -1 ? state->self : state->other;
            ok = GetOn(target, ref.id, ref.index, &result);
            break;
        }
        case -4:
            // There is no instance to look in, so the flag is raised by hand to get the message
            // about a missing instance.
            Variable_SetInstanceNotFound(true);
            ok = false;
            break;
        case -5:
            ok = Variable_GlobalGet(ref.id, ref.index, &result);
            break;
        case -6:
            // The same id may be global or belong to self, and the global flag of the id decides.
            // VM_DoPop uses that flag for its stores too.
            ok = Variable_GlobalFlag(ref.id) ? Variable_GlobalGet(ref.id, ref.index, &result)
                                            : GetOn(state->self, ref.id, ref.index, &result);
            break;
        case -7:
            ok = VM_LocalGet(state->locals, ref.id, ref.index, &result);
            break;
        case -8:
            // A local is preferred if it is set and can be read, otherwise self is tried. When the
            // local is found, ok keeps its initial true.
            if (!(VM_LocalIsSet(state->locals, ref.id) && VM_LocalGet(state->locals, ref.id, ref.index, &result)))
                ok = GetOn(state->self, ref.id, ref.index, &result);
            break;
        case -11:
            // No success is passed back in ok here, so a failed read shows only through a result
            // that is still unset.
            VM_ScopeGet(ref.id, ref.index, &result);
            break;
        case -12:
            ok = VM_EnclosingGet(state->locals, ref.id, ref.index, &result);
            break;
        case -13:
            ok = VM_ArgumentGet(state->locals, ref.id, &result);
            break;
        case -14:
            // This scope reads as unset on purpose, and the check for unset variables below leaves
            // it out.
            break;
        default:
            ok = Variable_GetBuiltinOn(ref.scope, ref.id, ref.index, &result);
            break;
    }
    // The tests run from the most precise cause to the vaguest, because a missing instance or a
    // bad index leaves the result unset too. With script objects in use an unset result alone is
    // no error. Whatever happened, a value is pushed at the end.
    if (!ok && Variable_InstanceNotFound()) {
        VM_Error(state, "Unable to find any instance for object index '%d' name '%s'", ref.scope,
                 Object_GetName(ref.scope));
    } else if (!ok && Array_FailedIndex().failed) {
        ReportOutOfRange(state, "Push", ref.scope, ref.id, ref.index);
    } else if (!IsSet(result) && ref.scope != -14 && !Code_UsesScriptObjects()) {
        // For a real instance the message names its object type. Another self has no object index
        // to use, so the scope number stays.
        const int32_t owner =
            ref.scope == -1 && state->self && state->self->constructed == 1 ? state->self->object_index : ref.scope;
        VM_Error(state, "Variable %s.%s(%d, %d) not set before reading it.", Instance_ObjectName(owner),
                 NameOf(state, ref.scope, ref.id), ref.id, ref.index);
    } else if (!ok) {
        VM_Error(state, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", ref.scope,
                 NameOf(state, ref.scope, ref.id), ref.id, ref.index);
    }
    VM_PushValue(state, result);
}

void VM_DoPushLocal(VMState* state, uint32_t, const uint8_t* operand) {
    uint32_t bits = 0;
    memcpy(&bits, operand, 4);
    const int32_t id = int32_t(bits & 0x0FFFFFFFu);
    ScriptValue copy{{0}, 0, VALUE_UNSET};
    // The return value is not needed: copy starts out unset and stays so when nothing was read.
    VM_LocalGet(state->locals, id, kNoIndex, &copy);
    if (!IsSet(copy)) {
        VM_Error(state, "local variable %s(%d, %d) not set before reading it.", NameOf(state, -7, id), id,
                 int32_t(0x80000000u));
    }
    VM_PushValue(state, copy);
}

void VM_DoPushGlobal(VMState* state, uint32_t, const uint8_t* operand) {
    uint32_t bits = 0;
    memcpy(&bits, operand, 4);
    const int32_t id = int32_t(bits & 0x0FFFFFFFu);
    ScriptValue value{{0}, 0, VALUE_UNSET};
    if (!Variable_GlobalGet(id, kNoIndex, &value) || !IsSet(value))
        VM_Error(state, "global variable name '%s' index (%d) not set before reading it.", NameOf(state, -5, id), id);
    VM_PushValue(state, value);
}

void VM_DoPushBuiltin(VMState* state, uint32_t, const uint8_t* operand) {
    uint32_t bits = 0;
    memcpy(&bits, operand, 4);
    const int32_t index = int32_t(bits & 0x0FFFFFFFu);
    ScriptValue value;
    // Starting from 0.0 means that a missing getter or an index out of range still pushes a usable
    // number.
    Value_MakeReal(&value, 0.0);
    const int32_t count = Variable_BuiltinCount();
    // Masking to 28 bits has already ruled out negative numbers, so the upper bound is the only
    // one to test.
    if (index < count) {
        const BuiltinVariable* record = Variable_GetBuiltin(index);
        if (record && record->getter) record->getter(nullptr, kNoIndex, &value);
    } else {
        VM_Error(state, "DoPushBuiltin :: variable index is out of range %d max is %d", index, count);
    }
    VM_PushValue(state, value);
}

// Three jobs share this instruction: rearranging the stack when the first type is 15, deleting
// when the types are 5 and 8, and otherwise storing a value. A delete leaves a bool on the stack,
// while a store leaves nothing.
void VM_DoPop(VMState* state, uint32_t word, const uint8_t* operand) {
    const uint32_t from = VM_Type1(word), to = VM_Type2(word);
    if (from == 15) {
        const int32_t size = VM_StackSlotSize(to);
        // A swap is asked for when the signed low byte, counted in 4-byte words, equals the size
        // of the type. For a 16-byte type that byte must be 4, and any other number skips the
        // swap.
        if (size > 0 && int32_t(int8_t(word & 0xFF)) * 4 == size && VM_CanPop(state, 2 * size, "Pop")) {
            if (!VM_WholeItems(state, 0, size) || !VM_WholeItems(state, size, size)) return;
            // The tags that describe the stack's bytes are swapped in the same way as the bytes.
            // If they stayed behind, a string or value would be taken for a plain number, or the
            // reverse.
            for (uint8_t* top : {state->Top(), state->TopTag()}) {
                std::vector<uint8_t> both(top, top + 2 * size);
                memcpy(top, both.data() + size, size_t(size));
                memcpy(top + size, both.data(), size_t(size));
            }
        }
        // The second byte is a signed count of words to drop. A value of 2 drops 8 bytes, and
        // 0xFE, which is -2, makes the stack 8 bytes deeper, so room has to be reserved first.
        const int32_t move = int32_t(int8_t((word >> 8) & 0xFF)) * 4;
        if (move > 0 && !VM_CanPop(state, move, "Pop")) return;
        if (move < 0) VM_Reserve(state, -move);
        state->depth -= move;
        // Bytes uncovered again hold whatever was popped there before: plain numbers now.
        if (move < 0) VM_TagTop(state, -move, kStackPlain);
        return;
    }
    if (from != 2 && from != 5) {
        VM_Error(state, "Pop :: Execution Error - Instruction malformed");
        return;
    }
    // Pops the item to be stored and turns it into a value. Types 8 and 9 carry no item: they need
    // a first type of 5, pop nothing and leave the value unset.
    auto takeValue = [&](ScriptValue* v) -> bool {
        const int32_t size = to == 8 || to == 9 ? 0 : VM_StackSlotSize(to);
        if ((to == 1 || to > 6) && !(from == 5 && (to == 8 || to == 9))) {
            VM_Error(state, "Pop :: Execution Engine");
            return false;
        }
        if (!VM_CanPop(state, size, "Pop")) return false;
        switch (to) {
            case 0: Value_MakeReal(v, VM_Pop<double>(state)); break;
            case 2: Value_MakeReal(v, VM_Pop<int32_t>(state)); break;
            case 4: Value_MakeBool(v, VM_Pop<int32_t>(state) != 0); break;
            case 6: v->str = VM_Pop<SharedString*>(state); v->flags = 0; v->kind = VALUE_STRING; break;
            case 5: *v = TakeValueItem(state); break;
            case 3: {
                const int64_t l = VM_Pop<int64_t>(state);
                // An int64 becomes a real in the form with first type 2 but keeps its kind in the
                // other.
                if (from == 2) {
                    Value_MakeReal(v, double(l));
                } else {
                    v->v64 = l;
                    v->flags = 0;
                    v->kind = VALUE_INT64;
                }
                break;
            }
            default: *v = ScriptValue{{0}, 0, VALUE_UNSET}; break;
        }
        if (v->kind == VALUE_STRING && !v->str) Value_MakeString(v, "");
        return true;
    };
    ScriptValue value{{0}, 0, VALUE_UNSET};
    ScriptValue object{{0}, 0, VALUE_UNDEFINED}, key{{0}, 0, VALUE_UNDEFINED};
    Reference ref{};
    // The two forms differ in stack order. With first type 2 the value lies on top of the index,
    // scope and member operands. With 5 it lies beneath them, so it is taken last. Reading in the
    // wrong order would take the value for an index.
    if (from == 2) {
        if (!takeValue(&value) || !TakeReference(state, word, operand, &ref) ||
            !VM_TakeMemberOperands(state, ref.scope, &object, &key)) {
            Value_Free(&value);
            Value_Free(&object);
            Value_Free(&key);
            return;
        }
    } else if (!TakeReference(state, word, operand, &ref) ||
               !VM_TakeMemberOperands(state, ref.scope, &object, &key) || !takeValue(&value)) {
        Value_Free(&object);
        Value_Free(&key);
        return;
    }
    const bool isDelete = from == 5 && to == 8;
    if (ref.scope == -9 || ref.scope == -10) {
        VM_WriteMember(state, ref.scope, NameOf(state, ref.scope, ref.id), ref.id, object, key, &value, isDelete);
        Value_Free(&value);
        Value_Free(&object);
        Value_Free(&key);
        return;
    }
    if (from == 5 && to == 9 && ref.scope == -12) {
        // A declaration without a value: the local becomes undefined (slot 0, the arguments
        // object, stays).
        if (ref.id != kGameBase) {
            ScriptValue undefined;
            Value_MakeUndefined(&undefined);
            VM_LocalSet(state->locals, ref.id, kNoIndex, &undefined);
        }
        return;
    }
    // Done before any store, so that whichever scope is chosen receives the value without the
    // flag.
    if (!ref.keepDeletable) value.flags &= ~kValueConfigurable;
    // A delete is let through because its value is unset by design. In an ordinary store an unset
    // value becomes a script exception when script objects are in use.
    if (!isDelete && !IsSet(value) && Code_UsesScriptObjects()) {
        const std::string message =
            std::string("Attempting to set variable ") + NameOf(state, ref.scope, ref.id) + " to an invalid value";
        JS_ThrowReferenceError(message.c_str());
        return;
    }
    Array_ClearFailedIndex();
    bool ok = true;
    // The choice is made on a copy, since the messages need the scope as the code gave it. Unlike
    // a read, a store to -8 does not look for a local: it goes to global or self.
    int32_t scope = ref.scope;
    if ((scope == -6 || scope == -8) && Variable_GlobalFlag(ref.id)) scope = -5;
    else if (scope == -6 || scope == -8) scope = -1;
    auto pushTruth = [&](bool truth) {
        ScriptValue v;
        Value_MakeBool(&v, truth);
        VM_PushValue(state, v);
    };
    if (isDelete && (scope == -7 || scope == -11 || scope == -12 || scope == -13)) {
        switch (scope) {
            case -7: {
                ScriptValue current{{0}, 0, VALUE_UNSET};
                // A delete does not remove a local. The answer is true just when the local already
                // holds undefined.
                VM_LocalGet(state->locals, ref.id, kNoIndex, &current);
                pushTruth(Value_Kind(&current) == VALUE_UNDEFINED);
                Value_Free(&current);
                break;
            }
            case -11: pushTruth(VM_ScopeDelete(ref.id, ref.index)); break;
            case -12: pushTruth(VM_EnclosingDelete(state->locals, ref.id)); break;
            default: pushTruth(false); break;
        }
        return;
    }
    if (isDelete) {
        // Deletes from the remaining scopes end here with an error and push no bool.
        VM_Error(state, "Pop :: Execution Error - Variable references invalid object (%d).%s", ref.scope,
                 NameOf(state, ref.scope, ref.id));
        return;
    }
    if (scope >= 0) {
        ok = Variable_SetBuiltinOn(scope, ref.id, ref.index, &value);
    } else if (scope == -1 || scope == -2) {
        CInstance* target = scope == -1 ? state->self : state->other;
        ok = SetOn(target, ref.id, ref.index, &value);
    } else if (scope == -5) {
        Variable_GlobalSet(ref.id, ref.index, &value);
    } else if (scope == -7) {
        ok = VM_LocalSet(state->locals, ref.id, ref.index, &value);
    } else if (scope == -11) {
        VM_ScopeSet(ref.id, ref.index, &value);
    } else if (scope == -12) {
        ok = VM_EnclosingSet(state->locals, ref.id, ref.index, &value);
    } else if (scope == -13) {
        if (!VM_ArgumentSet(state->locals, ref.id, &value)) {
            // The id of an argument is packed: the low byte is one number and the next byte
            // another. An id of 0x0203 is reported as "3 / 2".
            int32_t levels = (ref.id >> 8) & 0xFF;
            VM_Error(state, "Unable to find any instance for argument scope '%d / %d'", ref.id & 0xFF, levels);
        }
    } else {
        VM_Error(state, "Pop :: Execution Error - Variable references invalid object (%d).%s", ref.scope,
                 NameOf(state, ref.scope, ref.id));
        Value_Free(&value);
        return;
    }
    if (!ok) ReportStoreFailure(state, ref);
    // The popped value belongs to this function, so it is freed whether or not the store
    // succeeded.
    Value_Free(&value);
}

// pop.v.v into a local with an operand: the index and scope words go as for pop, the value is
// stored as it stands (no object-mode checks).
void VM_PopLocalFast(VMState* state, uint32_t word, const uint8_t* operand) {
    Reference ref{};
    // The 16 bytes are those of one value item. The check has to follow TakeReference, which may
    // have popped an index and a scope from above it.
    if (!TakeReference(state, word, operand, &ref) || !VM_CanPop(state, 16, "Pop")) return;
    ScriptValue value = TakeValueItem(state);
    Array_ClearFailedIndex();
    // The store goes to the locals whatever scope the reference names. The scope matters only for
    // the words popped and for the message.
    if (!VM_LocalSet(state->locals, ref.id, ref.index, &value)) ReportStoreFailure(state, ref);
    Value_Free(&value);
}
