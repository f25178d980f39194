// The INI built-ins: one INI open at a time, read and written in memory and written back to its
// file (in the save area) when it is closed or replaced after a change.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Files/Base/Console.h"
#include "Files/Support/IniFile.h"
#include "Files/Code/Code_Argument.h"
#include "Files/Code/Code_Text.h"
#include "Files/Debug/Debug_Error.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_File_Builtins.h"
#include "Files/Support/Support_FileSafety.h"
#include "Platform/MemoryManager.h"

namespace {

// Holds the INI that the built-ins work on; null means that none is open. Opening by name or from
// text closes the previous one, and reads, changes and deletions reach it through Current, which
// reports an error and gives null when there is none. Closing turns the INI into text and hands
// that text to the script. Opening by name and handling real numbers is done by the plain Ini_
// functions, with thin built-ins on top that unpack the arguments.
std::unique_ptr<IniFile> g_currentIni;

constexpr const char* kReadUndefined = "Trying to read from undefined INI file";
constexpr const char* kChangeUndefined = "Trying to change undefined INI file";

// Makes the text (which writes the file when the INI changed and has a name) and frees the INI;
// the text, or empty when none was open.
std::string CloseCurrent() {
    if (!g_currentIni) return std::string();
    char* text = g_currentIni->ToText();
    std::string copy = text ? text : "";
    // ToText hands over its buffer, so it is freed here once the copy is made.
    if (text) MemoryManager_Free(text);
    g_currentIni.reset();
    return copy;
}

// Callers must test the result, since the error report does not stop them.
IniFile* Current(const char* message) {
    if (!g_currentIni) Error_ShowAction(message, false);
    return g_currentIni.get();
}

void WriteString(const char* section, const char* key, const char* value) {
    if (IniFile* ini = Current(kReadUndefined)) ini->WriteString(section, key, value);
}

}  // namespace

void FileFunctions_ResetIni() { g_currentIni.reset(); }

void Ini_Open(const char* name) {
    // A null name keeps the current INI open. Another name closes it first, so a name refused
    // below leaves none open.
    if (!name) return;
    CloseCurrent();
    // A name that could lead out of the save area and the bundle is never read or written back.
    if (File_SafeReadPath(name).empty() && File_SafeSavePath(name).empty()) {
        Console_Main().Output("Error! not allowing save with filename '%s'\n", name);
        return;
    }
    g_currentIni = std::make_unique<IniFile>(name, true);
}

double Ini_ReadReal(const char* section, const char* key, double defaultValue) {
    IniFile* ini = Current(kReadUndefined);
    if (!ini) return defaultValue;
    IniKey* k = ini->FindKey(section, key);
    // The default stands in for a missing key, not for a bad value: atof reads "12abc" as 12 and
    // "abc" as 0.
    return k ? atof(k->value) : defaultValue;
}

void Ini_WriteReal(const char* section, const char* key, double value) {
    char text[256];
    // %f writes six decimals: 0.5 is stored as 0.500000, and 0.0000001 as 0.000000.
    snprintf(text, sizeof text, "%f", value);
    WriteString(section, key, text);
}

void F_IniOpen(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) { Ini_Open(Arg_String(args, 0)); }

void F_IniOpenFromString(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* text = Arg_String(args, 0);
    CloseCurrent();
    // This INI gets no file name, so closing it writes no file and the script must keep the text
    // that F_IniClose returns. A null text gives an empty INI.
    g_currentIni = std::make_unique<IniFile>();
    g_currentIni->SetText(text ? text : "");
}

void F_IniClose(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    Value_MakeString(result, CloseCurrent().c_str());
}

void F_IniReadString(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    IniFile* ini = Current(kReadUndefined);
    // With no INI open the result is left untouched; the default is used only for a missing key.
    if (!ini) return;
    if (IniKey* k = ini->FindKey(Arg_String(args, 0), Arg_String(args, 1))) {
        Value_MakeString(result, k->value);
        return;
    }
    // The default may be of another kind than text, so it is converted first. The text runs from
    // start to write: 3 bytes between them make 3 characters. The copy adds the closing zero, and
    // the block is freed here.
    ValueTextBlock block{nullptr, nullptr, 0};
    Value_ToText(&block, &args[2]);
    const std::string text = block.start ? std::string(block.start, size_t(block.write - block.start)) : std::string();
    Value_MakeString(result, text.c_str());
    if (block.start) Mem_Free(block.start);
}

void F_IniReadReal(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* section = Arg_String(args, 0);
    const char* key = Arg_String(args, 1);
    Value_MakeReal(result, Ini_ReadReal(section, key, Arg_Real(args, 2)));
}

void F_IniWriteString(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* section = Arg_String(args, 0);
    const char* key = Arg_String(args, 1);
    WriteString(section, key, Arg_String(args, 2));
}

void F_IniWriteReal(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    const char* section = Arg_String(args, 0);
    const char* key = Arg_String(args, 1);
    Ini_WriteReal(section, key, Arg_Real(args, 2));
}

void F_IniKeyExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    IniFile* ini = Current(kReadUndefined);
    // Answers 1 or 0 only when an INI is open; otherwise the error is reported and the result
    // stays as it was.
    if (ini) Value_MakeReal(result, ini->FindKey(Arg_String(args, 0), Arg_String(args, 1)) ? 1.0 : 0.0);
}

void F_IniSectionExists(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue* args) {
    IniFile* ini = Current(kReadUndefined);
    if (ini) Value_MakeReal(result, ini->FindSection(Arg_String(args, 0)) ? 1.0 : 0.0);
}

void F_IniKeyDelete(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    // Deleting works on the INI in memory; the file follows when the INI is closed or replaced.
    if (IniFile* ini = Current(kChangeUndefined)) ini->DeleteKey(Arg_String(args, 0), Arg_String(args, 1));
}

void F_IniSectionDelete(ScriptValue*, CInstance*, CInstance*, int, ScriptValue* args) {
    if (IniFile* ini = Current(kChangeUndefined)) ini->DeleteSection(Arg_String(args, 0));
}
