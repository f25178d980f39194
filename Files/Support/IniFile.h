// The engine's one INI reader and writer: a whole document in memory as lists of sections and
// keys, bound to a file name. Parsed once when opened, written back only through ToText after a
// change. Names compare byte for byte (case matters); texts are bytes, never decoded.
//
// Both lists keep the newest element at the front (parsing and writes push at the front), so a
// document read and written back lists its sections, and the keys of each section, reversed.
#pragma once

#include <cstdint>

struct IniKey {
    IniKey* next = nullptr;
    char* name = nullptr;   // memory-manager text
    char* value = nullptr;  // memory-manager text, never null once the key is complete
};

struct IniSection {
    IniSection* next = nullptr;
    IniKey* keys = nullptr;
    char* name = nullptr;  // memory-manager text

    void Free();  // the name and every key
};

class IniFile {
public:
    // Copies the name and parses the file (read whether or not readNow is set). A file that
    // cannot be read gives an empty document that keeps its name, so a write-back creates it.
    IniFile(const char* fileName, bool readNow);
    // An empty document without a file name (then SetText).
    IniFile();
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    void SetText(const char* text);
    bool Parse();

    IniSection* FindSection(const char* name) const;
    IniKey* FindKey(const char* section, const char* key) const;
    int32_t ReadInt(const char* section, const char* key, int32_t defaultValue) const;
    const char* ReadString(const char* section, const char* key, const char* defaultValue) const;
    bool WriteString(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);
    // The whole document as INI text, a new memory-manager block the caller frees; writes the
    // file first when the document changed and has a name.
    char* ToText();

    const char* FileName() const { return m_fileName; }
    bool Changed() const { return m_changed; }
    IniSection* Sections() const { return m_sections; }

private:
    enum class KeyResult { Key, Discarded, None, EndOfParse };

    void FreeAll();
    void SkipBlanksAndComments();
    IniSection* ParseSection();
    KeyResult ParseKey(IniKey** key);

    char* m_fileName = nullptr;
    int32_t m_textLength = 0;
    IniSection* m_sections = nullptr;
    int32_t m_cursor = 0;
    char* m_text = nullptr;
    int32_t m_line = 0;
    bool m_changed = false;
};
