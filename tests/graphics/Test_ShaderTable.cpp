// The SHDR chunk read into the shader table without a device (every shader then stays
// uncompiled as "Invalid shader"): record forms by type bit and version, empty slots, damaged
// records, and the lookup of constants by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/GameData.h"
#include "Files/Graphics/Graphics_ShaderTable.h"
#include "tests/object/Instance_TestSupport.h"
#include "tests/sprite/Sprite_TestSupport.h"
#include "tools/writer/DataWriter.h"

namespace {

// Builds small data files in memory, reads their SHDR chunk into the global shader table and
// checks the entries, the damage reports and the search by name. Two tests put a writer's output
// in bytes, overwrite a field with Patch where damage is wanted, and then call Load, which leaves
// the printed text in console and the damage report in corruption. The third creates a shader
// directly and attaches its constants by hand. Table and game data outlive a test, so the
// destructor empties both.
class ShaderTable : public ::testing::Test {
protected:
    // Members are destroyed only after this body has run, so bytes still exists while the shaders
    // are freed and the game data lets go of its pointer.
    ~ShaderTable() override {
        Shader_FreeAll();
        GameData_Set(nullptr, 0);
        GameData_ClearFailure();
    }
    // Reads the SHDR chunk of the built file; the console's text is kept.
    bool Load() {
        // Records hold offsets counted from the start of the file, so the loader needs the whole
        // file and its size, not just the chunk.
        GameData_Set(bytes.data(), uint32_t(bytes.size()));
        test::ConsoleCapture capture;
        spritetest::SecondConsoleCapture second;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = true;
        // The walk starts behind the file's own 8-byte header. Each chunk is a tag, a size and
        // that many bytes: one at 8 with size 20 puts the next at 8 + 8 + 20 = 36. A file with no
        // SHDR chunk returns true.
        for (uint32_t at = 8; at + 8 <= bytes.size();) {
            const uint32_t size = Read_U32LE(&bytes[at + 4]);
            GameChunk chunk{Read_U32LE(&bytes[at]), &bytes[at + 8], size, at + 8};
            if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "SHDR") ok = Shader_Load(chunk);
            at += 8 + size;
        }
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        console = capture.Text();
        corruption = second.Text();
        return ok;
    }
    // The offset counts from the start of the file. Call it after Build, which replaces bytes, and
    // before Load.
    void Patch(uint32_t offset, uint32_t value) { Write_U32LE(&bytes[offset], value); }

    std::vector<uint8_t> bytes;
    std::string console;
    std::string corruption;
};

}  // namespace

TEST_F(ShaderTable, RecordFormsByTypeBitAndVersion) {
    Writer::CGameDataWriter file;
    Writer::Shader& plain = file.Shaders().Add("sha_Plain");
    plain.extensionPart = false;
    plain.type = 3;
    plain.glslVertex = "vertex text";
    plain.attributes = {"in_Position"};
    file.Shaders().AddEmpty();
    Writer::Shader& one = file.Shaders().Add("sha_One");
    one.version = 1;
    one.blobs[0] = {1, 2, 3};
    one.blobs[3] = {9};
    Writer::Shader& two = file.Shaders().Add("sha_Two");
    two.blobs[1] = {4, 5};
    two.blobs[5] = {6, 7, 8};
    two.glslesFragment = "fragment text";
    bytes = file.Build();
    ASSERT_TRUE(Load()) << corruption;

    // The empty slot adds no entry: later shaders take the next index.
    ASSERT_EQ(Shader_Count(), 3);
    EXPECT_EQ(Shader_Find("sha_One"), 1);
    EXPECT_FALSE(Shader_Exists(3));
    EXPECT_EQ(Shader_Get(-1), nullptr);

    const ShaderObject* p = Shader_Get(0);
    EXPECT_STREQ(p->name, "sha_Plain");
    EXPECT_EQ(p->type, 3);
    EXPECT_STREQ(p->sources[kShaderGlslVertex], "vertex text");
    EXPECT_STREQ(p->sources[kShaderGlslFragment], "");
    ASSERT_EQ(p->attributes.size(), 1u);
    EXPECT_STREQ(p->attributes[0], "in_Position");
    for (const uint8_t* blob : p->blobs) EXPECT_EQ(blob, nullptr);

    const ShaderObject* o = Shader_Get(1);
    EXPECT_EQ(o->type, 1);
    ASSERT_NE(o->blobs[0], nullptr);
    EXPECT_EQ(std::vector<uint8_t>(o->blobs[0], o->blobs[0] + o->blobLengths[0]), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(o->blobs[1], nullptr);
    EXPECT_EQ(o->blobLengths[3], 1u);
    EXPECT_EQ(o->blobs[4], nullptr);  // the second group is read only from version 2
    // sha_One names no attributes, so these three are the writer's default; the blob offset in the
    // damage test counts on them.
    EXPECT_EQ(o->attributes.size(), 3u);

    const ShaderObject* t = Shader_Get(2);
    EXPECT_EQ(t->blobLengths[1], 2u);
    ASSERT_NE(t->blobs[5], nullptr);
    EXPECT_EQ(t->blobs[5][0], 6);
    EXPECT_STREQ(t->sources[kShaderGlslEsFragment], "fragment text");

    // Without a device nothing compiles; a shader without texts says so on the console.
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(Shader_Get(i)->error);
        EXPECT_EQ(*Shader_Get(i)->error, "Invalid shader");
    }
    EXPECT_NE(console.find("Invalid shader (is it marked as incompatible type for this target?) \"sha_Two\":\n"),
              std::string::npos)
        << console;
}

TEST_F(ShaderTable, DamagedRecordsFailTheLoad) {
    struct Case {
        const char* what;
        uint32_t field;  // offset in the first record
        uint32_t value;
        const char* report;
    };
    // Field offsets follow the record: the attribute count at 40, the names from 44, three of them
    // in 12 bytes, one more word, then the first blob's offset at 44 + 12 + 4 = 60.
    const Case cases[] = {
        {"a name outside the file", 0, 0x7FFFFFF0u, "the shader name at"},
        {"a source outside the file", 20, 0x7FFFFFF0u, "the shader source at"},
        {"an attribute count past the file", 40, 0x40000000u, "the shader attribute count"},
        {"an attribute name outside the file", 44, 0x7FFFFFF0u, "the shader attribute at"},
        {"a blob outside the file", 44 + 12 + 4, 0x7FFFFFF0u, "a shader data block at"},
    };
    for (const Case& c : cases) {
        Writer::CGameDataWriter file;
        // The one-byte blob gives the last case a data block whose offset can be damaged.
        file.Shaders().Add("sha_One").blobs[0] = {1};
        bytes = file.Build();
        Patch(file.RecordOffset("SHDR", 0) + c.field, c.value);
        GameData_ClearFailure();
        EXPECT_FALSE(Load()) << c.what;
        EXPECT_NE(corruption.find(std::string("Corrupt game data in SHDR: ") + c.report), std::string::npos)
            << c.what << ": " << corruption;
    }
    // A record offset past the file.
    Writer::CGameDataWriter file;
    file.Shaders().Add("sha_One");
    bytes = file.Build();
    // This is the second word of the chunk's data, the first record's offset. The new value still
    // lies inside the file, but leaves 8 bytes for a record whose fields reach beyond byte 60.
    Patch(file.ChunkOffset("SHDR") + 12, uint32_t(bytes.size()) - 8);
    GameData_ClearFailure();
    EXPECT_FALSE(Load());
    EXPECT_NE(corruption.find("runs past the end of the file"), std::string::npos) << corruption;
}

TEST_F(ShaderTable, ConstantsAreFoundByTheirUnderscoredNameFirst) {
    const char* sources[8] = {};
    ShaderObject* shader = Shader_Create("sha_Lookup", 1, sources, nullptr, nullptr, {});
    EXPECT_EQ(Shader_GetUniform(shader, "u_Value"), -1);  // not compiled
    // Attaching an empty compiled part by hand lets the lookup run with no driver involved.
    shader->compiled = std::make_unique<CompiledShader>();
    auto add = [&](const char* name, int32_t reg) {
        ShaderConstant c;
        c.name = name;
        c.registerIndex = reg;
        shader->compiled->constants.push_back(c);
    };
    add("qv_AmbientColour", 4);
    add("_qv_AmbientColour", 7);
    add("u_Value", 2);
    // GetUniform gives the position in the constants, GetSamplerIndex the register. The
    // underscored entry wins although it was added later: position 1 and register 7, not 0 and 4.
    // u_Value has no such twin and is found under its plain name.
    EXPECT_EQ(Shader_GetUniform(shader, "qv_AmbientColour"), 1);
    EXPECT_EQ(Shader_GetSamplerIndex(shader, "qv_AmbientColour"), 7);
    EXPECT_EQ(Shader_GetUniform(shader, "u_Value"), 2);
    EXPECT_EQ(Shader_GetSamplerIndex(shader, "u_Value"), 2);
    EXPECT_EQ(Shader_GetUniform(shader, "U_VALUE"), -1);
    EXPECT_EQ(Shader_GetSamplerIndex(shader, "missing"), -1);
    EXPECT_EQ(Shader_Find("sha_lookup"), -1);
    EXPECT_EQ(Shader_Find("sha_Lookup"), 0);
}
