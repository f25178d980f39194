// The runner with a compiled module that holds no code and embeds no game: it runs the data file
// that "-game" names. Tests start it as a program of its own where a library keeps state for the
// whole process (OpenAL Soft reads its driver choice once), which a forked child would inherit.
#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Main.h"
#include "Win32/Win32_Main.h"

int main(int argc, char** argv) {
    return Runner_Main(argc, argv, [](CodeLinkRecord* record) { record->traceHead = TraceFrame_HeadSlot(); });
}
