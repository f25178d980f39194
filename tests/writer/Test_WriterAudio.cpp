// SOND, AGRP, AUDO and EXTN records, and an audio group file.
#include <gtest/gtest.h>

#include "tests/writer/FileView.h"
#include "tools/writer/DataWriter.h"

using Writer::CGameDataWriter;

TEST(WriterAudio, SoundRecordIs36Bytes) {
    CGameDataWriter file;
    Writer::Sound& s = file.Sounds().Add("snd_Track1");
    s.flags = 100;
    s.fileType = ".ogg";
    s.fileName = "snd_Track1.ogg";
    s.effects = 3;
    s.volume = 0.5f;
    s.pan = -1.0f;
    s.group = 2;
    s.audioIndex = 4;
    // A second sound with nothing set gives the distance between records and shows the defaults.
    file.Sounds().Add();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t r = v.Record("SOND", 0);
    // Nine fields of four bytes, at offsets 0 to 32. Texts are stored as references, so the record
    // size does not depend on their length.
    EXPECT_EQ(v.Record("SOND", 1) - r, 36u);
    EXPECT_EQ(v.StrAt(r), "snd_Track1");
    EXPECT_EQ(v.U32(r + 4), 100u);
    EXPECT_EQ(v.StrAt(r + 8), ".ogg");
    EXPECT_EQ(v.StrAt(r + 12), "snd_Track1.ogg");
    EXPECT_EQ(v.U32(r + 16), 3u);
    EXPECT_EQ(v.F32(r + 20), 0.5f);
    EXPECT_EQ(v.F32(r + 24), -1.0f);
    EXPECT_EQ(v.I32(r + 28), 2);
    EXPECT_EQ(v.I32(r + 32), 4);

    const uint32_t fresh = v.Record("SOND", 1);
    // The default name carries the sound's index, which is 1 for the second one.
    EXPECT_EQ(v.StrAt(fresh), "sound1");
    EXPECT_EQ(v.U32(fresh + 4), 101u);
    EXPECT_EQ(v.StrAt(fresh + 12), "sound1.wav");
    EXPECT_EQ(v.F32(fresh + 20), 1.0f);
}

TEST(WriterAudio, GroupsAndAudioEntries) {
    CGameDataWriter file;
    for (const char* name : {"audiogroup_default", "ag_sounds", "ag_music"}) file.AudioGroups().Add(name);
    file.Audio().Add().bytes = {'R', 'I', 'F', 'F', 1};
    // Takes up an index without any data, so the entry after it is still number 2.
    file.Audio().AddEmpty();
    file.Audio().Add().bytes = {'O', 'g', 'g', 'S'};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    EXPECT_EQ(v.U32(v.Find("AGRP").payload), 3u);
    EXPECT_EQ(v.StrAt(v.Record("AGRP", 2)), "ag_music");
    // A group record is nothing but its name reference.
    EXPECT_EQ(v.Record("AGRP", 1) - v.Record("AGRP", 0), 4u);

    const uint32_t first = v.Record("AUDO", 0), third = v.Record("AUDO", 2);
    // An entry is its length followed by the bytes themselves.
    EXPECT_EQ(v.U32(first), 5u);
    EXPECT_EQ(v.U8(first + 4), 'R');
    EXPECT_EQ(v.U8(first + 8), 1);
    // Past the count and the first offset lies the offset of entry 1; an empty entry has 0 there
    // and no record.
    EXPECT_EQ(v.U32(v.Find("AUDO").payload + 8), 0u);
    // The length word and 5 bytes make 9, padded to 12 so that the next entry starts on a multiple
    // of four.
    EXPECT_EQ(third, first + 12);
    EXPECT_EQ(v.U32(third), 4u);
    EXPECT_EQ(v.Tag(third + 4), "OggS");
}

TEST(WriterAudio, AudioGroupFileIsFormWithAudoFirst) {
    CGameDataWriter file;
    file.Audio().Add().bytes = {1, 2, 3, 4};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    EXPECT_EQ(v.Tag(0), "FORM");
    EXPECT_EQ(v.Tag(8), "AUDO");
    // The chunk's size leaves out two headers of 8 bytes each, the outer one and its own.
    EXPECT_EQ(v.U32(12), bytes.size() - 16);
    EXPECT_EQ(v.U32(16), 1u);
    const uint32_t entry = v.U32(20);  // counted from the start of the file
    // 16 bytes of headers, 4 for the count and 4 for the single offset.
    EXPECT_EQ(entry, 24u);
    EXPECT_EQ(v.U32(entry), 4u);
    EXPECT_EQ(v.U8(entry + 7), 4);
}

TEST(WriterAudio, ExtensionPackages) {
    CGameDataWriter file;
    Writer::ExtensionPackage& package = file.Extensions().Add("MyExtension");
    package.secondText = "second";
    // The parts nest: a package holds files, a file holds functions, and a function holds argument
    // types. Each level is written as a count followed by its items.
    Writer::ExtensionFile& dll = package.files.emplace_back();
    dll.fileName = "my.dll";
    dll.finalFunction = "my_final";
    dll.initFunction = "my_init";
    dll.kind = 1;
    Writer::ExtensionFunction& fn = dll.functions.emplace_back();
    fn.name = "my_add";
    fn.id = 3;
    fn.callType = 11;
    fn.returnType = 1;
    fn.externalName = "MyAdd";
    fn.argumentTypes = {2, 1};
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    const uint32_t p = v.Record("EXTN", 0);
    EXPECT_EQ(v.StrAt(p), "MyExtension");
    EXPECT_EQ(v.StrAt(p + 4), "second");
    // The text left unset is still a valid reference to an empty string; a reference of 0 would
    // make the reader throw.
    EXPECT_EQ(v.StrAt(p + 8), "");
    EXPECT_EQ(v.U32(p + 12), 1u);
    // The file count is at p + 12, so this is the first offset of the list after it.
    const uint32_t f = v.U32(p + 16);
    EXPECT_EQ(v.StrAt(f), "my.dll");
    EXPECT_EQ(v.StrAt(f + 4), "my_final");
    EXPECT_EQ(v.StrAt(f + 8), "my_init");
    EXPECT_EQ(v.U32(f + 12), 1u);
    EXPECT_EQ(v.U32(f + 16), 1u);
    // Same layout one level down: the function count at f + 16, then the offset of the first
    // function.
    const uint32_t g = v.U32(f + 20);
    EXPECT_EQ(v.StrAt(g), "my_add");
    EXPECT_EQ(v.U32(g + 4), 3u);
    EXPECT_EQ(v.U32(g + 8), 11u);
    EXPECT_EQ(v.U32(g + 12), 1u);
    EXPECT_EQ(v.StrAt(g + 16), "MyAdd");
    // Argument types follow their count directly as plain words, without offsets.
    EXPECT_EQ(v.U32(g + 20), 2u);
    EXPECT_EQ(v.U32(g + 24), 2u);
    EXPECT_EQ(v.U32(g + 28), 1u);
}

TEST(WriterAudio, ThisGamesEmptyExtensionChunk) {
    CGameDataWriter file;
    // Asking for the list is enough to have the chunk written, even with no package in it: just a
    // count of 0, four bytes.
    file.Extensions();
    const std::vector<uint8_t> bytes = file.Build();
    const FileView v{bytes};
    EXPECT_EQ(v.Find("EXTN").size, 4u);
    EXPECT_EQ(v.U32(v.Find("EXTN").payload), 0u);
}

TEST(WriterAudio, WavImageOfSixteenBitSamples) {
    // Samples are stored low byte first, so -2 becomes FE FF and 0x1234 becomes 34 12. The byte
    // rate is 22050 * 2 = 44100.
    const std::vector<uint8_t> wav = Writer::Audio_MakeWav({1, -2, 0x1234}, 22050, 1);
    const std::vector<uint8_t> expected = {
        'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E',              // 36 + 6 data bytes
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,                      // PCM, one channel
        0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0,                  // 22050 Hz, 44100 B/s
        'd', 'a', 't', 'a', 6, 0, 0, 0, 1, 0, 0xFE, 0xFF, 0x34, 0x12};
    EXPECT_EQ(wav, expected);
    // Byte 22 is the low byte of the channel count: 12 bytes of RIFF header, 8 of the fmt header
    // and 2 of the format code come before it.
    EXPECT_EQ(Writer::Audio_MakeWav({1, 2, 3, 4}, 44100, 2)[22], 2);
    EXPECT_THROW(Writer::Audio_MakeWav({1}, 44100, 3), std::invalid_argument);
}
