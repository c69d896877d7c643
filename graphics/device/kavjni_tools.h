/*
 * Gives the framework one C function per GL entry point, so that drawing code written for logical
 * pixels runs on a surface of another size. Callers select a matrix through glMatrixMode_Android,
 * reset it through glLoadIdentity_Android and draw; the flag shared by those two decides whether
 * the reset carries the upscale. Because matrix, viewport and scissor are mapped here, those calls
 * have to go through the wrappers, while anything given in window coordinates elsewhere is already
 * physical. The calls act on the GL context current on the calling thread.
 */
#pragma once
// The GL call layer between the framework and OpenGL ES 1.x. The framework draws
// in logical screen pixels; five wrappers map viewport, projection, scissor and the
// model-view identity onto the physical surface with the host's scale factors and
// screen offsets. Every other wrapper forwards one call unchanged. Functions of OES
// extensions are looked up at their first call; a wrapper whose function the GL
// stack lacks does nothing (and returns 0).
#include <GLES/gl.h>
#include <GLES/glext.h>

// Set by glMatrixMode_Android while the model-view matrix is selected.
extern unsigned char kavjni_shouldScaleOnLoadIdentity;

// glOrthox with the bounds scaled by the upscale factors and moved by the screen
// offsets; near and far pass unchanged.
void glOrthox_Android(GLfixed left, GLfixed right, GLfixed bottom, GLfixed top, GLfixed zNear, GLfixed zFar);
// Always the whole physical surface; the arguments are ignored.
void glViewport_Android(GLint x, GLint y, GLsizei width, GLsizei height);
// Logical pixels to physical ones; the offsets move the position, never the size.
void glScissor_Android(GLint x, GLint y, GLsizei width, GLsizei height);
// Has to be the way a matrix is selected: a direct glMatrixMode leaves
// kavjni_shouldScaleOnLoadIdentity at its old value, and the next glLoadIdentity_Android then adds
// or omits the upscale for the wrong matrix.
void glMatrixMode_Android(GLenum mode);
// The identity, followed by the upscale while the model-view matrix is selected
// through glMatrixMode_Android.
void glLoadIdentity_Android();

// 1 when the current context offers the OES framebuffer-object extension and every
// function of it was found.
int kavjni_hasFramebufferObjectOES();

// Writes the call and then every pending GL error to the log, whatever the host's
// debug flag says.
void __kavjnidebug_print_gl_error(const char* file, int line, const char* call, const char* args);

// The scale function, forwarded without scaling.
void glScalex_Android(GLfixed x, GLfixed y, GLfixed z);

// Core fixed-point and common functions.
void glActiveTexture_Android(GLenum texture);
// GLfixed is 16.16 fixed point: 0x10000 is 1.0, and a reference of one half is 0x8000.
void glAlphaFuncx_Android(GLenum func, GLfixed ref);
// While a buffer is bound to GL_ARRAY_BUFFER, the pointer arguments of the array wrappers below
// are byte offsets into it. Binding 0 makes them client addresses again.
void glBindBuffer_Android(GLenum target, GLuint buffer);
void glBindTexture_Android(GLenum target, GLuint texture);
void glBlendFunc_Android(GLenum sfactor, GLenum dfactor);
// Replaces the whole store of the bound buffer. Null data reserves the size and leaves the
// contents undefined until glBufferSubData_Android fills them.
void glBufferData_Android(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void glBufferSubData_Android(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
// Obeys the scissor test and the write masks: with the depth mask off, the depth buffer keeps its
// values even when its bit is in the mask.
void glClear_Android(GLbitfield mask);
void glClearColorx_Android(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha);
void glClearDepthx_Android(GLfixed depth);
void glClearStencil_Android(GLint s);
// Chooses the unit that glTexCoordPointer_Android and the texture coordinate client state refer
// to. It is separate from glActiveTexture_Android, so code using two units has to switch both.
void glClientActiveTexture_Android(GLenum texture);
// GL transforms the four values of the plane by the model-view matrix of the moment of the call,
// so an upscale in that matrix affects the plane too.
void glClipPlanex_Android(GLenum plane, const GLfixed* equation);
void glColor4ub_Android(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
// Takes alpha last, whereas the display list recorder keeps its color arguments with alpha first.
void glColor4x_Android(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha);
void glColorMask_Android(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
// For client memory GL keeps the address and reads it at the draw call, so the array has to stay
// alive and in place until then. A stride of 0 means tightly packed elements.
void glColorPointer_Android(GLint size, GLenum type, GLsizei stride, const void* pointer);
void glCompressedTexImage2D_Android(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data);
void glCompressedTexSubImage2D_Android(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void* data);
// Reads from the framebuffer with x and y in physical pixels, as no scale or offset is applied
// here.
void glCopyTexImage2D_Android(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border);
void glCopyTexSubImage2D_Android(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height);
void glCullFace_Android(GLenum mode);
void glDeleteBuffers_Android(GLsizei n, const GLuint* buffers);
// Deleting the bound texture sets its binding back to 0, and GL may hand out the same name again;
// a cached last bound name has to be forgotten along with it.
void glDeleteTextures_Android(GLsizei n, const GLuint* textures);
void glDepthFunc_Android(GLenum func);
void glDepthMask_Android(GLboolean flag);
void glDepthRangex_Android(GLfixed n, GLfixed f);
void glDisable_Android(GLenum cap);
void glDisableClientState_Android(GLenum array);
void glDrawArrays_Android(GLenum mode, GLint first, GLsizei count);
// With a buffer bound to GL_ELEMENT_ARRAY_BUFFER, indices is a byte offset into that buffer
// instead of an address.
void glDrawElements_Android(GLenum mode, GLsizei count, GLenum type, const void* indices);
void glEnable_Android(GLenum cap);
void glEnableClientState_Android(GLenum array);
void glFinish_Android();
void glFlush_Android();
void glFogx_Android(GLenum pname, GLfixed param);
void glFogxv_Android(GLenum pname, const GLfixed* param);
void glFrontFace_Android(GLenum mode);
// Multiplies the current matrix without upscale or offsets, unlike glOrthox_Android. Both n and f
// have to be positive.
void glFrustumx_Android(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f);
void glGetBooleanv_Android(GLenum pname, GLboolean* data);
void glGetBufferParameteriv_Android(GLenum target, GLenum pname, GLint* params);
void glGetClipPlanex_Android(GLenum plane, GLfixed* equation);
void glGenBuffers_Android(GLsizei n, GLuint* buffers);
void glGenTextures_Android(GLsizei n, GLuint* textures);
// Returns one recorded error and clears it. A preceding __kavjnidebug_print_gl_error has already
// drained the pending ones.
GLenum glGetError_Android();
void glGetFixedv_Android(GLenum pname, GLfixed* params);
// Reports GL's own state: GL_VIEWPORT and GL_SCISSOR_BOX come back in physical pixels, not as the
// values passed to the wrappers. The array must hold the whole answer, four values for either of
// these and sixteen for a matrix.
void glGetIntegerv_Android(GLenum pname, GLint* data);
void glGetLightxv_Android(GLenum light, GLenum pname, GLfixed* params);
void glGetMaterialxv_Android(GLenum face, GLenum pname, GLfixed* params);
void glGetPointerv_Android(GLenum pname, void** params);
const GLubyte* glGetString_Android(GLenum name);
void glGetTexEnviv_Android(GLenum target, GLenum pname, GLint* params);
void glGetTexEnvxv_Android(GLenum target, GLenum pname, GLfixed* params);
void glGetTexParameteriv_Android(GLenum target, GLenum pname, GLint* params);
void glGetTexParameterxv_Android(GLenum target, GLenum pname, GLfixed* params);
void glHint_Android(GLenum target, GLenum mode);
GLboolean glIsBuffer_Android(GLuint buffer);
GLboolean glIsEnabled_Android(GLenum cap);
GLboolean glIsTexture_Android(GLuint texture);
void glLightModelx_Android(GLenum pname, GLfixed param);
void glLightModelxv_Android(GLenum pname, const GLfixed* param);
void glLightx_Android(GLenum light, GLenum pname, GLfixed param);
void glLightxv_Android(GLenum light, GLenum pname, const GLfixed* params);
void glLineWidthx_Android(GLfixed width);
// Replaces the matrix by sixteen column-major values, with the translation at 12 to 14. An upscale
// put there by glLoadIdentity_Android is lost unless m contains it.
void glLoadMatrixx_Android(const GLfixed* m);
void glLogicOp_Android(GLenum opcode);
void glMaterialx_Android(GLenum face, GLenum pname, GLfixed param);
void glMaterialxv_Android(GLenum face, GLenum pname, const GLfixed* param);
// The new matrix acts on vertices before the one already there, so an upscale from
// glLoadIdentity_Android remains the last step.
void glMultMatrixx_Android(const GLfixed* m);
void glMultiTexCoord4x_Android(GLenum texture, GLfixed s, GLfixed t, GLfixed r, GLfixed q);
void glNormal3x_Android(GLfixed nx, GLfixed ny, GLfixed nz);
void glNormalPointer_Android(GLenum type, GLsizei stride, const void* pointer);
// Rows of uploaded and read images are padded to the alignment set here, 4 by default. An RGB row
// of 3 pixels has 9 bytes and takes 12; tightly packed data needs an alignment of 1.
void glPixelStorei_Android(GLenum pname, GLint param);
void glPointParameterx_Android(GLenum pname, GLfixed param);
void glPointParameterxv_Android(GLenum pname, const GLfixed* params);
void glPointSizex_Android(GLfixed size);
void glPolygonOffsetx_Android(GLfixed factor, GLfixed units);
void glPopMatrix_Android();
void glPushMatrix_Android();
// Expects physical pixels counted from the lower left corner.
void glReadPixels_Android(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
// The angle is in degrees, so a quarter turn is 90 << 16, or 0x5A0000.
void glRotatex_Android(GLfixed angle, GLfixed x, GLfixed y, GLfixed z);
void glSampleCoverage_Android(GLfloat value, GLboolean invert);
void glSampleCoveragex_Android(GLclampx value, GLboolean invert);
void glShadeModel_Android(GLenum mode);
void glStencilFunc_Android(GLenum func, GLint ref, GLuint mask);
void glStencilMask_Android(GLuint mask);
void glStencilOp_Android(GLenum fail, GLenum zfail, GLenum zpass);
void glTexCoordPointer_Android(GLint size, GLenum type, GLsizei stride, const void* pointer);
void glTexEnvi_Android(GLenum target, GLenum pname, GLint param);
void glTexEnviv_Android(GLenum target, GLenum pname, const GLint* params);
void glTexEnvx_Android(GLenum target, GLenum pname, GLfixed param);
void glTexEnvxv_Android(GLenum target, GLenum pname, const GLfixed* params);
// Null pixels allocate the image without filling it. In OpenGL ES 1.x internalformat has to match
// format, as GL does not convert between them.
void glTexImage2D_Android(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels);
void glTexParameteri_Android(GLenum target, GLenum pname, GLint param);
void glTexParameteriv_Android(GLenum target, GLenum pname, const GLint* params);
void glTexParameterx_Android(GLenum target, GLenum pname, GLfixed param);
void glTexParameterxv_Android(GLenum target, GLenum pname, const GLfixed* params);
void glTexSubImage2D_Android(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels);
// After glLoadIdentity_Android on the model-view matrix the distances are logical pixels, because
// the upscale applies to them as well; 10 pixels are 0xA0000.
void glTranslatex_Android(GLfixed x, GLfixed y, GLfixed z);
void glVertexPointer_Android(GLint size, GLenum type, GLsizei stride, const void* pointer);

// Core floating-point functions.
void glAlphaFunc_Android(GLenum func, GLfloat ref);
void glClearColor_Android(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glClearDepthf_Android(GLfloat d);
void glClipPlanef_Android(GLenum p, const GLfloat* eqn);
void glColor4f_Android(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glDepthRangef_Android(GLfloat n, GLfloat f);
void glFogf_Android(GLenum pname, GLfloat param);
void glFogfv_Android(GLenum pname, const GLfloat* params);
void glFrustumf_Android(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f);
void glGetClipPlanef_Android(GLenum plane, GLfloat* equation);
void glGetFloatv_Android(GLenum pname, GLfloat* data);
void glGetLightfv_Android(GLenum light, GLenum pname, GLfloat* params);
void glGetMaterialfv_Android(GLenum face, GLenum pname, GLfloat* params);
void glGetTexEnvfv_Android(GLenum target, GLenum pname, GLfloat* params);
void glGetTexParameterfv_Android(GLenum target, GLenum pname, GLfloat* params);
void glLightModelf_Android(GLenum pname, GLfloat param);
void glLightModelfv_Android(GLenum pname, const GLfloat* params);
void glLightf_Android(GLenum light, GLenum pname, GLfloat param);
void glLightfv_Android(GLenum light, GLenum pname, const GLfloat* params);
void glLineWidth_Android(GLfloat width);
void glLoadMatrixf_Android(const GLfloat* m);
void glMaterialf_Android(GLenum face, GLenum pname, GLfloat param);
void glMaterialfv_Android(GLenum face, GLenum pname, const GLfloat* params);
void glMultMatrixf_Android(const GLfloat* m);
void glMultiTexCoord4f_Android(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q);
void glNormal3f_Android(GLfloat nx, GLfloat ny, GLfloat nz);
// Passes the bounds as given, so it is no drop-in replacement for glOrthox_Android, which adds the
// upscale and the offsets.
void glOrthof_Android(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f);
void glPointParameterf_Android(GLenum pname, GLfloat param);
void glPointParameterfv_Android(GLenum pname, const GLfloat* params);
void glPointSize_Android(GLfloat size);
void glPolygonOffset_Android(GLfloat factor, GLfloat units);
void glRotatef_Android(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef_Android(GLfloat x, GLfloat y, GLfloat z);
void glTexEnvf_Android(GLenum target, GLenum pname, GLfloat param);
void glTexEnvfv_Android(GLenum target, GLenum pname, const GLfloat* params);
void glTexParameterf_Android(GLenum target, GLenum pname, GLfloat param);
void glTexParameterfv_Android(GLenum target, GLenum pname, const GLfloat* params);
void glTranslatef_Android(GLfloat x, GLfloat y, GLfloat z);

// OES framebuffer objects.
void glBindFramebufferOES_Android(GLenum target, GLuint framebuffer);
void glBindRenderbufferOES_Android(GLenum target, GLuint renderbuffer);
// The 0 returned without the extension differs from GL_FRAMEBUFFER_COMPLETE_OES, so comparing with
// that constant covers a missing function too.
GLenum glCheckFramebufferStatusOES_Android(GLenum target);
void glDeleteFramebuffersOES_Android(GLsizei n, const GLuint* framebuffers);
void glDeleteRenderbuffersOES_Android(GLsizei n, const GLuint* renderbuffers);
void glFramebufferRenderbufferOES_Android(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer);
void glFramebufferTexture2DOES_Android(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level);
void glGenerateMipmapOES_Android(GLenum target);
// Without the extension the array is left unwritten; set the names to 0 beforehand if they are
// read afterwards.
void glGenFramebuffersOES_Android(GLsizei n, GLuint* framebuffers);
void glGenRenderbuffersOES_Android(GLsizei n, GLuint* renderbuffers);
void glGetFramebufferAttachmentParameterivOES_Android(GLenum target, GLenum attachment, GLenum pname, GLint* params);
void glGetRenderbufferParameterivOES_Android(GLenum target, GLenum pname, GLint* params);
GLboolean glIsFramebufferOES_Android(GLuint framebuffer);
GLboolean glIsRenderbufferOES_Android(GLuint renderbuffer);
void glRenderbufferStorageOES_Android(GLenum target, GLenum internalformat, GLsizei width, GLsizei height);

// OES draw texture.
void glDrawTexfOES_Android(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height);
// Reads five values: x, y, z, width and height. The rectangle is in window coordinates and
// bypasses the matrices, so the model-view upscale does not reach it.
void glDrawTexfvOES_Android(const GLfloat* coords);
void glDrawTexiOES_Android(GLint x, GLint y, GLint z, GLint width, GLint height);
void glDrawTexivOES_Android(const GLint* coords);
void glDrawTexsOES_Android(GLshort x, GLshort y, GLshort z, GLshort width, GLshort height);
void glDrawTexsvOES_Android(const GLshort* coords);
void glDrawTexxOES_Android(GLfixed x, GLfixed y, GLfixed z, GLfixed width, GLfixed height);
void glDrawTexxvOES_Android(const GLfixed* coords);

// OES matrix palette and point size arrays.
void glCurrentPaletteMatrixOES_Android(GLuint matrixpaletteindex);
// Copies the current model-view matrix, with any upscale in it, into the palette matrix chosen by
// glCurrentPaletteMatrixOES_Android.
void glLoadPaletteFromModelViewMatrixOES_Android();
void glMatrixIndexPointerOES_Android(GLint size, GLenum type, GLsizei stride, const void* pointer);
void glPointSizePointerOES_Android(GLenum type, GLsizei stride, const void* pointer);
void glWeightPointerOES_Android(GLint size, GLenum type, GLsizei stride, const void* pointer);
