// Build-time tool: writes the game data file embedded in skarrow, as a C++ source holding its
// bytes (and, when a second path is given, as a plain data file too).
//
//     skarrow_default_game <out.cpp> [<out.win>]
#include <cstdio>
#include <vector>

#include "tools/writer/DataWriter.h"

namespace {

// Fills the header and options through references into the writer, then adds the chunks; the bytes
// exist only once Build returns them.
std::vector<uint8_t> BuildGame() {
    Writer::CGameDataWriter file;
    Writer::GameHeader& header = file.Header();
    header.fileName = "skarrow";
    header.projectName = "skarrow";
    header.displayName = "Skarrow";
    header.windowWidth = 1024;
    header.windowHeight = 768;
    Writer::GameOptions& options = file.Options();
    options.constants = {{"@@SleepMargin", "15"}, {"@@DrawColour", "4294967295"}};
    file.Languages();
    file.AddChunk("DAFL");
    file.AddChunk("CODE");
    file.AddChunk("VARI");
    file.AddChunk("FUNC");
    return file.Build();
}

// Returns false when the file can't be opened or closed; fclose flushes buffered text, so its
// result counts towards success.
bool WriteSource(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path, "w");
    if (!f) return false;
    fprintf(f, "// Made by tools/default_game: the game data file embedded in skarrow.\n");
    fprintf(f, "#include <cstdint>\n\n");
    // A namespace-scope const has internal linkage in C++, so without these extern declarations
    // other sources couldn't link to the two definitions below.
    fprintf(f, "extern const uint8_t kGameData[];\nextern const uint32_t kGameDataSize;\n\n");
    fprintf(f, "alignas(16) const uint8_t kGameData[] = {");
    // Breaks the line before bytes 0, 20, 40 and so on; the comma after the last byte is legal in
    // an initializer.
    for (size_t i = 0; i < bytes.size(); ++i) fprintf(f, "%s%u,", i % 20 == 0 ? "\n    " : "", bytes[i]);
    fprintf(f, "\n};\nconst uint32_t kGameDataSize = %zu;\n", bytes.size());
    return fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <out.cpp> [<out.win>]\n", argv[0]);
        return 2;
    }
    // Built once, so both outputs hold the same bytes.
    const std::vector<uint8_t> bytes = BuildGame();
    if (!WriteSource(argv[1], bytes)) {
        fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc > 2) {
        // Binary mode keeps newline bytes untranslated on Windows.
        FILE* f = fopen(argv[2], "wb");
        if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return 1;
        fclose(f);
    }
    return 0;
}
