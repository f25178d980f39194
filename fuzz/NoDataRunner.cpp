// The runner with a compiled module that embeds no data and whose code does nothing: it runs
// whatever data file "-game" names, for the process-level check of mutated files.
#include "Win32/Win32_Main.h"
#include "fuzz/FuzzModule.h"

int main(int argc, char** argv) {
    return Runner_Main(argc, argv, [](CodeLinkRecord* record) { fuzz::FillModule(record, nullptr, 0); });
}
