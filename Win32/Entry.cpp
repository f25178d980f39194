// Process entry of skarrow: hands over to the runner with the game's compiled module.
#include "Game/Game_Module.h"
#include "Win32/Win32_Main.h"

int main(int argc, char** argv) { return Runner_Main(argc, argv, Game_FillCodeLinkRecord); }
