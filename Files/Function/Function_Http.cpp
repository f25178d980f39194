// The HTTP and JSON built-ins: they check and pass the arguments to the request layer, supply
// the routines that turn a finished request into the map of its asynchronous event (62), and
// convert maps to and from JSON text.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Argument.h"
#include "Files/DS/DS_Containers.h"
#include "Files/DS/DS_Json.h"
#include "Files/DS/DS_Main.h"
#include "Files/Function/Function_File_Builtins.h"
#include "Files/IO/Http_Request.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"
#include "Platform/MemoryManager.h"

namespace {

bool IsWebAddress(const char* url) {
    return url && (strncmp(url, "http://", 7) == 0 || strncmp(url, "https://", 8) == 0);
}

double ReceivedStatus(const HTTP_REQ_CONTEXT* r) { return r->length > 0 ? 0.0 : -1.0; }

int32_t HttpResult_Text(HTTP_REQ_CONTEXT* r, void*, int32_t* map) {
    const DsMapPair pairs[] = {
        {"id", double(r->id), nullptr},
        {"url", 0.0, r->url ? r->url : ""},
        {"result", 0.0, ""},
        {"http_status", double(r->status), nullptr},
        {"response_headers", double(r->headers_map), nullptr},
        {"status", ReceivedStatus(r), nullptr},
    };
    *map = DsMap_CreateFromPairs(int32_t(sizeof pairs / sizeof pairs[0]), pairs);
    // The request layer ends the body with a zero: its block becomes the result text as it is, so
    // that a body near the size limit is never held twice.
    CDS_Map* result = DsMap_Get(*map);
    if (result && r->data && r->length > 0 && r->length < r->capacity && r->data[r->length] == 0) {
        ScriptValue key, text;
        Value_MakeString(&key, "result");
        Value_MakeStringFromBlock(&text, reinterpret_cast<char*>(r->data));
        r->data = nullptr;
        r->capacity = 0;
        result->Replace(&key, &text);
        Value_Free(&key);
        Value_Free(&text);
    }
    return kAsyncHttp;
}

// The response goes into the script's buffer at its position; the buffer is looked up again,
// as the script may have deleted it while the request ran.
int32_t HttpResult_Buffer(HTTP_REQ_CONTEXT* r, void* user, int32_t* map) {
    const auto bufferId = int32_t(reinterpret_cast<intptr_t>(user));
    double position = 0.0;
    if (IBuffer* buffer = Buffer_Get(bufferId)) {
        if (r->length > 0 &&
            Buffer_CopyFromMemory(buffer, r->data, r->length, 0, r->length, buffer->position, true, false, false) >= 0)
            buffer->position += r->length;
        position = double(buffer->position);
    }
    const DsMapPair pairs[] = {
        {"id", double(r->id), nullptr},
        {"url", 0.0, r->url ? r->url : ""},
        {"result", position, nullptr},
        {"http_status", double(r->status), nullptr},
        {"response_headers", double(r->headers_map), nullptr},
        {"contentLength", double(r->length), nullptr},
        {"sizeDownloaded", double(r->length), nullptr},
        {"status", ReceivedStatus(r), nullptr},
    };
    *map = DsMap_CreateFromPairs(int32_t(sizeof pairs / sizeof pairs[0]), pairs);
    return kAsyncHttp;
}

// The user data is the script's file name, already checked to stay inside the save folder.
int32_t HttpResult_File(HTTP_REQ_CONTEXT* r, void* user, int32_t* map) {
    const char* name = static_cast<const char*>(user);
    const bool written = name && r->length > 0 && LoadSave_WriteFile(name, r->data, uint32_t(r->length));
    const std::string path = name ? save_path_resolve(name) : std::string();
    const DsMapPair pairs[] = {
        {"id", double(r->id), nullptr},
        {"url", 0.0, r->url ? r->url : ""},
        {"result", 0.0, path.c_str()},
        {"http_status", double(r->status), nullptr},
        {"response_headers", double(r->headers_map), nullptr},
        {"status", written ? 0.0 : -1.0, nullptr},
    };
    *map = DsMap_CreateFromPairs(int32_t(sizeof pairs / sizeof pairs[0]), pairs);
    return kAsyncHttp;
}

void FreeFileName(HTTP_REQ_CONTEXT* r) {
    MemoryManager_Free(r->user);
    r->user = nullptr;
}

char* CopyText(const char* text) {
    const size_t n = strlen(text) + 1;
    auto* copy = static_cast<char*>(MemoryManager_Alloc(uint32_t(n), __FILE__, __LINE__, false));
    memcpy(copy, text, n);
    return copy;
}

// "key: value\r\n" for every pair of the map; a "Content-Length" key's value goes to *length.
std::string Http_HeaderTextFromMap(int32_t mapId, int32_t* length) {
    DsLock lock;
    *length = -1;
    std::string text;
    const CDS_Map* map = DsMap_Get(mapId);
    if (!map) return text;
    map->ForEach([&](const CDS_Map::Element& e) {
        const std::string key = Ds_ValueText(e.key);
        const std::string value = Ds_ValueText(e.value);
        if (Value_Kind(&e.key) == VALUE_STRING && key == "Content-Length") *length = atoi(value.c_str());
        text += key + ": " + value + "\r\n";
    });
    return text;
}

}  // namespace

void F_HttpGet(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    Http_SetErrorLogging(true);
    const char* url = Arg_String(args, 0);
    if (!IsWebAddress(url)) return;
    Value_MakeReal(result, double(Http_Get(url, HttpResult_Text, nullptr, nullptr)));
}

void F_HttpGetFile(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    Http_SetErrorLogging(true);
    const char* url = Arg_String(args, 0);
    const char* name = Arg_String(args, 1);
    if (!IsWebAddress(url)) return;
    // A name that would lead out of the save folder makes no request.
    const std::string path = File_SafeSavePath(name);
    if (path.empty()) return;
    Directory_CreateForFile(path.c_str());
    char* copy = CopyText(name);
    const int32_t id = Http_Get(url, HttpResult_File, FreeFileName, copy);
    if (id < 0) MemoryManager_Free(copy);
    Value_MakeReal(result, double(id));
}

void F_HttpPostString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    Http_SetErrorLogging(true);
    const char* url = Arg_String(args, 0);
    const char* body = Arg_String(args, 1);
    if (!IsWebAddress(url)) return;
    Value_MakeReal(result, double(Http_Post(url, body ? body : "", HttpResult_Text, nullptr, nullptr)));
}

void F_HttpRequest(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    Http_SetErrorLogging(true);
    const char* url = Arg_String(args, 0);
    if (!IsWebAddress(url)) return;
    const char* method = Arg_String(args, 1);
    int32_t contentLength = -1;
    const std::string headers = Http_HeaderTextFromMap(Arg_Int32(args, 2), &contentLength);
    ScriptValue* bodyArg = &args[3];
    int32_t id;
    if (Value_Kind(bodyArg) == VALUE_STRING) {
        // A text body; an empty text sends none.
        const char* bodyText = Value_StringText(bodyArg);
        id = Http_Request(url, method, headers.c_str(), bodyText && bodyText[0] ? bodyText : nullptr, -1,
                          HttpResult_Text, nullptr, nullptr);
    } else {
        const int32_t bufferId = Arg_Int32(args, 3);
        IBuffer* buffer = Buffer_Get(bufferId);
        if (buffer && buffer->position != 0) {
            // The body is the buffer's data, as long as the header says; never past the buffer's end.
            int32_t length = contentLength;
            if (length < 0 || length > buffer->size)
                length = int32_t(strnlen(reinterpret_cast<const char*>(buffer->data), size_t(buffer->size)));
            id = Http_Request(url, method, headers.c_str(), buffer->data, length, HttpResult_Text, nullptr, nullptr);
        } else if (buffer) {
            id = Http_Request(url, method, headers.c_str(), nullptr, 0, HttpResult_Buffer, nullptr,
                              reinterpret_cast<void*>(intptr_t(bufferId)));
        } else {
            // Neither a text nor a buffer: the request goes without a body and answers as text.
            id = Http_Request(url, method, headers.c_str(), nullptr, 0, HttpResult_Text, nullptr, nullptr);
        }
    }
    Value_MakeReal(result, double(id));
}

void F_JsonEncode(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeString(result, DsMap_EncodeJson(Arg_Int32(args, 0)).c_str());
}

void F_JsonDecode(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    std::string text;
    if (Value_Kind(&args[0]) == VALUE_STRING && Value_StringText(&args[0])) {
        text = Value_StringText(&args[0]);
    } else {
        char number[512];
        snprintf(number, sizeof number, "{ \"default\" : \"%.2f\" }", Arg_Real(args, 0));
        text = number;
    }
    size_t first = 0, last = text.size();
    while (first < text.size() && isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    const bool object = last > first && text[first] == '{' && text[last - 1] == '}';
    const bool array = last > first && text[first] == '[' && text[last - 1] == ']';
    if (!object) text = array ? "{ \"default\" : " + text + " }" : "{ \"default\" : \"" + text + "\" }";
    int32_t id = DsMap_DecodeJson(text.c_str(), -1);
    if (id < 0) id = DsMap_DecodeJson(("{ \"default\" : \"" + text + "\" }").c_str(), -1);
    Value_MakeReal(result, double(id));
}
