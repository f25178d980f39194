#include "Files/Graphics_API/GL/GL_Functions.h"

#include "Files/Base/Console.h"
#include "Platform/Host.h"

GLFunctions gl;

bool GL_LoadFunctions() {
    GLFunctions loaded;
#define GL_LOAD_MEMBER(type, name)                                                  \
    loaded.name = reinterpret_cast<type>(Host_GL_GetProcAddress("gl" #name));      \
    if (!loaded.name) {                                                             \
        Console_Main().Output("OpenGL function gl%s is missing\n", #name);          \
        return false;                                                               \
    }
    GL_FUNCTION_LIST(GL_LOAD_MEMBER)
#undef GL_LOAD_MEMBER
    gl = loaded;
    return true;
}
