/*
 * Fills the global table of OpenGL function pointers through the host. Lookups go into a local
 * table first, which replaces the global one only once each required pointer has been found, so a
 * failed load leaves the old table in place. glBufferStorage alone may stay null, and it comes
 * last because the test for it calls functions just loaded.
 */
#include "Files/Graphics_API/GL/GL_Functions.h"

#include <cstring>

#include "Files/Base/Console.h"
#include "Platform/Host.h"

GLFunctions gl;

namespace {

bool OffersBufferStorage(const GLFunctions& f) {
    GLint major = 0, minor = 0, count = 0;
    f.GetIntegerv(GL_MAJOR_VERSION, &major);
    f.GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > 4 || (major == 4 && minor >= 4)) return true;
    // A core context gives extension names only one index at a time, not as a single string.
    f.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(f.GetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && strcmp(name, "GL_ARB_buffer_storage") == 0) return true;
    }
    return false;
}

}  // namespace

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
    if (OffersBufferStorage(loaded))
        loaded.BufferStorage = reinterpret_cast<PFNGLBUFFERSTORAGEPROC>(Host_GL_GetProcAddress("glBufferStorage"));
    gl = loaded;
    return true;
}
