// Numbered file handles for scripts: binary files read and written byte by byte and text files
// read and written in lines, words and numbers, each held whole in memory and written back when
// closed; and the one unnumbered legacy text file on a stdio stream.
#include "Files/Function/Function_File.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_File_Builtins.h"
#include "Files/IO/IO_VFile.h"
#include "Files/Support/LoadSave.h"
#include "Files/Support/Support_FileSafety.h"
#include "Platform/MemoryManager.h"

namespace {

// Scripts hold small numbers that index two fixed tables, one for binary and one for text files,
// each with a parallel array that tells whether a slot is in use. Opening by name takes the lowest
// free slot, gets a path from the file guard and marks the slot only after the open worked, so a
// failure leaves the number free. Reads and writes then find their file through OpenBinary or
// TextHandle, which check number and state and report an error. The legacy calls take no number
// and share text slot 0 through LegacyStream.
constexpr int kHandleSlots = 32;  // handles 1 to 31; slot 0 is never handed out (text: legacy)

struct BinaryFileSlot {
    // The path the bytes were read from; for a writable file the place they go back to is
    // file->name, which can differ.
    std::string path;
    // 0 allows reading, 1 writing and 2 both. Another number opens like 2, but the byte reads and
    // writes then refuse it.
    int32_t mode = 0;
    VFile* file = nullptr;
};

struct TextFileSlot {
    std::string path;
    VFile* file = nullptr;   // handles 1 to 31
    FILE* stream = nullptr;  // the legacy file (slot 0)
};

BinaryFileSlot g_binary[kHandleSlots];
// 1 while the handle belongs to a script, 0 when it is free.
uint8_t g_binaryOpen[kHandleSlots];
TextFileSlot g_text[kHandleSlots];
// 0 is closed, 1 open for reading, 2 open for writing. Slot 0 follows the same numbers for the
// legacy stream.
int32_t g_textStatus[kHandleSlots];

constexpr const char* kTooManyFiles = "Cannot open another file (maximum exceeded).";
constexpr const char* kFailedToOpen = "ERROR!!! :: Failed to open file: %s\n";

// Expects a handle already in range. Clearing the open mark frees the number, so a script that
// kept it may later reach a newer file under it.
void CloseBinary(int handle) {
    BinaryFileSlot& slot = g_binary[handle];
    VFile_Close(slot.file);
    slot.file = nullptr;
    slot.path.clear();
    g_binaryOpen[handle] = 0;
}

// Also runs on slots that hold nothing, as F_FileTextClose and the reset do not look at the status
// first. The stream is tested because fclose must not be given null.
void CloseText(int handle) {
    TextFileSlot& slot = g_text[handle];
    VFile_Close(slot.file);
    slot.file = nullptr;
    if (slot.stream) fclose(slot.stream);
    slot.stream = nullptr;
    slot.path.clear();
    g_textStatus[handle] = 0;
}

// The lowest free handle, or 0 after reporting a full table.
int FreeBinaryHandle() {
    for (int h = 1; h < kHandleSlots; ++h) {
        if (!g_binaryOpen[h]) return h;
    }
    Error_ShowAction(kTooManyFiles, false);
    return 0;
}

// Goes by status alone and starts at 1, so 0 can mean that the table is full. The tables are
// separate: 31 text files can be open beside 31 binary ones.
int FreeTextHandle() {
    for (int h = 1; h < kHandleSlots; ++h) {
        if (g_textStatus[h] == 0) return h;
    }
    Error_ShowAction(kTooManyFiles, false);
    return 0;
}

// The open binary slot of the first argument, or null after reporting the message.
BinaryFileSlot* OpenBinary(ScriptValue* args, const char* message) {
    const int32_t h = Arg_Int32(args, 0);
    // The range is tested before the table is indexed, since the number comes straight from the
    // script.
    if (h < 1 || h >= kHandleSlots || g_binaryOpen[h] != 1) {
        Error_ShowAction(message, false);
        return nullptr;
    }
    return &g_binary[h];
}

// The text file of the first argument in the given status, or null after reporting.
VFile* TextHandle(ScriptValue* args, int32_t status) {
    const int32_t h = Arg_Int32(args, 0);
    // The status must match exactly, so a file opened for writing cannot be read through its
    // handle, nor the other way round.
    if (h < 1 || h >= kHandleSlots || g_textStatus[h] != status || !g_text[h].file) {
        Error_ShowAction(status == 1 ? "File is not opened for reading." : "File not opened for writing.", false);
        return nullptr;
    }
    return g_text[h].file;
}

// Opens the slot's text file for writing at the save path; the handle or -1.
int OpenTextForWriting(const char* name, bool append) {
    const int h = FreeTextHandle();
    if (!h) return -1;
    g_text[h].path.clear();
    const std::string path = File_SafeSavePath(name);
    if (path.empty()) {
        Console_Main().Output(kFailedToOpen, name ? name : "");
        return -1;
    }
    if (append && !LoadSave_FileExists(path.c_str())) {
        // A file shipped with the game is appended to as a copy in the save area.
        const std::string bundled = File_SafeReadPath(name);
        // When both guards give the same path there is nothing to copy.
        if (!bundled.empty() && bundled != path) {
            uint32_t size = 0;
            if (uint8_t* bytes = LoadSave_ReadFile(bundled.c_str(), &size)) {
                LoadSave_WriteSavePath(path.c_str(), bytes, size);
                MemoryManager_Free(bytes);
            }
        }
    }
    Directory_CreateForFile(path.c_str());
    g_text[h].path = path;
    // Appending opens with "a+" after the copy above is in place, so new text follows the bundled
    // text; "w" starts with an empty file.
    g_text[h].file = VFile_OpenPath(path.c_str(), append ? "a+" : "w");
    if (!g_text[h].file) {
        Console_Main().Output(kFailedToOpen, path.c_str());
        g_text[h].path.clear();
        return -1;
    }
    // Set last: the returns above leave the status at 0, and the next open is offered this slot
    // again.
    g_textStatus[h] = 2;
    return h;
}

// The legacy file: closes the old one and opens the name for writing ("w+") or appending.
void OpenLegacyForWriting(ScriptValue* args, const char* mode, const char* message) {
    const char* name = Arg_String(args, 0);
    if (!name) {
        Error_ShowAction(message, false);
        return;
    }
    // The old file is closed before the new name is checked, so a refused name or a failed open
    // also ends with no legacy file open. Only a null name leaves the old one as it was.
    CloseText(0);
    const std::string path = File_SafeSavePath(name);
    if (path.empty()) return;
    FILE* stream = LoadSave_OpenSavePath(path.c_str(), mode);
    // A stream that did not open leaves the file closed, so later writes report it.
    if (!stream) return;
    g_text[0].path = path;
    g_text[0].stream = stream;
    g_textStatus[0] = 2;
}

// Checks the direction as well as the stream: 1 for the reading calls, 2 for the writing calls.
// The caller gives the message because the wording differs between them.
FILE* LegacyStream(int32_t status, const char* message) {
    if (g_textStatus[0] != status || !g_text[0].stream) {
        Error_ShowAction(message, false);
        return nullptr;
    }
    return g_text[0].stream;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Binary files

void F_FileBinOpen(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    // Set first so that the early returns below answer with -1.
    Value_MakeReal(result, -1.0);
    const int h = FreeBinaryHandle();
    if (!h) return;
    BinaryFileSlot& slot = g_binary[h];
    // A slot counts as free by its open mark alone, so a file still attached to it is closed
    // before the pointer is replaced.
    if (slot.file) CloseBinary(h);
    const char* name = Arg_String(args, 0);
    const int32_t mode = Arg_Int32(args, 1);
    std::string path = File_SafeReadPath(name);
    // When the read guard gives no path, the save path is used, which lets a writing mode create a
    // new file.
    if (path.empty()) path = File_SafeSavePath(name);
    slot.path = path;
    // Mode 0 needs no save path, as nothing is written back.
    if (!path.empty() && mode == 0) {
        slot.file = VFile_OpenPath(path.c_str(), "rb");
    } else if (!path.empty()) {
        // Whatever the bytes were read from, they are written back to the save area.
        const std::string save = File_SafeSavePath(name);
        if (!save.empty()) {
            Directory_CreateForFile(save.c_str());
            slot.file = VFile_OpenPath(path.c_str(), mode == 1 ? "wb" : "rw");
            if (slot.file) {
                // The name in the VFile is where closing writes to, and F_FileBinRewrite reopens
                // it later. The file owns that text, so the old one is freed and replaced by a
                // fresh copy rather than by a pointer into the local string.
                Mem_Free(slot.file->name);
                slot.file->name = String_Copy(save.c_str());
            }
        }
    }
    if (!slot.file) {
        Console_Main().Output("Error opening binary file %s\n", name ? name : "");
        slot.path.clear();
        return;
    }
    slot.mode = mode;
    g_binaryOpen[h] = 1;
    Value_MakeReal(result, double(h));
}

void F_FileBinRewrite(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    BinaryFileSlot* slot = OpenBinary(args, "Trying to rewrite unopened file.");
    if (!slot) return;
    // Copied into a string before the close, because the name belongs to the file that is about to
    // go away.
    std::string target = slot->file && slot->file->name ? std::string(slot->file->name) : slot->path;
    VFile_Close(slot->file);
    slot->file = VFile_OpenPath(target.c_str(), "wb+");
    VFile_Seek(slot->file, 0, 0);
    // From here on the handle is for writing only, even if it was opened with mode 2;
    // F_FileBinReadByte reports an error on it.
    slot->mode = 1;
}

void F_FileBinClose(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (!OpenBinary(args, "Trying to close unopened file.")) return;
    CloseBinary(Arg_Int32(args, 0));
}

void F_FileBinSeek(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    BinaryFileSlot* slot = OpenBinary(args, "File is not opened.");
    // The last argument is the origin, numbered as for fseek: 0 is the start, 1 the current
    // position, 2 the end.
    if (slot) VFile_Seek(slot->file, Arg_Int32(args, 1), 0);
}

void F_FileBinSize(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    BinaryFileSlot* slot = OpenBinary(args, "File is not opened.");
    if (!slot) return;
    // The size is the position that a seek to the end returns. The old position is put back
    // afterwards: at byte 3 of a 10-byte file the result is 10 and the next read still starts at
    // byte 3.
    const int32_t at = VFile_Tell(slot->file);
    const int32_t size = VFile_Seek(slot->file, 0, 2);
    VFile_Seek(slot->file, at, 0);
    Value_MakeReal(result, double(size));
}

void F_FileBinPosition(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    BinaryFileSlot* slot = OpenBinary(args, "File is not opened.");
    if (slot) Value_MakeReal(result, double(VFile_Tell(slot->file)));
}

void F_FileBinReadByte(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    BinaryFileSlot* slot = OpenBinary(args, "File is not opened.");
    if (!slot) return;
    uint8_t byte = 0;
    const bool readable = slot->mode == 0 || slot->mode == 2;
    // The tests run from left to right, so a file that may not be read is not touched. A failed
    // read reports an error and gives 0.
    if (!slot->file || slot->path.empty() || !readable || VFile_Read(&byte, 1, 1, slot->file) != 1) {
        Error_ShowAction("Error reading byte.", false);
        byte = 0;
    }
    Value_MakeReal(result, double(byte));
}

void F_FileBinWriteByte(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    BinaryFileSlot* slot = OpenBinary(args, "File is not opened.");
    // Writing to a file opened with mode 0 does nothing and reports nothing, unlike a read in the
    // wrong mode.
    if (!slot || (slot->mode != 1 && slot->mode != 2)) return;
    // Keeps the low 8 bits: 300 is written as 44 and -1 as 255.
    const uint8_t byte = uint8_t(Arg_Int32(args, 1) & 0xFF);
    VFile_Write(&byte, 1, 1, slot->file);
}

// ---------------------------------------------------------------------------------------------
// Text files

void F_FileTextOpenFromString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    const int h = FreeTextHandle();
    if (!h) return;
    g_text[h].path.clear();
    const char* text = Arg_String(args, 0);
    if (!text) {
        Console_Main().Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    g_text[h].file = VFile_OpenMemory(text, int32_t(strlen(text)));
    // A label, not a path; the text is read from memory and no file stands behind it.
    g_text[h].path = "FileFromString";
    g_textStatus[h] = 1;
    Value_MakeReal(result, double(h));
}

void F_FileTextOpenRead(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, -1.0);
    const int h = FreeTextHandle();
    if (!h) return;
    g_text[h].path.clear();
    const char* name = Arg_String(args, 0);
    const std::string path = File_SafeReadPath(name);
    if (path.empty()) {
        Console_Main().Output(kFailedToOpen, name ? name : "");
        return;
    }
    g_text[h].path = path;
    g_text[h].file = VFile_OpenPath(path.c_str(), "rt");
    if (!g_text[h].file) {
        Console_Main().Output(kFailedToOpen, path.c_str());
        g_text[h].path.clear();
        return;
    }
    g_textStatus[h] = 1;
    Value_MakeReal(result, double(h));
}

void F_FileTextOpenWrite(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, double(OpenTextForWriting(Arg_String(args, 0), false)));
}

void F_FileTextOpenAppend(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    Value_MakeReal(result, double(OpenTextForWriting(Arg_String(args, 0), true)));
}

void F_FileTextClose(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const int32_t h = Arg_Int32(args, 0);
    // Slot 0 is refused, so the legacy file cannot be closed through a handle. A number in range
    // whose file is already closed passes without an error.
    if (h < 1 || h >= kHandleSlots) {
        Error_ShowAction("Trying to close text file that has not been opened.", false);
        return;
    }
    CloseText(h);
}

void F_FileTextEof(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    if (VFile* file = TextHandle(args, 1)) Value_MakeReal(result, VFile_Eof(file) ? 1.0 : 0.0);
}

void F_FileTextEoln(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    if (VFile* file = TextHandle(args, 1)) Value_MakeReal(result, VFile_Eoln(file) ? 1.0 : 0.0);
}

// Gives the rest of the line without its end. With "ab\ncd" the first call gives "ab" and further
// calls give an empty text until F_FileTextReadln moves past the line end.
void F_FileTextReadString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    VFile* file = TextHandle(args, 1);
    if (!file) return;
    std::string text;
    for (;;) {
        const int c = VFile_ReadByte(file);
        if (c == '\r' || c == '\n') {
            // The line end stays unread for readln and eoln.
            VFile_Seek(file, -1, 1);
            break;
        }
        // A negative result means there was no byte, and byte 255 is left out of the text;
        // F_FileTextReadln keeps 255.
        if (c >= 0 && c != 255) text.push_back(char(c));
        // Tested after the byte is taken, so the last byte of a file without a final line end is
        // still part of the text.
        if (VFile_Eof(file)) break;
    }
    Value_MakeString(result, text.c_str());
}

void F_FileTextReadln(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    VFile* file = TextHandle(args, 1);
    if (!file) return;
    std::string text;
    for (;;) {
        const int c = VFile_ReadByte(file);
        if (c < 0) break;
        // The line end is part of the result: "ab\ncd" gives "ab\n" and then "cd".
        text.push_back(char(c));
        if (c == '\n' || VFile_Eof(file)) break;
    }
    Value_MakeString(result, text.c_str());
}

void F_FileTextReadReal(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    VFile* file = TextHandle(args, 1);
    if (!file) return;
    double value = 0.0;
    VFile_ReadReal(file, &value);
    Value_MakeReal(result, value);
}

void F_FileTextWriteString(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    VFile* file = TextHandle(args, 2);
    if (!file) return;
    // A null text writes nothing.
    if (const char* text = Arg_String(args, 1)) VFile_WriteText(file, text);
}

void F_FileTextWriteReal(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    VFile* file = TextHandle(args, 2);
    if (!file) return;
    char text[64];
    // %g keeps six significant digits, and the space separates the number from the next one:
    // 3.14159265 becomes "3.14159 " and 1000000 becomes "1e+06 ".
    snprintf(text, sizeof text, "%g ", Arg_Real(args, 1));
    VFile_WriteText(file, text);
}

void F_FileTextWriteln(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (VFile* file = TextHandle(args, 2)) VFile_WriteText(file, "\n");
}

// ---------------------------------------------------------------------------------------------
// The legacy file

void F_FileOpenRead(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Closing comes first, so after a failed open no legacy file is left and the next read reports
    // it.
    CloseText(0);
    const std::string path = File_SafeReadPath(Arg_String(args, 0));
    if (path.empty()) return;
    FILE* stream = fopen(path.c_str(), "rt");
    if (!stream) return;
    g_text[0].path = path;
    g_text[0].stream = stream;
    g_textStatus[0] = 1;
}

void F_FileOpenWrite(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    OpenLegacyForWriting(args, "w+", "Error opening file for writing.");
}

void F_FileOpenAppend(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    OpenLegacyForWriting(args, "a+", "Error opening file for appending.");
}

void F_FileClose(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) { CloseText(0); }

void F_FileEof(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    // feof turns true only after a read has run into the end, not as soon as the last character
    // has been taken.
    if (FILE* stream = LegacyStream(1, "File is not opened for reading.")) Value_MakeReal(result, feof(stream) ? 1.0 : 0.0);
}

void F_FileReadString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    FILE* stream = LegacyStream(1, "File not opened for reading.");
    if (!stream) return;
    std::string text;
    // The length is tested before fgetc, so at 1023 characters nothing further is taken from the
    // stream and the next call goes on from there.
    for (int c; text.size() < 1023 && (c = fgetc(stream)) != EOF;) {
        // Here the line end character is consumed, unlike in F_FileTextReadString: "ab\ncd" gives
        // "ab" and then "cd".
        if (c == '\r' || c == '\n') break;
        text.push_back(char(c));
    }
    Value_MakeString(result, text.c_str());
}

void F_FileReadln(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    FILE* stream = LegacyStream(1, "File not opened for reading.");
    if (!stream) return;
    std::string text;
    for (int c; text.size() < 1023 && (c = fgetc(stream)) != EOF;) {
        text.push_back(char(c));
        // The '\n' has been added already, so it stays in the result; a line over 1023 characters
        // comes in pieces.
        if (c == '\n') break;
    }
    Value_MakeString(result, text.c_str());
}

void F_FileReadReal(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    FILE* stream = LegacyStream(1, "File not opened for reading.");
    if (!stream) return;
    double value = 0.0;
    // fscanf returns 1 when it converted a number; text such as "abc" or the end of the file gives
    // 0.
    if (fscanf(stream, "%lf", &value) != 1) value = 0.0;
    Value_MakeReal(result, value);
}

void F_FileWriteString(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    FILE* stream = LegacyStream(2, "File not opened for writing.");
    if (!stream) return;
    // The text goes through "%s" so that percent signs in it are written as they are.
    if (const char* text = Arg_String(args, 0)) fprintf(stream, "%s", text);
}

void F_FileWriteReal(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // At least 10 characters wide with 4 decimals, padded on the left: 3.14159 becomes "
    // 3.1416".
    if (FILE* stream = LegacyStream(2, "File not opened for writing.")) fprintf(stream, "%10.4f", Arg_Real(args, 0));
}

void F_FileWriteln(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    if (FILE* stream = LegacyStream(2, "File not opened for writing.")) fputs("\n", stream);
}

// ---------------------------------------------------------------------------------------------
// State and registration

void FileFunctions_CloseAll() {
    // Covers the binary table alone; text handles and the legacy file are closed by
    // FileFunctions_ResetHandles.
    for (int h = 1; h < kHandleSlots; ++h) {
        if (g_binaryOpen[h] || g_binary[h].file) CloseBinary(h);
    }
}

void FileFunctions_ResetHandles() {
    FileFunctions_CloseAll();
    // Starts at 0, unlike the binary loop, to include the legacy file.
    for (int h = 0; h < kHandleSlots; ++h) CloseText(h);
}

void FileFunctions_Reset() {
    FileFunctions_ResetHandles();
    FileFunctions_ResetIni();
    FileFunctions_ResetSearch();
}
