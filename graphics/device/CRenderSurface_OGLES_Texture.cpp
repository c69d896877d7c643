/*
 * Turns a decoded image in system memory into OpenGL ES textures and, for two derived surfaces,
 * into something that can be drawn into. The buffers come first, then a tile grid worked out from
 * the image size and the device's limit, then one upload per tile; the colour buffer is kept, so
 * the same upload step can run again. A lockable target reads the frame back into that buffer,
 * re-uploads it on the last unlock and draws it as textured quads. A render target attaches its
 * single texture to a framebuffer object instead. Creation and deletion are virtual, so each class
 * hooks in its own GL objects.
 */
#include "graphics/device/CRenderSurface_OGLES_Texture.h"

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/device/CGraphics_HAL.h"
#include "graphics/device/CGraphics_OGLES.h"
#include "graphics/device/TextureSourceFormats.h"
#include "graphics/device/kavjni_tools.h"

#include <GLES/glext.h>

// The constructor copies this into the surface, and uploads use that copy, so a change here leaves
// surfaces that already exist as they were, even when their textures are rebuilt.
uint32_t CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;

namespace {

// The device's description of its hardware layer, or null.
const ICGraphics::Description* HardwareDescription() {
    ICGraphics* device = ICGraphics::GetInstance();
    return device ? device->GetDescription(ICGraphics::Hardware) : nullptr;
}

// Rows of a texture upload may be any multiple of a pixel; GL's default row
// alignment of 4 would read past the rows of narrow 16- and 24-bit textures.
class UnpackAlignmentOne {
public:
    // The alignment is global GL state, so the caller's value is kept and put back when the object
    // leaves scope, on whichever return path that happens.
    UnpackAlignmentOne() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignmentOne() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_saved); }

private:
    GLint m_saved = 4;
};

// One buffer-to-buffer copy through the registry; false when it has none.
bool CopyBuffer(RSBFormat srcFormat, RSBFormat dstFormat, const CBlit::BufferOpDesc& desc) {
    CBlitUtil::BlitOpDesc op = {srcFormat, dstFormat, CBlitUtil::NoColorKey, CBlitUtil::NoAlphaTest,
                                CBlitUtil::NoBlending, CBlitUtil::Buffer, nullptr};
    if (!CBlitUtil::GetBlitOp(op)) return false;
    reinterpret_cast<CBlit::BufferOpFn>(op.function)(desc);
    return true;
}

}  // namespace

// --- the tile grid ---

unsigned CRenderSurface_OGLES_Texture::TileGrid::ColumnWidth(unsigned column) const {
    // Every column but the last is full. For the last, a remainder of 0 means the image ends
    // exactly on a tile edge: 1000 texels under a limit of 512 leave 488, while 1024 leave 0 and
    // the last column is a full 512.
    if (column + 1 < columns) return maxWidth;
    const unsigned rest = imageWidth % maxWidth;
    return rest ? rest : maxWidth;
}

unsigned CRenderSurface_OGLES_Texture::TileGrid::RowHeight(unsigned row) const {
    if (row + 1 < rows) return maxHeight;
    const unsigned rest = imageHeight % maxHeight;
    return rest ? rest : maxHeight;
}

unsigned CRenderSurface_OGLES_Texture::PaddedUploadSize(unsigned size) {
    if (size <= 1) return size;
    if (size > kMaxUploadSize) return 0;
    // Doubling from 1 stops at the first power that holds the size, so 300 gives 512 and 512 stays
    // 512. The cap tested above is itself a power of two, so the shift cannot run past 4096.
    unsigned padded = 1;
    while (padded < size) padded <<= 1;
    return padded;
}

// The grid is cleared first, so a failed call leaves one with zero tiles. The limits must be above
// zero because they are divisors here and in the column and row sizes.
bool CRenderSurface_OGLES_Texture::ComputeTileGrid(unsigned imageWidth, unsigned imageHeight, TileGrid& grid) {
    grid = TileGrid{};
    const ICGraphics::Description* description = HardwareDescription();
    if (!description || description->MaxTextureWidth() <= 0 || description->MaxTextureHeight() <= 0) return false;
    grid.imageWidth = imageWidth;
    grid.imageHeight = imageHeight;
    grid.maxWidth = static_cast<unsigned>(description->MaxTextureWidth());
    grid.maxHeight = static_cast<unsigned>(description->MaxTextureHeight());
    // Rounds up, so a partly filled tile still counts: 1000 x 600 under a limit of 512 gives (1000
    // + 511) / 512 = 2 columns and (600 + 511) / 512 = 2 rows. A zero width or height gives zero
    // tiles.
    grid.columns = (imageWidth + grid.maxWidth - 1) / grid.maxWidth;
    grid.rows = (imageHeight + grid.maxHeight - 1) / grid.maxHeight;
    return true;
}

// --- the texture surface ---

CRenderSurface_OGLES_Texture::CRenderSurface_OGLES_Texture() : m_magFilter(magFilter) {
    m_flags = (m_flags & ~(Flag_Software | Flag_Lockable | Flag_TargetableBySoftware)) | Flag_OffScreen | Flag_Hardware;
}

// Virtual calls in a destructor stop at the class being destroyed, so each class in this chain
// calls its own Destroy by name. Destroy therefore runs several times on one object, and its steps
// have to be harmless when repeated; that is why pointers, names and counts are reset after
// release.
CRenderSurface_OGLES_Texture::~CRenderSurface_OGLES_Texture() { CRenderSurface_OGLES_Texture::Destroy(); }

void CRenderSurface_OGLES_Texture::GetGLFormatAndType(RSBFormat format, int& glFormat, unsigned int& glType) {
    glFormat = (format & ColorFormat_AlphaFlag) ? GL_RGBA : GL_RGB;
    switch (format) {
        case ColorFormat_R5G6B5: glType = GL_UNSIGNED_SHORT_5_6_5; break;
        case ColorFormat_R5G5B5A1: glType = GL_UNSIGNED_SHORT_5_5_5_1; break;
        case ColorFormat_R4G4B4A4: glType = GL_UNSIGNED_SHORT_4_4_4_4; break;
        // Both formats use one byte per channel; only glFormat tells three channels from four.
        case ColorFormat_B8G8R8:
        case ColorFormat_A8B8G8R8: glType = GL_UNSIGNED_BYTE; break;
        default: glType = 0; break;
    }
}

GLuint CRenderSurface_OGLES_Texture::GetTextureName(unsigned tile) const {
    if (tile >= m_textureCount) return 0;
    // With a single tile the names array is null, so the count has to pick the place to read from.
    return m_textureCount == 1 ? m_textureName : m_pTextureNames[tile];
}

int CRenderSurface_OGLES_Texture::Initialize(const Param* params) {
    int result = InitializeBuffers(params);
    // This call is virtual: for a render-to-texture surface it builds the framebuffer as well, and
    // a failure there undoes the whole surface.
    if (result && !(m_flags & Flag_Reference) && !InitializeTextureObjects()) {
        Destroy();
        result = 0;
    }
    if (result) m_flags |= Flag_Initialized;
    return result;
}

int CRenderSurface_OGLES_Texture::Destroy() {
    delete m_pLockSurface;
    m_pLockSurface = nullptr;
    DestroyTextureObjects();
    return CRenderSurface::Destroy();
}

int CRenderSurface_OGLES_Texture::Lock(unsigned char** pixels, int& pitch, LockType, const CRectangle*) {
    if (pixels) *pixels = nullptr;
    pitch = 0;
    return 0;
}

int CRenderSurface_OGLES_Texture::GetDescription(Description& description) { return FillDescription(description); }

int CRenderSurface_OGLES_Texture::InitializeBuffers(const Param* params) {
    // Initializing a surface a second time starts from nothing, so buffers and textures of the
    // earlier image are not leaked.
    Destroy();
    ParsedParams p;
    if (!ParseParams(params, p)) {
        Destroy();
        return 0;
    }
    if (p.mipMappable) m_flags |= Flag_MipMappable;
    m_flags |= p.supportFlags | Flag_PadToPowerOfTwo;

    if (p.referenceImage) {
        if (CreateAndInitializeReferenceAndSecondaryBuffers(p.formats, p.referenceImage, p.referenceMimeKey,
                                                            p.palette, 1))
            return 1;
        Destroy();
        return 0;
    }

    RSBFormat formats[FormatCount] = {p.formats[0], p.formats[1], p.formats[2]};
    ICGraphics* device = ICGraphics::GetInstance();
    const ColorFormat deviceFormat = device ? device->GetDefaultColorFormat() : 0;
    // Filled and passed on only when there is a source stream; CreateBuffers gets null otherwise.
    // A requested vertical flip cancels the bottom-first reversal, which is why it sets
    // reverseRows to 0.
    CRenderSurfaceBuffer::SourceStreamDesc source = {};
    if (p.sourceStream) {
        source.colorKeyEnabled = p.colorKeyGiven;
        source.colorKey = p.colorKey;
        source.transpose = p.transpose;
        source.mirror = p.horizontalFlip;
        // GL textures hold the bottom row first: without a transform the image's
        // top row goes to the last buffer row.
        source.reverseRows = p.verticalFlip ? 0 : 1;
        source.stream = p.sourceStream;
        source.mimeKey = p.sourceMimeKey;
        // With a stream and no explicit format, the choice is made for a 16-bit or a 32-bit
        // device, and any other device format is refused. formats[FormatColor] stays 0 on this
        // path, so the choice travels in source.
        if (!formats[FormatColor]) {
            if (deviceFormat != ColorFormat_R5G6B5 && deviceFormat != ColorFormat_A8B8G8R8) {
                Destroy();
                return 0;
            }
            ChooseTextureSourceFormats(source, deviceFormat == ColorFormat_A8B8G8R8, p.keepSourceDepth);
        }
    } else if (!formats[FormatColor]) {
        // Without a stream the surface takes the device's own format. If that has no GL type, or
        // is 0 because there is no device, the texture step refuses it later.
        formats[FormatColor] = deviceFormat;
    }

    if (!CreateBuffers(formats, p.width, p.height, p.palette, p.sourceStream ? &source : nullptr,
                       CRenderSurfaceBuffer::PitchPositive, 0, nullptr, 1)) {
        Destroy();
        return 0;
    }
    return 1;
}

// Always a full rebuild: the old names are deleted before anything is checked, so a caller must
// not hold on to a texture name across this call. The delete is virtual and takes a derived
// surface's framebuffer with it.
int CRenderSurface_OGLES_Texture::InitializeTextureObjects() {
    DestroyTextureObjects();
    const CRenderSurfaceBuffer* buffer = GetColorBuffer();
    if (!buffer) return 0;
    const RSBFormat format = buffer->m_format;
    int glFormat = 0;
    unsigned int glType = 0;
    GetGLFormatAndType(format, glFormat, glType);
    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(format);
    TileGrid grid;
    if (!glType || bpp == 0 || !ComputeTileGrid(buffer->m_width, buffer->m_height, grid)) return 0;
    const unsigned count = grid.Count();
    // An image without texels is a success with no textures, not a failure.
    if (count == 0) return 1;
    const uint8_t* pixels = buffer->m_pPixels;
    if (!pixels) return 0;

    // An upload above the cap would make a texture of size 0: refuse the image
    // instead, before any name is made.
    unsigned largestUploadWidth = 0;
    unsigned largestUploadHeight = 0;
    for (unsigned c = 0; c < grid.columns; ++c) {
        if (!grid.UploadWidth(c)) return 0;
        if (grid.UploadWidth(c) > largestUploadWidth) largestUploadWidth = grid.UploadWidth(c);
    }
    for (unsigned r = 0; r < grid.rows; ++r) {
        if (!grid.UploadHeight(r)) return 0;
        if (grid.UploadHeight(r) > largestUploadHeight) largestUploadHeight = grid.UploadHeight(r);
    }

    // A single tile goes up straight from the buffer when the buffer's rows are
    // exactly the upload's rows; otherwise every tile is copied out first.
    const bool direct = count == 1 && buffer->m_pitch == static_cast<int>(grid.UploadWidth(0)) * bpp &&
                        buffer->m_allocHeight >= grid.UploadHeight(0);
    // On the direct path GL reads every row of the padded upload from the buffer itself, so the
    // padding must be allocated there too. A 300 x 200 image at 2 bytes per pixel uploads as 512 x
    // 256 and needs a pitch of 1024 and 256 allocated rows. A negative pitch fails the test as
    // well.
    uint8_t* tileBuffer = nullptr;
    if (!direct) {
        // One buffer, as big as the largest tile, serves all tiles in turn. The upload cap bounds
        // it: 4096 * 4096 * 4 is 67108864 bytes, which fits the int that np_malloc is given.
        const size_t tileBytes = static_cast<size_t>(largestUploadWidth) * largestUploadHeight * bpp;
        tileBuffer = static_cast<uint8_t*>(np_malloc(static_cast<int>(tileBytes)));
        if (!tileBuffer) return 0;
        // The copy writes only the image's own texels, so without this the padding of the first
        // tile would upload whatever the memory held.
        np_memset(tileBuffer, 0, tileBytes);
    }
    if (count > 1) {
        m_pTextureNames = static_cast<GLuint*>(np_malloc(static_cast<int>(count * sizeof(GLuint))));
        if (!m_pTextureNames) {
            np_free(tileBuffer);
            return 0;
        }
        glGenTextures(static_cast<GLsizei>(count), m_pTextureNames);
    } else {
        glGenTextures(1, &m_textureName);
    }
    // Set only once the names exist, and before the loop, because GetTextureName and
    // DestroyTextureObjects go by the count to decide where the names are.
    m_textureCount = count;

    UnpackAlignmentOne alignment;
    for (unsigned j = 0; j < count; ++j) {
        // Tiles are numbered row by row: with 3 columns, tile 4 is column 1 of row 1.
        // UpdateTargetWithTexture splits the index the same way, and the two must agree or tiles
        // are drawn in the wrong places.
        const unsigned column = j % grid.columns;
        const unsigned row = j / grid.columns;
        const unsigned uploadWidth = grid.UploadWidth(column);
        const unsigned uploadHeight = grid.UploadHeight(row);
        const void* data = pixels;
        if (!direct) {
            CBlit::BufferOpDesc copy = {};
            copy.srcPitch = buffer->m_pitch;
            // Starts at the tile's first texel. For column 1, row 1 under a limit of 512 at 2
            // bytes per pixel, that is 512 buffer rows plus 1024 bytes into the pixels.
            copy.src = pixels + static_cast<ptrdiff_t>(row) * grid.maxHeight * buffer->m_pitch +
                       static_cast<ptrdiff_t>(column) * grid.maxWidth * bpp;
            // The pitch is that of this tile, not of the largest one, since glTexImage2D expects
            // the rows packed at the upload width. It fits 16 bits thanks to the cap: 4096 * 4 is
            // 16384.
            copy.dstPitch = static_cast<int16_t>(bpp * uploadWidth);
            copy.dst = tileBuffer;
            copy.width = static_cast<int32_t>(grid.ColumnWidth(column));
            copy.height = static_cast<int32_t>(grid.RowHeight(row));
            copy.scaleX = 0x10000;
            copy.scaleY = 0x10000;
            CopyBuffer(format, format, copy);
            data = tileBuffer;
        }
        glBindTexture(GL_TEXTURE_2D, GetTextureName(j));
        glTexImage2D(GL_TEXTURE_2D, 0, glFormat, static_cast<GLsizei>(uploadWidth), static_cast<GLsizei>(uploadHeight),
                     0, static_cast<GLenum>(glFormat), glType, data);
        // GL's default minification filter expects mipmaps. Only level 0 is uploaded, so with the
        // default the texture would be incomplete and would not be applied.
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfixed>(m_magFilter));
        // Clamping keeps linear magnification from blending texels of the opposite edge into a
        // tile's border, which would show as seams between tiles.
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    np_free(tileBuffer);
    return 1;
}

void CRenderSurface_OGLES_Texture::DestroyTextureObjects() {
    // A count of 0 means no names are held, so the method can be called at any time and
    // repeatedly. It is also the guard that keeps the null names array from being used.
    if (m_textureCount == 0) return;
    if (m_textureCount == 1) {
        glDeleteTextures(1, &m_textureName);
    } else {
        glDeleteTextures(static_cast<GLsizei>(m_textureCount), m_pTextureNames);
        np_free(m_pTextureNames);
    }
    m_pTextureNames = nullptr;
    m_textureName = 0;
    m_textureCount = 0;
}

// --- the targetable surface ---

namespace {

bool IsCurrentTarget(const ICRenderSurface* surface) {
    ICGraphics* device = ICGraphics::GetInstance();
    return device && device->GetTargetSurface() == surface;
}

}  // namespace

CRenderSurface_OGLES_Targetable::~CRenderSurface_OGLES_Targetable() { CRenderSurface_OGLES_Targetable::Destroy(); }

int CRenderSurface_OGLES_Targetable::Destroy() {
    const int result = CRenderSurface_OGLES_Texture::Destroy();
    // A surface destroyed while locked must not keep its count, or the next first Lock would skip
    // the read-back.
    m_lockCount = 0;
    return result;
}

int CRenderSurface_OGLES_Targetable::Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) {
    CRenderSurfaceBuffer* buffer = GetColorBuffer();
    if (!buffer || !(buffer->m_flags & CRenderSurfaceBuffer::FlagOwnsMemory) || !IsCurrentTarget(this)) {
        if (pixels) *pixels = nullptr;
        pitch = 0;
        return 0;
    }
    // Only the outermost lock reads the frame. Nested locks find the buffer already filled and
    // turned top row first, and a second read would overwrite what the holder of the first lock
    // has written.
    if (m_lockCount == 0) {
        // Format and size are copied out because the buffer is initialized again from its own
        // values.
        const RSBFormat format = buffer->m_format;
        const unsigned short width = buffer->m_width;
        const unsigned short height = buffer->m_height;
        if (!buffer->Initialize(format, width, height, 1, nullptr, nullptr, CRenderSurfaceBuffer::PitchPositive, 0,
                                nullptr)) {
            if (pixels) *pixels = nullptr;
            pitch = 0;
            return 0;
        }
        // Four bytes per pixel whatever the buffer's format, because GL_RGBA with GL_UNSIGNED_BYTE
        // is the pair OpenGL ES always lets glReadPixels use; the copy below converts. Such rows
        // are multiples of 4 bytes, so GL's default pack alignment adds no gaps.
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        uint8_t* frame = static_cast<uint8_t*>(np_malloc(static_cast<int>(bytes)));
        if (frame) {
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame);
            CBlit::BufferOpDesc copy = {};
            copy.srcPitch = static_cast<int16_t>(width * 4);
            copy.src = frame;
            copy.dstPitch = buffer->m_pitch;
            copy.dst = buffer->m_pPixels;
            copy.width = width;
            copy.height = height;
            copy.scaleX = 0x10000;
            copy.scaleY = 0x10000;
            CopyBuffer(ColorFormat_A8B8G8R8, format, copy);
            np_free(frame);
        }
        // GL rows come bottom-up: through the pointer, row 0 becomes the top row.
        buffer->MakePitchNegative();
    }
    const int result = CRenderSurface_SW::Lock(pixels, pitch, type, rect);
    // Rows now run backwards through memory, so the padding rows come before the image. With 256
    // rows allocated for a height of 200, the pointer moves 56 rows along the negative pitch and
    // lands on buffer row 199, where the image's top row lies.
    if (result && pixels && *pixels) *pixels += (buffer->m_allocHeight - buffer->m_height) * buffer->m_pitch;
    if (result) {
        ++m_lockCount;
        m_flags |= Flag_Locked;
    }
    return result;
}

// Has to be called while the surface is still the current target: under another target it returns
// early and the lock stays counted.
void CRenderSurface_OGLES_Targetable::Unlock() {
    CRenderSurfaceBuffer* buffer = GetColorBuffer();
    if (!IsLocked() || !buffer || !(buffer->m_flags & CRenderSurfaceBuffer::FlagOwnsMemory) || !IsCurrentTarget(this))
        return;
    // With two locks held, the first Unlock only lowers the count to 1; the upload waits for the
    // second.
    if (--m_lockCount > 0) return;
    m_lockCount = 0;
    // Must come before the upload, which walks the buffer forward from its first row and needs the
    // bottom row there.
    buffer->MakePitchPositive();
    InitializeTextureObjects();
    m_targetUpdatePending = 1;
    m_flags &= ~Flag_Locked;
}

// The grid is computed again from the buffer size, which gives the same tiles as the upload did.
// The GL state set here stays in force after the call.
void CRenderSurface_OGLES_Targetable::UpdateTargetWithTexture() {
    CGraphics_HAL* device = CGraphics_HAL::GetDevice();
    CGraphics_OGLES* hardware = device ? device->GetHardwareDevice() : nullptr;
    const CRenderSurfaceBuffer* buffer = GetColorBuffer();
    TileGrid grid;
    if (!hardware || !buffer || m_textureCount == 0 || !ComputeTileGrid(buffer->m_width, buffer->m_height, grid))
        return;

    // The 2D renderer's frame state.
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    // In 16.16 fixed point 0x1998 is 6552 / 65536, about 0.1. The reference value has no effect on
    // the quads below, as the alpha test is switched off before they are drawn.
    glAlphaFuncx(GL_GREATER, 0x1998);
    glDepthRangex(0, 0x10000);
    glDisable(GL_SCISSOR_TEST);
    hardware->SetWidthAndHeightMappedViewportAndOrthoProjection(*this);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Texture coordinates count 4096 as 1.0.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // As a fixed-point number 16 is 16 / 65536, or 1 / 4096. This lets the coordinates be whole
    // shorts: 2048 becomes 0.5.
    glScalex(16, 16, 0x10000);
    glMatrixMode_Android(GL_MODELVIEW);
    glLoadIdentity_Android();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_NORMALIZE);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_DITHER);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_FOG);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    GLint units = 1;
    // Textures left enabled on other units would be combined with the tile, so all units but the
    // first are switched off. The starting value of 1 makes the loop do nothing if the query
    // writes nothing.
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint unit = 1; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    // The binds in the tile loop act on the active unit, so unit 0 has to be selected again after
    // the loop above.
    glActiveTexture(GL_TEXTURE0);
    // Under GL_REPLACE a texture without alpha leaves alpha to the current colour, so this makes
    // such tiles opaque.
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    const int surfaceHeight = buffer->m_height;
    for (unsigned j = 0; j < m_textureCount; ++j) {
        const unsigned column = j % grid.columns;
        const unsigned row = j / grid.columns;
        const int x0 = static_cast<int>(column * grid.maxWidth);
        const int y0 = static_cast<int>(row * grid.maxHeight);
        const int w = static_cast<int>(grid.ColumnWidth(column));
        const int h = static_cast<int>(grid.RowHeight(row));
        const int x1 = x0 + w;
        // The last column may be padded, so its coordinate stops at the end of the image: 488
        // texels in a 512 wide texture give (488 << 12) / 512 = 3904. Inner columns use the full
        // 4096, which fits as long as the device's limit is a power of two.
        const GLshort u = column + 1 == grid.columns
                              ? static_cast<GLshort>((w << 12) / static_cast<int>(grid.UploadWidth(column)))
                              : 4096;
        const GLshort v = row + 1 == grid.rows
                              ? static_cast<GLshort>((h << 12) / static_cast<int>(grid.UploadHeight(row)))
                              : 4096;
        // Buffer row 0 is the image's bottom row, so tile rows are placed from the largest y
        // towards 0. At a height of 600 with a limit of 512, row 0 covers y 88 to 600 and row 1
        // covers 0 to 88. The corners are in triangle strip order, and texcoords must list them in
        // the same order.
        const GLshort positions[] = {
            static_cast<GLshort>(x0), static_cast<GLshort>(surfaceHeight - y0 - h),
            static_cast<GLshort>(x0), static_cast<GLshort>(surfaceHeight - y0),
            static_cast<GLshort>(x1), static_cast<GLshort>(surfaceHeight - y0 - h),
            static_cast<GLshort>(x1), static_cast<GLshort>(surfaceHeight - y0),
        };
        const GLshort texcoords[] = {0, v, 0, 0, u, v, u, 0};
        glBindTexture(GL_TEXTURE_2D, GetTextureName(j));
        glVertexPointer(2, GL_SHORT, 0, positions);
        glTexCoordPointer(2, GL_SHORT, 0, texcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    // The arrays pointed into this frame's locals.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Cleared only after drawing; the early return above leaves the update pending.
    m_targetUpdatePending = 0;
}

// --- the render-to-texture surface ---

CRenderSurface_OGLES_Texture_FBO::CRenderSurface_OGLES_Texture_FBO() {
    m_flags = (m_flags & ~Flag_Software) | Flag_TargetableByHardware;
}

// The framebuffer has to go here, since the base destructors no longer reach this class's
// overrides.
CRenderSurface_OGLES_Texture_FBO::~CRenderSurface_OGLES_Texture_FBO() { CRenderSurface_OGLES_Texture_FBO::Destroy(); }

// The base Initialize reaches this class's InitializeTextureObjects through the virtual call, so
// on success the framebuffer is already built. The extension is checked first because that step
// calls its functions.
int CRenderSurface_OGLES_Texture_FBO::Initialize(const Param* params) {
    if (!kavjni_hasFramebufferObjectOES()) {
        Destroy();
        return 0;
    }
    // A shared reference image has no texture of this surface to render into.
    const int ok = CRenderSurface_OGLES_Texture::Initialize(params) && !(m_flags & Flag_Reference);
    if (!ok) {
        Destroy();
        return 0;
    }
    return 1;
}

int CRenderSurface_OGLES_Texture_FBO::InitializeTextureObjects() {
    // A framebuffer holds one texture: a multi-tile target has nothing to attach.
    const CRenderSurfaceBuffer* buffer = GetColorBuffer();
    TileGrid grid;
    // The test also turns away an empty image: it has zero tiles, which the base method would
    // accept as a success without a texture.
    if (!buffer || !ComputeTileGrid(buffer->m_width, buffer->m_height, grid) || grid.Count() != 1) {
        DestroyTextureObjects();
        return 0;
    }
    if (!CRenderSurface_OGLES_Texture::InitializeTextureObjects()) return 0;
    if (!CreateFramebuffer()) {
        DestroyTextureObjects();
        return 0;
    }
    return 1;
}

// The framebuffer goes first because GL keeps a deleted texture's storage for as long as a
// framebuffer still has it attached.
void CRenderSurface_OGLES_Texture_FBO::DestroyTextureObjects() {
    DestroyFramebuffer();
    CRenderSurface_OGLES_Texture::DestroyTextureObjects();
}

int CRenderSurface_OGLES_Texture_FBO::CreateFramebuffer() {
    const CRenderSurfaceBuffer* buffer = GetColorBuffer();
    if (!buffer || m_textureCount != 1 || !m_textureName) return 0;
    const bool depth = m_pDepthBuffer && m_pDepthBuffer->m_format == RSBFormat_Z16;

    GLint savedFramebuffer = 0;
    GLint savedRenderbuffer = 0;
    // Both bindings are global GL state and are changed below, so they are kept in order to leave
    // the caller's drawing where it was.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &savedFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING_OES, &savedRenderbuffer);

    glGenFramebuffersOES_Android(1, &m_framebuffer);
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, m_framebuffer);
    glFramebufferTexture2DOES_Android(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_textureName, 0);
    if (depth) {
        glGenRenderbuffersOES_Android(1, &m_depthRenderbuffer);
        glBindRenderbufferOES_Android(GL_RENDERBUFFER_OES, m_depthRenderbuffer);
        // The OES extension requires all attachments to have the same size, so the depth storage
        // takes the buffer's padded size rather than the image's.
        glRenderbufferStorageOES_Android(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, buffer->m_allocWidth,
                                         buffer->m_allocHeight);
        glFramebufferRenderbufferOES_Android(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                             m_depthRenderbuffer);
    }
    // A framebuffer that cannot be drawn into is refused rather than handed out.
    const bool complete =
        glCheckFramebufferStatusOES_Android(GL_FRAMEBUFFER_OES) == static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES);

    glBindRenderbufferOES_Android(GL_RENDERBUFFER_OES, static_cast<GLuint>(savedRenderbuffer));
    // A target rebuilt after a context loss is drawn into again at once.
    const GLuint rebind = IsCurrentTarget(this) ? m_framebuffer : static_cast<GLuint>(savedFramebuffer);
    // An incomplete framebuffer is never left bound. The binding is changed before
    // DestroyFramebuffer runs, since deleting a bound framebuffer would make GL fall back to
    // framebuffer 0.
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, complete ? rebind : static_cast<GLuint>(savedFramebuffer));
    if (!complete) {
        DestroyFramebuffer();
        return 0;
    }
    return 1;
}

// A name of 0 means nothing is held. Destroy reaches this method directly and again through
// DestroyTextureObjects, so the second pass has to find zeros.
void CRenderSurface_OGLES_Texture_FBO::DestroyFramebuffer() {
    if (m_depthRenderbuffer) glDeleteRenderbuffersOES_Android(1, &m_depthRenderbuffer);
    if (m_framebuffer) glDeleteFramebuffersOES_Android(1, &m_framebuffer);
    m_depthRenderbuffer = 0;
    m_framebuffer = 0;
}

void CRenderSurface_OGLES_Texture_FBO::Bind() {
    CGraphics_HAL* device = CGraphics_HAL::GetDevice();
    // A surface that is already the target is not bound again. CreateFramebuffer relies on this
    // being its own task: after a rebuild it binds the new framebuffer itself, as a call here
    // would return early.
    if (!device || device->GetTargetSurface() == this) return;
    glBindFramebufferOES_Android(GL_FRAMEBUFFER_OES, m_framebuffer);
    device->SetCurrentTarget(this);
}

int CRenderSurface_OGLES_Texture_FBO::Destroy() {
    DestroyFramebuffer();
    return CRenderSurface_OGLES_Targetable::Destroy();
}

// Replaces the read-back of the parent class: no pixels are handed out and the lock count never
// rises, so Unlock has nothing to do.
int CRenderSurface_OGLES_Texture_FBO::Lock(unsigned char** pixels, int& pitch, LockType, const CRectangle*) {
    if (pixels) *pixels = nullptr;
    pitch = 0;
    return 0;
}
