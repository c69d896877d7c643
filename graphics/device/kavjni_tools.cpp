/*
 * Forwards OpenGL ES 1.x calls to the driver, and on the way fits a game that draws in its own
 * coordinates onto the real screen. The orthographic projection, the scissor box and the identity
 * modelview matrix take in the upscale factors, and the viewport is pinned to the full surface.
 * The matrix mode wrapper leaves a flag that the identity wrapper reads, so both have to be used
 * together. Most other wrappers pass their arguments on untouched, while nearly all OES extension
 * calls go through a pointer looked up at run time. A separate printer writes out and empties GL's
 * pending errors.
 */
#include "graphics/device/kavjni_tools.h"

#include "platform/android/kavjni_globals.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef GAME_HAVE_EGL
#include <EGL/egl.h>
#endif

// Set by glMatrixMode_Android and read by glLoadIdentity_Android. It starts at 0 although a fresh
// GL context starts in modelview mode, so a caller has to select GL_MODELVIEW through the wrapper
// once before an identity load brings in the scale.
unsigned char kavjni_shouldScaleOnLoadIdentity = 0;

namespace {

// A whole-pixel offset as a 16.16 value, cut to 32 bits like every other product
// of the layer.
GLfixed PixelsToFixed(int pixels) {
    // The product is formed in 64 bits because a signed 32-bit multiply would overflow from 32768
    // pixels on, which is undefined in C++. Going through uint32_t keeps the low 32 bits. 3 gives
    // 0x30000 and -3 gives -0x30000, while 40000 no longer fits and wraps to a negative value.
    return static_cast<GLfixed>(static_cast<uint32_t>(static_cast<int64_t>(pixels) * 65536));
}

// An extension function is looked up until it is found; a GL stack without it
// leaves the pointer null and the wrapper does nothing.
template <typename Fn>
bool Resolve(Fn& fn, const char* name) {
#ifdef GAME_HAVE_EGL
    // The pointer is passed by reference, so a caller that keeps it in a static pays for one
    // successful lookup only. A failed lookup stores null and is tried again on the next call. The
    // cast trusts the caller to pair the name with the right function type; nothing checks it.
    if (!fn) fn = reinterpret_cast<Fn>(eglGetProcAddress(name));
#else
    (void)name;
#endif
    // In a build without EGL nothing above assigns the pointer, so a pointer that starts as null
    // gives false here and the wrapper drops its call.
    return fn != nullptr;
}

// Whole-word search of the extension string.
bool HasExtension(const char* name) {
    // Needs a current GL context on the calling thread, since the string belongs to the context.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // GL answers null when it cannot give the string, for example without a context. That counts
    // as a missing extension, and it keeps null away from strstr.
    if (!extensions) return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name must not end the search, because the exact name may still follow.
    // The search therefore resumes one character after each rejected hit.
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + 1, name)) {
        // The test for the start of the string comes first, so p[-1] is never read in front of the
        // buffer.
        const bool startsWord = p == extensions || p[-1] == ' ';
        // This rejects a name that only begins with the wanted one. With "GL_OES_draw" as the
        // name, the entry "GL_OES_draw_texture" has '_' after the match and is passed over.
        const bool endsWord = p[length] == '\0' || p[length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

}  // namespace

// --- the scaling wrappers ---

void glOrthox_Android(GLfixed left, GLfixed right, GLfixed bottom, GLfixed top, GLfixed zNear, GLfixed zFar) {
    // The factors are 16.16 values: glLoadIdentity_Android hands the same two to glScalex next to
    // 0x10000 for 1.0.
    const int ux = __kavjni_upscale_factor_x;
    const int uy = __kavjni_upscale_factor_y;
    // The edges below are 16.16 while the screen offset is in whole pixels, so it has to be
    // converted before it can be subtracted.
    const GLfixed ox = PixelsToFixed(__kavjni_screen_offset_x);
    const GLfixed oy = PixelsToFixed(__kavjni_screen_offset_y);
    // Each edge is scaled first and shifted afterwards, so the offset counts in scaled units. With
    // a factor of 0x18000 (1.5) and an offset of 40, edges 0.0 and 480.0 become -40.0 and 680.0.
    // Both edges move by the same amount, so the extent stays at 720.0, the scaled 480.0. Near and
    // far pass unchanged, which matches the z scale of 1.0 in glLoadIdentity_Android.
    glOrthox(kavjni_fixedmul(left, ux) - ox, kavjni_fixedmul(right, ux) - ox, kavjni_fixedmul(bottom, uy) - oy,
             kavjni_fixedmul(top, uy) - oy, zNear, zFar);
}

// The requested rectangle is ignored, and the parameters are unnamed for that reason. Every call
// sets the whole real surface, so code that wants to limit drawing to a part of the screen has to
// use the scissor box instead.
void glViewport_Android(GLint, GLint, GLsizei, GLsizei) {
    glViewport(0, 0, __kavjni_real_width, __kavjni_real_height);
}

// Unlike the projection, this works in whole pixels: a pixel count times a 16.16 factor is a pixel
// count again, so the offset is subtracted without conversion. With a factor of 1.5 and an offset
// of 40, x 100 and width 200 become 110 and 300. The offset applies to the corner only, since a
// size does not depend on position.
void glScissor_Android(GLint x, GLint y, GLsizei width, GLsizei height) {
    const int ux = __kavjni_upscale_factor_x;
    const int uy = __kavjni_upscale_factor_y;
    glScissor(kavjni_fixedmul(x, ux) - __kavjni_screen_offset_x, kavjni_fixedmul(y, uy) - __kavjni_screen_offset_y,
              kavjni_fixedmul(width, ux), kavjni_fixedmul(height, uy));
}

// Records whether the modelview matrix is current, so that glLoadIdentity_Android need not ask GL.
// A direct glMatrixMode call elsewhere would leave the flag out of step with the driver.
void glMatrixMode_Android(GLenum mode) {
    // Projection and texture matrices clear the flag. The projection takes its scale from
    // glOrthox_Android, and a second scale on its identity would count the factor twice.
    kavjni_shouldScaleOnLoadIdentity = mode == GL_MODELVIEW ? 1 : 0;
    glMatrixMode(mode);
}

// Leaves the upscale matrix instead of a true identity when the modelview matrix is current.
// Transforms multiplied on later act before that scale, so the game can keep using its own units:
// after this call, with a factor of 1.5, a translation by 10 moves things by 15 scaled units.
void glLoadIdentity_Android() {
    glLoadIdentity();
    // Has to follow the load, which would otherwise wipe the scale out. Repeated calls do not pile
    // up the factor, because each one starts from the identity again.
    if (kavjni_shouldScaleOnLoadIdentity) glScalex(__kavjni_upscale_factor_x, __kavjni_upscale_factor_y, 0x10000);
}

// Answers 1 only if the driver lists the extension and each entry point needed to create, bind,
// attach and delete framebuffers and renderbuffers can be found. The string is checked first
// because eglGetProcAddress may return a non-null pointer for a function the current context does
// not support. The result is not cached, so every call repeats the work, and a current context is
// needed.
int kavjni_hasFramebufferObjectOES() {
    if (!HasExtension("GL_OES_framebuffer_object")) return 0;
    // These pointers serve the test only and are dropped on return. The wrappers further down keep
    // their own static copies.
    PFNGLGENFRAMEBUFFERSOESPROC gen = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bind = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC del = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC attachTexture = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRb = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRb = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC delRb = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC storage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC attachRb = nullptr;
    // The chain stops at the first name that cannot be resolved. Status checks, mipmap generation
    // and the query functions are not part of the test, so a 1 says nothing about them.
    return Resolve(gen, "glGenFramebuffersOES") && Resolve(bind, "glBindFramebufferOES") &&
                   Resolve(del, "glDeleteFramebuffersOES") && Resolve(attachTexture, "glFramebufferTexture2DOES") &&
                   Resolve(genRb, "glGenRenderbuffersOES") && Resolve(bindRb, "glBindRenderbufferOES") &&
                   Resolve(delRb, "glDeleteRenderbuffersOES") && Resolve(storage, "glRenderbufferStorageOES") &&
                   Resolve(attachRb, "glFramebufferRenderbufferOES")
               ? 1
               : 0;
}

// --- the error printer ---

namespace {

// The module's log line format, written even while the debug flag is off.
void PrintAlways(const char* text) { std::fprintf(stderr, "E/KavGame: %s\n", text); }

}  // namespace

// Prints one line for the call itself, whether or not an error is pending, and then one line for
// each pending error. Reading an error clears it in GL, so a glGetError after this function no
// longer sees what was printed here.
void __kavjnidebug_print_gl_error(const char* file, int line, const char* call, const char* args) {
    // Passing null for a %s conversion is undefined, so missing texts become empty ones.
    if (!file) file = "";
    if (!call) call = "";
    if (!args) args = "";
    char text[1024];
    std::snprintf(text, sizeof text, "%s%s made at %s:%d", call, args, file, line);
    PrintAlways(text);
    // GL keeps one flag per kind of error, so a few reads empty it; the bound only
    // guards against a driver that never stops answering.
    const int kMaxErrors = 32;
    // Counts printed errors. If the driver keeps answering, 32 lines come out and the value read
    // after the last of them is discarded.
    int count = 0;
    // The next error is fetched in the loop's step, so each value is tested against GL_NO_ERROR
    // before the body prints it. With nothing pending the body never runs.
    for (GLenum error = glGetError(); error != GL_NO_ERROR && count < kMaxErrors; error = glGetError(), ++count) {
        // Stays null for a code outside the switch, which selects the message with the raw number.
        const char* name = nullptr;
        switch (error) {
            case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
            case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
            case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
            case GL_STACK_OVERFLOW: name = "GL_STACK_OVERFLOW"; break;
            case GL_STACK_UNDERFLOW: name = "GL_STACK_UNDERFLOW"; break;
            case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
            default: break;
        }
        // The number is printed in hexadecimal without a prefix. The OES framebuffer error 0x0506,
        // for example, is not in the switch and shows up as "error: 506".
        if (name)
            std::snprintf(text, sizeof text, "For call %s%s, GL error %s at %s:%d", call, args, name, file, line);
        else
            std::snprintf(text, sizeof text, "For call %s%s, unknown GL error at %s:%d    error: %x", call, args,
                          file, line, error);
        // The buffer is shared with the opening line, which is already written out by now, so
        // overwriting it loses nothing.
        PrintAlways(text);
    }
}

// --- forwarding wrappers ---

// The scale function, forwarded without scaling.
void glScalex_Android(GLfixed x, GLfixed y, GLfixed z) { glScalex(x, y, z); }

// Core fixed-point and common functions.
void glActiveTexture_Android(GLenum texture) { glActiveTexture(texture); }
void glAlphaFuncx_Android(GLenum func, GLfixed ref) { glAlphaFuncx(func, ref); }
void glBindBuffer_Android(GLenum target, GLuint buffer) { glBindBuffer(target, buffer); }
void glBindTexture_Android(GLenum target, GLuint texture) { glBindTexture(target, texture); }
void glBlendFunc_Android(GLenum sfactor, GLenum dfactor) { glBlendFunc(sfactor, dfactor); }
void glBufferData_Android(GLenum target, GLsizeiptr size, const void* data, GLenum usage) { glBufferData(target, size, data, usage); }
void glBufferSubData_Android(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) { glBufferSubData(target, offset, size, data); }
// GL limits a clear to the scissor box while the scissor test is on, so the area cleared then
// follows the scaled box from glScissor_Android.
void glClear_Android(GLbitfield mask) { glClear(mask); }
void glClearColorx_Android(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) { glClearColorx(red, green, blue, alpha); }
void glClearDepthx_Android(GLfixed depth) { glClearDepthx(depth); }
void glClearStencil_Android(GLint s) { glClearStencil(s); }
void glClientActiveTexture_Android(GLenum texture) { glClientActiveTexture(texture); }
void glClipPlanex_Android(GLenum plane, const GLfixed* equation) { glClipPlanex(plane, equation); }
void glColor4ub_Android(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) { glColor4ub(red, green, blue, alpha); }
void glColor4x_Android(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) { glColor4x(red, green, blue, alpha); }
void glColorMask_Android(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) { glColorMask(red, green, blue, alpha); }
// The pointer is passed on as it is: an address in client memory, or a byte offset when a buffer
// is bound to GL_ARRAY_BUFFER. Client memory has to stay valid until the draw calls that read it.
void glColorPointer_Android(GLint size, GLenum type, GLsizei stride, const void* pointer) { glColorPointer(size, type, stride, pointer); }
void glCompressedTexImage2D_Android(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data) { glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data); }
void glCompressedTexSubImage2D_Android(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void* data) { glCompressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format, imageSize, data); }
// The source rectangle is in real framebuffer pixels. It gets neither the factor nor the offset
// that glScissor_Android applies, so a caller working in game coordinates has to convert them
// first.
void glCopyTexImage2D_Android(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border) { glCopyTexImage2D(target, level, internalformat, x, y, width, height, border); }
void glCopyTexSubImage2D_Android(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height) { glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height); }
void glCullFace_Android(GLenum mode) { glCullFace(mode); }
void glDeleteBuffers_Android(GLsizei n, const GLuint* buffers) { glDeleteBuffers(n, buffers); }
void glDeleteTextures_Android(GLsizei n, const GLuint* textures) { glDeleteTextures(n, textures); }
void glDepthFunc_Android(GLenum func) { glDepthFunc(func); }
void glDepthMask_Android(GLboolean flag) { glDepthMask(flag); }
void glDepthRangex_Android(GLfixed n, GLfixed f) { glDepthRangex(n, f); }
void glDisable_Android(GLenum cap) { glDisable(cap); }
void glDisableClientState_Android(GLenum array) { glDisableClientState(array); }
void glDrawArrays_Android(GLenum mode, GLint first, GLsizei count) { glDrawArrays(mode, first, count); }
void glDrawElements_Android(GLenum mode, GLsizei count, GLenum type, const void* indices) { glDrawElements(mode, count, type, indices); }
void glEnable_Android(GLenum cap) { glEnable(cap); }
void glEnableClientState_Android(GLenum array) { glEnableClientState(array); }
void glFinish_Android() { glFinish(); }
void glFlush_Android() { glFlush(); }
void glFogx_Android(GLenum pname, GLfixed param) { glFogx(pname, param); }
void glFogxv_Android(GLenum pname, const GLfixed* param) { glFogxv(pname, param); }
void glFrontFace_Android(GLenum mode) { glFrontFace(mode); }
// Forwarded without the factors or the offset, unlike glOrthox_Android, so a perspective
// projection keeps exactly the planes it is given.
void glFrustumx_Android(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) { glFrustumx(l, r, b, t, n, f); }
void glGetBooleanv_Android(GLenum pname, GLboolean* data) { glGetBooleanv(pname, data); }
void glGetBufferParameteriv_Android(GLenum target, GLenum pname, GLint* params) { glGetBufferParameteriv(target, pname, params); }
void glGetClipPlanex_Android(GLenum plane, GLfixed* equation) { glGetClipPlanex(plane, equation); }
void glGenBuffers_Android(GLsizei n, GLuint* buffers) { glGenBuffers(n, buffers); }
void glGenTextures_Android(GLsizei n, GLuint* textures) { glGenTextures(n, textures); }
// Takes the error out of GL, so an error read here is no longer there for
// __kavjnidebug_print_gl_error to report.
GLenum glGetError_Android() { return glGetError(); }
void glGetFixedv_Android(GLenum pname, GLfixed* params) { glGetFixedv(pname, params); }
// Answers with the driver's state and does not undo the scaling. A query for the viewport or
// scissor box gives the converted values, not those the caller passed to the wrappers.
void glGetIntegerv_Android(GLenum pname, GLint* data) { glGetIntegerv(pname, data); }
void glGetLightxv_Android(GLenum light, GLenum pname, GLfixed* params) { glGetLightxv(light, pname, params); }
void glGetMaterialxv_Android(GLenum face, GLenum pname, GLfixed* params) { glGetMaterialxv(face, pname, params); }
void glGetPointerv_Android(GLenum pname, void** params) { glGetPointerv(pname, params); }
const GLubyte* glGetString_Android(GLenum name) { return glGetString(name); }
void glGetTexEnviv_Android(GLenum target, GLenum pname, GLint* params) { glGetTexEnviv(target, pname, params); }
void glGetTexEnvxv_Android(GLenum target, GLenum pname, GLfixed* params) { glGetTexEnvxv(target, pname, params); }
void glGetTexParameteriv_Android(GLenum target, GLenum pname, GLint* params) { glGetTexParameteriv(target, pname, params); }
void glGetTexParameterxv_Android(GLenum target, GLenum pname, GLfixed* params) { glGetTexParameterxv(target, pname, params); }
void glHint_Android(GLenum target, GLenum mode) { glHint(target, mode); }
GLboolean glIsBuffer_Android(GLuint buffer) { return glIsBuffer(buffer); }
GLboolean glIsEnabled_Android(GLenum cap) { return glIsEnabled(cap); }
GLboolean glIsTexture_Android(GLuint texture) { return glIsTexture(texture); }
void glLightModelx_Android(GLenum pname, GLfixed param) { glLightModelx(pname, param); }
void glLightModelxv_Android(GLenum pname, const GLfixed* param) { glLightModelxv(pname, param); }
void glLightx_Android(GLenum light, GLenum pname, GLfixed param) { glLightx(light, pname, param); }
void glLightxv_Android(GLenum light, GLenum pname, const GLfixed* params) { glLightxv(light, pname, params); }
void glLineWidthx_Android(GLfixed width) { glLineWidthx(width); }
// Replaces the current matrix as a whole, including the scale that glLoadIdentity_Android put
// there. To keep the scale, load the identity through the wrapper and multiply the matrix on.
void glLoadMatrixx_Android(const GLfixed* m) { glLoadMatrixx(m); }
void glLogicOp_Android(GLenum opcode) { glLogicOp(opcode); }
void glMaterialx_Android(GLenum face, GLenum pname, GLfixed param) { glMaterialx(face, pname, param); }
void glMaterialxv_Android(GLenum face, GLenum pname, const GLfixed* param) { glMaterialxv(face, pname, param); }
// Multiplies onto the current matrix, so a scale from glLoadIdentity_Android stays in force.
void glMultMatrixx_Android(const GLfixed* m) { glMultMatrixx(m); }
void glMultiTexCoord4x_Android(GLenum texture, GLfixed s, GLfixed t, GLfixed r, GLfixed q) { glMultiTexCoord4x(texture, s, t, r, q); }
void glNormal3x_Android(GLfixed nx, GLfixed ny, GLfixed nz) { glNormal3x(nx, ny, nz); }
void glNormalPointer_Android(GLenum type, GLsizei stride, const void* pointer) { glNormalPointer(type, stride, pointer); }
void glPixelStorei_Android(GLenum pname, GLint param) { glPixelStorei(pname, param); }
void glPointParameterx_Android(GLenum pname, GLfixed param) { glPointParameterx(pname, param); }
void glPointParameterxv_Android(GLenum pname, const GLfixed* params) { glPointParameterxv(pname, params); }
void glPointSizex_Android(GLfixed size) { glPointSizex(size); }
void glPolygonOffsetx_Android(GLfixed factor, GLfixed units) { glPolygonOffsetx(factor, units); }
void glPopMatrix_Android() { glPopMatrix(); }
// The saved copy includes the upscale factor, so the matching pop brings the scaled matrix back
// without another identity load.
void glPushMatrix_Android() { glPushMatrix(); }
// Reads real framebuffer pixels, with no conversion of the rectangle. The caller's buffer has to
// hold the size asked for, with rows padded as the GL_PACK_ALIGNMENT setting demands.
void glReadPixels_Android(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) { glReadPixels(x, y, width, height, format, type, pixels); }
void glRotatex_Android(GLfixed angle, GLfixed x, GLfixed y, GLfixed z) { glRotatex(angle, x, y, z); }
void glSampleCoverage_Android(GLfloat value, GLboolean invert) { glSampleCoverage(value, invert); }
void glSampleCoveragex_Android(GLclampx value, GLboolean invert) { glSampleCoveragex(value, invert); }
void glShadeModel_Android(GLenum mode) { glShadeModel(mode); }
void glStencilFunc_Android(GLenum func, GLint ref, GLuint mask) { glStencilFunc(func, ref, mask); }
void glStencilMask_Android(GLuint mask) { glStencilMask(mask); }
void glStencilOp_Android(GLenum fail, GLenum zfail, GLenum zpass) { glStencilOp(fail, zfail, zpass); }
void glTexCoordPointer_Android(GLint size, GLenum type, GLsizei stride, const void* pointer) { glTexCoordPointer(size, type, stride, pointer); }
void glTexEnvi_Android(GLenum target, GLenum pname, GLint param) { glTexEnvi(target, pname, param); }
void glTexEnviv_Android(GLenum target, GLenum pname, const GLint* params) { glTexEnviv(target, pname, params); }
void glTexEnvx_Android(GLenum target, GLenum pname, GLfixed param) { glTexEnvx(target, pname, param); }
void glTexEnvxv_Android(GLenum target, GLenum pname, const GLfixed* params) { glTexEnvxv(target, pname, params); }
void glTexImage2D_Android(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels) { glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels); }
void glTexParameteri_Android(GLenum target, GLenum pname, GLint param) { glTexParameteri(target, pname, param); }
void glTexParameteriv_Android(GLenum target, GLenum pname, const GLint* params) { glTexParameteriv(target, pname, params); }
void glTexParameterx_Android(GLenum target, GLenum pname, GLfixed param) { glTexParameterx(target, pname, param); }
void glTexParameterxv_Android(GLenum target, GLenum pname, const GLfixed* params) { glTexParameterxv(target, pname, params); }
void glTexSubImage2D_Android(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) { glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels); }
void glTranslatex_Android(GLfixed x, GLfixed y, GLfixed z) { glTranslatex(x, y, z); }
void glVertexPointer_Android(GLint size, GLenum type, GLsizei stride, const void* pointer) { glVertexPointer(size, type, stride, pointer); }

// Core floating-point functions.
void glAlphaFunc_Android(GLenum func, GLfloat ref) { glAlphaFunc(func, ref); }
void glClearColor_Android(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { glClearColor(red, green, blue, alpha); }
void glClearDepthf_Android(GLfloat d) { glClearDepthf(d); }
void glClipPlanef_Android(GLenum p, const GLfloat* eqn) { glClipPlanef(p, eqn); }
void glColor4f_Android(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { glColor4f(red, green, blue, alpha); }
void glDepthRangef_Android(GLfloat n, GLfloat f) { glDepthRangef(n, f); }
void glFogf_Android(GLenum pname, GLfloat param) { glFogf(pname, param); }
void glFogfv_Android(GLenum pname, const GLfloat* params) { glFogfv(pname, params); }
void glFrustumf_Android(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) { glFrustumf(l, r, b, t, n, f); }
void glGetClipPlanef_Android(GLenum plane, GLfloat* equation) { glGetClipPlanef(plane, equation); }
// A modelview matrix read here contains the upscale factor. Loading it back through
// glLoadMatrixf_Android keeps the factor in once, because neither wrapper adds its own.
void glGetFloatv_Android(GLenum pname, GLfloat* data) { glGetFloatv(pname, data); }
void glGetLightfv_Android(GLenum light, GLenum pname, GLfloat* params) { glGetLightfv(light, pname, params); }
void glGetMaterialfv_Android(GLenum face, GLenum pname, GLfloat* params) { glGetMaterialfv(face, pname, params); }
void glGetTexEnvfv_Android(GLenum target, GLenum pname, GLfloat* params) { glGetTexEnvfv(target, pname, params); }
void glGetTexParameterfv_Android(GLenum target, GLenum pname, GLfloat* params) { glGetTexParameterfv(target, pname, params); }
void glLightModelf_Android(GLenum pname, GLfloat param) { glLightModelf(pname, param); }
void glLightModelfv_Android(GLenum pname, const GLfloat* params) { glLightModelfv(pname, params); }
void glLightf_Android(GLenum light, GLenum pname, GLfloat param) { glLightf(light, pname, param); }
void glLightfv_Android(GLenum light, GLenum pname, const GLfloat* params) { glLightfv(light, pname, params); }
void glLineWidth_Android(GLfloat width) { glLineWidth(width); }
void glLoadMatrixf_Android(const GLfloat* m) { glLoadMatrixf(m); }
void glMaterialf_Android(GLenum face, GLenum pname, GLfloat param) { glMaterialf(face, pname, param); }
void glMaterialfv_Android(GLenum face, GLenum pname, const GLfloat* params) { glMaterialfv(face, pname, params); }
void glMultMatrixf_Android(const GLfloat* m) { glMultMatrixf(m); }
void glMultiTexCoord4f_Android(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q) { glMultiTexCoord4f(target, s, t, r, q); }
void glNormal3f_Android(GLfloat nx, GLfloat ny, GLfloat nz) { glNormal3f(nx, ny, nz); }
// Passes its planes straight through, whereas the fixed-point glOrthox_Android scales and shifts
// them. The two are therefore not interchangeable: the same bounds give different projections as
// soon as a factor differs from 1.0 or an offset from 0.
void glOrthof_Android(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) { glOrthof(l, r, b, t, n, f); }
void glPointParameterf_Android(GLenum pname, GLfloat param) { glPointParameterf(pname, param); }
void glPointParameterfv_Android(GLenum pname, const GLfloat* params) { glPointParameterfv(pname, params); }
void glPointSize_Android(GLfloat size) { glPointSize(size); }
void glPolygonOffset_Android(GLfloat factor, GLfloat units) { glPolygonOffset(factor, units); }
void glRotatef_Android(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { glRotatef(angle, x, y, z); }
void glScalef_Android(GLfloat x, GLfloat y, GLfloat z) { glScalef(x, y, z); }
void glTexEnvf_Android(GLenum target, GLenum pname, GLfloat param) { glTexEnvf(target, pname, param); }
void glTexEnvfv_Android(GLenum target, GLenum pname, const GLfloat* params) { glTexEnvfv(target, pname, params); }
void glTexParameterf_Android(GLenum target, GLenum pname, GLfloat param) { glTexParameterf(target, pname, param); }
void glTexParameterfv_Android(GLenum target, GLenum pname, const GLfloat* params) { glTexParameterfv(target, pname, params); }
void glTranslatef_Android(GLfloat x, GLfloat y, GLfloat z) { glTranslatef(x, y, z); }

// OES framebuffer objects.
void glBindFramebufferOES_Android(GLenum target, GLuint framebuffer) {
    // Static, so the pointer found by the first successful lookup serves all later calls. Each
    // extension wrapper below keeps its own in the same way.
    static PFNGLBINDFRAMEBUFFEROESPROC fn = nullptr;
    if (Resolve(fn, "glBindFramebufferOES")) fn(target, framebuffer);
}
void glBindRenderbufferOES_Android(GLenum target, GLuint renderbuffer) {
    static PFNGLBINDRENDERBUFFEROESPROC fn = nullptr;
    if (Resolve(fn, "glBindRenderbufferOES")) fn(target, renderbuffer);
}
GLenum glCheckFramebufferStatusOES_Android(GLenum target) {
    static PFNGLCHECKFRAMEBUFFERSTATUSOESPROC fn = nullptr;
    // Without the function the answer is 0, which differs from GL_FRAMEBUFFER_COMPLETE_OES, so a
    // caller that compares against that value takes the framebuffer as unusable.
    return Resolve(fn, "glCheckFramebufferStatusOES") ? fn(target) : 0;
}
void glDeleteFramebuffersOES_Android(GLsizei n, const GLuint* framebuffers) {
    static PFNGLDELETEFRAMEBUFFERSOESPROC fn = nullptr;
    if (Resolve(fn, "glDeleteFramebuffersOES")) fn(n, framebuffers);
}
void glDeleteRenderbuffersOES_Android(GLsizei n, const GLuint* renderbuffers) {
    static PFNGLDELETERENDERBUFFERSOESPROC fn = nullptr;
    if (Resolve(fn, "glDeleteRenderbuffersOES")) fn(n, renderbuffers);
}
void glFramebufferRenderbufferOES_Android(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer) {
    static PFNGLFRAMEBUFFERRENDERBUFFEROESPROC fn = nullptr;
    if (Resolve(fn, "glFramebufferRenderbufferOES")) fn(target, attachment, renderbuffertarget, renderbuffer);
}
void glFramebufferTexture2DOES_Android(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
    static PFNGLFRAMEBUFFERTEXTURE2DOESPROC fn = nullptr;
    if (Resolve(fn, "glFramebufferTexture2DOES")) fn(target, attachment, textarget, texture, level);
}
void glGenerateMipmapOES_Android(GLenum target) {
    static PFNGLGENERATEMIPMAPOESPROC fn = nullptr;
    if (Resolve(fn, "glGenerateMipmapOES")) fn(target);
}
void glGenFramebuffersOES_Android(GLsizei n, GLuint* framebuffers) {
    static PFNGLGENFRAMEBUFFERSOESPROC fn = nullptr;
    // If the function is missing, the caller's array is left as it was. Names should be set to 0
    // beforehand, so that a dropped call can be told from a successful one.
    if (Resolve(fn, "glGenFramebuffersOES")) fn(n, framebuffers);
}
void glGenRenderbuffersOES_Android(GLsizei n, GLuint* renderbuffers) {
    static PFNGLGENRENDERBUFFERSOESPROC fn = nullptr;
    // As with framebuffer names, nothing is written to the array when the lookup fails.
    if (Resolve(fn, "glGenRenderbuffersOES")) fn(n, renderbuffers);
}
void glGetFramebufferAttachmentParameterivOES_Android(GLenum target, GLenum attachment, GLenum pname, GLint* params) {
    static PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC fn = nullptr;
    // The output is written only if the function exists, so the caller needs a starting value in
    // it.
    if (Resolve(fn, "glGetFramebufferAttachmentParameterivOES")) fn(target, attachment, pname, params);
}
void glGetRenderbufferParameterivOES_Android(GLenum target, GLenum pname, GLint* params) {
    static PFNGLGETRENDERBUFFERPARAMETERIVOESPROC fn = nullptr;
    if (Resolve(fn, "glGetRenderbufferParameterivOES")) fn(target, pname, params);
}
GLboolean glIsFramebufferOES_Android(GLuint framebuffer) {
    static PFNGLISFRAMEBUFFEROESPROC fn = nullptr;
    // A missing function gives 0, which is GL_FALSE: without the extension no name can be a
    // framebuffer.
    return Resolve(fn, "glIsFramebufferOES") ? fn(framebuffer) : 0;
}
GLboolean glIsRenderbufferOES_Android(GLuint renderbuffer) {
    static PFNGLISRENDERBUFFEROESPROC fn = nullptr;
    return Resolve(fn, "glIsRenderbufferOES") ? fn(renderbuffer) : 0;
}
void glRenderbufferStorageOES_Android(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) {
    static PFNGLRENDERBUFFERSTORAGEOESPROC fn = nullptr;
    if (Resolve(fn, "glRenderbufferStorageOES")) fn(target, internalformat, width, height);
}

// OES draw texture.
void glDrawTexfOES_Android(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height) {
    static PFNGLDRAWTEXFOESPROC fn = nullptr;
    // The draw texture calls take window coordinates and bypass the matrices, so the scale in the
    // modelview matrix does not reach them. Position and size have to arrive in real pixels, here
    // and in the variants below.
    if (Resolve(fn, "glDrawTexfOES")) fn(x, y, z, width, height);
}
void glDrawTexfvOES_Android(const GLfloat* coords) {
    static PFNGLDRAWTEXFVOESPROC fn = nullptr;
    // The array has to hold five values, in the order of the parameters above: x, y, z, width and
    // height.
    if (Resolve(fn, "glDrawTexfvOES")) fn(coords);
}
void glDrawTexiOES_Android(GLint x, GLint y, GLint z, GLint width, GLint height) {
    static PFNGLDRAWTEXIOESPROC fn = nullptr;
    if (Resolve(fn, "glDrawTexiOES")) fn(x, y, z, width, height);
}
void glDrawTexivOES_Android(const GLint* coords) {
    static PFNGLDRAWTEXIVOESPROC fn = nullptr;
    if (Resolve(fn, "glDrawTexivOES")) fn(coords);
}
void glDrawTexsOES_Android(GLshort x, GLshort y, GLshort z, GLshort width, GLshort height) {
    static PFNGLDRAWTEXSOESPROC fn = nullptr;
    if (Resolve(fn, "glDrawTexsOES")) fn(x, y, z, width, height);
}
void glDrawTexsvOES_Android(const GLshort* coords) {
    static PFNGLDRAWTEXSVOESPROC fn = nullptr;
    if (Resolve(fn, "glDrawTexsvOES")) fn(coords);
}
void glDrawTexxOES_Android(GLfixed x, GLfixed y, GLfixed z, GLfixed width, GLfixed height) {
    static PFNGLDRAWTEXXOESPROC fn = nullptr;
    // The values are 16.16 here, so a width of 64 pixels is passed as 0x400000, where the integer
    // variant takes plain 64.
    if (Resolve(fn, "glDrawTexxOES")) fn(x, y, z, width, height);
}
void glDrawTexxvOES_Android(const GLfixed* coords) {
    static PFNGLDRAWTEXXVOESPROC fn = nullptr;
    if (Resolve(fn, "glDrawTexxvOES")) fn(coords);
}

// OES matrix palette and point size arrays.
void glCurrentPaletteMatrixOES_Android(GLuint matrixpaletteindex) {
    static PFNGLCURRENTPALETTEMATRIXOESPROC fn = nullptr;
    if (Resolve(fn, "glCurrentPaletteMatrixOES")) fn(matrixpaletteindex);
}
void glLoadPaletteFromModelViewMatrixOES_Android() {
    static PFNGLLOADPALETTEFROMMODELVIEWMATRIXOESPROC fn = nullptr;
    // Copies the current modelview matrix, with any upscale factor in it, into the palette entry
    // chosen by glCurrentPaletteMatrixOES_Android, so that choice has to be made first.
    if (Resolve(fn, "glLoadPaletteFromModelViewMatrixOES")) fn();
}
void glMatrixIndexPointerOES_Android(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static PFNGLMATRIXINDEXPOINTEROESPROC fn = nullptr;
    if (Resolve(fn, "glMatrixIndexPointerOES")) fn(size, type, stride, pointer);
}
// Called directly and not through Resolve, unlike the other OES wrappers here, so the symbol has
// to be present when the program is linked.
void glPointSizePointerOES_Android(GLenum type, GLsizei stride, const void* pointer) { glPointSizePointerOES(type, stride, pointer); }
void glWeightPointerOES_Android(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    static PFNGLWEIGHTPOINTEROESPROC fn = nullptr;
    if (Resolve(fn, "glWeightPointerOES")) fn(size, type, stride, pointer);
}
