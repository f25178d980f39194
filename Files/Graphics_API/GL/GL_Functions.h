// OpenGL 3.3 core entry points, looked up through the host once a context exists.
#pragma once

#include <GL/glcorearb.h>

// Each entry pairs a pointer type with a function name that lacks its gl prefix, and the macro
// passed as X is expanded once per entry. GLFunctions uses it to declare members and
// GL_LoadFunctions to look them up, so X(PFNGLCLEARPROC, Clear) gives a member Clear that is
// filled from "glClear". One new line here therefore covers both declaring and loading. Every
// entry is required: a single missing one makes the load return false, so a function that a usable
// context may lack belongs beside BufferStorage instead.
#define GL_FUNCTION_LIST(X)                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                          \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                        \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                      \
    X(PFNGLGETERRORPROC, GetError)                                            \
    X(PFNGLENABLEPROC, Enable)                                                \
    X(PFNGLDISABLEPROC, Disable)                                              \
    X(PFNGLVIEWPORTPROC, Viewport)                                            \
    X(PFNGLDEPTHRANGEPROC, DepthRange)                                        \
    X(PFNGLSCISSORPROC, Scissor)                                              \
    X(PFNGLCLEARPROC, Clear)                                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                        \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                        \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                                    \
    X(PFNGLCOLORMASKPROC, ColorMask)                                          \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                          \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                          \
    X(PFNGLSTENCILMASKPROC, StencilMask)                                      \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                                      \
    X(PFNGLSTENCILOPPROC, StencilOp)                                          \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                          \
    X(PFNGLBLENDCOLORPROC, BlendColor)                                        \
    X(PFNGLCULLFACEPROC, CullFace)                                            \
    X(PFNGLFRONTFACEPROC, FrontFace)                                          \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                                      \
    X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex)                              \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                      \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                        \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                        \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                        \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                      \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                      \
    X(PFNGLFINISHPROC, Finish)                                                \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                      \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                      \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                  \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                        \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                  \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                  \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                      \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                      \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                          \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                        \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                  \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                        \
    X(PFNGLBUFFERDATAPROC, BufferData)                                        \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                  \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                                \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                      \
    X(PFNGLFENCESYNCPROC, FenceSync)                                          \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                              \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                        \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)              \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                      \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                        \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                \
    X(PFNGLCREATESHADERPROC, CreateShader)                                    \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                    \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                      \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                            \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                    \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                  \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                    \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                      \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                    \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                          \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                  \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                        \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                        \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                          \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                          \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                          \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                          \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                            \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                        \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                        \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                        \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                        \
    X(PFNGLUNIFORM1IVPROC, Uniform1iv)                                        \
    X(PFNGLUNIFORM2IVPROC, Uniform2iv)                                        \
    X(PFNGLUNIFORM3IVPROC, Uniform3iv)                                        \
    X(PFNGLUNIFORM4IVPROC, Uniform4iv)                                        \
    X(PFNGLUNIFORMMATRIX2FVPROC, UniformMatrix2fv)                            \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                            \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                            \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                        \
    X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation)                    \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                              \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                              \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                    \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)              \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                              \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                            \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                      \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                            \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                      \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)

// A plain set of pointers, so one assignment copies the whole table; GL_LoadFunctions relies on
// this to fill a local table and publish it in a single step. Until a load has succeeded the
// pointers of gl are null and must not be called. On some platforms a looked-up pointer holds only
// for the context that was current at the time, so a table goes with the context it was loaded
// under.
struct GLFunctions {
// Turns an entry such as (PFNGLGETERRORPROC, GetError) into "PFNGLGETERRORPROC GetError =
// nullptr;". The semicolon has to be part of the macro because the list puts nothing between its
// entries. The null initialiser gives a fresh table a known state, so a pointer that was not
// looked up can be told from one that was.
#define GL_DECLARE_MEMBER(type, name) type name = nullptr;
    // The members take the order of the list, which is also the order of the lookups and so
    // decides which missing function is named first on the console. The helper macro is undefined
    // right after its use, so that it does not reach the files that include this header.
    GL_FUNCTION_LIST(GL_DECLARE_MEMBER)
#undef GL_DECLARE_MEMBER
    // Stores a buffer keeps mapped (OpenGL 4.4 or ARB_buffer_storage); null where the context
    // has none.
    PFNGLBUFFERSTORAGEPROC BufferStorage = nullptr;
};

// The entry points of the current context.
extern GLFunctions gl;

// Drops the errors recorded so far, so that the next check sees only what follows.
inline void GL_ClearErrors() {
    // GL can hold several error flags at once, and each GetError call returns and resets just one
    // of them, so a single call would not be enough. Code that checks an allocation runs this
    // first: CreateVertexBuffer clears the flags, calls BufferData and then reads GetError.
    // Without the clearing, an error left by some earlier call would be taken for a failed
    // allocation. It needs a loaded table and a current context.
    while (gl.GetError() != GL_NO_ERROR) {
    }
}

// Looks every entry point up; false (naming the first missing one on the console) when any
// is missing. Must run with the context current: the optional ones are looked up only where the
// context offers them.
bool GL_LoadFunctions();
