// The byte form of script values in buffers (saved games, saved instances and variable lists):
// the kind word as a signed 32-bit number, then by kind a double, a text, the rows of an array
// (each element in this same form), a pointer or an integer.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class IBuffer;

void Value_Serialise(const ScriptValue* value, IBuffer* buffer);
// Reads into value, which the caller has emptied; its flags word stays. False when the buffer ran
// out (value then holds what could be read).
bool Value_Deserialise(ScriptValue* value, IBuffer* buffer);

// Typed writes and reads of single numbers through the buffer's scratch value.
int IBuffer_WriteInt32(IBuffer* buffer, int32_t n);
int IBuffer_WriteUInt64(IBuffer* buffer, int64_t n);
int IBuffer_WriteNumber(IBuffer* buffer, int dataType, double n);
// The number read (truncated for the integer form); ok is false when the read failed.
double IBuffer_ReadNumber(IBuffer* buffer, int dataType, bool* ok = nullptr);
int32_t IBuffer_ReadInt32(IBuffer* buffer, bool* ok = nullptr);
int64_t IBuffer_ReadInt64(IBuffer* buffer, bool* ok = nullptr);
