// Process entry of skarrow.
#include "Files/Base/Console.h"
#include "Platform/Thread.h"

int main(int argc, char** argv) {
    Thread_MarkMain();
    Console_Main().Output("***************************************\n");
    Console_Main().Output("*     Skarrow runner  v1.0.999.32908  *\n");
    Console_Main().Output("***************************************\n");
    return 0;
}
