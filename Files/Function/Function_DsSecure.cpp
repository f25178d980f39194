// Maps saved to a file or a buffer as base64 of their JSON, behind a check text that ties them
// to this machine. Nothing is enciphered: the check only refuses data made elsewhere.
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Result.h"
#include "Files/DS/DS_Json.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_Base64.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr size_t kCheckLength = 80;

std::string SecureText(int32_t map) {
    std::string json = DsMap_EncodeJson(map);
    if (json.empty()) json = "{ }";
    // The payload carries the JSON's terminating zero byte too.
    std::vector<char> payload(4 * ((json.size() + 1 + 2) / 3) + 1);
    Base64_Encode(json.c_str(), int32_t(json.size() + 1), payload.data());
    return DsMap_SecureCheckText() + payload.data();
}

// The map of secure data, or -1: check text first, then the payload's JSON.
int32_t LoadSecure(const uint8_t* data, size_t size) {
    if (size < kCheckLength) return -1;
    const std::string check(reinterpret_cast<const char*>(data), kCheckLength);
    if (!DsMap_SecureVerify(check.c_str())) return -1;
    const std::string payload(reinterpret_cast<const char*>(data) + kCheckLength, size - kCheckLength);
    std::vector<char> decoded(((size - 79) * 3) / 4 + 4, 0);
    Base64_Decode(payload.c_str(), int32_t(decoded.size()), decoded.data(), true);
    return DsMap_DecodeJson(decoded.data(), -1);
}

}  // namespace

DS_BUILTIN(F_DsMapSecureSave) {
    const std::string text = SecureText(Arg_Int32(args, 0));
    const char* name = Arg_String(args, 1);
    if (name) LoadSave_WriteFile(name, text.data(), uint32_t(text.size()));
    Value_SetReal(result, 0);
}

DS_BUILTIN(F_DsMapSecureSaveBuffer) {
    const std::string text = SecureText(Arg_Int32(args, 0));
    ScriptValue value;
    Value_MakeUndefined(&value);
    Value_MakeString(&value, text.c_str());
    const int code = Buffer_WriteById(Arg_Int32(args, 1), eBuffer_Text, &value);
    Value_Free(&value);
    Value_SetReal(result, code);
}

DS_BUILTIN(F_DsMapSecureLoad) {
    Value_SetReal(result, -1);
    const char* name = Arg_String(args, 0);
    if (!name) return;
    uint32_t size = 0;
    uint8_t* data = LoadSave_ReadSaveFile(name, &size);
    if (!data) data = LoadSave_ReadBundleFile(name, &size);
    if (!data) return;
    Value_SetReal(result, LoadSecure(data, size));
    Mem_Free(data);
}

// The data is read from the buffer's position to its end (a buffer may hold other data first).
DS_BUILTIN(F_DsMapSecureLoadBuffer) {
    Value_SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(Arg_Int32(args, 0));
    if (!buffer || buffer->position < 0 || buffer->position > buffer->size) return;
    std::vector<uint8_t> bytes(size_t(buffer->size - buffer->position));
    if (!bytes.empty()) buffer->Read(bytes.data(), 1, int32_t(bytes.size()));
    Value_SetReal(result, LoadSecure(bytes.data(), bytes.size()));
}
