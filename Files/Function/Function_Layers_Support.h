// What the layer and tilemap built-ins share: finding the layer or element an argument names in
// the target room, the argument-count reports and the console lines.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"

namespace layerfn {

using V = ScriptValue;
using I = CInstance;

inline void Real(V* result, double value) { Value_MakeReal(result, value); }

// A wrong count is reported with the text given and the built-in stops.
inline bool CountIs(int argc, int want, const char* message) {
    if (argc == want) return true;
    Error_Show(message, false);
    return false;
}
// The usual text: the name followed by "() - wrong number of arguments".
inline bool CountIsNamed(int argc, int want, const char* name) {
    if (argc == want) return true;
    Error_Show((std::string(name) + "() - wrong number of arguments").c_str(), false);
    return false;
}

inline void Console(const char* line) { Console_Main().Output("%s", line); }

// A string names a layer (ignoring case); anything else is its id.
inline CLayer* LayerArg(V* args, int n) {
    CRoom* room = Room_GetTarget();
    if (Value_Kind(&args[n]) == VALUE_STRING) return Layer_FindByName(room, Value_StringText(&args[n]));
    return Layer_FindById(room, Arg_Int32(args, n));
}

// The element named by argument n when it has the kind asked for.
inline CLayerElement* ElementArg(V* args, int n, uint32_t kind) {
    CLayerElement* e = Layer_GetElement(Room_GetTarget(), Arg_Int32(args, n), nullptr);
    return e && e->kind == kind ? e : nullptr;
}

}  // namespace layerfn

// The layer and tilemap built-ins, in their registration order.
void RoomLayers_RegisterFunctions();
