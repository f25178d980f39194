// Buffer ids and the buffer built-ins that reach files and vertex buffers: the registration list,
// deleted ids, whole-file saves and loads, asynchronous saves and loads singly and in groups (their
// files are written and read at the next asynchronous drain), and copies from vertex buffers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Buffer/Buffer_Files.h"
#include "Files/Buffer/Buffer_Ids.h"
#include "Files/Code/Code_Function.h"
#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "tests/buffer/Buffer_TestSupport.h"
#include "tests/code/Code_TestSupport.h"
#include "tests/support/GameFolders.h"

using namespace test;

namespace {

// Global rather than a fixture member because RecordEvent is a free function with no fixture to
// reach. The fixture constructor and Drain both clear it, so events from an earlier test or drain
// do not show up in a comparison.
std::vector<std::string> g_events;

// Records "<subtype> id=.. status=.. error=.." for each event the drain raises.
void RecordEvent(int32_t subtype) {
    // With no map to load, the text is the subtype alone.
    std::string text = std::to_string(subtype);
    if (const CDS_Map* map = DsMap_Get(Async_LoadMap())) {
        // The map is walked once per key, so the fields come out in this fixed order whatever
        // order the map keeps them in. A key the map lacks is left out of the text, and the exact
        // comparisons in the tests then fail.
        for (const char* key : {"id", "status", "error"}) {
            map->ForEach([&](const CDS_Map::Element& e) {
                if (std::string(Value_StringText(&e.key)) == key)
                    text += std::string(" ") + key + "=" + std::to_string(int(e.value.real));
            });
        }
    }
    g_events.push_back(text);
}

// A missing file gives "" just as an empty one does. The asynchronous save test uses that to show
// that nothing has been written yet.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the folder first, since an ofstream does not make folders. The stream is a temporary, so
// it is flushed and closed before the function returns and the next built-in sees the full file.
void WriteBytes(const std::string& path, const std::string& bytes) {
    Directory_CreateForFile(path.c_str());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Collects what the debug console writes while it lives.
class ConsoleCapture {
public:
    // The process id in the name keeps test processes running side by side from sharing a file. A
    // leftover from an earlier run is removed before the console is pointed at the path.
    ConsoleCapture() : m_path(testing::TempDir() + "buffer_console_" + std::to_string(getpid()) + ".txt") {
        std::remove(m_path.c_str());
        Console_SetDebugOutputFile(m_path.c_str());
    }
    // Detaches the console even when the test did not call Take. After an explicit Take this
    // second one finds no file and does nothing more.
    ~ConsoleCapture() { Take(); }
    std::string Take() {
        // The console is detached before the file is read and removed. A capture therefore works
        // once: output written after Take is not collected, and a second Take returns "".
        Console_SetDebugOutputFile(nullptr);
        std::string text = ReadBytes(m_path);
        std::remove(m_path.c_str());
        return text;
    }

private:
    std::string m_path;
};

class BufferFiles : public ::testing::Test {
protected:
    BufferFiles() {
        // The table is emptied before registration so that the group's built-ins start at index 0
        // and their count is exact, which the registration test relies on.
        Code_Function_Clear();
        Buffer_RegisterFunctions();
        // Several tests expect their first request to get id 0 and to be the only event of the
        // drain, so requests and groups left by another test must be gone before the body runs.
        Ds_ResetAll();
        Buffer_ResetAsync();
        g_events.clear();
    }
    ~BufferFiles() override {
        Ds_ResetAll();
        Buffer_ResetAsync();
        // The vertex buffer test installs FakeVertexBuffers and also starts by expecting that no
        // lookup is set, so the function must not outlast the test.
        Buffer_SetVertexBufferLookup(nullptr);
        Buffer_DeleteAll();
        Code_Function_Clear();
    }

    // The calls free their arguments, so strings can be written in place.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
        // Because the arguments are freed, a caller must not use or free a string value after
        // passing it here. Tests that keep their arguments in a table either pass copies or use
        // each row once.
        return buffertest::Call(name, std::move(args), true);
    }
    static double CallReal(const char* name, std::vector<ScriptValue> args) {
        return buffertest::CallReal(name, std::move(args), true);
    }
    // A grow buffer holding the text's bytes.
    int32_t BufferOf(const std::string& bytes) {
        // An empty text asks for a buffer of size 0, which the buffer_create built-in refuses, so
        // this goes through Buffer_Create directly. The bytes are copied in by hand and not
        // written through the buffer.
        const int32_t id = Buffer_Create(int32_t(bytes.size()), eBuffer_Grow, 1);
        memcpy(Buffer_Get(id)->data, bytes.data(), bytes.size());
        return id;
    }
    static std::string BytesOf(int32_t id) {
        IBuffer* b = Buffer_Get(id);
        return b ? std::string(reinterpret_cast<const char*>(b->data), size_t(b->size)) : "<none>";
    }
    static std::vector<std::string> Drain() {
        // Clearing first makes the result the events of this drain only, so an empty list means
        // that no request finished in it.
        g_events.clear();
        Async_Drain(RecordEvent);
        return g_events;
    }

    // Members are built before the constructor body and destroyed after the destructor body, so
    // the clean-up above still runs with the error capture and the folders in place.
    ScriptErrorCapture errors;
    testsupport::GameFolders folders;
};

TEST_F(BufferFiles, TheGroupRegistersItsBuiltInsInOrder) {
    // The two arrays run in parallel and follow the registration order. Index 2, for example, is
    // buffer_write with 3 arguments, and index 15 is buffer_async_group_end with 0. A new built-in
    // needs an entry at the same index in both, and the two 37s below must change with it.
    const char* names[] = {
        "buffer_create", "buffer_delete", "buffer_write", "buffer_read", "buffer_poke", "buffer_peek", "buffer_seek",
        "buffer_save", "buffer_save_ext", "buffer_load", "buffer_load_ext", "buffer_load_partial",
        "buffer_save_async", "buffer_load_async", "buffer_async_group_begin", "buffer_async_group_end",
        "buffer_async_group_option", "buffer_copy", "buffer_exists", "buffer_get_type", "buffer_get_alignment",
        "buffer_fill", "buffer_get_size", "buffer_tell", "buffer_resize", "buffer_md5", "buffer_sha1",
        "buffer_base64_encode", "buffer_base64_decode", "buffer_base64_decode_ext", "buffer_sizeof",
        "buffer_get_address", "buffer_get_surface", "buffer_set_surface", "buffer_create_from_vertex_buffer",
        "buffer_create_from_vertex_buffer_ext", "buffer_copy_from_vertex_buffer"};
    const int32_t counts[] = {3, 1, 3, 2, 4, 3, 3, 2, 4, 1, 3, 5, 4, 4, 1, 0, 2, 5, 1,
                              1, 1, 5, 1, 1, 2, 3, 3, 3, 1, 3, 1, 1, 5, 5, 3, 5, 5};
    // Stops the test on a wrong count, so the loop does not ask for entries that do not exist.
    ASSERT_EQ(Code_Function_Count(), 37);
    for (int32_t i = 0; i < 37; ++i) {
        const char* name = nullptr;
        BuiltinFunctionPtr function = nullptr;
        // No entry in counts is -2, so a lookup that leaves this untouched fails the comparison.
        int32_t argc = -2;
        uint8_t flag = 0;
        Code_Function_Get(i, &name, &function, &argc, &flag);
        EXPECT_STREQ(name, names[i]) << i;
        EXPECT_EQ(argc, counts[i]) << names[i];
        EXPECT_NE(function, nullptr) << names[i];
    }
}

TEST_F(BufferFiles, ADeletedIdIsRefusedByEveryBuiltInThatTakesOne) {
    // The id is a real one whose buffer is then deleted, so the calls below meet a slot that was
    // once in use and not merely a number out of range.
    const int32_t id = Buffer_Create(8, eBuffer_Fixed, 1);
    Call("buffer_delete", {Real(id)});
    EXPECT_EQ(Buffer_Get(id), nullptr);
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        double result;
        const char* message;
    };
    // The refusal value differs between built-ins: 0 for buffer_read, -1 for buffer_write, -999
    // for buffer_poke. buffer_copy gets the deleted id as both source and destination and still
    // names the source, so that check comes before the one for copying a buffer onto itself.
    const Case cases[] = {
        {"buffer_write", {Real(id), Real(1), Real(1)}, -1, "Illegal Buffer Index"},
        {"buffer_read", {Real(id), Real(1)}, 0, "Illegal Buffer Index"},
        {"buffer_poke", {Real(id), Real(0), Real(1), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_peek", {Real(id), Real(0), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_seek", {Real(id), Real(0), Real(0)}, -1, "Illegal Buffer Index"},
        {"buffer_save", {Real(id), String("a.bin")}, 0, "Illegal Buffer Index"},
        {"buffer_save_ext", {Real(id), String("a.bin"), Real(0), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_load_ext", {Real(id), String("a.bin"), Real(0)}, -999, "Illegal Buffer Index"},
        {"buffer_load_partial", {Real(id), String("a.bin"), Real(0), Real(1), Real(0)}, -999, "Illegal Buffer Index"},
        {"buffer_save_async", {Real(id), String("a.bin"), Real(0), Real(1)}, -1, "Illegal Buffer Index"},
        {"buffer_load_async", {Real(id), String("a.bin"), Real(0), Real(1)}, -1, "Illegal Buffer Index"},
        {"buffer_copy", {Real(id), Real(0), Real(1), Real(id), Real(0)}, 0, "Illegal Source Buffer Index"},
        {"buffer_fill", {Real(id), Real(0), Real(1), Real(1), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_get_size", {Real(id)}, -1, "Illegal Buffer Index"},
        {"buffer_tell", {Real(id)}, -1, "Illegal Buffer Index"},
        {"buffer_resize", {Real(id), Real(4)}, -999, "Illegal Buffer Index"},
        {"buffer_md5", {Real(id), Real(0), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_sha1", {Real(id), Real(0), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_base64_encode", {Real(id), Real(0), Real(1)}, -999, "Illegal Buffer Index"},
        {"buffer_base64_decode_ext", {Real(id), String("QQ=="), Real(0)}, -999, "Illegal Buffer Index"},
        {"buffer_get_address", {Real(id)}, -999, "buffer_get_address: Illegal Buffer Index"},
        // Quiet ones.
        {"buffer_delete", {Real(id)}, -999, ""},
        {"buffer_exists", {Real(id)}, 0, ""},
        {"buffer_get_type", {Real(id)}, -1, ""},
        {"buffer_get_alignment", {Real(id)}, -1, ""},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args;
        for (const ScriptValue& a : c.args) {
            // The call frees what it is given, while the table must keep its strings until the
            // loop below frees them. Each argument is therefore copied into a fresh undefined
            // value, and the copy is handed over.
            ScriptValue copy = Undefined();
            Value_CopyAssign(&copy, &a);
            args.push_back(copy);
        }
        EXPECT_EQ(CallReal(c.name, std::move(args)), c.result) << c.name;
        EXPECT_EQ(errors.Take(), c.message) << c.name;
    }
    for (const Case& c : cases)
        for (ScriptValue a : c.args) Value_Free(&a);
    // The refused buffer_save_async and buffer_load_async rows must not use up a request id.
    EXPECT_EQ(Async_PeekNextId(), 0) << "no request was started";
}

TEST_F(BufferFiles, WholeFilesSaveAndLoadThroughTheSaveArea) {
    const int32_t id = BufferOf("hello world");
    // buffer_save also answers 0 for a deleted id, so this result alone does not show success. The
    // files read back below do.
    EXPECT_EQ(CallReal("buffer_save", {Real(id), String("all.bin")}), 0);
    // Offset 6 and size 3 pick bytes 6 to 8 of "hello world", which are "wor".
    Call("buffer_save_ext", {Real(id), String("part.bin"), Real(6), Real(3)});
    EXPECT_EQ(ReadBytes(folders.save + "all.bin"), "hello world");
    EXPECT_EQ(ReadBytes(folders.save + "part.bin"), "wor");

    const double loaded = CallReal("buffer_load", {String("all.bin")});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(BytesOf(int32_t(loaded)), "hello world");
    // The loaded buffer can grow, although nothing in the call asked for a type.
    EXPECT_EQ(CallReal("buffer_get_type", {Real(loaded)}), eBuffer_Grow);
    // A bundle file is read when the save area has none.
    WriteBytes(folders.game + "/bundled.bin", "ABCDEFGH");
    const int32_t target = BufferOf("............");
    // The 8 bytes land at offsets 2 to 9 of the 12-byte target. The two dots on each side show
    // that nothing else was touched.
    Call("buffer_load_ext", {Real(target), String("bundled.bin"), Real(2)});
    EXPECT_EQ(BytesOf(target), "..ABCDEFGH..");
    // Reads 5 bytes from file offset 6, "world", to buffer offset 0. They replace "..ABC" and
    // leave "DEFGH.." in place.
    Call("buffer_load_partial", {Real(target), String("all.bin"), Real(6), Real(5), Real(0)});
    EXPECT_EQ(BytesOf(target), "worldDEFGH..");
    EXPECT_EQ(errors.Take(), "");

    // A missing file or a web address takes no id.
    const int32_t next = Buffer_AllocSlot();
    for (const char* name : {"missing.bin", "http://example.com/a.bin", "https://example.com/a.bin"}) {
        EXPECT_EQ(CallReal("buffer_load", {String(name)}), -1) << name;
        EXPECT_EQ(errors.Take(), "Cannot load buffer file") << name;
        // The slot fetched before the loop must still have no buffer, so a failed load does not
        // leave a half-made one behind.
        EXPECT_EQ(Buffer_Get(next), nullptr) << name;
    }
}

TEST_F(BufferFiles, AnAsynchronousSaveWritesTheBytesOfTheCallAtTheNextDrain) {
    const int32_t id = BufferOf("0123456789");
    // Offset 2 and size 4 select "2345". The byte changed afterwards is the first of that range,
    // so a save that read the buffer at the drain would write "X345".
    const double request = CallReal("buffer_save_async", {Real(id), String("later.bin"), Real(2), Real(4)});
    EXPECT_EQ(request, 0);
    Buffer_Get(id)->data[2] = 'X';  // later changes do not reach the file
    EXPECT_EQ(ReadBytes(folders.save + "default/later.bin"), "") << "nothing is written before the drain";
    EXPECT_EQ(Drain(), std::vector<std::string>{"72 id=0 status=1 error=0"});
    // A save made outside a group goes into the "default" folder of the save area, while
    // buffer_save writes straight to its top.
    EXPECT_EQ(ReadBytes(folders.save + "default/later.bin"), "2345");
    // A request is reported once; the next drain has nothing left to raise.
    EXPECT_EQ(Drain(), std::vector<std::string>{});
}

TEST_F(BufferFiles, AGroupSavesEveryFileIntoItsFolderWithOneRequest) {
    const int32_t a = BufferOf("alpha");
    const int32_t b = BufferOf("beta");
    Call("buffer_async_group_begin", {String("slot1")});
    // Inside a group the single calls answer -1 because the request id comes from
    // buffer_async_group_end. A refused call gives -1 too, so the empty error text at the end is
    // what shows that both were accepted. Size -1 saves the whole buffer, here 5 bytes.
    EXPECT_EQ(CallReal("buffer_save_async", {Real(a), String("a.sav"), Real(0), Real(-1)}), -1);
    EXPECT_EQ(CallReal("buffer_save_async", {Real(b), String("b.sav"), Real(0), Real(4)}), -1);
    EXPECT_EQ(CallReal("buffer_async_group_end", {}), 0);
    // Two files, but one request and so one event.
    EXPECT_EQ(Drain(), std::vector<std::string>{"72 id=0 status=1 error=0"});
    EXPECT_EQ(ReadBytes(folders.save + "slot1/a.sav"), "alpha");
    EXPECT_EQ(ReadBytes(folders.save + "slot1/b.sav"), "beta");
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(BufferFiles, AGroupLoadFillsItsBuffersAndReportsAMissingFile) {
    // The three files cover three outcomes: one.sav is in the group's folder, two.sav lies only at
    // the top of the save area, and three.sav does not exist.
    WriteBytes(folders.save + "slot2/one.sav", "first");
    WriteBytes(folders.save + "two.sav", "second");  // found by its name alone
    const int32_t one = BufferOf("-----");
    // Starts at size 0 and has to grow to 6 bytes to take "second".
    const int32_t two = BufferOf("");
    const int32_t three = BufferOf("xyz");
    Call("buffer_async_group_begin", {String("slot2")});
    Call("buffer_load_async", {Real(one), String("one.sav"), Real(0), Real(-1)});
    Call("buffer_load_async", {Real(two), String("two.sav"), Real(0), Real(-1)});
    Call("buffer_load_async", {Real(three), String("three.sav"), Real(0), Real(-1)});
    // Starts just before the group ends, so the log holds what ending the group writes about its
    // files.
    ConsoleCapture console;
    const double request = CallReal("buffer_async_group_end", {});
    const std::string log = console.Take();
    EXPECT_EQ(request, 0);
    EXPECT_NE(log.find("LOAD: checking file three.sav\n"), std::string::npos) << log;
    // The missing file is counted too: 3 files, none of them from the bundle.
    EXPECT_NE(log.find("LOAD: numFiles 3, numBundleFiles 0\n"), std::string::npos) << log;
    EXPECT_EQ(BytesOf(one), "-----") << "read at the drain";
    // One missing file gives the whole group status 0, yet the two files that were found are still
    // loaded, as the checks below show. The buffer of the missing file keeps its old bytes.
    EXPECT_EQ(Drain(), std::vector<std::string>{"72 id=0 status=0 error=0"});
    EXPECT_EQ(BytesOf(one), "first");
    EXPECT_EQ(BytesOf(two), "second");
    EXPECT_EQ(BytesOf(three), "xyz");
}

TEST_F(BufferFiles, ABufferDeletedBeforeTheDrainIsNotWrittenTo) {
    // The file does exist, so status 0 below comes from the deleted buffer and not from a failed
    // read.
    WriteBytes(folders.save + "default/data.sav", "payload");
    const int32_t id = BufferOf("....");
    Call("buffer_load_async", {Real(id), String("data.sav"), Real(0), Real(-1)});
    Call("buffer_delete", {Real(id)});
    EXPECT_EQ(Drain(), std::vector<std::string>{"72 id=0 status=0 error=0"});
}

TEST_F(BufferFiles, GroupsAreRefusedWhenMisused) {
    const int32_t id = BufferOf("abc");
    // One file is only in the game folder and the other only in the save area, which is what the
    // last group below needs to mix the two sources.
    WriteBytes(folders.game + "/inbundle.sav", "b");
    WriteBytes(folders.save + "insave.sav", "s");
    struct Step {
        const char* name;
        std::vector<ScriptValue> args;
        double result;
        const char* message;
    };
    // The steps form one sequence and share the group state, so their order matters: each expected
    // result depends on which group the earlier steps left open and what it holds.
    std::vector<Step> steps;
    steps.push_back({"buffer_async_group_end", {}, -1, "no matching buffer_group_begin"});
    // A refused name opens no group. Otherwise the begin with "g" further down would report a
    // second group.
    steps.push_back({"buffer_async_group_begin", {String("has space")}, -999,
                     "Group name should not contain whitespace or slash characters."});
    steps.push_back({"buffer_async_group_begin", {String("a/b")}, -999,
                     "Group name should not contain whitespace or slash characters."});
    steps.push_back({"buffer_async_group_begin", {String("g")}, -999, ""});
    steps.push_back({"buffer_async_group_begin", {String("h")}, -999, "only one buffer group at a time"});
    // Ending an empty group is an error but still closes it, as the next begin succeeds.
    steps.push_back({"buffer_async_group_end", {}, -1, "no content in group to save"});
    steps.push_back({"buffer_async_group_begin", {String("g")}, -999, ""});
    steps.push_back({"buffer_load_async", {Real(id), String("inbundle.sav"), Real(0), Real(-1)}, -1, ""});
    // The group already holds a load, so this save is refused and not added.
    steps.push_back({"buffer_save_async", {Real(id), String("x.sav"), Real(0), Real(-1)}, -1,
                     "mixing async save and loads in the same group"});
    // The group stays open; its loads go first.
    steps.push_back({"buffer_async_group_end", {}, 0, ""});
    steps.push_back({"buffer_async_group_begin", {String("g")}, -999, ""});
    // Both loads are accepted here. Mixing bundle and save files is found only when the group
    // ends, which then gives no request id.
    steps.push_back({"buffer_load_async", {Real(id), String("inbundle.sav"), Real(0), Real(-1)}, -1, ""});
    steps.push_back({"buffer_load_async", {Real(id), String("insave.sav"), Real(0), Real(-1)}, -1, ""});
    steps.push_back({"buffer_async_group_end", {}, -1, "Do not mix buffer loads from bundle and savedata in one group."});
    ConsoleCapture console;
    for (Step& s : steps) {
        // Each step runs once, so its arguments can be moved into the call and freed there without
        // a copy.
        EXPECT_EQ(CallReal(s.name, std::move(s.args)), s.result) << s.name;
        EXPECT_EQ(errors.Take(), s.message) << s.name;
    }
}

TEST_F(BufferFiles, GroupOptionsAnswerForTheDialogOptionsOnly) {
    struct Case {
        const char* option;
        ScriptValue value;
        double result;
    };
    // Only the first three options answer 1. The next three answer 0 although they are known, so 0
    // does not mean that a value was dropped: savepadindex 2 is stored all the same. Names are
    // case-sensitive, which makes "ShowDialog" unknown.
    Case cases[] = {
        {"subtitle", String("Saving"), 1}, {"slottitle", String("Slot 1"), 1}, {"showdialog", Real(1), 1},
        {"savepadindex", Real(2), 0},      {"saveslotsize", Real(64), 0},      {"temprloc", String("/tmp/x"), 0},
        {"ShowDialog", Real(1), 0},        {"bogus", Real(1), 0},
    };
    ConsoleCapture console;
    for (Case& c : cases) EXPECT_EQ(CallReal("buffer_async_group_option", {String(c.option), c.value}), c.result);
    const std::string log = console.Take();
    // Compares the whole log, so a known option that printed anything would fail here as well.
    EXPECT_EQ(log,
              "unknown option ShowDialog passed to F_BUFFER_Async_Group_Option\n"
              "unknown option bogus passed to F_BUFFER_Async_Group_Option\n");
    const BufferGroupOptions& o = Buffer_AsyncGroupOptions();
    EXPECT_EQ(o.subtitle, "Saving");
    EXPECT_EQ(o.slotTitle, "Slot 1");
    EXPECT_TRUE(o.showDialog);
    EXPECT_EQ(o.savePadIndex, 2);
    EXPECT_EQ(o.saveSlotSize, 64);
    // The temprloc option was accepted without a message, but its path must not join the places
    // that may be written to.
    EXPECT_FALSE(PathList_ContainsPrefix(PathList::AllowedWrite, "/tmp/x/file")) << "writes stay in the save area";
}

// Vertex buffer 0: four vertices of 4 bytes; 1 is frozen; 2 is empty; 3 has a format id that
// names no format.
const uint8_t kVertices[16] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
// Returning false means that there is no such vertex buffer, which is why the refusal rows below
// use id 9. Id 2 differs from id 0 only by the 0 in the second field, id 1 only by the frozen flag
// and id 3 only by the 0 in the last field, so each one triggers a single refusal.
bool FakeVertexBuffers(int32_t id, BufferVertexSource* out) {
    if (id < 0 || id > 3) return false;
    *out = BufferVertexSource{kVertices, id == 2 ? 0 : 4, id == 1, 7, id == 3 ? 0 : 4};
    return true;
}

TEST_F(BufferFiles, VertexBuffersCopyIntoBuffers) {
    // With no lookup installed, even id 0 counts as missing and gets the same message as an
    // unknown id.
    EXPECT_EQ(CallReal("buffer_create_from_vertex_buffer", {Real(0), Real(eBuffer_Fixed), Real(1)}), -1);
    EXPECT_EQ(errors.Take(), "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.");
    Buffer_SetVertexBufferLookup(FakeVertexBuffers);

    // Four vertices of 4 bytes give a buffer of 16 bytes.
    const double whole = CallReal("buffer_create_from_vertex_buffer", {Real(0), Real(eBuffer_Grow), Real(1)});
    ASSERT_GE(whole, 0);
    EXPECT_EQ(BytesOf(int32_t(whole)), std::string(reinterpret_cast<const char*>(kVertices), 16));
    // Start vertex 2 and count 5 run past the end. Only vertices 2 and 3 remain, so the buffer
    // gets 2 * 4 = 8 bytes.
    const double part =
        CallReal("buffer_create_from_vertex_buffer_ext", {Real(0), Real(eBuffer_Fixed), Real(1), Real(2), Real(5)});
    ASSERT_GE(part, 0);
    EXPECT_EQ(BytesOf(int32_t(part)), std::string("\3\3\3\3\4\4\4\4")) << "the count is cut to what remains";
    // Copies one vertex, number 1, to byte offset 2. Bytes 2 to 5 become 2 and the bytes around
    // them stay.
    Call("buffer_copy_from_vertex_buffer", {Real(0), Real(1), Real(1), Real(part), Real(2)});
    EXPECT_EQ(BytesOf(int32_t(part)), std::string("\3\3\2\2\2\2\4\4"));
    EXPECT_EQ(errors.Take(), "");

    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* message;
    };
    // Each row spoils one argument and keeps the others valid, so the message shows which check
    // refused the call.
    std::vector<Case> cases;
    const char* c = "buffer_create_from_vertex_buffer";
    const char* e = "buffer_create_from_vertex_buffer_ext";
    const char* k = "buffer_copy_from_vertex_buffer";
    cases.push_back({c, {Real(9), Real(0), Real(1)}, "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."});
    cases.push_back({c, {Real(1), Real(0), Real(1)}, "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer."});
    cases.push_back({c, {Real(2), Real(0), Real(1)}, "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer."});
    cases.push_back({c, {Real(0), Real(0), Real(0)}, "buffer_create_from_vertex_buffer: Illegal alignment size"});
    cases.push_back({e, {Real(9), Real(0), Real(1), Real(0), Real(1)}, "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist."});
    cases.push_back({e, {Real(0), Real(0), Real(2000), Real(0), Real(1)}, "buffer_create_from_vertex_buffer_ext: Illegal alignment size"});
    cases.push_back({e, {Real(0), Real(0), Real(1), Real(0), Real(0)}, "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid."});
    // The vertices are numbered 0 to 3, so 4 is the first start that is out of range.
    cases.push_back({e, {Real(0), Real(0), Real(1), Real(4), Real(1)}, "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."});
    cases.push_back({e, {Real(3), Real(0), Real(1), Real(0), Real(1)}, "buffer_create_from_vertex_buffer_ext: vertex format is invalid."});
    cases.push_back({k, {Real(9), Real(0), Real(1), Real(whole), Real(0)}, "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index"});
    cases.push_back({k, {Real(1), Real(0), Real(1), Real(whole), Real(0)}, "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer."});
    cases.push_back({k, {Real(2), Real(0), Real(1), Real(whole), Real(0)}, "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer."});
    // A count of -1 is refused here, whereas a size of -1 in the asynchronous calls stands for the
    // whole range.
    cases.push_back({k, {Real(0), Real(0), Real(-1), Real(whole), Real(0)}, "buffer_copy_from_vertex_buffer: Specified number of verts invalid."});
    cases.push_back({k, {Real(0), Real(-1), Real(1), Real(whole), Real(0)}, "buffer_copy_from_vertex_buffer: Specified start vertex out of range."});
    cases.push_back({k, {Real(3), Real(0), Real(1), Real(whole), Real(0)}, "buffer_copy_from_vertex_buffer: vertex format is invalid."});
    // No buffer has id 40, so here the vertex buffer is good and the destination is at fault.
    cases.push_back({k, {Real(0), Real(0), Real(1), Real(40), Real(0)}, "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index"});
    const int32_t next = Buffer_AllocSlot();
    for (Case& x : cases) {
        const std::string tag = x.message;
        // The result is ignored; the message checked next and the empty slot after the loop carry
        // the test.
        Call(x.name, std::move(x.args));
        EXPECT_EQ(errors.Take(), tag);
    }
    EXPECT_EQ(Buffer_Get(next), nullptr) << "no refused call made a buffer";
}

}  // namespace
