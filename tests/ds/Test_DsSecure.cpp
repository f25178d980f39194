// Maps saved behind this machine's check text, to files and to buffers, and loaded back.
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/DS/DS_Json.h"
#include "Files/Support/LoadSave.h"
#include "Platform/MachineId.h"
#include "tests/ds/Ds_TestSupport.h"

using namespace dstest;

namespace {
// Saves maps to a file or a buffer and loads them back, which works only if the 80-character check
// text in front matches the current machine id. The constructor pins that id, and tests change it
// to play another machine. SavedFile and WriteFile reach the raw bytes between a save and a load,
// so a test can damage them. A failed load answers -1 and leaves no map behind.
class DsSecure : public DsFileTest {
protected:
    DsSecure() { Platform_SetMachineIdOverride("0123456789abcdef0123456789abcdef"); }
    ~DsSecure() override {
        // Tests may leave a different override in place, so it is dropped here before the next one
        // starts.
        Platform_SetMachineIdOverride(nullptr);
        Buffer_DeleteAll();
    }
    std::string SavedFile() {
        uint32_t size = 0;
        uint8_t* data = LoadSave_ReadSaveFile("save.dat", &size);
        // Null data gives an empty text. The bytes are copied before the block is freed.
        std::string text(reinterpret_cast<const char*>(data), data ? size : 0);
        Mem_Free(data);
        return text;
    }
    void WriteFile(const std::string& text) { LoadSave_WriteFile("save.dat", text.data(), uint32_t(text.size())); }
};
}  // namespace

TEST_F(DsSecure, TheCheckTextIsEightyHexDigitsOfThisMachine) {
    const std::string check = DsMap_SecureCheckText();
    EXPECT_EQ(check.size(), 80u);
    EXPECT_EQ(check.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(DsMap_SecureVerify(check.c_str()));
    // With another id the text differs, and the text made before no longer verifies.
    Platform_SetMachineIdOverride("another machine");
    EXPECT_NE(DsMap_SecureCheckText(), check);
    EXPECT_FALSE(DsMap_SecureVerify(check.c_str()));
}

TEST_F(DsSecure, AMapSavedAndLoadedIsEqual) {
    Call("ds_map_create");
    Call("ds_map_add", 0, "a", 1);
    Call("ds_map_add", 0, "name", "Boris");
    Call("ds_list_create");
    Call("ds_list_add", 0, 2, "x");
    Call("ds_map_add_list", 0, "list", 0);
    // The save answers 0 on success and -1 on failure, so 0 is not "false" here.
    EXPECT_EQ(Num("ds_map_secure_save", 0, "save.dat"), 0);
    const std::string saved = SavedFile();
    // Stops the test here if there is no payload behind the check text.
    ASSERT_GT(saved.size(), 80u);
    EXPECT_EQ(saved.substr(0, 80), DsMap_SecureCheckText());
    const double loaded = Num("ds_map_secure_load", "save.dat");
    // Map 0 is still alive, so the loaded map gets the next id.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Num("ds_map_find_value", loaded, "a"), 1);
    EXPECT_EQ(Str("ds_map_find_value", loaded, "name"), "Boris");
    const double list = Num("ds_map_find_value", loaded, "list");
    EXPECT_EQ(Num("ds_list_size", list), 2);
    EXPECT_EQ(Str("ds_list_find_value", list, 1), "x");
    // The nested list belongs to the loaded map.
    Call("ds_map_destroy", loaded);
    EXPECT_EQ(Num("ds_exists", list, eDsType_List), 0);
    // An empty map loads back empty.
    Call("ds_map_create");
    // Id 1 is free again after the destroy above, so the new empty map has it.
    Call("ds_map_secure_save", 1, "save.dat");
    const double empty = Num("ds_map_secure_load", "save.dat");
    EXPECT_GE(empty, 0);
    EXPECT_EQ(Num("ds_map_size", empty), 0);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(DsSecure, ChangedShortOrForeignDataLoadsNothing) {
    Call("ds_map_create");
    Call("ds_map_add", 0, "key", "value");
    Call("ds_map_secure_save", 0, "save.dat");
    const std::string saved = SavedFile();
    struct Case {
        const char* what;
        std::string data;
    };
    std::string changedCheck = saved, changedPayload = saved;
    // Picks a digit that surely differs and is still valid hex: "a" becomes "b", anything else
    // becomes "a".
    changedCheck[17] = changedCheck[17] == 'a' ? 'b' : 'a';
    // The check text fills positions 0 to 79, so 82 is the third character of the payload.
    changedPayload[82] = '!';
    const Case cases[] = {
        {"check text changed", changedCheck},
        {"payload broken", changedPayload},
        {"cut inside the payload", saved.substr(0, saved.size() - 6)},
        {"cut inside the check text", saved.substr(0, 40)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        WriteFile(c.data);
        EXPECT_EQ(Num("ds_map_secure_load", "save.dat"), -1) << c.what;
        // Map 1 would be the next id, so its absence shows that nothing half-built remains.
        EXPECT_EQ(Num("ds_exists", 1, eDsType_Map), 0) << c.what;
    }
    // The good data goes back first, so that only the machine id can make the next load fail.
    WriteFile(saved);
    Platform_SetMachineIdOverride("some other machine");
    EXPECT_EQ(Num("ds_map_secure_load", "save.dat"), -1);
    EXPECT_EQ(Num("ds_map_secure_load", "missing.dat"), -1);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(DsMap_Table().Count(), 1);
}

TEST_F(DsSecure, BuffersCarryTheSameData) {
    Call("ds_map_create");
    Call("ds_map_add", 0, "n", 7);
    // Sixteen bytes cannot hold the check text, so the save has to make the buffer grow.
    const int32_t buffer = Buffer_Create(16, eBuffer_Grow, 1);
    EXPECT_EQ(Num("ds_map_secure_save_buffer", 0, buffer), 0);
    // Moves back to the start, where the saved data begins, before loading.
    Buffer_Get(buffer)->Seek(0, 0);
    const double loaded = Num("ds_map_secure_load_buffer", buffer);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Num("ds_map_find_value", loaded, "n"), 7);
    // Loading from a missing buffer is silent, while saving to one reports a message.
    EXPECT_EQ(Num("ds_map_secure_load_buffer", buffer + 3), -1);
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Num("ds_map_secure_save_buffer", 0, buffer + 3), -1);
    EXPECT_EQ(errors.Take(), "Illegal Buffer Index");
}
