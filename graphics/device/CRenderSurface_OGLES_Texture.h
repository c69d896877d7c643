#pragma once
// Texture surfaces on OpenGL ES. The decoded pixels stay in the colour buffer and
// are uploaded as a grid of GL textures, each within the device's maximum texture
// size and padded to powers of two, so the textures can be rebuilt whenever the GL
// context was lost. The targetable surface lets software lock it by reading the
// frame buffer back; the render-to-texture surface draws into its texture through
// an OES framebuffer object.
#include <GLES/gl.h>
#include <stdint.h>

#include "graphics/device/CRenderSurface_SW.h"

class CRenderSurface_OGLES : public CRenderSurface_SW {
public:
    CRenderSurface_OGLES() {}
    ~CRenderSurface_OGLES() override {}
};

class CRenderSurface_OGLES_Texture : public CRenderSurface_OGLES {
public:
    // How an image is cut into textures: tiles of maxW x maxH texels, left to
    // right and then the next row; the last column and row hold the rest.
    struct TileGrid {
        unsigned imageWidth;
        unsigned imageHeight;
        unsigned maxWidth;
        unsigned maxHeight;
        unsigned columns;
        unsigned rows;

        unsigned Count() const { return columns * rows; }
        // Texels of the image in a column or a row.
        unsigned ColumnWidth(unsigned column) const;
        unsigned RowHeight(unsigned row) const;
        // The size the column or row is uploaded at (power of two; 0 above the cap).
        unsigned UploadWidth(unsigned column) const { return PaddedUploadSize(ColumnWidth(column)); }
        unsigned UploadHeight(unsigned row) const { return PaddedUploadSize(RowHeight(row)); }
    };

    // The largest texture side an upload is made at.
    static constexpr unsigned kMaxUploadSize = 4096;

    // The magnification filter the next constructed surface takes; GL_NEAREST
    // until a caller switches it (to GL_LINEAR for smooth fonts and images).
    static uint32_t magFilter;

    CRenderSurface_OGLES_Texture();
    ~CRenderSurface_OGLES_Texture() override;

    ICGraphics::Abstraction GetAbstraction() override { return ICGraphics::Hardware; }
    // The buffers, then the textures unless the surface shares a reference image;
    // 0 (destroyed) when either fails.
    int Initialize(const Param* params) override;
    // The lock surface, the textures, then the common Destroy.
    int Destroy() override;
    // A texture gives no pixel access: null pointer, pitch 0.
    int Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) override;
    void Unlock() override {}
    // As the software surface's, except that a missing depth or stencil buffer
    // only leaves its format 0.
    int GetDescription(Description& description) override;

    // Reads the parameter list and builds the padded pixel buffers; 1/0.
    virtual int InitializeBuffers(const Param* params);
    // (Re)creates and uploads the textures from the kept colour buffer. 1, or 0
    // with no texture left when the format has no GL type, a tile would exceed
    // kMaxUploadSize, the device gives no texture limits or memory runs out.
    virtual int InitializeTextureObjects();
    // Deletes the textures; nothing when there are none.
    virtual void DestroyTextureObjects();

    void setMagFilterToLinear() { m_magFilter = GL_LINEAR; }

    // GL_RGBA for formats with alpha, else GL_RGB; the type of the five texture
    // formats, 0 for any other.
    static void GetGLFormatAndType(RSBFormat format, int& glFormat, unsigned int& glType);
    // Next power of two (0 and 1 stay); 0 above kMaxUploadSize.
    static unsigned PaddedUploadSize(unsigned size);
    // The grid of an image under the device's maximum texture size; false when the
    // device reports no limit.
    static bool ComputeTileGrid(unsigned imageWidth, unsigned imageHeight, TileGrid& grid);

    unsigned GetTextureCount() const { return m_textureCount; }
    // The GL name of tile j, 0 outside the grid.
    GLuint GetTextureName(unsigned tile) const;
    uint32_t GetMagFilter() const { return m_magFilter; }

protected:
    uint32_t m_textureCount = 0;
    // The name itself for one tile; the names array for more.
    GLuint m_textureName = 0;
    GLuint* m_pTextureNames = nullptr;
    // Owned; this platform never makes one (a texture lock yields no pixels).
    ICRenderSurface* m_pLockSurface = nullptr;
    uint32_t m_magFilter;
};

class CRenderSurface_OGLES_Targetable : public CRenderSurface_OGLES_Texture {
public:
    CRenderSurface_OGLES_Targetable() {}
    ~CRenderSurface_OGLES_Targetable() override;

    // While the surface is the current render target and owns its pixel memory:
    // the frame buffer is read back into the colour buffer, addressed top row
    // first. Otherwise a null pointer and pitch 0.
    int Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) override;
    // The last Unlock uploads the changed pixels and marks the target for update.
    void Unlock() override;
    int Destroy() override;
    // Draws the tiles over the current target.
    virtual void UpdateTargetWithTexture();

    int32_t GetLockCount() const { return m_lockCount; }
    bool IsTargetUpdatePending() const { return m_targetUpdatePending != 0; }

protected:
    int32_t m_lockCount = 0;
    uint8_t m_targetUpdatePending = 0;
};

class CRenderSurface_OGLES_Texture_FBO : public CRenderSurface_OGLES_Targetable {
public:
    CRenderSurface_OGLES_Texture_FBO();
    ~CRenderSurface_OGLES_Texture_FBO() override;

    // The texture surface and its framebuffer (with a 16-bit depth renderbuffer for
    // depth format z16). 0 (destroyed) without the OES framebuffer extension, for
    // more than one tile or a shared reference image (a framebuffer needs one real
    // texture), or when the framebuffer is incomplete.
    int Initialize(const Param* params) override;
    // Binds the framebuffer and makes the surface the device's current target.
    void Bind() override;
    int Destroy() override;
    int Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) override;
    void Unlock() override {}
    void UpdateTargetWithTexture() override {}

    // The texture, then the framebuffer and renderbuffer, so a context loss
    // rebuilds the whole target.
    int InitializeTextureObjects() override;
    void DestroyTextureObjects() override;

    GLuint GetFramebuffer() const { return m_framebuffer; }
    GLuint GetDepthRenderbuffer() const { return m_depthRenderbuffer; }

private:
    int CreateFramebuffer();
    void DestroyFramebuffer();

    GLuint m_framebuffer = 0;
    GLuint m_depthRenderbuffer = 0;
};
