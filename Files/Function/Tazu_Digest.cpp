// Base64 texts and MD5 and SHA-1 digests of texts and files, as lower-case hexadecimal.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Utf8.h"
#include "Files/Buffer/Buffer_Main.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Function/Tazu_Functions.h"
#include "Files/IO/IO_VFile.h"
#include "Files/Support/LoadSave.h"
#include "Files/Math/Math_Digest.h"
#include "Files/Support/Support_Base64.h"

namespace {

// Replaces a null text by an empty one, so the callers can go straight to strlen, a file lookup or
// the decoder.
const char* TextArg(ScriptValue* args) {
    const char* text = Arg_String(args, 0);
    return text ? text : "";
}

// Each character decoded from UTF-8 as one 16-bit unit, low byte first, without a terminator.
std::vector<uint8_t> Utf16Bytes(const char* text) {
    std::vector<uint8_t> bytes;
    const char* p = text;
    while (*p) {
        // Utf8_Next also moves p on, which is what ends the loop. U+00E9, two bytes in UTF-8,
        // becomes the bytes E9 00.
        const uint16_t unit = Utf8_Next(p);
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return bytes;
}

// Md5 and Sha1 offer the same Feed and Text, which is all the templates below rely on. The
// constructor readies the context, Feed may be called repeatedly, and Text closes the digest, so
// it comes last and once.
struct Md5 {
    Md5Context c;
    Md5() { Md5_Init(&c); }
    void Feed(const void* bytes, uint32_t n) { Md5_Update(&c, bytes, n); }
    std::string Text() {
        Md5_Final(&c);
        // 16 digest bytes make 32 hexadecimal digits, plus the terminator.
        char text[33];
        Md5_ToText(&c, text);
        return text;
    }
};

struct Sha1 {
    Sha1Context c;
    Sha1() { Sha1_Reset(&c); }
    void Feed(const void* bytes, uint32_t n) { Sha1_Input(&c, bytes, n); }
    std::string Text() {
        if (!Sha1_Result(&c)) return "";
        // 20 digest bytes make 40 digits, plus the terminator.
        char text[41];
        Sha1_ToText(&c, text);
        return text;
    }
};

// A file of the save area (read in pieces of 2,048 bytes, the length measured first), else of the
// bundle (its whole buffer at once); false when neither holds it or it cannot be opened.
template <typename Digest>
bool DigestFile(const char* name, Digest* digest) {
    // Once the save area holds the name the bundle is no longer tried: a save file that cannot be
    // opened gives false.
    if (LoadSave_SaveFileExists(name)) {
        const std::string path = save_path_resolve(name);
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return false;
        fseek(f, 0, SEEK_END);
        long remaining = ftell(f);
        fseek(f, 0, SEEK_SET);
        uint8_t chunk[2048];
        // Reads no further than the measured length, even if the file grows meanwhile. 5,000 bytes
        // are fed as 2,048, 2,048 and 904, which gives the same digest as one piece.
        while (remaining > 0) {
            const size_t want = remaining < long(sizeof chunk) ? size_t(remaining) : sizeof chunk;
            const size_t got = fread(chunk, 1, want, f);
            // If the file turns out shorter than measured, remaining would stay above 0 and the
            // loop would not end without this.
            if (got == 0) break;
            digest->Feed(chunk, uint32_t(got));
            remaining -= long(got);
        }
        fclose(f);
        return true;
    }
    if (!LoadSave_BundleFileExists(name)) return false;
    VFile* file = VFile_Open(name, "rb");
    if (!file) return false;
    // A file without a buffer feeds nothing yet still counts as found, so it yields the digest of
    // empty data.
    if (file->buffer) digest->Feed(file->buffer->data, uint32_t(file->buffer->size));
    VFile_Close(file);
    return true;
}

template <typename Digest>
void FileResult(ScriptValue* result, ScriptValue* args) {
    Digest d;
    // A file that is not found gives "", which a script can tell from an empty file, whose digest
    // is a full text. The temporary string from Text lives until the whole call is over, so its
    // pointer is valid for Value_MakeString.
    Value_MakeString(result, DigestFile(TextArg(args), &d) ? d.Text().c_str() : "");
}

template <typename Digest>
void BytesResult(ScriptValue* result, const void* bytes, size_t n) {
    Digest d;
    d.Feed(bytes, uint32_t(n));
    Value_MakeString(result, d.Text().c_str());
}

}  // namespace

TAZU_FN(F_Base64Encode) {
    const char* text = TextArg(args);
    const size_t n = strlen(text);
    // Base64 writes 4 characters for each 3 bytes begun, and this leaves at least one zero after
    // them: 4 bytes need 8 characters and get 9 places, 1 byte needs 4 and gets 5.
    std::vector<char> out(4 * n / 3 + 4, 0);
    Base64_Encode(text, int32_t(n), out.data());
    Value_MakeString(result, out.data());
}

TAZU_FN(F_Base64Decode) {
    const char* text = TextArg(args);
    const size_t n = strlen(text);
    // Four characters decode to at most 3 bytes, so 8 characters need 6 places and get 10. The
    // zeros left over end the text, and the result is read as C text, so it stops at the first
    // zero byte decoded.
    std::vector<char> out(n * 3 / 4 + 4, 0);
    Base64_Decode(text, int32_t(out.size()), out.data(), true);
    Value_MakeString(result, out.data());
}

TAZU_FN(F_Md5StringUtf8) {
    const char* text = TextArg(args);
    BytesResult<Md5>(result, text, strlen(text));
}
// Gives a different digest from the UTF-8 form even for plain ASCII: "A" is fed as 41 00 here and
// as 41 there.
TAZU_FN(F_Md5StringUnicode) {
    const std::vector<uint8_t> bytes = Utf16Bytes(TextArg(args));
    BytesResult<Md5>(result, bytes.data(), bytes.size());
}
TAZU_FN(F_Md5File) { FileResult<Md5>(result, args); }
TAZU_FN(F_Sha1StringUtf8) {
    const char* text = TextArg(args);
    BytesResult<Sha1>(result, text, strlen(text));
}
TAZU_FN(F_Sha1StringUnicode) {
    const std::vector<uint8_t> bytes = Utf16Bytes(TextArg(args));
    BytesResult<Sha1>(result, bytes.data(), bytes.size());
}
TAZU_FN(F_Sha1File) { FileResult<Sha1>(result, args); }

void Tazu_RegisterDigestFunctions() {
    static const TazuRow kRows[] = {
        {"base64_encode", F_Base64Encode, 1, 0},
        {"base64_decode", F_Base64Decode, 1, 0},
        {"md5_string_utf8", F_Md5StringUtf8, 1, 0},
        {"md5_string_unicode", F_Md5StringUnicode, 1, 0},
        {"md5_file", F_Md5File, 1, 0},
        {"sha1_string_utf8", F_Sha1StringUtf8, 1, 0},
        {"sha1_string_unicode", F_Sha1StringUnicode, 1, 0},
        {"sha1_file", F_Sha1File, 1, 0},
    };
    Tazu_RegisterRows(kRows);
}
