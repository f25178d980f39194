// The buffer built-ins that scripts call.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Files/Buffer/Buffer_Files.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Result.h"
#include "Files/Debug/Debug_Error.h"
#include "Platform/ModuleState.h"

namespace {

constexpr char kIllegalIndex[] = "Illegal Buffer Index";

// Compiled code always passes the registered count; anything less is reported, not read.
bool HasArgs(int argc, int needed) {
    // Surplus arguments are accepted: with 3 needed, a call with 5 passes. Callers must test the
    // count before they read args.
    if (argc >= needed) return true;
    char text[128];
    const char* name = Code_Function_CurrentName();
    snprintf(text, sizeof text, "%s() - wrong number of arguments", name ? name : "buffer");
    Error_ShowAction(text, false);
    return false;
}

// The buffer named by argument n; an invalid id is reported with text (when given).
IBuffer* BufferArg(ScriptValue* args, int n, const char* text = kIllegalIndex) {
    // A report does not end the built-in: the null comes back after it, so each caller has to test
    // the pointer before use. A null text gives the same lookup without a message.
    IBuffer* buffer = Buffer_Get(Arg_Int32(args, n));
    if (!buffer && text) Error_ShowAction(text, false);
    return buffer;
}

// The id kinds the quiet queries accept.
bool IsIdKind(const ScriptValue* v) {
    // QuietBufferArg lets these kinds through to Arg_Int32; the rest give no buffer without being
    // converted at all.
    switch (Value_Kind(v)) {
        case VALUE_REAL:
        case VALUE_STRING:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_BOOL: return true;
        default: return false;
    }
}

// Serves the queries that must answer for an arbitrary value, so neither a wrong kind nor an
// unknown id is reported; both come back as null.
IBuffer* QuietBufferArg(ScriptValue* args, int n) {
    return IsIdKind(&args[n]) ? Buffer_Get(Arg_Int32(args, n)) : nullptr;
}

// A new empty buffer that fill fills; its id is the result. When fill fails the buffer is deleted
// again, so no id is taken, and the failure is reported.
template <class F>
void FillNewBuffer(ScriptValue* result, F&& fill) {
    // The result is written at the very end, so a caller sets its failure value first and that
    // value survives a failed fill. The buffer already sits in the table while fill runs, which is
    // why a failure has to delete it by id.
    const int32_t id = Buffer_CreateEmpty();
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer || !fill(buffer)) {
        Buffer_Delete(id);
        Error_ShowAction("Cannot load buffer file", false);
        return;
    }
    Value_SetReal(result, id);
}

// The result starts as -1, so each early return leaves that as the answer. The alignment need not
// be a power of two: for a standard buffer Buffer_AlignmentFor rounds it up later, so 5 becomes 8.
// The type is checked in Buffer_Create.
void F_BufferCreate(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 3)) return;
    const int32_t size = Arg_Int32(args, 0);
    const int32_t type = Arg_Int32(args, 1);
    const int32_t alignment = Arg_Int32(args, 2);
    // Zero is refused here although an empty buffer can exist: Buffer_CreateEmpty makes one for
    // the load and decode built-ins.
    if (size <= 0) {
        Error_ShowAction("buffer_create: Illegal size", false);
        return;
    }
    if (alignment < 1 || alignment > 1024) {
        Error_ShowAction("buffer_create: Illegal alignment size", false);
        return;
    }
    Value_SetReal(result, Buffer_Create(size, type, alignment));
}

// An id with no buffer is ignored without a report. After a delete the id is free and a later
// create may take it, so a script's old copy of the id can then name a different buffer.
void F_BufferDelete(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 1)) return;
    const int32_t id = Arg_Int32(args, 0);
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) return;
    // Buffer_Delete has no such test of its own, so this is what keeps a script from freeing a
    // buffer while its useCount is above zero.
    if (buffer->useCount > 0) {
        Error_ShowAction("Cannot delete buffer, it's in use", false);
        return;
    }
    Buffer_Delete(id);
}

// The value goes on as a pointer because WriteValue picks the conversion from the data type. Its
// status becomes the script's result: 0 when stored, or a negative code such as -1 for a value it
// cannot encode and -2 for no room.
void F_BufferWrite(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) Value_SetReal(result, buffer->WriteValue(Arg_Int32(args, 1), &args[2]));
}

// The result slot doubles as the output of ReadValue, so the 0 set first is the answer when the
// arguments or the id are refused.
void F_BufferRead(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    if (!HasArgs(argc, 2)) return;
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // ReadValue also gives -1 for data types it cannot decode, with 0 in the result, and a number
    // properly read could happen to equal the marker while the status is 0; neither is an outside
    // read, so both status and marker are tested. The kind is tested before the real member
    // because a text or int64 result uses another member.
    if (buffer->ReadValue(Arg_Int32(args, 1), result) == -1 && Value_Kind(result) == VALUE_REAL &&
        result->real == kBufferReadOutside) {
        Error_ShowAction("Attempting to read from outside the buffer, returning 0", false);
        Value_SetReal(result, 0);
    }
}

// Poke checks the range itself and drops a write that does not fit, so a bad offset brings the
// script no report.
void F_BufferPoke(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 4)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Poke(Arg_Int32(args, 1), Arg_Int32(args, 2), &args[3]);
}

// Nothing is stored in result when the arguments or the id are refused; past that point Peek sets
// it.
void F_BufferPeek(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Peek(Arg_Int32(args, 1), Arg_Int32(args, 2), result);
}

// Gives the position after the move, which may differ from the one asked for: Seek turns a
// negative target into 0, or takes it round the end in a wrap buffer.
void F_BufferSeek(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 3)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) Value_SetReal(result, buffer->Seek(Arg_Int32(args, 1), Arg_Int32(args, 2)));
}

// The result is 0 whether or not the copy ran, as what Copy gives is not passed on.
void F_BufferCopy(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    if (!HasArgs(argc, 5)) return;
    const int32_t sourceId = Arg_Int32(args, 0);
    const int32_t destinationId = Arg_Int32(args, 3);
    IBuffer* source = Buffer_Get(sourceId);
    IBuffer* destination = Buffer_Get(destinationId);
    if (!source || !destination) {
        Error_ShowAction("Illegal Source Buffer Index", false);
        return;
    }
    // Equal ids name one table entry, so comparing the ids is enough to find a buffer being copied
    // onto itself.
    if (sourceId == destinationId) {
        Error_ShowAction("Source and Destination buffers can't be the same", false);
        return;
    }
    source->Copy(Arg_Int32(args, 1), Arg_Int32(args, 2), destination, Arg_Int32(args, 4));
}

// The count is tested first so that args is not read in a call without arguments. The old result
// is released before Value_MakeBool overwrites it.
void F_BufferExists(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_Free(result);
    Value_MakeBool(result, argc >= 1 && QuietBufferArg(args, 0));
}

// An unknown id gives -1 without a report, unlike F_BufferGetSize, which gives -1 and reports it.
void F_BufferGetType(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    IBuffer* buffer = argc >= 1 ? QuietBufferArg(args, 0) : nullptr;
    Value_SetReal(result, buffer ? buffer->type : -1);
}

// The answer is the alignment in force after rounding: a standard buffer created with 5 answers 8.
void F_BufferGetAlignment(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    IBuffer* buffer = argc >= 1 ? QuietBufferArg(args, 0) : nullptr;
    Value_SetReal(result, buffer ? buffer->alignment : -1);
}

void F_BufferFill(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    // Fill takes its arguments in another order than the script gives them: 1, 4, 2, then a
    // pointer to 3.
    if (IBuffer* buffer = BufferArg(args, 0))
        buffer->Fill(Arg_Int32(args, 1), Arg_Int32(args, 4), Arg_Int32(args, 2), &args[3], -1, true);
}

// This is the full size of the block and not usedSize, the mark up to which data has been noted as
// written.
void F_BufferGetSize(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) Value_SetReal(result, buffer->size);
}

// The position is given as stored, before the next access aligns it. With alignment 4, writing one
// byte at 0 makes this answer 1, though the next value will be written at 4.
void F_BufferTell(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) Value_SetReal(result, buffer->position);
}

// Resize ignores a negative size without a report, and puts the position back to 0 when it would
// lie at or past the new end: at position 12, a resize to 8 leaves position 0.
void F_BufferResize(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 2)) return;
    if (IBuffer* buffer = BufferArg(args, 0)) buffer->Resize(Arg_Int32(args, 1));
}

// The two digest methods and the base64 encoder are handed the result value to fill, so a refused
// call leaves it as it was.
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

// A value that is not a string reaches Base64Decode as a null pointer instead of going through
// Arg_String. The lambda keeps the bare pointer, which works because FillNewBuffer runs it before
// this call returns.
void F_BufferBase64Decode(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    const char* text = Value_Kind(&args[0]) == VALUE_STRING ? Arg_String(args, 0) : nullptr;
    FillNewBuffer(result, [text](IBuffer* buffer) { return buffer->Base64Decode(text, 0, -1); });
}

// Decodes into a buffer that exists already; unlike in F_BufferBase64Decode, a failed decode is
// neither reported here nor followed by a delete.
void F_BufferBase64DecodeExt(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* text = Arg_String(args, 1);
    if (buffer) buffer->Base64Decode(text, Arg_Int32(args, 2), -1);
}

// String and text types have no fixed width and give 0, the same as an unknown type.
void F_BufferSizeof(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    if (!HasArgs(argc, 1)) return;
    Value_SetReal(result, Buffer_TypeSize(Arg_Int32(args, 0)));
}

// Hands out the address of the aligned data, not of the allocation behind it. Resize moves the
// bytes to a new block, and a write to a grow buffer can trigger one, so the address holds until
// then or until the buffer is deleted.
void F_BufferGetAddress(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 1)) return;
    IBuffer* buffer = BufferArg(args, 0, "buffer_get_address: Illegal Buffer Index");
    if (!buffer) return;
    // The fields are set directly below, which releases nothing, so the old value has to be freed
    // first.
    Value_Free(result);
    result->ptr = buffer->data;
    result->kind = VALUE_PTR;
}

// The surface is tested before the buffer, so when both are wrong the script hears about the
// surface alone.
void F_BufferGetSurface(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    const int32_t surface = Arg_Int32(args, 1);
    if (!Buffer_SurfaceExists(surface)) {
        Error_ShowAction("Error in buffer_get_surface(): surface does not exist", false);
        return;
    }
    IBuffer* buffer = BufferArg(args, 0, "Error in buffer_get_surface(): Illegal Buffer Index");
    if (buffer) buffer->GetSurface(surface, Arg_Int32(args, 3), Arg_Int32(args, 4));
}

void F_BufferSetSurface(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    const int32_t surface = Arg_Int32(args, 1);
    if (!Buffer_SurfaceExists(surface)) {
        Error_ShowAction("Error in buffer_set_surface(): surface does not exist", false);
        return;
    }
    IBuffer* buffer = BufferArg(args, 0, "Error in buffer_set_surface(): Illegal Buffer Index");
    if (buffer) buffer->SetSurface(surface, Arg_Int32(args, 3));
}

// ---- files ---------------------------------------------------------------------------------

void F_BufferSave(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The result stays 0 whatever Save does. The 0 and -1 given to Save stand where
    // F_BufferSaveExt passes the script's arguments 2 and 3.
    Value_SetReal(result, 0);
    if (!HasArgs(argc, 2)) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_String(args, 1);
    if (buffer) buffer->Save(name, 0, -1);
}

void F_BufferSaveExt(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 4)) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_String(args, 1);
    if (buffer) buffer->Save(name, Arg_Int32(args, 2), Arg_Int32(args, 3));
}

// After a failed load the script gets the -1 set here, and FillNewBuffer has already given the id
// back.
void F_BufferLoad(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    if (!HasArgs(argc, 1)) return;
    const char* name = Arg_String(args, 0);
    FillNewBuffer(result, [name](IBuffer* buffer) { return buffer->Load(name, 0, -1, 0); });
}

// Loads into an existing buffer, so a failure has nothing to delete and is not reported here.
// Argument 2 fills the last parameter of Load, the one F_BufferLoad sets to 0.
void F_BufferLoadExt(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 3)) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_String(args, 1);
    if (buffer) buffer->Load(name, 0, -1, Arg_Int32(args, 2));
}

void F_BufferLoadPartial(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    IBuffer* buffer = BufferArg(args, 0);
    const char* name = Arg_String(args, 1);
    if (buffer) buffer->Load(name, Arg_Int32(args, 2), Arg_Int32(args, 3), Arg_Int32(args, 4));
}

// The asynchronous forms take the buffer by id; an id that names no buffer is refused at once.
template <int32_t (*Queue)(int32_t, const char*, int32_t, int32_t)>
void AsyncFile(ScriptValue* result, int argc, ScriptValue* args) {
    Value_SetReal(result, -1);
    // BufferArg is called for its test and report; the pointer is dropped, as the request carries
    // the id. The argument count goes first because BufferArg reads args[0].
    if (!HasArgs(argc, 4) || !BufferArg(args, 0)) return;
    const char* name = Arg_String(args, 1);
    Value_SetReal(result, Queue(Arg_Int32(args, 0), name, Arg_Int32(args, 2), Arg_Int32(args, 3)));
}

void F_BufferSaveAsync(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    AsyncFile<Buffer_SaveAsync>(result, argc, args);
}

void F_BufferLoadAsync(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    AsyncFile<Buffer_LoadAsync>(result, argc, args);
}

void F_BufferAsyncGroupBegin(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (HasArgs(argc, 1)) Buffer_AsyncGroupBegin(Arg_String(args, 0));
}

void F_BufferAsyncGroupEnd(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_SetReal(result, Buffer_AsyncGroupEnd());
}

void F_BufferAsyncGroupOption(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Value_SetReal(result, 0);
    // Too few arguments are reported, but an option name that is not text gives 0 quietly.
    if (!HasArgs(argc, 2) || Value_Kind(&args[0]) != VALUE_STRING) return;
    const char* option = Arg_String(args, 0);
    // The value is passed on in three forms at once, and Buffer_AsyncGroupOption receives them
    // all. The text "abc" goes as that text with 0 and false; the number 1 goes as a null text
    // with 1 and its truth value.
    const bool isText = Value_Kind(&args[1]) == VALUE_STRING;
    const char* text = isText ? Value_StringText(&args[1]) : nullptr;
    const int32_t number = isText ? 0 : Arg_Int32(args, 1);
    const bool flag = isText ? false : Arg_Bool(args, 1);
    Value_SetReal(result, Buffer_AsyncGroupOption(option, text, number, flag));
}

// ---- vertex buffers ------------------------------------------------------------------------

BufferVertexLookup g_vertexLookup = nullptr;

// The vertex buffer of argument n after the tests every vertex built-in shares; reports with the
// built-in's own texts and gives false when one fails.
bool VertexSource(ScriptValue* args, int n, const char* name, const char* verb, BufferVertexSource* source) {
    // Gives false after reporting, so that a failed test can be a single return statement.
    auto report = [&](const char* what) {
        char message[200];
        snprintf(message, sizeof message, "%s: %s", name, what);
        Error_ShowAction(message, false);
        return false;
    };
    char text[160];
    *source = BufferVertexSource{};
    // With no lookup installed, each index counts as missing. The source was reset just before, so
    // fields the lookup leaves alone hold their defaults.
    if (!g_vertexLookup || !g_vertexLookup(Arg_Int32(args, n), source)) {
        // The verb does double duty: it is a word in the messages below, and "copy" also picks the
        // text for a missing buffer, so rewording it at a call changes this choice.
        return report(strcmp(verb, "copy") == 0 ? "Illegal Vertex Buffer Index" : "Specified vertex buffer doesn't exist.");
    }
    snprintf(text, sizeof text, "Can't %s from frozen vertex buffer.", verb);
    if (source->frozen) return report(text);
    snprintf(text, sizeof text, "Can't %s from empty vertex buffer.", verb);
    // A vertex size of 0 is not caught here; VertexRange or CreateFromVertices tests it before it
    // is used as a factor.
    if (source->vertexCount <= 0 || source->formatId == -1) return report(text);
    return true;
}

// The vertices [first, first + count) clipped to the buffer, after the range tests; false after
// a report.
bool VertexRange(const BufferVertexSource& source, int32_t first, int32_t* count, const char* name) {
    char text[160];
    if (*count <= 0) {
        snprintf(text, sizeof text, "%s: Specified number of verts invalid.", name);
        Error_ShowAction(text, false);
        return false;
    }
    // Valid starts run from 0 to vertexCount - 1. Callers go through VertexSource first, so
    // vertexCount is at least 1 here.
    if (first < 0 || first > source.vertexCount - 1) {
        snprintf(text, sizeof text, "%s: Specified start vertex out of range.", name);
        Error_ShowAction(text, false);
        return false;
    }
    // Asking for too many vertices is no error: with 10 in the buffer, first 8 and count 5, the
    // count becomes 2. Subtracting also avoids the overflow that first + count could run into.
    if (*count > source.vertexCount - first) *count = source.vertexCount - first;
    if (source.vertexSize <= 0) {
        snprintf(text, sizeof text, "%s: vertex format is invalid.", name);
        Error_ShowAction(text, false);
        return false;
    }
    return true;
}

// Both creating built-ins end here: without ext the whole vertex buffer is copied, with ext
// arguments 3 and 4 pick a range. Source, alignment and range are checked before Buffer_Create, so
// a call refused for one of them makes no buffer.
void CreateFromVertices(ScriptValue* result, ScriptValue* args, const char* name, bool ext) {
    Value_SetReal(result, -1);
    BufferVertexSource source;
    if (!VertexSource(args, 0, name, "create buffer", &source)) return;
    const int32_t alignment = Arg_Int32(args, 2);
    if (alignment < 1 || alignment > 1024) {
        char text[160];
        snprintf(text, sizeof text, "%s: Illegal alignment size", name);
        Error_ShowAction(text, false);
        return;
    }
    int32_t first = 0;
    int32_t count = source.vertexCount;
    if (ext) {
        first = Arg_Int32(args, 3);
        count = Arg_Int32(args, 4);
        if (!VertexRange(source, first, &count, name)) return;
    } else if (source.vertexSize <= 0) {
        // Without a format there is no vertex size to copy by.
        Error_ShowAction("buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer.", false);
        return;
    }
    // The product is taken in 64 bits so that it can be compared with INT32_MAX before it is
    // narrowed. For 100 vertices of 24 bytes it is 2400, and a start at vertex 10 puts the first
    // byte read at 240.
    const int64_t bytes = int64_t(count) * source.vertexSize;
    if (bytes > INT32_MAX) return Error_ShowAction("buffer_create_from_vertex_buffer: Error occurred created buffer", false);
    const int32_t id = Buffer_Create(int32_t(bytes), Arg_Int32(args, 1), alignment);
    IBuffer* buffer = Buffer_Get(id);
    // Buffer_Create returns an id even for a type it refuses, leaving that slot empty, so the test
    // has to be on the buffer and not on the id.
    if (!buffer) {
        Error_ShowAction("buffer_create_from_vertex_buffer: Error occurred created buffer", false);
        return;
    }
    Buffer_CopyFromMemory(buffer, source.data + int64_t(first) * source.vertexSize, int32_t(bytes), 0, int32_t(bytes),
                          0, false, false, false);
    Value_SetReal(result, id);
}

// A short argument list leaves result untouched, as the -1 is set inside CreateFromVertices.
void F_BufferCreateFromVertexBuffer(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (HasArgs(argc, 3)) CreateFromVertices(result, args, "buffer_create_from_vertex_buffer", false);
}

void F_BufferCreateFromVertexBufferExt(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (HasArgs(argc, 5)) CreateFromVertices(result, args, "buffer_create_from_vertex_buffer_ext", true);
}

// The vertex source and the range are judged before the destination id, so a bad destination is
// reported once the source is in order.
void F_BufferCopyFromVertexBuffer(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!HasArgs(argc, 5)) return;
    const char* name = "buffer_copy_from_vertex_buffer";
    BufferVertexSource source;
    if (!VertexSource(args, 0, name, "copy", &source)) return;
    const int32_t first = Arg_Int32(args, 1);
    int32_t count = Arg_Int32(args, 2);
    if (!VertexRange(source, first, &count, name)) return;
    IBuffer* destination = BufferArg(args, 3, "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index");
    if (!destination) return;
    const int64_t bytes = int64_t(count) * source.vertexSize;
    if (bytes > INT32_MAX) return;
    // Two of the flags follow the destination: the first is true for a grow buffer and also for a
    // buffer of size 0, the second for a wrap buffer.
    Buffer_CopyFromMemory(destination, source.data + int64_t(first) * source.vertexSize, int32_t(bytes), 0,
                          int32_t(bytes), Arg_Int32(args, 4), destination->type == eBuffer_Grow || destination->size == 0,
                          destination->type == eBuffer_Wrap, false);
}

}  // namespace

namespace {
// The constant exists for its initialiser, which lists the hook during static initialisation. The
// function given with it answers whether a lookup is installed at the time it is called.
const bool kBufferSetVertexBufferLookupListed =
    Module_RegisterHook("Buffer_SetVertexBufferLookup", [] { return g_vertexLookup != nullptr; });
}  // namespace
// A null takes the lookup away again, after which the vertex built-ins report the vertex buffer as
// missing.
void Buffer_SetVertexBufferLookup(BufferVertexLookup lookup) { g_vertexLookup = lookup; }

// The number in a row must agree with the count the function itself demands, since HasArgs reports
// a call with fewer.
void Buffer_RegisterFunctions() {
    static constexpr BuiltinRow kRows[] = {
        {"buffer_create", F_BufferCreate, 3},
        {"buffer_delete", F_BufferDelete, 1},
        {"buffer_write", F_BufferWrite, 3},
        {"buffer_read", F_BufferRead, 2},
        {"buffer_poke", F_BufferPoke, 4},
        {"buffer_peek", F_BufferPeek, 3},
        {"buffer_seek", F_BufferSeek, 3},
        {"buffer_save", F_BufferSave, 2},
        {"buffer_save_ext", F_BufferSaveExt, 4},
        {"buffer_load", F_BufferLoad, 1},
        {"buffer_load_ext", F_BufferLoadExt, 3},
        {"buffer_load_partial", F_BufferLoadPartial, 5},
        {"buffer_save_async", F_BufferSaveAsync, 4},
        {"buffer_load_async", F_BufferLoadAsync, 4},
        {"buffer_async_group_begin", F_BufferAsyncGroupBegin, 1},
        {"buffer_async_group_end", F_BufferAsyncGroupEnd, 0},
        {"buffer_async_group_option", F_BufferAsyncGroupOption, 2},
        {"buffer_copy", F_BufferCopy, 5},
        {"buffer_exists", F_BufferExists, 1},
        {"buffer_get_type", F_BufferGetType, 1},
        {"buffer_get_alignment", F_BufferGetAlignment, 1},
        {"buffer_fill", F_BufferFill, 5},
        {"buffer_get_size", F_BufferGetSize, 1},
        {"buffer_tell", F_BufferTell, 1},
        {"buffer_resize", F_BufferResize, 2},
        {"buffer_md5", F_BufferMd5, 3},
        {"buffer_sha1", F_BufferSha1, 3},
        {"buffer_base64_encode", F_BufferBase64Encode, 3},
        {"buffer_base64_decode", F_BufferBase64Decode, 1},
        {"buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3},
        {"buffer_sizeof", F_BufferSizeof, 1},
        {"buffer_get_address", F_BufferGetAddress, 1},
        {"buffer_get_surface", F_BufferGetSurface, 5},
        {"buffer_set_surface", F_BufferSetSurface, 5},
        {"buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3},
        {"buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5},
        {"buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5},
    };
    // Adding or dropping a row stops the build until this count is changed with it.
    static_assert(sizeof kRows / sizeof kRows[0] == 37, "the buffer group has 37 built-ins");
    Code_Function_RegisterRows(kRows, 1);
}
