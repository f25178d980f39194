// The buffer built-ins that scripts call.
#include <cstdio>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Graphics/Graphics_Surfaces.h"

namespace {

constexpr char kIllegalIndex[] = "Illegal Buffer Index";

void SetReal(ScriptValue* result, double d) {
    Value_Free(result);
    Value_MakeReal(result, d);
}

// Compiled code always passes the registered count; anything less is reported, not read.
bool HasArgs(int argc, int needed) {
    if (argc >= needed) return true;
    char text[128];
    const char* name = Code_Function_CurrentName();
    snprintf(text, sizeof text, "%s() - wrong number of arguments", name ? name : "buffer");
    Error_ShowAction(text, false);
    return false;
}

// The buffer named by argument n; an invalid id is reported with text (when given).
IBuffer* BufferArg(ScriptValue* args, int n, const char* text = kIllegalIndex) {
    IBuffer* buffer = Buffer_Get(Arg_Int32(args, n));
    if (!buffer && text) Error_ShowAction(text, false);
    return buffer;
}

// The id kinds the quiet queries accept.
bool IsIdKind(const ScriptValue* v) {
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: return true;
        default: return false;
    }
}

IBuffer* QuietBufferArg(ScriptValue* args, int n) {
    return IsIdKind(&args[n]) ? Buffer_Get(Arg_Int32(args, n)) : nullptr;
}

void F_BufferCreate(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, -1);
    if (!HasArgs(argc, 3)) return;
    const int32_t size = Arg_Int32(args, 0);
    const int32_t type = Arg_Int32(args, 1);
    const int32_t alignment = Arg_Int32(args, 2);
    if (size <= 0) {
        Error_ShowAction("buffer_create: Illegal size", false);
        return;
    }
    if (alignment < 1 || alignment > 1024) {
        Error_ShowAction("buffer_create: Illegal alignment size", false);
        return;
    }
    SetReal(result, Buffer_Create(size, type, alignment));
}

void F_BufferDelete(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 1)) return;
    const int32_t id = Arg_Int32(args, 0);
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) return;
    if (buffer->useCount > 0) {
        Error_ShowAction("Cannot delete buffer, it's in use", false);
        return;
    }
    Buffer_Delete(id);
}

void F_BufferWrite(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, -1);
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, buffer->WriteValue(Arg_Int32(args, 1), &args[2]));
}

void F_BufferRead(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, 0);
    if (!HasArgs(argc, 2)) return;
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    if (buffer->ReadValue(Arg_Int32(args, 1), result) == -1 && Value_Kind(result) == VALUE_REAL &&
        result->real == kBufferReadOutside) {
        Error_ShowAction("Attempting to read from outside the buffer, returning 0", false);
        SetReal(result, 0);
    }
}

void F_BufferPoke(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 4)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Poke(Arg_Int32(args, 1), Arg_Int32(args, 2), &args[3]);
}

void F_BufferPeek(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Peek(Arg_Int32(args, 1), Arg_Int32(args, 2), result);
}

void F_BufferSeek(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, -1);
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, buffer->Seek(Arg_Int32(args, 1), Arg_Int32(args, 2)));
}

void F_BufferCopy(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, 0);
    if (!HasArgs(argc, 5)) return;
    const int32_t sourceId = Arg_Int32(args, 0);
    const int32_t destinationId = Arg_Int32(args, 3);
    IBuffer* source = Buffer_Get(sourceId);
    IBuffer* destination = Buffer_Get(destinationId);
    if (!source || !destination) {
        Error_ShowAction("Illegal Source Buffer Index", false);
        return;
    }
    if (sourceId == destinationId) {
        Error_ShowAction("Source and Destination buffers can't be the same", false);
        return;
    }
    source->Copy(Arg_Int32(args, 1), Arg_Int32(args, 2), destination, Arg_Int32(args, 4));
}

void F_BufferExists(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_Free(result);
    Value_MakeBool(result, argc >= 1 && QuietBufferArg(args, 0));
}

void F_BufferGetType(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    IBuffer* buffer = argc >= 1 ? QuietBufferArg(args, 0) : nullptr;
    SetReal(result, buffer ? buffer->type : -1);
}

void F_BufferGetAlignment(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    IBuffer* buffer = argc >= 1 ? QuietBufferArg(args, 0) : nullptr;
    SetReal(result, buffer ? buffer->alignment : -1);
}

void F_BufferFill(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    if (IBuffer* buffer = BufferArg(args, 0))
        buffer->Fill(Arg_Int32(args, 1), Arg_Int32(args, 4), Arg_Int32(args, 2), &args[3], -1, true);
}

void F_BufferGetSize(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, buffer->size);
}

void F_BufferTell(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) SetReal(result, buffer->position);
}

void F_BufferResize(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 2)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Resize(Arg_Int32(args, 1));
}

void F_BufferMd5(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->MD5(result, Arg_Int32(args, 1), Arg_Int32(args, 2));
}

void F_BufferSha1(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->SHA1(result, Arg_Int32(args, 1), Arg_Int32(args, 2));
}

void F_BufferBase64Encode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Base64Encode(result, Arg_Int32(args, 1), Arg_Int32(args, 2));
}

void F_BufferBase64Decode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    const char* text = Value_Kind(&args[0]) == VALUE_STRING ? Arg_String(args, 0) : nullptr;
    const int32_t id = Buffer_CreateEmpty();
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer || !buffer->Base64Decode(text, 0, -1)) {
        Buffer_Delete(id);
        Error_ShowAction("Cannot load buffer file", false);
        return;
    }
    SetReal(result, id);
}

void F_BufferBase64DecodeExt(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* text = Arg_String(args, 1);
    if (buffer) buffer->Base64Decode(text, Arg_Int32(args, 2), -1);
}

void F_BufferSizeof(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetReal(result, 0);
    if (!HasArgs(argc, 1)) return;
    SetReal(result, Buffer_TypeSize(Arg_Int32(args, 0)));
}

void F_BufferGetAddress(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 1)) return;
    IBuffer* buffer = BufferArg(args, 0, "buffer_get_address: Illegal Buffer Index");
    if (!buffer) return;
    Value_Free(result);
    result->ptr = buffer->data;
    result->kind = VALUE_PTR;
}

void F_BufferGetSurface(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    const int32_t surface = Arg_Int32(args, 1);
    if (!Surface_Exists(surface)) {
        Error_ShowAction("Error in buffer_get_surface(): surface does not exist", false);
        return;
    }
    IBuffer* buffer = BufferArg(args, 0, "Error in buffer_get_surface(): Illegal Buffer Index");
    if (buffer) buffer->GetSurface(surface, Arg_Int32(args, 3), Arg_Int32(args, 4));
}

void F_BufferSetSurface(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    const int32_t surface = Arg_Int32(args, 1);
    if (!Surface_Exists(surface)) {
        Error_ShowAction("Error in buffer_set_surface(): surface does not exist", false);
        return;
    }
    IBuffer* buffer = BufferArg(args, 0, "Error in buffer_set_surface(): Illegal Buffer Index");
    if (buffer) buffer->SetSurface(surface, Arg_Int32(args, 3));
}

}  // namespace

void Buffer_RegisterFunctions() {
    Code_Function_Register("buffer_create", F_BufferCreate, 3, 1);
    Code_Function_Register("buffer_delete", F_BufferDelete, 1, 1);
    Code_Function_Register("buffer_write", F_BufferWrite, 3, 1);
    Code_Function_Register("buffer_read", F_BufferRead, 2, 1);
    Code_Function_Register("buffer_poke", F_BufferPoke, 4, 1);
    Code_Function_Register("buffer_peek", F_BufferPeek, 3, 1);
    Code_Function_Register("buffer_seek", F_BufferSeek, 3, 1);
    Code_Function_Register("buffer_copy", F_BufferCopy, 5, 1);
    Code_Function_Register("buffer_exists", F_BufferExists, 1, 1);
    Code_Function_Register("buffer_get_type", F_BufferGetType, 1, 1);
    Code_Function_Register("buffer_get_alignment", F_BufferGetAlignment, 1, 1);
    Code_Function_Register("buffer_fill", F_BufferFill, 5, 1);
    Code_Function_Register("buffer_get_size", F_BufferGetSize, 1, 1);
    Code_Function_Register("buffer_tell", F_BufferTell, 1, 1);
    Code_Function_Register("buffer_resize", F_BufferResize, 2, 1);
    Code_Function_Register("buffer_md5", F_BufferMd5, 3, 1);
    Code_Function_Register("buffer_sha1", F_BufferSha1, 3, 1);
    Code_Function_Register("buffer_base64_encode", F_BufferBase64Encode, 3, 1);
    Code_Function_Register("buffer_base64_decode", F_BufferBase64Decode, 1, 1);
    Code_Function_Register("buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3, 1);
    Code_Function_Register("buffer_sizeof", F_BufferSizeof, 1, 1);
    Code_Function_Register("buffer_get_address", F_BufferGetAddress, 1, 1);
    Code_Function_Register("buffer_get_surface", F_BufferGetSurface, 5, 1);
    Code_Function_Register("buffer_set_surface", F_BufferSetSurface, 5, 1);
}
