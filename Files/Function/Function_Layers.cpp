// The layer built-ins: layers, their background, sprite, tile and instance elements, layer
// activation, the target room and the forced draw depth. Each sets its first result, checks its
// argument count and then acts on the target room (the current room unless one is set).
#include <strings.h>

#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Layers_Support.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Main.h"
#include "Platform/Double.h"

using namespace layerfn;

namespace {

// Lets scripts read and change the layers of a room and the elements on them. The usual body
// writes a failure value, checks the argument count, looks up the layer or element in the target
// room and then acts or overwrites the value; OnLayer, SetOn and GetOn hold that pattern, so many
// table rows need just a small lambda. The target room and the forced depth are shared state that
// outlasts a call, so one built-in changes what later ones act on. Registration at the end joins
// the two tables around the tilemap functions.
void NumberArray(V* result, const std::vector<double>& values) {
    // The result may already hold the caller's first number, so it is released before it becomes
    // an array. Both arr and kind are set before the first store, because the stores below go
    // through the result itself.
    Value_Free(result);
    result->arr = ValueArray_Create(result);
    result->kind = VALUE_ARRAY;
    // Runs from the last index down: three values are stored at 2, 1 and 0, so the first store
    // names the highest index and the others lie below it. The counter is signed, so an empty list
    // starts at -1 and leaves an array without stores.
    for (int32_t i = int32_t(values.size()) - 1; i >= 0; --i) {
        V v;
        Value_MakeReal(&v, values[size_t(i)]);
        Array_StoreElement(result, &v, i);
    }
}

// A layer built-in of the common shape: first result, the count and its text, then the layer
// named by argument 0 (the console line when given and it is missing).
template <typename Fn>
void OnLayer(V* r, int argc, V* a, double first, int want, const char* countText, const char* missing, Fn&& fn) {
    // Written before the checks, so each early return below leaves a defined answer.
    Real(r, first);
    // The count comes before the layer lookup, which reads argument 0. It also lets a callback
    // read argument 1 without a check of its own when want is 2.
    if (!CountIs(argc, want, countText)) return;
    CLayer* layer = LayerArg(a, 0);
    // A null text makes a missing layer silent; the caller still gets the first result.
    if (!layer) {
        if (missing) Console(missing);
        return;
    }
    // Reached only with the right count and a layer that exists. The callback runs before this
    // function returns, so it may capture the caller's locals by reference.
    fn(layer);
}

// ---- layers -----------------------------------------------------------------------------

void GetId(V* r, I*, I*, int argc, V* a) {
    // Takes the argument as a name, not through LayerArg. An unknown name leaves -1 without a
    // message.
    Real(r, -1);
    if (!CountIs(argc, 1, "layer_get_id() - wrong number of arguments")) return;
    if (CLayer* layer = Layer_FindByName(Room_GetTarget(), Arg_String(a, 0))) Real(r, layer->id);
}

// Answers with an array in each case, unlike layer_get_id. With layers 3 and 7 at the asked depth
// it gives [3, 7] in list order.
void GetIdAtDepth(V* r, I*, I*, int argc, V* a) {
    std::vector<double> ids;
    CRoom* room = Room_GetTarget();
    if (argc != 1) {
        Error_Show("layer_get_id_at_depth() - takes a single argument", false);
    } else if (room) {
        const int32_t depth = Arg_Int32(a, 0);
        for (CLayer* l = room->layerStore.first; l; l = l->next)
            if (l->depth == depth) ids.push_back(l->id);
    }
    // No match, no room and a wrong count all end here as [-1], so a script can read element 0
    // without testing the length.
    if (ids.empty()) ids.push_back(-1);
    NumberArray(r, ids);
}

// A layer may itself lie at depth -1, so the number alone does not prove failure; the console line
// tells the two apart.
void GetDepth(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 1, "layer_get_depth() - wrong number of arguments",
            "layer_get_depth() - layer not found in current room\n", [&](CLayer* l) { Real(r, l->depth); });
}

// One argument, the depth, is enough. Without a second one the layer is created with a null name,
// which GetName later turns into an empty string if it is still null.
void Create(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (argc < 1) {
        Error_Show("layer_create() - must have at least 1 argument", false);
        return;
    }
    CLayer* layer = Layer_Create(Room_GetTarget(), Arg_Int32(a, 0), argc > 1 ? Arg_String(a, 1) : nullptr);
    // The registry of layers may refuse; then the error is shown and the result stays -1.
    if (!layer) {
        Error_Show("layer_create() - can't create layer", false);
        return;
    }
    Real(r, layer->id);
}

// The result is -1 whether or not a layer was destroyed, so a script that needs to know should ask
// layer_exists.
void Destroy(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 1, "layer_destroy() - wrong number of arguments",
            "layer_destroy() - layer not found in current room\n",
            [&](CLayer* l) { Layer_Destroy(Room_GetTarget(), l->id, true); });
}

// Empties a layer of its instances and leaves its other elements in place. The result stays -1 on
// success too.
void DestroyInstances(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 1, "layer_destroy_instances() - takes one argument",
            "layer_destroy_instances() - can't find specified layer\n", [&](CLayer* l) {
                CRoom* room = Room_GetTarget();
                // Copied now because the layer may be gone after a removal, when l can no longer
                // be read.
                const int32_t id = l->id;
                // Destroy events may change the layer: after each removal the walk starts again
                // from the front, and stops when the layer is gone.
                for (CLayerElement* e = l->first; e;) {
                    // Other kinds are stepped over, and stepped over again after each restart.
                    // With a background, then instances A and B, the walk skips the background,
                    // removes A, skips the background, removes B, and ends after the background.
                    if (e->kind != kLayerElementInstance) {
                        e = e->next;
                        continue;
                    }
                    Layer_RemoveElement(room, l, e, true);
                    // Looks the layer up by the saved id and compares pointers without touching l.
                    // A layer that has vanished, or another one now found under that id, ends the
                    // walk.
                    if (Layer_FindById(room, id) != l) return;
                    e = l->first;
                }
            });
}

// Works in two ways: in the current room it moves a live instance, in another room it changes the
// stored list of elements. The result stays -1 in both, and a missing layer or live instance
// raises an error, not a console line.
void AddInstance(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 2, "layer_add_instance() - wrong number of arguments")) return;
    CRoom* room = Room_GetTarget();
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Error_Show("layer_add_instance() - could not find specified layer in current room", false);
        return;
    }
    const int32_t id = Arg_Int32(a, 1);
    // Only the running room is searched for live instances; for other rooms the id is taken as
    // given and not checked.
    if (room == Room_GetCurrent()) {
        CInstance* instance = Instance_FindById(id);
        if (!instance) {
            Error_Show("layer_add_instance() - could not find specified instance", false);
            return;
        }
        // Taken off its old layer before it joins the new one, so that it does not stand on two
        // layers at once.
        Layer_RemoveInstance(room, instance);
        Layer_AddInstance(room, layer, instance);
        return;
    }
    // A room template: the element binds when the room starts.
    if (CLayer* old = Layer_FindById(room, Layer_GetInstanceLayerId(room, id)))
        Layer_RemoveInstanceElementById(room, old, id);
    // An element for the same id has just been removed from the layer that held it, so adding an
    // id again moves it instead of doubling it.
    CLayerElement* e = Layer_TakeElement(kLayerElementInstance);
    e->instanceId = id;
    // The element is linked by hand here, so it needs its id before the link; AddNew instead gets
    // the id back from Layer_AddElement.
    e->id = Layer_NextElementId();
    Layer_LinkElement(room, layer, e, false);
}

// Gives 1 for yes and -1 for no or for a failure, so a script must not compare the answer with 0.
void HasInstance(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 2, "layer_has_instance() - wrong number of arguments")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t value = Arg_Int32(a, 1);
    // Numbers from 100000 up are read as instance ids and smaller ones as object indices. So
    // 100005 asks for one instance, while 5 asks for an instance of object 5 or of an object that
    // descends from it.
    if (value >= 100000) {
        CInstance* instance = Instance_FindById(value);
        if (!instance) {
            Console("layer_has_instance() - could not find specified instance\n");
            return;
        }
        // Both parts are needed: the flag says that the instance is on a layer at all, and the
        // stored id says which one.
        if (instance->on_layer == 1 && instance->layer == layer->id) Real(r, 1);
        return;
    }
    for (CLayerElement* e = layer->first; e; e = e->next) {
        // Elements of a room template hold no instance yet: they match nothing.
        if (e->kind != kLayerElementInstance || !e->instance) continue;
        // An exact object match is tried first. The parent test needs the object itself, so an
        // instance without one can match by its index alone.
        if (e->instance->object_index == value || (e->instance->object && e->instance->object->IsChildOf(value))) {
            Real(r, 1);
            return;
        }
    }
}

// Argument 1 is read inside the callback, after the count has been checked. The flag is stored as
// exactly 1 or 0.
void SetVisible(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 2, "layer_set_visible() - wrong number of arguments",
            "layer_set_visible() - could not find specified layer in current room\n",
            [&](CLayer* l) { l->visible = Arg_Bool(a, 1) ? 1 : 0; });
}

// A missing layer reads as 0, the same as a hidden one; the console line is the difference.
void GetVisible(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, 0, 1, "layer_get_visible() - wrong number of arguments",
            "layer_get_visible() - could not find specified layer in current room\n",
            [&](CLayer* l) { Real(r, l->visible ? 1 : 0); });
}

// Passes no text for a missing layer, since that is an ordinary answer here: the first result 0
// stands.
void Exists(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, 0, 1, "layer_exists() - wrong number of arguments", nullptr, [&](CLayer*) { Real(r, 1); });
}

// Setters and getters of one field of a layer.
template <typename T>
void SetField(V* r, int argc, V* a, const char* text, T CLayer::*field, T value) {
    // T is deduced from the field and from the value, so the two types must agree: a row that
    // pairs an integer field with Arg_Float does not compile.
    OnLayer(r, argc, a, -1, 2, text, nullptr, [&](CLayer* l) { l->*field = value; });
}
// The caller picks the value for a missing layer: the rows use 0 for positions and speeds, and -1
// for scripts and the shader, where 0 could be a real index.
template <typename T>
void GetField(V* r, int argc, V* a, double first, const char* text, T CLayer::*field) {
    OnLayer(r, argc, a, first, 1, text, nullptr, [&](CLayer* l) { Real(r, double(l->*field)); });
}

// The choice lasts until it is set again or reset, and moves all built-ins here that use
// Room_GetTarget to that room. The result is left as it came.
void SetTargetRoom(V*, I*, I*, int, V* a) { Layer_SetTargetRoom(Arg_Int32(a, 0)); }
void GetTargetRoom(V* r, I*, I*, int, V*) { Real(r, Layer_GetTargetRoom()); }
// -1 means no chosen room, after which the current room is the target again.
void ResetTargetRoom(V*, I*, I*, int, V*) { Layer_SetTargetRoom(-1); }

// Layers marked automatic are left out, though layer_get_id_at_depth does list them. No room gives
// an empty array; -1 comes back only for a wrong count.
void GetAll(V* r, I*, I*, int argc, V*) {
    Real(r, -1);
    if (!CountIs(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    std::vector<double> ids;
    if (CRoom* room = Room_GetTarget())
        for (CLayer* l = room->layerStore.first; l; l = l->next)
            if (!l->automatic) ids.push_back(l->id);
    NumberArray(r, ids);
}

// Elements of all kinds are listed in layer order, so a script sorts them with
// layer_get_element_type. An empty layer gives an empty array, not -1.
void GetAllElements(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 1, "layer_get_all_elements() - takes one argument",
            "layer_get_all_elements() - can't find specified layer\n", [&](CLayer* l) {
                std::vector<double> ids;
                for (CLayerElement* e = l->first; e; e = e->next) ids.push_back(e->id);
                NumberArray(r, ids);
            });
}

void GetName(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 1, "layer_get_name() - takes a layer name or ID", nullptr, [&](CLayer* l) {
        // OnLayer has already put -1 in the result; it is released before the string takes its
        // place. A layer without a name gives an empty string.
        Value_Free(r);
        Value_MakeString(r, l->name ? l->name : "");
    });
}

// Moves a layer and then brings its instances to the same depth, since each instance carries a
// depth of its own.
void Depth(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, -1, 2, "layer_depth() - wrong number of parameters",
            "layer_depth() - can't find specified layer\n", [&](CLayer* l) {
                const int32_t depth = Arg_Int32(a, 1);
                // An unchanged depth ends here, so the layer is not moved and no instance is
                // queued for nothing.
                if (depth == l->depth) return;
                Layer_SetDepth(Room_GetTarget(), l, depth, false);
                for (CLayerElement* e = l->first; e; e = e->next) {
                    // Elements without a live instance, as in a room template, have no depth to
                    // update.
                    if (e->kind != kLayerElementInstance || !e->instance) continue;
                    e->instance->depth = float(depth);
                    // The change is queued for later handling. AppendUnique keeps an instance in
                    // the queue once, even if its layer changes depth twice before the queue is
                    // worked off.
                    Instance_PendingDepthChanges().AppendUnique(e->instance);
                }
            });
}

// The element of argument 0 with the usual console lines of the element built-ins.
CLayerElement* FindElement(V* a, const char* name, CLayer** layer) {
    // The layer pointer is an output that may be null when the caller does not want it. A caller
    // that gets an element back also knows that the target room exists.
    CRoom* room = Room_GetTarget();
    if (!room) {
        Console_Main().Output("%s() - room is invalid\n", name);
        return nullptr;
    }
    CLayerElement* e = Layer_GetElement(room, Arg_Int32(a, 0), layer);
    if (!e) Console_Main().Output("%s() - can't find specified element\n", name);
    return e;
}

// Starts with a null layer, so an element found without a layer can be told from an element not
// found; each has its own console line.
void GetElementLayer(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
    CLayer* layer = nullptr;
    if (!FindElement(a, "layer_get_element_layer", &layer)) return;
    if (!layer) {
        Console("layer_get_element_layer() - element is not on a valid layer\n");
        return;
    }
    Real(r, layer->id);
}

// The answer is the raw kind number, the same one that the kLayerElement constants name.
void GetElementType(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
    if (CLayerElement* e = FindElement(a, "layer_get_element_type", nullptr)) Real(r, e->kind);
}

// The element is looked up first and the target second, so a failure of either leaves the element
// where it was.
void ElementMove(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 2, "layer_element_move() - takes two parameters")) return;
    CLayerElement* e = FindElement(a, "layer_element_move", nullptr);
    if (!e) return;
    // The target is found by numeric id alone, not through LayerArg, and must be in the same room
    // as the element.
    CLayer* target = Layer_FindById(Room_GetTarget(), Arg_Int32(a, 1));
    if (!target) {
        Console("layer_element_move() - can't find target layer\n");
        return;
    }
    Layer_MoveElement(Room_GetTarget(), e, target);
}

// Sets the switch and the depth together, so turning forcing off still needs both arguments and
// stores the second one too. No result is written.
void ForceDrawDepth(V*, I*, I*, int argc, V* a) {
    if (!CountIs(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
    Layer_SetForcedDepth(Arg_Bool(a, 0), Arg_Int32(a, 1));
}
// One call fetches both values; this built-in reports the switch and the next one the depth.
void IsDrawDepthForced(V* r, I*, I*, int, V*) {
    bool forced = false;
    int32_t depth = 0;
    Layer_GetForcedDepth(&forced, &depth);
    Real(r, forced ? 1 : 0);
}
// Gives the stored depth whether forcing is on or off, so a script has to ask
// layer_is_draw_depth_forced to know if it applies.
void GetForcedDepth(V* r, I*, I*, int, V*) {
    bool forced = false;
    int32_t depth = 0;
    Layer_GetForcedDepth(&forced, &depth);
    Real(r, depth);
}

// Deactivated instances stand at the end of a layer: the walks stop at the first instance that
// already has the state asked for.
void SetActivation(CLayer* layer, bool activate) {
    // Starts from the end where the instances to change are gathered. With A and B active and C
    // deactivated, deactivating goes A, B and stops at C; activating starts at C and stops at B.
    CLayerElement* e = activate ? layer->last : layer->first;
    while (e) {
        // Taken before the instance is changed, so the walk does not depend on its links
        // afterwards.
        CLayerElement* next = activate ? e->previous : e->next;
        if (e->kind == kLayerElementInstance && e->instance) {
            CInstance* i = e->instance;
            // The test asks whether the instance still needs the change: activating wants it
            // deactivated, deactivating wants it active. Elements of other kinds never stop the
            // walk.
            if ((i->deactivated != 0) != activate) break;
            i->SetDeactivated(!activate);
            // Nothing is moved within the layer here; the instance is queued once for later
            // handling. The stop above relies on the order being restored when that happens.
            Instance_PendingActivations().AppendUnique(i);
        }
        e = next;
    }
}

// The result is 0 whether the layer was found or not, and a missing one is passed over in silence.
void ActivateLayer(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, 0, 1, "instance_activate_layer() - wrong number of arguments", nullptr,
            [&](CLayer* l) { SetActivation(l, true); });
}
void DeactivateLayer(V* r, I*, I*, int argc, V* a) {
    OnLayer(r, argc, a, 0, 1, "instance_deactivate_layer() - wrong number of arguments", nullptr,
            [&](CLayer* l) { SetActivation(l, false); });
}

// Failure is -4 here, not -1. The stored id is returned instead of one read through the instance
// pointer, so an element of a room template answers as well.
void InstanceGetInstance(V* r, I*, I*, int argc, V* a) {
    Real(r, -4);
    if (!CountIs(argc, 1, "layer_instance_get_instance() - wrong number of arguments")) return;
    if (CLayerElement* e = ElementArg(a, 0, kLayerElementInstance)) Real(r, e->instanceId);
}

// ---- elements of one kind ---------------------------------------------------------------

// The first element of a layer whose name is the text: its id when it has the kind.
void GetIdByName(V* r, CLayer* layer, const char* name, uint32_t kind) {
    // Only the first element with the name counts. If that one is of another kind the result stays
    // as it was, even when a later one would fit both.
    CLayerElement* e = Layer_FindElementByName(layer, name);
    if (e && e->kind == kind) Real(r, e->id);
}

// The first element of the layer with the id of argument 1: 1 when it has the kind.
void ExistsOnLayer(V* r, CLayer* layer, V* a, uint32_t kind) {
    CLayerElement* e = Layer_FindElementById(layer, Arg_Int32(a, 1));
    if (e && e->kind == kind) Real(r, 1);
}

// Adds a new element to a layer, built at once in the current room; its id.
void AddNew(V* r, CLayer* layer, CLayerElement* e) {
    // The element's fields must be filled in before this call, because in the current room it is
    // built straight away.
    CRoom* room = Room_GetTarget();
    Real(r, Layer_AddElement(room, layer, e, room == Room_GetCurrent()));
}

// Shared by the destroy built-ins for backgrounds, sprites, tilemaps and tiles. The element is
// found by id in the whole target room; the name goes into the count message only. The result
// stays -1.
void DestroyElement(V* r, int argc, V* a, const char* name) {
    Real(r, -1);
    if (!CountIsNamed(argc, 1, name)) return;
    Layer_RemoveElementById(Room_GetTarget(), Arg_Int32(a, 0), true, false);
}

// A setter of an element of one kind: first result -1, two arguments.
template <typename Fn>
void SetOn(V* r, int argc, V* a, const char* name, uint32_t kind, Fn&& fn) {
    // The result is -1 after a successful change too, and a missing element is passed over
    // silently.
    Real(r, -1);
    if (!CountIsNamed(argc, 2, name)) return;
    if (CLayerElement* e = ElementArg(a, 0, kind)) fn(e);
}
// A getter: -1 first, the count, then the getter's own first result, then the value.
template <typename Fn>
void GetOn(V* r, int argc, V* a, const char* name, uint32_t kind, double first, Fn&& fn) {
    // There are two failure values. For layer_sprite_get_xscale a wrong count gives -1, an element
    // that is not found gives 1, the scale that changes nothing, and a found one gives its own
    // scale.
    Real(r, -1);
    if (!CountIsNamed(argc, 1, name)) return;
    Real(r, first);
    if (CLayerElement* e = ElementArg(a, 0, kind)) Real(r, fn(e));
}

// Background elements act on their record.
template <typename Fn>
void SetBackground(V* r, int argc, V* a, const char* name, Fn&& fn) {
    // The record is a separate object behind the element, so an element without one is skipped, as
    // if it had not been found.
    SetOn(r, argc, a, name, kLayerElementBackground, [&](CLayerElement* e) {
        if (e->background) fn(e->background);
    });
}
// Repeats the steps of GetOn instead of calling it: there the callback must return a number, while
// here an element without a record has to keep the first result.
template <typename Fn>
void GetBackground(V* r, int argc, V* a, const char* name, double first, Fn&& fn) {
    Real(r, -1);
    if (!CountIsNamed(argc, 1, name)) return;
    Real(r, first);
    CLayerElement* e = ElementArg(a, 0, kLayerElementBackground);
    if (e && e->background) Real(r, fn(e->background));
}

// Searches for an element that bears the layer's own name, so it takes no name argument. A
// background named otherwise is not found this way.
void BackgroundGetId(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 1, "layer_background_get_id")) return;
    if (CLayer* layer = LayerArg(a, 0)) GetIdByName(r, layer, layer->name, kLayerElementBackground);
}
void BackgroundExists(V* r, I*, I*, int argc, V* a) {
    Real(r, 0);
    if (!CountIsNamed(argc, 2, "layer_background_exists")) return;
    if (CLayer* layer = LayerArg(a, 0)) ExistsOnLayer(r, layer, a, kLayerElementBackground);
}
// The argument order is layer, then sprite. The sprite index is stored as given.
void BackgroundCreate(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 2, "layer_background_create")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_background_create() - could not find specified layer in current room");
        return;
    }
    CLayerElement* e = Layer_TakeElement(kLayerElementBackground);
    // The new record has to hang on the element before AddNew: without it the background setters
    // skip the element and the getters give their defaults.
    e->background = new LayerBackground();
    e->background->sprite = Arg_Int32(a, 1);
    AddNew(r, layer, e);
}

// A layer can hold many sprites, so the name comes from argument 1 and not from the layer, as it
// does for backgrounds and tilemaps.
void SpriteGetId(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 2, "layer_sprite_get_id")) return;
    if (CLayer* layer = LayerArg(a, 0)) GetIdByName(r, layer, Arg_String(a, 1), kLayerElementSprite);
}
void SpriteExists(V* r, I*, I*, int argc, V* a) {
    Real(r, 0);
    if (!CountIsNamed(argc, 2, "layer_sprite_exists")) return;
    if (CLayer* layer = LayerArg(a, 0)) ExistsOnLayer(r, layer, a, kLayerElementSprite);
}
void SpriteCreate(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 4, "layer_sprite_create")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    // Taken only after the layer is known, so a failed call leaves no element without a layer. The
    // other create built-ins keep the same order.
    CLayerElement* e = Layer_TakeElement(kLayerElementSprite);
    e->x = Arg_Float(a, 1);
    e->y = Arg_Float(a, 2);
    e->sprite = Arg_Int32(a, 3);
    AddNew(r, layer, e);
}

// The console line appears when the layer is missing. A layer that exists but has no fitting
// tilemap gives -1 in silence.
void TilemapGetId(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 1, "layer_tilemap_get_id")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    GetIdByName(r, layer, layer->name, kLayerElementTilemap);
}
void TilemapExists(V* r, I*, I*, int argc, V* a) {
    Real(r, 0);
    if (!CountIsNamed(argc, 2, "layer_tilemap_exists")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    ExistsOnLayer(r, layer, a, kLayerElementTilemap);
}
// Arguments are layer, x, y, tile set, width and height, with the size counted in cells.
void TilemapCreate(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 6, "layer_tilemap_create")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    // The size is checked before an element is taken. The product is formed in 64 bits, since
    // 65536 by 65536 would not fit in 32. The limit is 67108864 cells: 8192 by 8192 is just
    // accepted, 8193 by 8192 is refused. At 4 bytes a cell that is 256 MiB at most.
    const int32_t width = Arg_Int32(a, 4), height = Arg_Int32(a, 5);
    // A negative size makes no map: there would be no cells to hold.
    if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > (int64_t(1) << 26)) {
        Console("layer_tilemap_create() - invalid width or height\n");
        return;
    }
    CLayerElement* e = Layer_TakeElement(kLayerElementTilemap);
    e->x = Arg_Float(a, 1);
    e->y = Arg_Float(a, 2);
    e->tileSet = Arg_Int32(a, 3);
    e->width = width;
    e->height = height;
    const size_t cells = size_t(width) * size_t(height);
    // The empty brackets clear the array, so each cell starts as 0. A width or height of 0 is
    // allowed and allocates nothing, so code that reads the cells must go by the size.
    if (cells > 0) e->cells = new uint32_t[cells]();
    AddNew(r, layer, e);
}

void TileExists(V* r, I*, I*, int argc, V* a) {
    Real(r, 0);
    // The short form searches the whole target room and accepts an element of any kind. The form
    // with two arguments looks on one layer and wants a tile.
    if (argc == 1) {
        if (Layer_GetElement(Room_GetTarget(), Arg_Int32(a, 0), nullptr)) Real(r, 1);
        return;
    }
    if (!CountIs(argc, 2, "layer_tile_exists() - takes one or two parameters")) return;
    if (CLayer* layer = LayerArg(a, 0)) ExistsOnLayer(r, layer, a, kLayerElementTile);
}
// Arguments are layer, x, y, sprite, left, top, width and height. A call ending in 0, 16, 32, 32
// takes the 32 by 32 piece that starts 16 down from the top of the sprite.
void TileCreate(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIsNamed(argc, 8, "layer_tile_create")) return;
    CLayer* layer = LayerArg(a, 0);
    if (!layer) {
        Console("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerElement* e = Layer_TakeElement(kLayerElementTile);
    e->visible = 1;
    e->x = Arg_Float(a, 1);
    e->y = Arg_Float(a, 2);
    e->sprite = Arg_Int32(a, 3);
    e->left = Arg_Int32(a, 4);
    e->top = Arg_Int32(a, 5);
    e->width = Arg_Int32(a, 6);
    e->height = Arg_Int32(a, 7);
    AddNew(r, layer, e);
}
// Replaces the four numbers together and stores them as given, without comparing them with the
// size of the sprite.
void TileRegion(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 5, "layer_tile_region() - wrong number of arguments")) return;
    if (CLayerElement* e = ElementArg(a, 0, kLayerElementTile)) {
        e->left = Arg_Int32(a, 1);
        e->top = Arg_Int32(a, 2);
        e->width = Arg_Int32(a, 3);
        e->height = Arg_Int32(a, 4);
    }
}
// The array has the order left, top, width, height, the same as the arguments of
// layer_tile_region, so its values can be passed back unchanged. A missing tile gives the number
// -1 and not an array.
void TileGetRegion(V* r, I*, I*, int argc, V* a) {
    Real(r, -1);
    if (!CountIs(argc, 1, "layer_tile_get_region() - wrong number of arguments")) return;
    if (CLayerElement* e = ElementArg(a, 0, kLayerElementTile))
        NumberArray(r, {double(e->left), double(e->top), double(e->width), double(e->height)});
}

// Opens a lambda with the standard signature. It captures nothing, because only such a lambda
// converts to the plain function pointer a row holds; the lambdas inside it may capture, as they
// run during the call. Rows rely on the names r, argc and a.
#define B(name) [](V* r, I*, I*, int argc, V* a)
// The tile element built-ins quote their name in the count text.
#define QUOTED(name) "\"" name "\""

// Row order sets the order of registration, so new rows must not be slipped in between. The number
// at the end is the argument count of the script call; bodies still check argc themselves, and
// layer_create accepts fewer than its row says.
constexpr BuiltinRow kLayerRows[] = {
    {"layer_get_id", GetId, 1},
    {"layer_get_id_at_depth", GetIdAtDepth, 1},
    {"layer_get_depth", GetDepth, 1},
    {"layer_create", Create, 2},
    {"layer_destroy", Destroy, 1},
    {"layer_destroy_instances", DestroyInstances, 1},
    {"layer_add_instance", AddInstance, 2},
    {"layer_has_instance", HasInstance, 2},
    {"layer_set_visible", SetVisible, 2},
    {"layer_get_visible", GetVisible, 1},
    {"layer_exists", Exists, 1},
    {"layer_x", B() { SetField(r, argc, a, "layer_x() - wrong number of arguments", &CLayer::x, Arg_Float(a, 1)); }, 2},
    {"layer_y", B() { SetField(r, argc, a, "layer_y() - wrong number of arguments", &CLayer::y, Arg_Float(a, 1)); }, 2},
    {"layer_get_x", B() { GetField(r, argc, a, 0, "layer_get_x() - wrong number of arguments", &CLayer::x); }, 1},
    {"layer_get_y", B() { GetField(r, argc, a, 0, "layer_get_y() - wrong number of arguments", &CLayer::y); }, 1},
    {"layer_hspeed",
     B() { SetField(r, argc, a, "layer_hspeed() - wrong number of arguments", &CLayer::hspeed, Arg_Float(a, 1)); }, 2},
    {"layer_vspeed",
     B() { SetField(r, argc, a, "layer_vspeed() - wrong number of arguments", &CLayer::vspeed, Arg_Float(a, 1)); }, 2},
    {"layer_get_hspeed",
     B() { GetField(r, argc, a, 0, "layer_get_hspeed() - wrong number of arguments", &CLayer::hspeed); }, 1},
    {"layer_get_vspeed",
     B() { GetField(r, argc, a, 0, "layer_get_vspeed() - wrong number of arguments", &CLayer::vspeed); }, 1},
    {"layer_script_begin",
     B() {
         // Stores the script's index on the layer and runs nothing here.
         SetField(r, argc, a, "layer_script_begin() - wrong number of arguments", &CLayer::beginScript,
                  Arg_Int32(a, 1));
     },
     2},
    {"layer_script_end",
     B() { SetField(r, argc, a, "layer_script_end() - wrong number of arguments", &CLayer::endScript, Arg_Int32(a, 1)); },
     2},
    {"layer_shader",
     B() { SetField(r, argc, a, "layer_shader() - wrong number of arguments", &CLayer::shader, Arg_Int32(a, 1)); }, 2},
    {"layer_get_script_begin",
     B() { GetField(r, argc, a, -1, "layer_get_script_begin() - wrong number of arguments", &CLayer::beginScript); },
     1},
    {"layer_get_script_end",
     B() { GetField(r, argc, a, -1, "layer_get_script_end() - wrong number of arguments", &CLayer::endScript); }, 1},
    {"layer_get_shader",
     B() { GetField(r, argc, a, -1, "layer_get_shader() - wrong number of arguments", &CLayer::shader); }, 1},
    {"layer_set_target_room", SetTargetRoom, 1},
    {"layer_get_target_room", GetTargetRoom, 0},
    {"layer_reset_target_room", ResetTargetRoom, 0},
    {"layer_get_all", GetAll, 0},
    {"layer_get_all_elements", GetAllElements, 1},
    {"layer_get_name", GetName, 1},
    {"layer_depth", Depth, 2},
    {"layer_get_element_layer", GetElementLayer, 1},
    {"layer_get_element_type", GetElementType, 1},
    {"layer_element_move", ElementMove, 2},
    {"layer_force_draw_depth", ForceDrawDepth, 2},
    {"layer_is_draw_depth_forced", IsDrawDepthForced, 0},
    {"layer_get_forced_depth", GetForcedDepth, 0},
    {"layer_background_get_id", BackgroundGetId, 1},
    {"layer_background_exists", BackgroundExists, 2},
    {"layer_background_create", BackgroundCreate, 2},
    {"layer_background_destroy", B() { DestroyElement(r, argc, a, "layer_background_destroy"); }, 1},
    {"layer_background_visible",
     B() { SetBackground(r, argc, a, "layer_background_visible", [&](LayerBackground* b) { b->visible = Arg_Bool(a, 1); }); },
     2},
    {"layer_background_htiled",
     B() { SetBackground(r, argc, a, "layer_background_htiled", [&](LayerBackground* b) { b->htiled = Arg_Bool(a, 1); }); },
     2},
    {"layer_background_vtiled",
     B() { SetBackground(r, argc, a, "layer_background_vtiled", [&](LayerBackground* b) { b->vtiled = Arg_Bool(a, 1); }); },
     2},
    {"layer_background_xscale",
     B() { SetBackground(r, argc, a, "layer_background_xscale", [&](LayerBackground* b) { b->xscale = Arg_Float(a, 1); }); },
     2},
    {"layer_background_yscale",
     B() { SetBackground(r, argc, a, "layer_background_yscale", [&](LayerBackground* b) { b->yscale = Arg_Float(a, 1); }); },
     2},
    {"layer_background_stretch",
     B() {
         SetBackground(r, argc, a, "layer_background_stretch", [&](LayerBackground* b) { b->stretch = Arg_Bool(a, 1); });
     },
     2},
    {"layer_background_blend",
     B() {
         // Read as a signed number and kept as unsigned bits, so -1 is stored as 0xFFFFFFFF.
         SetBackground(r, argc, a, "layer_background_blend",
                       [&](LayerBackground* b) { b->blend = uint32_t(Arg_Int32(a, 1)); });
     },
     2},
    {"layer_background_alpha",
     B() { SetBackground(r, argc, a, "layer_background_alpha", [&](LayerBackground* b) { b->alpha = Arg_Float(a, 1); }); },
     2},
    {"layer_background_index",
     B() {
         // The image index is a float, so a position between two frames, such as 1.5, is kept.
         SetBackground(r, argc, a, "layer_background_index", [&](LayerBackground* b) { b->imageIndex = Arg_Float(a, 1); });
     },
     2},
    {"layer_background_speed",
     B() {
         SetBackground(r, argc, a, "layer_background_speed", [&](LayerBackground* b) { b->imageSpeed = Arg_Float(a, 1); });
     },
     2},
    {"layer_background_sprite",
     B() { SetBackground(r, argc, a, "layer_background_sprite", [&](LayerBackground* b) { b->sprite = Arg_Int32(a, 1); }); },
     2},
    {"layer_background_change",
     B() { SetBackground(r, argc, a, "layer_background_sprite", [&](LayerBackground* b) { b->sprite = Arg_Int32(a, 1); }); },
     2},
    {"layer_background_get_visible",
     B() { GetBackground(r, argc, a, "layer_background_get_visible", 1, [](LayerBackground* b) { return b->visible; }); },
     1},
    {"layer_background_get_sprite",
     B() { GetBackground(r, argc, a, "layer_background_get_sprite", -1, [](LayerBackground* b) { return b->sprite; }); },
     1},
    {"layer_background_get_htiled",
     B() { GetBackground(r, argc, a, "layer_background_get_htiled", 0, [](LayerBackground* b) { return b->htiled; }); },
     1},
    {"layer_background_get_vtiled",
     B() { GetBackground(r, argc, a, "layer_background_get_vtiled", 0, [](LayerBackground* b) { return b->vtiled; }); },
     1},
    {"layer_background_get_xscale",
     B() { GetBackground(r, argc, a, "layer_background_get_xscale", 1, [](LayerBackground* b) { return b->xscale; }); },
     1},
    {"layer_background_get_yscale",
     B() { GetBackground(r, argc, a, "layer_background_get_yscale", 1, [](LayerBackground* b) { return b->yscale; }); },
     1},
    {"layer_background_get_stretch",
     B() { GetBackground(r, argc, a, "layer_background_get_stretch", 0, [](LayerBackground* b) { return b->stretch; }); },
     1},
    {"layer_background_get_blend",
     B() {
         // Cast back to signed before it becomes a double, so a stored 0xFFFFFFFF reads as -1, the
         // number that was set. The sprite and tile getters return their field without this cast.
         GetBackground(r, argc, a, "layer_background_get_blend", 0,
                       [](LayerBackground* b) { return double(int32_t(b->blend)); });
     },
     1},
    {"layer_background_get_alpha",
     B() { GetBackground(r, argc, a, "layer_background_get_alpha", 0, [](LayerBackground* b) { return b->alpha; }); },
     1},
    {"layer_background_get_index",
     B() {
         // The default is -1, which cannot be mistaken for the first image, 0.
         GetBackground(r, argc, a, "layer_background_get_index", -1, [](LayerBackground* b) { return b->imageIndex; });
     },
     1},
    {"layer_background_get_speed",
     B() {
         GetBackground(r, argc, a, "layer_background_get_speed", 0, [](LayerBackground* b) { return b->imageSpeed; });
     },
     1},
    {"layer_sprite_get_id", SpriteGetId, 2},
    {"layer_sprite_exists", SpriteExists, 2},
    {"layer_sprite_create", SpriteCreate, 4},
    {"layer_sprite_destroy", B() { DestroyElement(r, argc, a, "layer_sprite_destroy"); }, 1},
    {"layer_sprite_change",
     B() { SetOn(r, argc, a, "layer_sprite_change", kLayerElementSprite, [&](CLayerElement* e) { e->sprite = Arg_Int32(a, 1); }); },
     2},
    {"layer_sprite_index",
     B() {
         SetOn(r, argc, a, "layer_sprite_index", kLayerElementSprite, [&](CLayerElement* e) { e->imageIndex = Arg_Float(a, 1); });
     },
     2},
    {"layer_sprite_speed",
     B() {
         SetOn(r, argc, a, "layer_sprite_speed", kLayerElementSprite, [&](CLayerElement* e) { e->imageSpeed = Arg_Float(a, 1); });
     },
     2},
    {"layer_sprite_xscale",
     B() { SetOn(r, argc, a, "layer_sprite_xscale", kLayerElementSprite, [&](CLayerElement* e) { e->xscale = Arg_Float(a, 1); }); },
     2},
    {"layer_sprite_yscale",
     B() { SetOn(r, argc, a, "layer_sprite_yscale", kLayerElementSprite, [&](CLayerElement* e) { e->yscale = Arg_Float(a, 1); }); },
     2},
    {"layer_sprite_angle",
     B() { SetOn(r, argc, a, "layer_sprite_angle", kLayerElementSprite, [&](CLayerElement* e) { e->angle = Arg_Float(a, 1); }); },
     2},
    {"layer_sprite_blend",
     B() {
         // Goes through the same signed read as the background blend and keeps the same bits.
         SetOn(r, argc, a, "layer_sprite_blend", kLayerElementSprite,
               [&](CLayerElement* e) { e->blend = uint32_t(Arg_Int32(a, 1)); });
     },
     2},
    {"layer_sprite_alpha",
     B() { SetOn(r, argc, a, "layer_sprite_alpha", kLayerElementSprite, [&](CLayerElement* e) { e->alpha = Arg_Float(a, 1); }); },
     2},
    {"layer_sprite_x",
     B() { SetOn(r, argc, a, "layer_sprite_x", kLayerElementSprite, [&](CLayerElement* e) { e->x = Arg_Float(a, 1); }); }, 2},
    {"layer_sprite_y",
     B() { SetOn(r, argc, a, "layer_sprite_y", kLayerElementSprite, [&](CLayerElement* e) { e->y = Arg_Float(a, 1); }); }, 2},
    {"layer_sprite_get_sprite",
     B() { GetOn(r, argc, a, "layer_sprite_get_sprite", kLayerElementSprite, -1, [](CLayerElement* e) { return e->sprite; }); },
     1},
    {"layer_sprite_get_index",
     B() {
         GetOn(r, argc, a, "layer_sprite_get_index", kLayerElementSprite, -1, [](CLayerElement* e) { return e->imageIndex; });
     },
     1},
    {"layer_sprite_get_speed",
     B() {
         GetOn(r, argc, a, "layer_sprite_get_speed", kLayerElementSprite, 0, [](CLayerElement* e) { return e->imageSpeed; });
     },
     1},
    {"layer_sprite_get_xscale",
     B() { GetOn(r, argc, a, "layer_sprite_get_xscale", kLayerElementSprite, 1, [](CLayerElement* e) { return e->xscale; }); },
     1},
    {"layer_sprite_get_yscale",
     B() { GetOn(r, argc, a, "layer_sprite_get_yscale", kLayerElementSprite, 1, [](CLayerElement* e) { return e->yscale; }); },
     1},
    {"layer_sprite_get_angle",
     B() { GetOn(r, argc, a, "layer_sprite_get_angle", kLayerElementSprite, 0, [](CLayerElement* e) { return e->angle; }); },
     1},
    {"layer_sprite_get_blend",
     B() { GetOn(r, argc, a, "layer_sprite_get_blend", kLayerElementSprite, 0, [](CLayerElement* e) { return e->blend; }); },
     1},
    {"layer_sprite_get_alpha",
     B() { GetOn(r, argc, a, "layer_sprite_get_alpha", kLayerElementSprite, 0, [](CLayerElement* e) { return e->alpha; }); },
     1},
    {"layer_sprite_get_x",
     B() { GetOn(r, argc, a, "layer_sprite_get_x", kLayerElementSprite, 0, [](CLayerElement* e) { return e->x; }); }, 1},
    {"layer_sprite_get_y",
     B() { GetOn(r, argc, a, "layer_sprite_get_y", kLayerElementSprite, 0, [](CLayerElement* e) { return e->y; }); }, 1},
    {"instance_activate_layer", ActivateLayer, 1},
    {"instance_deactivate_layer", DeactivateLayer, 1},
    {"layer_tilemap_get_id", TilemapGetId, 1},
    {"layer_tilemap_exists", TilemapExists, 2},
    {"layer_tilemap_create", TilemapCreate, 6},
    {"layer_tilemap_destroy", B() { DestroyElement(r, argc, a, "layer_tilemap_destroy"); }, 1},
};

// A table of its own, because the tilemap functions are registered between it and the first one.
// Merging the two would move these rows ahead of them.
constexpr BuiltinRow kTileElementRows[] = {
    {"layer_tile_exists", TileExists, 2},
    {"layer_tile_create", TileCreate, 8},
    {"layer_tile_destroy", B() { DestroyElement(r, argc, a, "layer_tile_destroy"); }, 1},
    {"layer_tile_change",
     B() { SetOn(r, argc, a, QUOTED("layer_tile_change"), kLayerElementTile, [&](CLayerElement* e) { e->sprite = Arg_Int32(a, 1); }); },
     2},
    {"layer_tile_xscale",
     B() { SetOn(r, argc, a, QUOTED("layer_tile_xscale"), kLayerElementTile, [&](CLayerElement* e) { e->xscale = Arg_Float(a, 1); }); },
     2},
    {"layer_tile_yscale",
     B() { SetOn(r, argc, a, QUOTED("layer_tile_yscale"), kLayerElementTile, [&](CLayerElement* e) { e->yscale = Arg_Float(a, 1); }); },
     2},
    {"layer_tile_blend",
     B() {
         // Goes through 64 bits and keeps the low 32, so both 4294967295 and -1 end as 0xFFFFFFFF.
         SetOn(r, argc, a, QUOTED("layer_tile_blend"), kLayerElementTile,
               [&](CLayerElement* e) { e->blend = uint32_t(Double_ToInt64(Arg_Real(a, 1))); });
     },
     2},
    {"layer_tile_alpha",
     B() { SetOn(r, argc, a, QUOTED("layer_tile_alpha"), kLayerElementTile, [&](CLayerElement* e) { e->alpha = Arg_Float(a, 1); }); },
     2},
    {"layer_tile_x",
     B() { SetOn(r, argc, a, QUOTED("layer_tile_x"), kLayerElementTile, [&](CLayerElement* e) { e->x = Arg_Float(a, 1); }); }, 2},
    {"layer_tile_y",
     B() { SetOn(r, argc, a, QUOTED("layer_tile_y"), kLayerElementTile, [&](CLayerElement* e) { e->y = Arg_Float(a, 1); }); }, 2},
    {"layer_tile_region", TileRegion, 5},
    {"layer_tile_visible",
     B() {
         // Compares with exactly 0: a value such as 0.25 or -1 makes the tile visible.
         SetOn(r, argc, a, QUOTED("layer_tile_visible"), kLayerElementTile,
               [&](CLayerElement* e) { e->visible = Arg_Real(a, 1) == 0.0 ? 0 : 1; });
     },
     2},
    {"layer_tile_get_sprite",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_sprite"), kLayerElementTile, -1, [](CLayerElement* e) { return e->sprite; }); },
     1},
    {"layer_tile_get_xscale",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_xscale"), kLayerElementTile, 1, [](CLayerElement* e) { return e->xscale; }); },
     1},
    {"layer_tile_get_yscale",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_yscale"), kLayerElementTile, 1, [](CLayerElement* e) { return e->yscale; }); },
     1},
    {"layer_tile_get_blend",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_blend"), kLayerElementTile, 0, [](CLayerElement* e) { return e->blend; }); },
     1},
    {"layer_tile_get_alpha",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_alpha"), kLayerElementTile, 0, [](CLayerElement* e) { return e->alpha; }); },
     1},
    {"layer_tile_get_x",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_x"), kLayerElementTile, 0, [](CLayerElement* e) { return e->x; }); }, 1},
    {"layer_tile_get_y",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_y"), kLayerElementTile, 0, [](CLayerElement* e) { return e->y; }); }, 1},
    {"layer_tile_get_region", TileGetRegion, 1},
    {"layer_tile_get_visible",
     B() { GetOn(r, argc, a, QUOTED("layer_tile_get_visible"), kLayerElementTile, 0, [](CLayerElement* e) { return e->visible; }); },
     1},
    {"layer_instance_get_instance", InstanceGetInstance, 1},
};

#undef B
#undef QUOTED

}  // namespace

// The tilemap and tile built-ins stand between the two tables above.
void Tilemap_RegisterFunctions();

// Registers the layer group as one run of functions. The three calls must keep this order, since
// the position of a function depends on what was registered before it.
void RoomLayers_RegisterFunctions() {
    Code_Function_RegisterRows(kLayerRows, 1);
    // Adds its own rows at this point; a change in their number shifts the tile rows below.
    Tilemap_RegisterFunctions();
    // Comes last, so rows added at the end of this table move nothing else in the group.
    Code_Function_RegisterRows(kTileElementRows, 1);
}
