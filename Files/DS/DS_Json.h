// Maps as JSON text and back: nested containers through their marks become nested objects and
// arrays, and nested objects and arrays become marked maps and lists.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"

// The text form of a value held in a container (without its nesting marks).
std::string Ds_ValueText(const ScriptValue& value);

// Under DsMutex. An empty text when the map does not exist. A container reached again inside
// itself is written as null.
std::string DsMap_EncodeJson(int32_t id);
// Under DsMutex: with a negative id a new map (its id is the result), else the given map is
// filled. -1 when the text is not JSON of an object.
int32_t DsMap_DecodeJson(const char* text, int32_t id);

// The 80-character check text of this machine, and its test against a text's first 80.
std::string DsMap_SecureCheckText();
bool DsMap_SecureVerify(const char* text);
