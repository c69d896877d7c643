// The GL entry points the recorder stands between the module and GL: every one the
// 3D engine calls (nm -u of its objects), one line per function, included with
// GL_CALL (linked through -Wl,--wrap; CMakeLists.txt reads the names from this
// file) and GL_EXT_CALL (handed out by the wrapped eglGetProcAddress) defined by
// the includer.
//
// GL_CALL(return type, name, (parameters), (arguments), kind, index, bytes):
//   GlCopyNone  the arguments are kept as given (texture pixels keep their
//               pointer; the client memory a draw reads is copied at the draw,
//               see GlRecorder.h);
//   GlCopyIn    the bytes at argument `index` are copied into the recording,
//               because the caller may reuse that memory (vectors, buffer data,
//               the names to delete);
//   GlCopyOut   argument `index` points at `bytes` the call writes; a replay
//               writes them into the recording instead.
// Only arguments named in the parameter list may appear in `bytes`.

GL_CALL(void, glActiveTexture, (GLenum texture), (texture), GlCopyNone, 0, 0)
GL_CALL(void, glAlphaFunc, (GLenum func, GLfloat ref), (func, ref), GlCopyNone, 0, 0)
GL_CALL(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer), GlCopyNone, 0, 0)
GL_CALL(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), GlCopyNone, 0, 0)
GL_CALL(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), GlCopyNone, 0, 0)
GL_CALL(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
        (target, size, data, usage), GlCopyIn, 2, size)
GL_CALL(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
        (target, offset, size, data), GlCopyIn, 3, size)
GL_CALL(void, glClear, (GLbitfield mask), (mask), GlCopyNone, 0, 0)
GL_CALL(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), GlCopyNone, 0, 0)
GL_CALL(void, glClearDepthf, (GLfloat d), (d), GlCopyNone, 0, 0)
GL_CALL(void, glClientActiveTexture, (GLenum texture), (texture), GlCopyNone, 0, 0)
GL_CALL(void, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a), GlCopyNone, 0, 0)
GL_CALL(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a), GlCopyNone, 0, 0)
GL_CALL(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),
        (size, type, stride, pointer), GlCopyNone, 0, 0)
GL_CALL(void, glCompressedTexImage2D,
        (GLenum target, GLint level, GLenum format, GLsizei width, GLsizei height, GLint border, GLsizei imageSize,
         const void* data),
        (target, level, format, width, height, border, imageSize, data), GlCopyNone, 0, 0)
GL_CALL(void, glCullFace, (GLenum mode), (mode), GlCopyNone, 0, 0)
GL_CALL(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers), GlCopyIn, 1,
        GlCount(n) * sizeof(GLuint))
GL_CALL(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures), GlCopyIn, 1,
        GlCount(n) * sizeof(GLuint))
GL_CALL(void, glDepthFunc, (GLenum func), (func), GlCopyNone, 0, 0)
GL_CALL(void, glDepthMask, (GLboolean flag), (flag), GlCopyNone, 0, 0)
GL_CALL(void, glDepthRangex, (GLfixed n, GLfixed f), (n, f), GlCopyNone, 0, 0)
GL_CALL(void, glDisable, (GLenum cap), (cap), GlCopyNone, 0, 0)
GL_CALL(void, glDisableClientState, (GLenum array), (array), GlCopyNone, 0, 0)
GL_CALL(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count), GlCopyNone, 0, 0)
GL_CALL(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
        (mode, count, type, indices), GlCopyNone, 0, 0)
GL_CALL(void, glEnable, (GLenum cap), (cap), GlCopyNone, 0, 0)
GL_CALL(void, glEnableClientState, (GLenum array), (array), GlCopyNone, 0, 0)
GL_CALL(void, glFogf, (GLenum pname, GLfloat param), (pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params), GlCopyIn, 1,
        (pname == GL_FOG_COLOR ? 4 : 1) * sizeof(GLfloat))
GL_CALL(void, glFogx, (GLenum pname, GLfixed param), (pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glFrontFace, (GLenum mode), (mode), GlCopyNone, 0, 0)
GL_CALL(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers), GlCopyOut, 1, GlCount(n) * sizeof(GLuint))
GL_CALL(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures), GlCopyOut, 1,
        GlCount(n) * sizeof(GLuint))
GL_CALL(GLenum, glGetError, (), (), GlCopyNone, 0, 0)
GL_CALL(void, glHint, (GLenum target, GLenum mode), (target, mode), GlCopyNone, 0, 0)
GL_CALL(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params), GlCopyIn, 1,
        (pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1) * sizeof(GLfloat))
GL_CALL(void, glLightModelx, (GLenum pname, GLfixed param), (pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params), GlCopyIn, 2,
        GlLightValues(pname) * sizeof(GLfloat))
GL_CALL(void, glLoadIdentity, (), (), GlCopyNone, 0, 0)
GL_CALL(void, glLoadMatrixf, (const GLfloat* m), (m), GlCopyIn, 0, 16 * sizeof(GLfloat))
GL_CALL(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params), GlCopyIn, 2,
        (pname == GL_SHININESS ? 1 : 4) * sizeof(GLfloat))
GL_CALL(void, glMatrixMode, (GLenum mode), (mode), GlCopyNone, 0, 0)
GL_CALL(void, glNormalPointer, (GLenum type, GLsizei stride, const void* pointer), (type, stride, pointer),
        GlCopyNone, 0, 0)
GL_CALL(void, glPixelStorei, (GLenum pname, GLint param), (pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units), GlCopyNone, 0, 0)
GL_CALL(void, glPopMatrix, (), (), GlCopyNone, 0, 0)
GL_CALL(void, glPushMatrix, (), (), GlCopyNone, 0, 0)
GL_CALL(void, glReadPixels,
        (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
        (x, y, width, height, format, type, pixels), GlCopyOut, 6, GlReadBytes(width, height))
GL_CALL(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z), GlCopyNone, 0, 0)
GL_CALL(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height), GlCopyNone, 0,
        0)
GL_CALL(void, glShadeModel, (GLenum mode), (mode), GlCopyNone, 0, 0)
GL_CALL(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),
        (size, type, stride, pointer), GlCopyNone, 0, 0)
GL_CALL(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params),
        GlCopyIn, 2, (pname == GL_TEXTURE_ENV_COLOR ? 4 : 1) * sizeof(GLfloat))
GL_CALL(void, glTexEnvx, (GLenum target, GLenum pname, GLfixed param), (target, pname, param), GlCopyNone, 0, 0)
GL_CALL(void, glTexImage2D,
        (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
         GLenum format, GLenum type, const void* pixels),
        (target, level, internalformat, width, height, border, format, type, pixels), GlCopyNone, 0, 0)
GL_CALL(void, glTexParameterx, (GLenum target, GLenum pname, GLfixed param), (target, pname, param), GlCopyNone, 0,
        0)
GL_CALL(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), GlCopyNone, 0, 0)
GL_CALL(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),
        (size, type, stride, pointer), GlCopyNone, 0, 0)
GL_CALL(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height), GlCopyNone, 0,
        0)

// Framebuffer objects and mipmap generation, which the module resolves at run time.
GL_EXT_CALL(void, glBindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer), GlCopyNone, 0,
            0)
GL_EXT_CALL(void, glBindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer), GlCopyNone,
            0, 0)
GL_EXT_CALL(GLenum, glCheckFramebufferStatusOES, (GLenum target), (target), GlCopyNone, 0, 0)
GL_EXT_CALL(void, glDeleteFramebuffersOES, (GLsizei n, const GLuint* framebuffers), (n, framebuffers), GlCopyIn, 1,
            GlCount(n) * sizeof(GLuint))
GL_EXT_CALL(void, glDeleteRenderbuffersOES, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers), GlCopyIn,
            1, GlCount(n) * sizeof(GLuint))
GL_EXT_CALL(void, glFramebufferRenderbufferOES,
            (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
            (target, attachment, renderbuffertarget, renderbuffer), GlCopyNone, 0, 0)
GL_EXT_CALL(void, glFramebufferTexture2DOES,
            (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
            (target, attachment, textarget, texture, level), GlCopyNone, 0, 0)
GL_EXT_CALL(void, glGenerateMipmapOES, (GLenum target), (target), GlCopyNone, 0, 0)
GL_EXT_CALL(void, glGenFramebuffersOES, (GLsizei n, GLuint* framebuffers), (n, framebuffers), GlCopyOut, 1,
            GlCount(n) * sizeof(GLuint))
GL_EXT_CALL(void, glGenRenderbuffersOES, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers), GlCopyOut, 1,
            GlCount(n) * sizeof(GLuint))
GL_EXT_CALL(void, glRenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
            (target, internalformat, width, height), GlCopyNone, 0, 0)
