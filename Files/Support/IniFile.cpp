/*
 * Turns INI text into linked lists of sections and keys, and the lists back into text. Parse takes
 * the text from SetText or loads the named file, then ParseSection and ParseKey advance one shared
 * cursor and line counter through it, and the text is freed once the lists stand. Lookups walk the
 * lists, edits change them and set the changed flag, and ToText writes the file if that flag is
 * set. Names and values are memory-manager blocks while the list nodes come from new, so each kind
 * has to be released its own way.
 */
#include "Files/Support/IniFile.h"

#include <cstdlib>
#include <cstring>

#include "Files/Support/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// The source needs no terminator, which lets the parser copy slices out of the middle of its text.
// A length of 0 gives a block holding only the terminator.
char* CopyText(const char* text, int32_t length) {
    auto* copy = static_cast<char*>(MemoryManager_Alloc_Here(uint32_t(length) + 1, false));
    memcpy(copy, text, size_t(length));
    copy[length] = '\0';
    return copy;
}

char* CopyText(const char* text) { return CopyText(text, int32_t(strlen(text))); }

void FreeText(char* text) {
    if (text) MemoryManager_Free(text);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Does not unlink the key: the caller must first have taken it out of its list or saved its next
// pointer.
void FreeKey(IniKey* key) {
    FreeText(key->name);
    FreeText(key->value);
    delete key;
}

}  // namespace

// Empties the section but leaves the node itself for the caller to delete. Name and keys end up
// null, so a second call does nothing.
void IniSection::Free() {
    FreeText(name);
    name = nullptr;
    while (keys) {
        IniKey* next = keys->next;
        FreeKey(keys);
        keys = next;
    }
}

// With a null name Parse returns at once and the document starts empty.
IniFile::IniFile(const char* fileName, bool /*readNow*/) {
    if (fileName) m_fileName = CopyText(fileName);
    Parse();
}

IniFile::IniFile() = default;

IniFile::~IniFile() { FreeAll(); }

void IniFile::FreeAll() {
    while (m_sections) {
        IniSection* next = m_sections->next;
        m_sections->Free();
        delete m_sections;
        m_sections = next;
    }
    FreeText(m_fileName);
    m_fileName = nullptr;
    FreeText(m_text);
    m_text = nullptr;
}

void IniFile::SetText(const char* text) {
    FreeText(m_text);
    const int32_t length = text ? int32_t(strlen(text)) : 0;
    // A null text becomes an empty one rather than a null m_text, since Parse would take null as a
    // request to read the file.
    m_text = CopyText(text ? text : "", length);
    m_textLength = length;
    Parse();
}

// Besides moving the cursor this counts line breaks in m_line, which is how ParseKey learns that
// it has left the key's line. The "\r" of a CR LF pair passes as a blank and the "\n" is counted,
// so the pair counts once.
void IniFile::SkipBlanksAndComments() {
    while (m_cursor < m_textLength) {
        const char c = m_text[m_cursor];
        if (c == '\n') {
            ++m_line;
            ++m_cursor;
        } else if (IsBlank(c)) {
            ++m_cursor;
        } else if (c == '#' || c == ';') {
            while (m_cursor < m_textLength && m_text[m_cursor] != '\r' && m_text[m_cursor] != '\n') ++m_cursor;
            // The line break after a comment goes with it: LF or CR LF.
            if (m_cursor < m_textLength && m_text[m_cursor] == '\n') {
                ++m_cursor;
            } else if (m_cursor + 1 < m_textLength && m_text[m_cursor] == '\r' && m_text[m_cursor + 1] == '\n') {
                m_cursor += 2;
            }
            ++m_line;
        } else {
            break;
        }
    }
}

// Anything before the next "[" is skipped, so keys ahead of the first section are ignored. The
// name is copied untrimmed: "[ a ]" gives " a ".
IniSection* IniFile::ParseSection() {
    SkipBlanksAndComments();
    while (m_cursor < m_textLength && m_text[m_cursor] != '[') ++m_cursor;
    if (m_cursor >= m_textLength) return nullptr;
    const int32_t start = m_cursor + 1;
    int32_t end = start;
    while (end < m_textLength && m_text[end] != ']') ++end;
    // Without a closing bracket there is no section, and nothing has been allocated yet.
    if (end >= m_textLength) return nullptr;
    auto* section = new IniSection;
    section->name = CopyText(m_text + start, end - start);
    m_cursor = end + 1;
    return section;
}

// None means the end of the text or a "[" at the cursor, EndOfParse that no "=" is left, Discarded
// that the key had no value on its line. Only Key sets the out pointer, and the caller then owns
// the key.
IniFile::KeyResult IniFile::ParseKey(IniKey** out) {
    *out = nullptr;
    SkipBlanksAndComments();
    if (m_cursor >= m_textLength || m_text[m_cursor] == '[') return KeyResult::None;

    const int32_t nameStart = m_cursor;
    int32_t equals = nameStart;
    while (equals < m_textLength && m_text[equals] != '=') ++equals;
    if (equals >= m_textLength) return KeyResult::EndOfParse;
    int32_t nameEnd = equals;
    // Comment marks are trimmed along with blanks, so "vol # =5" gives the name "vol".
    while (nameEnd > nameStart) {
        const char c = m_text[nameEnd - 1];
        if (!IsBlank(c) && c != '#' && c != ';') break;
        --nameEnd;
    }

    const int32_t lineBefore = m_line;
    m_cursor = equals + 1;
    SkipBlanksAndComments();
    // In "a=\nb=1" the skip after the first "=" crosses a line break, so a is dropped and the
    // cursor already stands on b. With "a=" at the very end of the text no line is crossed, and a
    // is kept with an empty value.
    if (m_line != lineBefore) return KeyResult::Discarded;

    int32_t valueStart = m_cursor;
    int32_t valueEnd = m_cursor;
    if (m_cursor < m_textLength && (m_text[m_cursor] == '"' || m_text[m_cursor] == '\'')) {
        const char quote = m_text[m_cursor];
        valueStart = m_cursor + 1;
        valueEnd = valueStart;
        // Inside quotes "#", ";" and spaces belong to the value. Only the same kind of quote or
        // the end of the line stops it, so an unclosed quote takes the rest of the line.
        while (valueEnd < m_textLength && m_text[valueEnd] != quote && m_text[valueEnd] != '\r' &&
               m_text[valueEnd] != '\n')
            ++valueEnd;
        m_cursor = valueEnd;
        if (m_cursor < m_textLength && m_text[m_cursor] == quote) {
            // The rest of the line after the closing quote is ignored.
            while (m_cursor < m_textLength && m_text[m_cursor] != '\r' && m_text[m_cursor] != '\n') ++m_cursor;
        }
    } else {
        while (valueEnd < m_textLength) {
            const char c = m_text[valueEnd];
            if (c == '#' || c == ';' || c == '\r' || c == '\n') break;
            ++valueEnd;
        }
        // Set before the trim, so the next skip starts at the comment or line break. For "a = 5 ;
        // five" the cursor stops at the ";" and the value is trimmed to "5".
        m_cursor = valueEnd;
        while (valueEnd > valueStart && (m_text[valueEnd - 1] == ' ' || m_text[valueEnd - 1] == '\t')) --valueEnd;
    }

    // Allocated only after the last early return, so those returns have nothing to free.
    auto* key = new IniKey;
    key->name = CopyText(m_text + nameStart, nameEnd - nameStart);
    key->value = CopyText(m_text + valueStart, valueEnd - valueStart);
    *out = key;
    return KeyResult::Key;
}

bool IniFile::Parse() {
    if (!m_text) {
        if (!m_fileName) return false;
        uint32_t size = 0;
        // A file in the save area takes precedence over the one shipped with the game.
        uint8_t* data = LoadSave_SaveFileExists(m_fileName) ? LoadSave_ReadSaveFile(m_fileName, &size)
                                                            : LoadSave_ReadBundleFile(m_fileName, &size);
        if (!data) return false;
        // The loaded block has no terminator, so the parsing loops must be bounded by
        // m_textLength.
        m_text = reinterpret_cast<char*>(data);
        m_textLength = int32_t(size);
    }
    m_cursor = 0;
    m_line = 0;
    // Skips a UTF-8 byte order mark; the length test keeps the three reads inside the text.
    if (m_textLength > 2 && uint8_t(m_text[0]) == 0xEF && uint8_t(m_text[1]) == 0xBB && uint8_t(m_text[2]) == 0xBF)
        m_cursor = 3;

    // The old lists are dropped only now, so a failed load above leaves the document as it was.
    while (m_sections) {
        IniSection* next = m_sections->next;
        m_sections->Free();
        delete m_sections;
        m_sections = next;
    }
    IniSection* current = ParseSection();
    m_sections = current;
    while (current && m_cursor < m_textLength) {
        IniKey* key = nullptr;
        KeyResult result = ParseKey(&key);
        if (result == KeyResult::Key) {
            // Pushing at the front makes the last duplicate win: with a=1 and then a=2 in one
            // section, FindKey meets a=2 first.
            key->next = current->keys;
            current->keys = key;
        } else if (result == KeyResult::Discarded) {
            // ParseKey has already moved past the "=", so the loop still makes progress.
            continue;
        } else if (result == KeyResult::None && m_cursor < m_textLength && m_text[m_cursor] == '[') {
            IniSection* section = ParseSection();
            if (!section) break;
            section->next = m_sections;
            m_sections = section;
            current = section;
        } else {
            break;
        }
    }
    // The lists hold their own copies, so the text can go. A later Parse then finds m_text null
    // and reads the file again.
    FreeText(m_text);
    m_text = nullptr;
    return true;
}

IniSection* IniFile::FindSection(const char* name) const {
    if (!name) return nullptr;
    for (IniSection* s = m_sections; s; s = s->next) {
        if (strcmp(s->name, name) == 0) return s;
    }
    return nullptr;
}

// Only the first section of that name is searched; keys in an older section with the same name are
// not seen.
IniKey* IniFile::FindKey(const char* section, const char* key) const {
    if (!key) return nullptr;
    IniSection* s = FindSection(section);
    if (!s) return nullptr;
    for (IniKey* k = s->keys; k; k = k->next) {
        if (strcmp(k->name, key) == 0) return k;
    }
    return nullptr;
}

// The default applies only when the key is missing. atoi reads "12px" as 12 and text without a
// leading number as 0.
int32_t IniFile::ReadInt(const char* section, const char* key, int32_t defaultValue) const {
    IniKey* k = FindKey(section, key);
    return k ? atoi(k->value) : defaultValue;
}

// The pointer belongs to the key, so it is good only until that key is rewritten or deleted, or
// the document is parsed again or destroyed.
const char* IniFile::ReadString(const char* section, const char* key, const char* defaultValue) const {
    IniKey* k = FindKey(section, key);
    return k ? k->value : defaultValue;
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) {
    m_changed = true;
    // This section name is a command and is never stored. As m_changed was set just above, a flush
    // writes the file even if no key was altered.
    if (section && strcmp(section, "SYSTEM_COMMAND") == 0) {
        if (key && value && strcmp(key, "INI_FILE_FLUSH") == 0 && strcmp(value, "NOW") == 0) {
            // Wanted only for its side effect of writing the file, so the text is freed at once.
            char* text = ToText();
            FreeText(text);
        }
        return true;
    }
    if (!section || !key) return false;
    IniKey* k = FindKey(section, key);
    if (!k) {
        IniSection* s = FindSection(section);
        if (!s) {
            s = new IniSection;
            s->name = CopyText(section);
            s->next = m_sections;
            m_sections = s;
        }
        // The value is still null at this point; the shared lines below fill it for new and
        // existing keys alike.
        k = new IniKey;
        k->name = CopyText(key);
        k->next = s->keys;
        s->keys = k;
    }
    FreeText(k->value);
    k->value = CopyText(value ? value : "");
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
    if (!key) return false;
    IniSection* s = FindSection(section);
    if (!s) return false;
    // Walking the links rather than the nodes lets the head of the list be removed like any other
    // key. An older duplicate becomes visible after this.
    for (IniKey** link = &s->keys; *link; link = &(*link)->next) {
        if (strcmp((*link)->name, key) == 0) {
            IniKey* gone = *link;
            *link = gone->next;
            FreeKey(gone);
            m_changed = true;
            return true;
        }
    }
    return false;
}

bool IniFile::DeleteSection(const char* section) {
    if (!section) return false;
    for (IniSection** link = &m_sections; *link; link = &(*link)->next) {
        if (strcmp((*link)->name, section) == 0) {
            IniSection* gone = *link;
            *link = gone->next;
            gone->Free();
            delete gone;
            m_changed = true;
            return true;
        }
    }
    return false;
}

char* IniFile::ToText() {
    size_t length = 0;
    for (IniSection* s = m_sections; s; s = s->next) {
        // The 4 covers "[" and "]\r\n", and the 5 below covers the equals sign, two quotes and CR
        // LF. Section a with b=1 needs 5 + 7 = 12 bytes, plus the terminator.
        length += strlen(s->name) + 4;
        for (IniKey* k = s->keys; k; k = k->next) length += strlen(k->name) + strlen(k->value) + 5;
    }
    auto* text = static_cast<char*>(MemoryManager_Alloc_Here(uint32_t(length + 1), false));
    char* p = text;
    // Copies without a bounds check, so the sums above must match the pieces written below
    // exactly.
    auto put = [&p](const char* piece) {
        size_t n = strlen(piece);
        memcpy(p, piece, n);
        p += n;
    };
    for (IniSection* s = m_sections; s; s = s->next) {
        put("[");
        put(s->name);
        put("]\r\n");
        for (IniKey* k = s->keys; k; k = k->next) {
            put(k->name);
            put("=\"");
            put(k->value);
            put("\"\r\n");
        }
    }
    *p = '\0';
    // Only the save area is written to: LoadSave_WriteFile makes the file's folders there, and
    // nothing is made beside the game.
    if (m_changed && m_fileName) LoadSave_WriteFile(m_fileName, text, uint32_t(length));
    m_changed = false;
    return text;
}
