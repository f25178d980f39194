// Instances on layers: in a game of the new room form every live instance of the current room
// stands on exactly one layer through an instance element; these operations keep the element
// side and the instance side (its layer id and on-layer byte) in step.
#include "Files/Base/Common.h"
#include "Files/Base/Console.h"
#include "Files/Code/Code_Header.h"
#include "Files/Object/Instance_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Layers.h"
#include "Platform/Double.h"

namespace {

// Null until Layer_RoomStart makes it, and null again once Layer_FreeScriptInstance has run.
CInstance* g_scriptInstance = nullptr;

CLayerElement* InstanceElement(CRoom* room, int32_t instanceId) {
    return static_cast<CLayerElement*>(room->layerStore.instanceMap.Find(instanceId));
}

// Instances hold float depths and layers integer ones; placing and depth changes both convert
// here, so they agree on which layer a depth means.
int32_t Truncated(float depth) { return Double_ToInt32(double(depth)); }

// Moves an element to one end of the layer it is already on. Layer_UnlinkElement lowers the count
// and nulls both links, so the count is raised again and just one link needs setting; the maps
// stay as they are.
void Relink(CLayer* layer, CLayerElement* element, bool atEnd) {
    Layer_UnlinkElement(layer, element);
    ++layer->count;
    if (atEnd) {
        element->previous = layer->last;
        if (layer->last) layer->last->next = element;
        else layer->first = element;
        layer->last = element;
    } else {
        element->next = layer->first;
        if (layer->first) layer->first->previous = element;
        else layer->last = element;
        layer->first = element;
    }
}

}  // namespace

bool Layer_Mode() { return Header_MajorVersion() > 1; }

CInstance* Layer_GetScriptInstance() { return g_scriptInstance; }

// Ties a loaded element to its live instance. When the instance does not exist the element stays
// unbuilt, so a later build can try again. The instance keeps its own depth here, unlike in
// Layer_AddInstance.
void LayerElement_BindInstance(CRoom* room, CLayer* layer, CLayerElement* element) {
    if (!room || !layer || !element) return;
    CInstance* instance = Instance_FindById(element->instanceId);
    if (!instance) return;
    if (instance->layer != -1 && instance->on_layer == 1) {
        if (CLayer* old = Layer_FindById(room, instance->layer)) {
            // The instance may already stand on a layer through another element. That one is
            // dropped and the instance map pointed at the new element, which keeps one element per
            // instance.
            for (CLayerElement* e = old->first; e; e = e->next) {
                if (e->kind != kLayerElementInstance || e->instance != instance || e == element) continue;
                Layer_UnlinkElement(old, e);
                RoomLayers& store = room->layerStore;
                store.elementMap.Erase(e->id);
                if (store.lastFound == e) store.lastFound = nullptr;
                store.instanceMap.Insert(instance->id, element);
                e->instance = nullptr;
                Layer_GiveBackElement(e);
                break;
            }
        }
    }
    element->instance = instance;
    instance->layer = layer->id;
    instance->on_layer = 1;
    element->built = 1;
}

// Uses the element already known for this instance id if it is still unbound, else takes a new one
// from the pool. The instance then takes the layer's depth.
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* instance) {
    if (!room || !layer || !instance || instance->on_layer) return;
    CLayerElement* element = InstanceElement(room, instance->id);
    const bool isNew = element == nullptr;
    if (isNew) {
        element = Layer_TakeElement(kLayerElementInstance);
        element->id = Layer_NextElementId();
        element->instanceId = instance->id;
    } else if (element->instance) {
        Console_Main().Output("Attempting to add instance %d multiple times to a layer", instance->id);
        return;
    }
    element->instance = instance;
    instance->layer = layer->id;
    // Must be set before the reordering below, since Layer_ReorderInstance returns at once for an
    // instance that is not on a layer.
    instance->on_layer = 1;
    instance->depth = float(layer->depth);
    element->built = 1;
    if (isNew)
        Layer_LinkElement(room, layer, element, instance->deactivated != 0);
    else if (instance->deactivated)
        Layer_ReorderInstance(room, instance);
}

// Prefers the layer the instance names. If there is none, it looks for an automatic layer at its
// depth and makes one if needed: at depth 100, a named layer of depth 100 is passed over.
void Layer_PlaceInstance(CRoom* room, CInstance* instance) {
    if (!room || !instance || !Layer_Mode() || instance->on_layer == 1) return;
    if (instance->layer != -1) {
        if (CLayer* layer = Layer_FindById(room, instance->layer)) {
            Layer_AddInstance(room, layer, instance);
            return;
        }
    }
    const int32_t depth = Truncated(instance->depth);
    CLayer* layer = Layer_FindAtDepth(room, depth, true);
    if (!layer) layer = Layer_CreateAutomatic(room, depth);
    Layer_AddInstance(room, layer, instance);
}

namespace {
// Takes the element of an instance id off the layer; the instance (when known) loses its layer.
void RemoveInstanceElement(CRoom* room, CLayer* layer, int32_t instanceId, CInstance* instance) {
    CLayerElement* element = InstanceElement(room, instanceId);
    if (!element || !element->layer) return;
    // On a mismatch nothing is changed, neither the element nor the instance's layer fields.
    if (element->layer != layer) {
        Console_Main().Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId,
                              layer->id);
        return;
    }
    RoomLayers& store = room->layerStore;
    store.elementMap.Erase(element->id);
    store.instanceMap.Erase(instanceId);
    Layer_UnlinkElement(layer, element);
    if (store.lastFound == element) store.lastFound = nullptr;
    // Read before the element is given back, because that resets the record.
    if (!instance) instance = element->instance;
    element->instance = nullptr;
    Layer_GiveBackElement(element);
    if (instance) {
        instance->on_layer = 0;
        instance->layer = -1;
    }
    // An automatic layer goes with its last element, so callers must not use their layer pointer
    // after this.
    if (layer->automatic && layer->count == 0) Layer_Destroy(room, layer->id, false);
}
}  // namespace

void Layer_RemoveInstanceElementById(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (!room || !layer || instanceId == -1) return;
    RemoveInstanceElement(room, layer, instanceId, nullptr);
}

void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance) {
    if (!room || !layer || !instance || instance->on_layer != 1) return;
    RemoveInstanceElement(room, layer, instance->id, instance);
}

// If the layer id no longer leads to a layer, there is no list to leave and just the instance's
// own fields are cleared.
void Layer_RemoveInstance(CRoom* room, CInstance* instance) {
    if (!room || !instance || instance->on_layer == 0) return;
    if (CLayer* layer = Layer_FindById(room, instance->layer)) {
        Layer_RemoveInstanceElement(room, layer, instance);
    } else {
        instance->on_layer = 0;
        instance->layer = -1;
    }
}

void Layer_ChangeInstanceDepth(CRoom* room, CInstance* instance) {
    if (!room || !instance || !instance->on_layer) return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    const int32_t depth = Truncated(instance->depth);
    if (!layer || depth == layer->depth) return;
    // An instance alone on an automatic layer takes the layer along: going from 100 to 50 changes
    // the layer's depth instead of destroying one layer and making another.
    if (layer->automatic && layer->count == 1) {
        if (layer->first->kind == kLayerElementInstance && layer->first->instance == instance)
            Layer_SetDepth(room, layer, depth, true);
        return;
    }
    Layer_RemoveInstance(room, instance);
    // With no layer id left, Layer_PlaceInstance goes by the new depth and not back to the old
    // layer.
    instance->layer = -1;
    Layer_PlaceInstance(room, instance);
}

void Layer_ReorderInstance(CRoom* room, CInstance* instance) {
    if (!room || !instance || !Layer_Mode() || !instance->on_layer) return;
    CLayer* layer = Layer_FindById(room, instance->layer);
    CLayerElement* element = InstanceElement(room, instance->id);
    if (!layer || !element || !element->layer) return;
    Relink(element->layer, element, instance->deactivated != 0);
}

// Walks from the end to the front, saving the previous link because Relink rewrites it. Active
// elements keep their order and deactivated ones end up reversed: A, d1, B, d2 becomes A, B, d2,
// d1.
void Layer_MoveDeactivatedToEnd(CLayer* layer) {
    if (!layer) return;
    for (CLayerElement* e = layer->last; e;) {
        CLayerElement* previous = e->previous;
        if (e->kind == kLayerElementInstance && e->instance && e->instance->deactivated) Relink(layer, e, true);
        e = previous;
    }
}

// Loaded elements are built first, so that the instances they name are already on a layer when the
// two placing loops run and are skipped there. The last pass is needed because binding pays no
// heed to deactivation.
void Layer_RoomStart(CRoom* room) {
    if (!room || !Layer_Mode()) return;
    for (CLayer* l = room->layerStore.first; l; l = l->next) {
        l->timeSource.Reset();
        for (CLayerElement* e = l->first; e;) {
            CLayerElement* next = e->next;
            if (!e->built) Layer_BuildElement(room, l, e);
            e = next;
        }
    }
    for (CInstance* i = room->active.first; i; i = i->next) Layer_PlaceInstance(room, i);
    for (CInstance* i = room->deactivated.first; i; i = i->next) Layer_PlaceInstance(room, i);
    if (!g_scriptInstance) {
        // It belongs to no object: it must outlive any object table it was made under.
        g_scriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
        g_scriptInstance->object = nullptr;
        g_scriptInstance->object_index = -1;
    }
    for (CLayer* l = room->layerStore.first; l; l = l->next) Layer_MoveDeactivatedToEnd(l);
}

void Layer_FreeScriptInstance() {
    delete g_scriptInstance;
    g_scriptInstance = nullptr;
}
