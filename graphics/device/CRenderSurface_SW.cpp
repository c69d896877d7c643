/*
 * Gives access to pixels held in memory buffers and reports a surface's size, format and
 * description. When a surface has a reference image, locking, colour format and size are forwarded
 * to it. Both Lock and FetchFromBuffer get their pointer from AddressOf, which checks rectangles
 * against GetWidthAndHeight. The off-screen surface turns a parsed parameter list into buffers,
 * either around a reference image or from formats and an optional source stream.
 */
#include "graphics/device/CRenderSurface_SW.h"

#include "platform/math/CRectangle.h"

int CRenderSurface_SW::Lock(unsigned char** pixels, int& pitch, LockType type, const CRectangle* rect) {
    // The reference image takes the lock itself; this surface's own lock bits stay as they were.
    if (ICRenderSurface* reference = GetReferenceImage()) return reference->Lock(pixels, pitch, type, rect);
    unsigned char* address = m_pColorBuffer ? AddressOf(*m_pColorBuffer, rect) : nullptr;
    if (!address) {
        // Lock bits are not counted, so a failed Lock also clears those left by an earlier
        // successful one.
        m_flags &= ~Flag_Locked;
        if (pixels) *pixels = nullptr;
        pitch = 0;
        return 0;
    }
    m_flags |= Flag_Locked;
    if (pixels) *pixels = address;
    pitch = m_pColorBuffer->m_pitch;
    return 1;
}

void CRenderSurface_SW::Unlock() {
    // Follows the same route as Lock, so the bits are cleared on the surface that received them.
    if (ICRenderSurface* reference = GetReferenceImage()) {
        reference->Unlock();
        return;
    }
    m_flags &= ~Flag_Locked;
}

ColorFormat CRenderSurface_SW::GetColorFormat() {
    if (ICRenderSurface* reference = GetReferenceImage()) return reference->GetColorFormat();
    return m_pColorBuffer ? m_pColorBuffer->m_format : 0;
}

int CRenderSurface_SW::GetWidthAndHeight(unsigned int& width, unsigned int& height) {
    if (ICRenderSurface* reference = GetReferenceImage()) return reference->GetWidthAndHeight(width, height);
    const CRenderSurfaceBuffer* buffer =
        m_pColorBuffer ? m_pColorBuffer : (m_pDepthBuffer ? m_pDepthBuffer : m_pStencilBuffer);
    // The outputs are left unwritten here; a caller that uses them regardless must preset them, as
    // FillDescription does.
    if (!buffer) return 0;
    width = buffer->m_width;
    height = buffer->m_height;
    return 1;
}

unsigned char* CRenderSurface_SW::AddressOf(const CRenderSurfaceBuffer& buffer, const CRectangle* rect) {
    unsigned char* base = static_cast<unsigned char*>(buffer.GetLevel(0));
    if (!base) return nullptr;
    if (!rect) return base;
    unsigned int width = 0;
    unsigned int height = 0;
    // The call is virtual: the limits are those of the reference image if there is one, and a
    // derived class may supply its own.
    if (!GetWidthAndHeight(width, height)) return nullptr;
    const int x0 = rect->x;
    const int y0 = rect->y;
    const int x1 = x0 + rect->width;
    const int y1 = y0 + rect->height;
    // The right and bottom edges are exclusive and may equal the size. On a 64 by 32 surface, x 10
    // with width 54 ends at 64 and passes; width 55 ends at 65 and gives null.
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0 || x1 > static_cast<int>(width) || y1 > static_cast<int>(height))
        return nullptr;
    // The pitch is in bytes, as base is a byte pointer. With 2 bytes per pixel and a pitch of 128,
    // the point (10, 4) lies 20 + 512 = 532 bytes in.
    return base + x0 * CRenderSurfaceBuffer::BytesPerPixel(buffer.m_format) + y0 * buffer.m_pitch;
}

int CRenderSurface_SW::FetchFromBuffer(unsigned int index, unsigned char** pixels, int& pitch,
                                       const CRectangle* rect) {
    // An index outside the three known ones selects no buffer and takes the failure path below.
    const CRenderSurfaceBuffer* buffer = index == BufferColor   ? GetColorBuffer()
                                         : index == BufferDepth ? m_pDepthBuffer
                                         : index == BufferStencil ? m_pStencilBuffer
                                                                  : nullptr;
    unsigned char* address = buffer ? AddressOf(*buffer, rect) : nullptr;
    if (!address) {
        if (pixels) *pixels = nullptr;
        pitch = 0;
        return 0;
    }
    if (pixels) *pixels = address;
    pitch = buffer->m_pitch;
    return 1;
}

int CRenderSurface_SW::FillDescription(Description& d) {
    // Resets every field first, so those not assigned below, such as swapEffect without a swap
    // bit, read as zero.
    d = Description{};
    const bool software = (m_flags & Flag_Software) != 0;
    const bool hardware = (m_flags & Flag_Hardware) != 0;
    d.abstraction = software ? ICGraphics::Software : hardware ? ICGraphics::Hardware : ICGraphics::Abstraction_None;
    // A surface with neither type bit is still given Type_OffScreen below; only this flag, through
    // the result, tells that the type is unknown.
    const bool known = (software || hardware) && (m_flags & (Flag_OffScreen | Flag_Window));
    d.type = (m_flags & Flag_Window) ? Type_Window : Type_OffScreen;

    const bool discard = (m_flags & Flag_SwapDiscard) != 0;
    const bool retain = (m_flags & Flag_SwapRetain) != 0;
    // Copy is tested before true swap, and discard before retain. The window surface sets
    // Flag_SwapTrue and Flag_SwapDiscard and so gets SwapEffect_TrueSwapAndDiscard.
    if (m_flags & Flag_SwapCopy)
        d.swapEffect = discard ? SwapEffect_CopyAndDiscard : retain ? SwapEffect_CopyAndRetain : SwapEffect_None;
    else if (m_flags & Flag_SwapTrue)
        d.swapEffect = discard ? SwapEffect_TrueSwapAndDiscard : retain ? SwapEffect_TrueSwapAndRetain : SwapEffect_None;

    bool sized = true;
    if (known) {
        unsigned int width = 0;
        unsigned int height = 0;
        sized = GetWidthAndHeight(width, height) != 0;
        d.width = static_cast<uint16_t>(width);
        d.height = static_cast<uint16_t>(height);
    } else {
        // 0xFFFF marks a size that was not asked for, as opposed to the 0 left when
        // GetWidthAndHeight fails without writing.
        d.width = 0xFFFF;
        d.height = 0xFFFF;
    }

    d.fullScreen = (m_flags & Flag_FullScreen) ? 1 : 0;
    const bool bySoftware = (m_flags & Flag_TargetableBySoftware) != 0;
    const bool byHardware = (m_flags & Flag_TargetableByHardware) != 0;
    // The combined case has to come first, or a surface with both bits would be reported as
    // hardware only.
    d.targetability = bySoftware && byHardware ? TargetableBySoftwareAndHardwareRenderers
                      : byHardware             ? TargetableByHardwareRenderer
                      : bySoftware             ? TargetableBySoftwareRenderer
                                               : NotTargetable;
    d.lockable = (m_flags & Flag_Lockable) ? 1 : 0;
    d.locked = static_cast<uint8_t>(IsLocked());
    d.mipMappable = (m_flags & Flag_MipMappable) ? 1 : 0;
    d.colorBufferSupport = (m_flags & Flag_ColorBufferSupport) ? 1 : 0;
    d.colorBufferFormat = GetColorFormat();
    d.depthBufferSupport = (m_flags & Flag_DepthBufferSupport) ? 1 : 0;
    d.depthBufferFormat = m_pDepthBuffer ? m_pDepthBuffer->m_format : 0;
    d.stencilBufferSupport = (m_flags & Flag_StencilBufferSupport) ? 1 : 0;
    d.stencilBufferFormat = m_pStencilBuffer ? m_pStencilBuffer->m_format : 0;
    d.pPalette = static_cast<uint32_t*>(m_pPalette);
    d.pReferenceImage = GetReferenceImage();
    d.paletteOwned = (m_flags & Flag_PaletteOwned) ? 1 : 0;
    return known && sized ? 1 : 0;
}

int CRenderSurface_SW::GetDescription(Description& d) {
    // A result of 0 does not mean the description is untouched: FillDescription has already
    // written its fields, and the checks below refuse a surface whose flags announce a depth or
    // stencil buffer it does not hold.
    if (!FillDescription(d)) return 0;
    if (d.depthBufferSupport && !m_pDepthBuffer) return 0;
    if (d.stencilBufferSupport && !m_pStencilBuffer) return 0;
    return 1;
}

// --- the off-screen software surface ---

namespace {

bool IsDeviceFormatForSoftware(ColorFormat f) {
    return f == ColorFormat_R5G6B5 || f == ColorFormat_X14R6G6B6 || f == ColorFormat_X8R8G8B8 ||
           f == ColorFormat_A8R8G8B8;
}

}  // namespace

int CRenderSurface_SW_OffScreen::Initialize(const Param* params) {
    Destroy();
    ParsedParams p;
    if (!ParseParams(params, p)) {
        Destroy();
        return 0;
    }
    if (p.lockable) m_flags |= Flag_Lockable;
    if (p.mipMappable) m_flags |= Flag_MipMappable;
    m_flags |= p.supportFlags;

    int ok = 0;
    if (p.referenceImage) {
        ok = CreateAndInitializeReferenceAndSecondaryBuffers(p.formats, p.referenceImage, p.referenceMimeKey,
                                                             p.palette, 0);
    } else {
        // A copy, because the colour entry may be filled in below while the parsed parameters stay
        // as given.
        RSBFormat formats[FormatCount] = {p.formats[0], p.formats[1], p.formats[2]};
        ICGraphics* device = ICGraphics::GetInstance();
        const ColorFormat deviceFormat = device ? device->GetDefaultColorFormat() : 0;
        CRenderSurfaceBuffer::SourceStreamDesc source = {};
        ok = 1;
        if (p.sourceStream) {
            source.colorKeyEnabled = p.colorKeyGiven;
            source.colorKey = p.colorKey;
            source.stream = p.sourceStream;
            source.mimeKey = p.sourceMimeKey;
            source.transpose = p.transpose;
            source.mirror = p.horizontalFlip;
            // A software surface keeps the image's top row first.
            source.reverseRows = p.verticalFlip;
            // With no colour format requested, the stored format depends on what the stream
            // contains, so a table is passed instead of one format. A requested format skips this
            // and the device format check.
            if (!formats[FormatColor]) {
                if (!IsDeviceFormatForSoftware(deviceFormat)) {
                    ok = 0;
                } else {
                    const bool wide = deviceFormat == ColorFormat_X8R8G8B8 || deviceFormat == ColorFormat_A8R8G8B8;
                    const RSBFormat opaque = wide ? ColorFormat_X8R8G8B8 : deviceFormat;
                    // The condition groups as (keepSourceDepth or wide). On an R5G6B5 device,
                    // opaque images become R5G6B5 and A8R8G8B8 images become A4R4G4B4, or stay
                    // A8R8G8B8 when source depth is kept.
                    const RSBFormat alpha = p.keepSourceDepth || wide ? ColorFormat_A8R8G8B8 : ColorFormat_A4R4G4B4;
                    // Each pair is the source's format followed by the format to store it in.
                    const CRenderSurfaceBuffer::FormatPair table[] = {
                        {ColorFormat_R5G6B5, opaque},
                        {ColorFormat_R8G8B8, opaque},
                        {ColorFormat_A8R8G8B8, alpha},
                        {ColorFormat_P16X8R8G8B8, p.keepPalettization ? ColorFormat_P16X8R8G8B8 : opaque},
                        {ColorFormat_P16A8R8G8B8, p.keepPalettization ? ColorFormat_P16A8R8G8B8 : opaque},
                        {ColorFormat_P256X8R8G8B8, p.keepPalettization ? ColorFormat_P256X8R8G8B8 : opaque},
                        {ColorFormat_P256A8R8G8B8, p.keepPalettization ? ColorFormat_P256A8R8G8B8 : opaque},
                    };
                    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
                        // Both lists get the same pairs, so a colour key does not change the
                        // chosen format. Each must have room for every row of the table.
                        source.unkeyed[i] = table[i];
                        source.keyed[i] = table[i];
                    }
                }
            }
        } else if (!formats[FormatColor]) {
            // Without a stream the device's default is taken as it is, with no check against the
            // formats accepted above.
            formats[FormatColor] = deviceFormat;
        }
        if (ok)
            ok = CreateBuffers(formats, p.width, p.height, p.palette, p.sourceStream ? &source : nullptr,
                               CRenderSurfaceBuffer::PitchPositive, 0, nullptr, 0);
    }
    if (!ok) {
        Destroy();
        return 0;
    }
    // Set last, so the bit is added only once the buffers exist.
    m_flags |= Flag_Initialized;
    return 1;
}
