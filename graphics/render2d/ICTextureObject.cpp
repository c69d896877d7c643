/*
 * Keeps one GL texture name that is generated on first use rather than at construction, so the GL
 * calls start with the first bind, parameter or image definition. Parameters and pixel uploads
 * first go through Bind, which leaves this texture bound to GL_TEXTURE_2D afterwards. The
 * off-screen surface made in the constructor is handed out by Lock and takes no part in the
 * uploads.
 */
#include "graphics/render2d/ICTextureObject.h"

#include <GLES/gl.h>

#include "graphics/render2d/CTexture.h"
#include "graphics/device/ICRenderSurface.h"

static_assert(ICTextureObject::kClassId == 0xFCF6EC76, "ICTextureObject class id");

ICTextureObject* ICTextureObject::CreateInstance(ICGraphics::Abstraction abstraction, unsigned int) {
    if (abstraction == ICGraphics::Software) return nullptr;
    return new CTextureObject_OGLES();
}

CTextureObject_OGLES::CTextureObject_OGLES()
    : m_pSurface(ICRenderSurface::CreateInstance(ICGraphics::Hardware, ICRenderSurface::Type_OffScreen,
                                                 ICRenderSurface::NotTargetable)) {}

CTextureObject_OGLES::~CTextureObject_OGLES() {
    delete m_pSurface;
    if (m_name) glDeleteTextures(1, &m_name);
}

// The owned surface is never initialised and so has no texture of its own:
// binding its name would bind GL's default texture 0. The object makes its own.
bool CTextureObject_OGLES::EnsureName() {
    if (!m_name) glGenTextures(1, &m_name);
    return m_name != 0;
}

// The unit argument is ignored: the texture lands on whichever unit is active in GL.
void CTextureObject_OGLES::Bind(unsigned int) {
    if (EnsureName()) glBindTexture(GL_TEXTURE_2D, m_name);
}

// A null out-pointer is allowed and just asks whether there is a surface. The object keeps
// ownership.
int CTextureObject_OGLES::Lock(ICRenderSurface** surface) {
    if (surface) *surface = m_pSurface;
    return m_pSurface ? 1 : 0;
}

void CTextureObject_OGLES::SetParams(const Param* params) {
    for (; params && params->id != 0; ++params) SetParam(params->id, params->value);
}

void CTextureObject_OGLES::SetParamImage2d(unsigned int name, unsigned int value) {
    Bind(0);
    if (!m_name) return;
    // These parameters take GL enum values, which go in as they are, without a 16.16 shift.
    glTexParameterx(GL_TEXTURE_2D, name, static_cast<GLfixed>(value));
    switch (name) {
    case GL_TEXTURE_MAG_FILTER: m_magFilter = value; break;
    case GL_TEXTURE_MIN_FILTER: m_minFilter = value; break;
    case GL_TEXTURE_WRAP_S: m_wrapS = value; break;
    case GL_TEXTURE_WRAP_T: m_wrapT = value; break;
    default: break;
    }
}

void CTextureObject_OGLES::SetParamsImage2d(unsigned int count, const unsigned int* names,
                                            const unsigned int* values) {
    if (!names || !values) return;
    for (unsigned int i = 0; i < count; ++i) SetParamImage2d(names[i], values[i]);
}

void CTextureObject_OGLES::DefineImage2d(const CTexture& texture, unsigned char& result) {
    // Set to failure first, so that each early return below reports 1.
    result = 1;
    const CTexture::Description* d = texture.GetDescription();
    if (!d || !texture.GetPixels()) return;
    // GL reads width x height pixels whatever the description's size says.
    const uint64_t need = static_cast<uint64_t>(d->width) * d->height * (d->bitsPerPixel / 8);
    // A 64 x 64 image at 16 bits needs 8192 bytes; a smaller dataSize is refused before GL is
    // touched.
    if (need > d->dataSize) return;
    Bind(0);
    if (!m_name) return;
    // The rows carry no padding.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With an alignment of 4, a 24-bit row of 3 pixels (9 bytes) would be read as 12 and skew the
    // image. The caller's setting is put back on both ways out.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (d->bitsPerPixel == 24 || d->bitsPerPixel == 32) {
        // TGA keeps B, G, R; GL wants R, G, B.
        CTexture copy(texture);
        // The reordering works on a copy because the source is const; a copy without a description
        // has no pixels to send.
        if (!copy.GetDescription()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
            return;
        }
        copy.ToBGR();
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(d->glInternalFormat), static_cast<GLsizei>(d->width),
                     static_cast<GLsizei>(d->height), 0, d->glFormat, d->glType, copy.GetPixels());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(d->glInternalFormat), static_cast<GLsizei>(d->width),
                     static_cast<GLsizei>(d->height), 0, d->glFormat, d->glType, texture.GetPixels());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Only the address is kept, and the destructor does not delete it.
    m_pTexture = &texture;
    result = 0;
}
