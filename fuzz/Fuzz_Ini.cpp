// libFuzzer target: INI texts (options.ini, ini_open files) through the parser, lookups of names
// the text itself holds, an edit and the write-back to text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Files/Support/IniFile.h"
#include "Platform/MemoryManager.h"

namespace {

// Keys read back by name per input. A lookup walks the sections and keys, so reading every key
// would take time quadratic in the text (seconds for one section of 8,000 keys); a fixed number
// spread over the text keeps a run linear.
constexpr size_t kLookups = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniFile ini;
    ini.SetText(text.c_str());
    size_t keys = 0;
    for (IniSection* section = ini.Sections(); section; section = section->next) {
        for (IniKey* key = section->keys; key; key = key->next) ++keys;
    }
    // Sections and keys read back by name, as the runner's readers do: every stride-th key.
    const size_t stride = keys / kLookups + 1;
    size_t at = 0;
    for (IniSection* section = ini.Sections(); section; section = section->next) {
        for (IniKey* key = section->keys; key; key = key->next) {
            if (at++ % stride != 0 || !section->name || !key->name) continue;
            ini.ReadString(section->name, key->name, "");
            ini.ReadInt(section->name, key->name, 0);
        }
    }
    ini.WriteString("DEFAULT", "Debug", "1");
    if (ini.Sections() && ini.Sections()->name) ini.DeleteSection(ini.Sections()->name);
    char* written = ini.ToText();
    if (written) {
        // The written text parses again.
        IniFile again;
        again.SetText(written);
        MemoryManager_Free(written);
    }
    return 0;
}
