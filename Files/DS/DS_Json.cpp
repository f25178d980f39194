/*
 * Turns maps into JSON text and back, and builds the check text tied to this machine. Encoding
 * recurses from a map through EncodeValue, which follows marked numbers into nested maps and
 * lists, while g_encoding records the containers on the current path. Decoding recurses through
 * DecodeInto, which creates a container for each nested object or array and returns its id as a
 * marked number. Both directions run under DsLock, since they share the id tables and the path.
 */
#include "Files/DS/DS_Json.h"

#include <json-c/json.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Text.h"
#include "Files/DS/DS_Containers.h"
#include "Files/Math/Math_Digest.h"
#include "Platform/Double.h"
#include "Platform/MachineId.h"

namespace {

constexpr size_t kMaxEncodeDepth = 1000;
// Containers on the way down from the map being encoded: (family, id).
std::vector<std::pair<int, int32_t>> g_encoding;

json_object* EncodeMap(int32_t id);
json_object* EncodeList(int32_t id);

// A number as the map's JSON form writes it: "%lf", so 1 is 1.000000.
json_object* NewDouble(double d) {
    // The largest double prints 309 digits before the point and six after it, so 512 characters
    // are enough.
    char text[512];
    snprintf(text, sizeof text, "%lf", d);
    return json_object_new_double_s(d, text);
}

json_object* EncodeValue(const ScriptValue* value);

// An array is written flat: every element, row after row.
json_object* EncodeArray(const ScriptValue* value) {
    json_object* array = json_object_new_array();
    const ValueArray* values = value->arr;
    if (!values) return array;
    for (int32_t row = 0; row < values->rowCount; ++row)
        for (int32_t k = 0; k < values->rows[row].length; ++k)
            json_object_array_add(array, EncodeValue(&values->rows[row].items[k]));
    return array;
}

json_object* EncodeValue(const ScriptValue* value) {
    // Marks are tested before the switch, since a marked number stands for a container and not for
    // its value. The id is the number's integer part.
    if ((value->kind & 0xFFFF) == 0 && (value->kind & kDsMarks)) {
        const auto id = int32_t(std::trunc(value->real));
        return value->kind & kDsMapMark ? EncodeMap(id) : EncodeList(id);
    }
    switch (Value_Kind(value)) {
        case VALUE_REAL:
            return NewDouble(value->real);
        case VALUE_BOOL:
            return json_object_new_boolean(value->real > 0.5);
        case VALUE_INT32:
            return json_object_new_int(value->v32);
        case VALUE_INT64:
            return json_object_new_int(int32_t(uint32_t(uint64_t(value->v64))));
        case VALUE_STRING: {
            const char* text = Value_StringText(value);
            return json_object_new_string(text ? text : "");
        }
        case VALUE_ARRAY:
            return EncodeArray(value);
        case VALUE_PTR: {
            char text[32];
            snprintf(text, sizeof text, "%p", reinterpret_cast<void*>(value->ptr));
            return json_object_new_string(text);
        }
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            // json-c represents a JSON null by a null pointer, so this is a value and not a
            // failure.
            return nullptr;
        default:
            return json_object_new_string(Ds_ValueText(*value).c_str());
    }
}

// A string key as its text; a number key as the decimal text of its integer part.
std::string KeyText(const ScriptValue& key) {
    if (Value_Kind(&key) == VALUE_STRING) {
        const char* text = Value_StringText(&key);
        return text ? text : "";
    }
    if (Value_Kind(&key) == VALUE_REAL) {
        char text[32];
        snprintf(text, sizeof text, "%lld", static_cast<long long>(Double_ToInt64(key.real)));
        return text;
    }
    return Ds_ValueText(key);
}

template <class F>
json_object* Nested(int family, int32_t id, F&& build) {
    // Containers nested deeper than any JSON text can bring back are written as null, so that a
    // long chain made by a script cannot exhaust the stack.
    if (g_encoding.size() >= kMaxEncodeDepth) return nullptr;
    // Only the path from the outermost map is searched, because each entry is popped after its
    // build. A list held under two keys is therefore written out twice, but a list that holds the
    // map being encoded gets null in that place.
    for (const auto& seen : g_encoding)
        if (seen.first == family && seen.second == id) return nullptr;
    g_encoding.emplace_back(family, id);
    json_object* out = build();
    g_encoding.pop_back();
    return out;
}

json_object* EncodeMap(int32_t id) {
    CDS_Map* map = DsMap_Table().Get(id);
    if (!map) return nullptr;
    return Nested(eDsType_Map, id, [&] {
        json_object* object = json_object_new_object();
        map->ForEach([&](const CDS_Map::Element& e) {
            // The object takes over the encoded value. Keys with equal text collapse into one
            // member and the later one wins: the number 1 and the string "1" both become "1".
            json_object_object_add(object, KeyText(e.key).c_str(), EncodeValue(&e.value));
        });
        return object;
    });
}

json_object* EncodeList(int32_t id) {
    CDS_List* list = DsList_Table().Get(id);
    if (!list) return nullptr;
    return Nested(eDsType_List, id, [&] {
        json_object* array = json_object_new_array();
        for (int32_t i = 0; i < list->Size(); ++i) json_object_array_add(array, EncodeValue(list->Item(i)));
        return array;
    });
}

void DecodeInto(json_object* object, ScriptValue* out);

// Fills a map from the members of an object. A given map is not emptied first, and keys it already
// has keep their old values because Add refuses them. Returns the map's id, or -1 when no map has
// the given id.
int32_t DecodeObject(json_object* object, int32_t id) {
    if (id < 0) id = DsMap_AllocSlot(new CDS_Map());
    CDS_Map* map = DsMap_Table().Get(id);
    if (!map) return -1;
    json_object_object_foreach(object, name, member) {
        // Members holding null are left out.
        if (!member) continue;
        ScriptValue key, value;
        Value_MakeUndefined(&key);
        Value_MakeString(&key, name);
        DecodeInto(member, &value);
        // A nested container may have grown the table: look the map up again.
        map = DsMap_Table().Get(id);
        // When the key is refused, the container just decoded for it has no owner, so it is
        // destroyed here.
        if (map && !map->Add(&key, &value)) Ds_DestroyNested(&value);
        Value_Free(&key);
        // From here the stored copy carries the ownership, so the temporary drops its marks before
        // it is freed as an ordinary value.
        value.kind &= ~kDsMarks;
        Value_Free(&value);
    }
    return id;
}

void DecodeInto(json_object* object, ScriptValue* out) {
    Value_MakeUndefined(out);
    switch (json_object_get_type(object)) {
        case json_type_boolean:
            Value_MakeReal(out, json_object_get_boolean(object) ? 1.0 : 0.0);
            return;
        case json_type_int:
        case json_type_double:
            Value_MakeReal(out, json_object_get_double(object));
            return;
        case json_type_string:
            Value_MakeString(out, json_object_get_string(object));
            return;
        case json_type_object:
            Value_MakeReal(out, double(DecodeObject(object, -1)));
            // The mark is added last, on top of the kind that Value_MakeReal wrote.
            out->kind |= kDsMapMark;
            return;
        case json_type_array: {
            const int32_t id = DsList_Create();
            const auto count = size_t(json_object_array_length(object));
            for (size_t i = 0; i < count; ++i) {
                ScriptValue item;
                json_object* element = json_object_array_get_idx(object, i);
                // A null element holds the place as 0.
                if (element)
                    DecodeInto(element, &item);
                else
                    Value_MakeReal(&item, 0.0);
                // The list is looked up by id for every element, as decoding a nested element may
                // create more containers.
                if (CDS_List* list = DsList_Table().Get(id)) list->Add(&item);
                item.kind &= ~kDsMarks;
                Value_Free(&item);
            }
            Value_MakeReal(out, double(id));
            out->kind |= kDsListMark;
            return;
        }
        default:
            return;
    }
}

}  // namespace

std::string Ds_ValueText(const ScriptValue& value) {
    // A shallow copy that shares its contents with the stored value, so it must not be freed here.
    ScriptValue copy = value;
    copy.kind &= ~kDsMarks;
    TextBuffer buffer{};
    TextBuffer_AppendValue(&buffer, &copy);
    std::string text = buffer.text ? buffer.text : "";
    TextBuffer_Free(&buffer);
    return text;
}

std::string DsMap_EncodeJson(int32_t id) {
    DsLock lock;
    json_object* object = EncodeMap(id);
    if (!object) return "";
    // The returned text belongs to the object, so it is copied before json_object_put releases it.
    std::string text = json_object_to_json_string(object);
    json_object_put(object);
    return text;
}

int32_t DsMap_DecodeJson(const char* text, int32_t id) {
    if (!text) return -1;
    DsLock lock;
    json_object* object = json_tokener_parse(text);
    if (!object) return -1;
    int32_t result = -1;
    // Valid JSON of another type, such as an array, leaves the result at -1, but the parsed tree
    // still has to be released.
    if (json_object_get_type(object) == json_type_object) result = DecodeObject(object, id);
    json_object_put(object);
    return result;
}

namespace {
// The runner's own choices for the check text: which character of the identity picks the
// insert position, and the two masks of the inserted code.
constexpr size_t kCheckIndex = 7;
constexpr unsigned kEvenMask = 0x5A, kOddMask = 0xC3;

void Sha1Words(const std::string& text, uint32_t words[5]) {
    Sha1Context context;
    Sha1_Reset(&context);
    Sha1_Input(&context, text.c_str(), uint32_t(text.size() + 1));  // with its terminating zero
    Sha1_Result(&context);
    for (int i = 0; i < 5; ++i) words[i] = context.state[i];
}
}  // namespace

// Inserts a three-digit code into the machine identity, then interleaves the digest words of the
// combined text with those of the code alone. With the fallback "NOT SUPPORTED" of 13 characters,
// index 7 is P (80), so p is 80 % 13 = 2; the T there (0x54) xor 0x5A is 14, and the combined text
// is "NO014T SUPPORTED".
std::string DsMap_SecureCheckText() {
    std::string machine = Platform_GetMachineId();
    if (machine.empty()) machine = "NOT SUPPORTED";
    const size_t length = machine.size();
    const size_t p = static_cast<unsigned char>(machine[kCheckIndex % length]) % length;
    const unsigned code = static_cast<unsigned char>(machine[p]) ^ (p % 2 == 0 ? kEvenMask : kOddMask);
    char inserted[16];
    // A byte xor a one-byte mask is at most 255, so the code is exactly three digits long.
    std::snprintf(inserted, sizeof inserted, "%03u", code);
    std::string combined = machine.substr(0, p) + inserted + machine.substr(p);
    uint32_t d1[5], d2[5];
    Sha1Words(combined, d1);
    Sha1Words(inserted, d2);
    std::string check;
    char word[9];
    // Five rounds of two words with eight hex digits each make the 80 characters that
    // DsMap_SecureVerify reads.
    for (int i = 0; i < 5; ++i) {
        std::snprintf(word, sizeof word, "%08x", d1[i]);
        check += word;
        std::snprintf(word, sizeof word, "%08x", d2[i]);
        check += word;
    }
    return check;
}

bool DsMap_SecureVerify(const char* text) {
    if (!text) return false;
    const std::string check = DsMap_SecureCheckText();
    // Compares ten blocks of eight and ignores anything after them. A text shorter than 80 fails
    // in the block where it ends, because its terminating zero differs from a hex digit, so later
    // blocks are not read.
    for (size_t block = 0; block < 80; block += 8)
        if (std::strncmp(check.c_str() + block, text + block, 8) != 0) return false;
    return true;
}
