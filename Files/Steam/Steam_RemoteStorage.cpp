// Cloud files through the client's remote storage, and publishing a cloud file (with an optional
// preview picture) as a workshop item. The share and publish replies are only logged.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Function.h"
#include "Files/Steam/Steam_Internal.h"
#include "Files/Support/LoadSave.h"

namespace {

// State of the single workshop publish allowed at a time. busy holds from acceptance until the
// publish reply, or until the last share reply when a share failed.
struct PublishState {
    bool busy = false;
    int32_t sharesPending = 0;
    bool shareFailed = false;
    // Copies, because Publish reads them in a later frame, when the script's own texts may be
    // gone.
    std::string file, preview, title, description;
};
PublishState g_publish;

// Null before the start, after the shutdown, and when the client did not supply the interface.
ISteamRemoteStorageApi* Storage() {
    SteamInterfaces* i = Steam_Interfaces();
    return i ? i->remoteStorage : nullptr;
}

class RemoteStorageCallbacks {
public:
    // Clears busy on failure as well, so a failed publish does not block the next one.
    void OnPublished(RemoteStoragePublishFileResult_t* r, bool ioFailure) {
        if (r->result == kSteamResultOK && !ioFailure)
            Steam_Log("workshop publish success\n");
        else
            Steam_Log("Error publishing to workshop - error code %d\n", r->result);
        g_publish.busy = false;
    }
    CCallResult<RemoteStorageCallbacks, RemoteStoragePublishFileResult_t> publish;
};
RemoteStorageCallbacks* g_callbacks = nullptr;

// Runs once all shares have succeeded, as a workshop item is built from files already shared. An
// absent preview is passed as an empty text.
void Publish() {
    std::vector<const char*> noTags;
    const SteamAPICall_t call = Storage()->PublishWorkshopFile(
        g_publish.file.c_str(), g_publish.preview.c_str(), Steam_UtilsAppId(), g_publish.title.c_str(),
        g_publish.description.c_str(), 0, noTags.data(), 0, 0);
    g_callbacks->publish.Set(call, g_callbacks, &RemoteStorageCallbacks::OnPublished);
}

// A share of steam_file_share (plain) or of a workshop publish.
class CFileShareResultHandler final : public SteamCallHandler {
public:
    explicit CFileShareResultHandler(bool forPublish) : m_forPublish(forPublish) {}
    void Watch(SteamAPICall_t call) { m_result.Set(call, this, &CFileShareResultHandler::OnResult); }
    // In the publish case each reply counts sharesPending down and the last one decides. With a
    // file and a preview it goes 2, 1, 0; if the first share fails and the second succeeds,
    // shareFailed is still set at 0, so busy is cleared and nothing is published.
    void OnResult(RemoteStorageFileShareResult_t* r, bool ioFailure) {
        if (!m_forPublish) {
            if (ioFailure)
                Steam_Log("File share failed : IO Failure\n");
            else if (r->result != kSteamResultOK)
                Steam_Log("File share failed with error: %d\n", r->result);
            else
                Steam_Log("File share success\n");
        } else {
            if (ioFailure || r->result != kSteamResultOK) {
                if (ioFailure)
                    Steam_Log("File share failed: IO Failure\n");
                else
                    Steam_Log("File share failed with error: %d\n", r->result);
                // busy stays set here, because the other share may still be under way and its
                // reply must not be counted towards a new publish.
                g_publish.shareFailed = true;
            } else {
                Steam_Log("File share success\n");
            }
            if (--g_publish.sharesPending == 0) {
                if (g_publish.shareFailed)
                    g_publish.busy = false;
                else if (g_callbacks && Storage())
                    Publish();
            }
        }
        // The handler owns itself once watched, and its only reply has now come. The base
        // destructor takes it off the handler list; no member may be touched after this.
        delete this;
    }

private:
    bool m_forPublish;
    CCallResult<CFileShareResultHandler, RemoteStorageFileShareResult_t> m_result;
};

// The handler frees itself on the reply; if none arrives before the shutdown,
// SteamCallHandlers_DeleteAll frees it.
void Share(const char* name, bool forPublish) {
    auto* handler = new CFileShareResultHandler(forPublish);
    handler->Watch(Storage()->FileShare(name));
}

// True means that result already holds -1 and the built-in must return without using Storage().
// This keeps -1 for a missing client apart from 0 for a failed operation.
bool NotRunning(ScriptValue* result) {
    if (Steam_IsInitialised() && Storage()) return false;
    Value_MakeReal(result, -1.0);
    return true;
}

// Writes at most the text and its terminating zero, whatever size the script asks for.
bool WriteCloudFile(const char* name, const void* data, int32_t size, int32_t available) {
    ISteamRemoteStorageApi* s = Storage();
    s->FileForget(name);
    // With the text "abc", available is 4: a size of 100 writes 4 bytes, and a size of 2 writes
    // "ab" with no terminating zero.
    if (!s->FileWrite(name, data, std::min(size, available))) return false;
    s->SetSyncPlatforms(name, -1);
    return true;
}

STEAM_FN(F_IsCloudEnabledForApp) {
    if (!NotRunning(result)) Value_MakeReal(result, Storage()->IsCloudEnabledForApp() ? 1.0 : 0.0);
}
STEAM_FN(F_IsCloudEnabledForAccount) {
    if (!NotRunning(result)) Value_MakeReal(result, Storage()->IsCloudEnabledForAccount() ? 1.0 : 0.0);
}
STEAM_FN(F_GetQuotaTotal) {
    if (NotRunning(result)) return;
    int32_t total = 0, available = 0;
    Storage()->GetQuota(&total, &available);
    Value_MakeReal(result, double(total));
}
STEAM_FN(F_GetQuotaFree) {
    if (NotRunning(result)) return;
    int32_t total = 0, available = 0;
    Storage()->GetQuota(&total, &available);
    Value_MakeReal(result, double(available));
}

STEAM_FN(F_FileWrite) {
    if (NotRunning(result)) return;
    const char* name = Steam_ArgText(args, 0);
    const char* data = Steam_ArgText(args, 1);
    const int32_t size = Arg_Int32(args, 2);
    const char* text = data ? data : "";
    const bool written = WriteCloudFile(name, text, size, int32_t(std::strlen(text) + 1));
    Value_MakeReal(result, written ? 1.0 : 0.0);
}

// Looks among the save files first and then in the bundle, so a saved file hides a bundled one of
// the same name. A missing file or a failed open gives 0.
STEAM_FN(F_FileWriteFile) {
    if (NotRunning(result)) return;
    const char* cloudName = Steam_ArgText(args, 0);
    const char* local = Steam_ArgText(args, 1);
    std::string path;
    if (local && LoadSave_SaveFileExists(local))
        path = save_path_resolve(local);
    else if (local && LoadSave_BundleFileExists(local))
        path = bundle_path_resolve(local);
    if (path.empty()) {
        Steam_Log("Failed to find local file %s\n", local ? local : "");
        return Value_MakeReal(result, 0.0);
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        Steam_Log("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return Value_MakeReal(result, 0.0);
    }
    std::vector<char> bytes;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(file);
    const auto size = int32_t(std::min<size_t>(bytes.size(), INT32_MAX));
    Value_MakeReal(result, WriteCloudFile(cloudName, bytes.data(), size, size) ? 1.0 : 0.0);
}

// Returns a text, so every failure gives an empty one rather than -1; a script needs
// steam_file_exists to tell a missing file from an empty one.
STEAM_FN(F_FileRead) {
    if (!Steam_IsInitialised() || !Storage()) return Value_MakeString(result, "");
    const char* name = Steam_ArgText(args, 0);
    ISteamRemoteStorageApi* s = Storage();
    if (!s->FileExists(name)) {
        Steam_Log("File read failed: file does not exist\n");
        return Value_MakeString(result, "");
    }
    const int32_t size = s->GetFileSize(name);
    if (size <= 0) return Value_MakeString(result, "");
    // The size is the client's word: a block that cannot be had reads as a failed read.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size_t(size) + 1]);
    // A short read counts as a failure, so a partly filled buffer is not handed on.
    if (!bytes || s->FileRead(name, bytes.get(), size) < size) return Value_MakeString(result, "");
    // The stored bytes need not end in a zero, as steam_file_write can cut it off; the extra byte
    // allocated above holds this one.
    bytes[size_t(size)] = 0;
    Value_MakeString(result, bytes.get());  // the text ends at the first zero byte
}

STEAM_FN(F_FileExists) {
    if (!NotRunning(result)) Value_MakeReal(result, Storage()->FileExists(Steam_ArgText(args, 0)) ? 1.0 : 0.0);
}
STEAM_FN(F_FilePersisted) {
    if (!NotRunning(result)) Value_MakeReal(result, Storage()->FilePersisted(Steam_ArgText(args, 0)) ? 1.0 : 0.0);
}
STEAM_FN(F_FileSize) {
    if (!NotRunning(result)) Value_MakeReal(result, double(Storage()->GetFileSize(Steam_ArgText(args, 0))));
}
STEAM_FN(F_FileDelete) {
    if (!NotRunning(result)) Value_MakeReal(result, Storage()->FileDelete(Steam_ArgText(args, 0)) ? 1.0 : 0.0);
}

// A result of 1 means only that the upload was begun; its outcome arrives in a later frame and
// goes to the log.
STEAM_FN(F_FileShare) {
    if (NotRunning(result)) return;
    const char* name = Steam_ArgText(args, 0);
    if (!Steam_UserLoggedOn()) {
        Steam_Log("File share failed: must be logged on\n");
        return Value_MakeReal(result, 0.0);
    }
    if (!Storage()->FileExists(name)) {
        Steam_Log("File share failed: \"%s\" does not exist, must write first\n", name ? name : "");
        return Value_MakeReal(result, 0.0);
    }
    Steam_Log("Uploading %s to cloud...\n", name ? name : "");
    Share(name, false);
    Value_MakeReal(result, 1.0);
}

// Shares the file and any preview first; the publish itself follows from
// CFileShareResultHandler::OnResult once every share has succeeded. All checks come before
// g_publish is changed, so a refusal leaves nothing marked busy. Needs a non-null Storage(), which
// F_PublishWorkshopFile ensures through NotRunning.
bool Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description) {
    if (g_publish.busy) {
        Steam_Log("Workshop publish already in progress...\n");
        return false;
    }
    const bool withPreview = preview && *preview;
    for (const char* name : {file, preview}) {
        // The preview is optional: null or empty means none, and only a named one has to exist.
        if (name == preview && !withPreview) continue;
        if (!Storage()->FileExists(name)) {
            Steam_Log("Write file \"%s\" to remote storage first\n", name);
            return false;
        }
    }
    if (!Steam_UserLoggedOn()) {
        Steam_Log("Workshop publish error - user must be logged on\n");
        return false;
    }
    Steam_Log("workshop publish - uploading to cloud...\n");
    // The full count is set before the first Share, so the first of two replies cannot bring it to
    // 0.
    g_publish.sharesPending = withPreview ? 2 : 1;
    g_publish.busy = true;
    g_publish.shareFailed = false;
    g_publish.file = file ? file : "";
    g_publish.preview = withPreview ? preview : "";
    g_publish.title = title ? title : "";
    g_publish.description = description ? description : "";
    Share(file, true);
    if (withPreview) Share(preview, true);
    return true;
}

STEAM_FN(F_PublishWorkshopFile) {
    if (NotRunning(result)) return;
    const bool started = Steam_PublishWorkshopFile(Steam_ArgText(args, 0), Steam_ArgText(args, 1), Steam_ArgText(args, 2),
                                                   Steam_ArgText(args, 3));
    Value_MakeReal(result, started ? 1.0 : 0.0);
}

}  // namespace

void Steam_RemoteStorage_Init() {
    g_callbacks = new RemoteStorageCallbacks;
    g_publish = PublishState{};
}

// Forgets a publish under way. Share handlers still waiting are deleted afterwards by
// SteamCallHandlers_DeleteAll, and with g_callbacks null none of them can start Publish.
void Steam_RemoteStorage_Shutdown() {
    delete g_callbacks;
    g_callbacks = nullptr;
    g_publish = PublishState{};
}

void Steam_RegisterRemoteStorageBuiltins() {
    static const BuiltinRow kRows[] = {
        {"steam_is_cloud_enabled_for_app", F_IsCloudEnabledForApp, 0},
        {"steam_is_cloud_enabled_for_account", F_IsCloudEnabledForAccount, 0},
        {"steam_get_quota_total", F_GetQuotaTotal, 0},
        {"steam_get_quota_free", F_GetQuotaFree, 0},
        {"steam_file_write", F_FileWrite, 3},
        {"steam_file_write_file", F_FileWriteFile, 2},
        {"steam_file_read", F_FileRead, 1},
        {"steam_file_exists", F_FileExists, 1},
        {"steam_file_persisted", F_FilePersisted, 1},
        {"steam_file_size", F_FileSize, 1},
        {"steam_file_delete", F_FileDelete, 1},
        {"steam_file_share", F_FileShare, 1},
        {"steam_publish_workshop_file", F_PublishWorkshopFile, 4},
    };
    Code_Function_RegisterRows(kRows, 0);
}
