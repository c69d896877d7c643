/*
 * Builds, shares, clears and tears down the pixel buffers of a render surface, and turns
 * serialised records into parameter lists. Load reads a record, swaps resource handles for
 * pointers and passes the finished list to Initialize, which the implementations supply.
 * ParseParams turns such a list into plain fields, and the Create methods fill the buffer slots
 * from formats and sizes. The flags tie these together: they choose the kind of colour buffer,
 * tell whether palette and pixels are owned or borrowed, and steer Destroy, which therefore frees
 * things first and resets the flags last.
 */
#include "graphics/device/CRenderSurface.h"

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/device/CGraphics_HAL.h"
#include "graphics/device/CGraphics_OGLES.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/io/CInputStream.h"
#include "platform/core/CRegistry.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

namespace {

// The MIME keys of render-surface records.
const uint32_t kRecordMimeKeys[] = {0x593F8140, 0x59EFBC42, 0x59F4BC42, 0x59F4BC59,
                                    0x9F4BC472, 0xE179EFBE, 0xE179F4BE, 0xFC31810D};

// In a record, a colour format of 0 asks to keep the palette; all ones lets the
// surface choose.
const uint32_t kRecordKeepPalette = 0;
const uint32_t kRecordAnyFormat = 0xFFFFFFFF;

bool IsRecordMimeKey(uint32_t key) {
    for (uint32_t k : kRecordMimeKeys)
        if (k == key) return true;
    return false;
}

// The device the application already has; a surface going away never makes one.
CGraphics_HAL* ExistingDevice() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (app->m_pGraphics) return static_cast<CGraphics_HAL*>(app->m_pGraphics);
    // Without a device in the application, the singleton table is asked. It hands out CSingleton
    // pointers, so the cast goes through CGraphicsSingleton to reach the device object.
    CSingleton* entry = CSingleton::GetFromSingletonTable(ICGraphics::kSingletonKey);
    return entry ? static_cast<CGraphics_HAL*>(static_cast<CGraphicsSingleton*>(entry)) : nullptr;
}

CBigFileReader* ResourcePackReader() {
    CApp* app = CApplet::m_pApp;
    if (!app || !app->m_pRegistry) return nullptr;
    CRegistryElement* element = nullptr;
    if (!app->m_pRegistry->Query(0, HANDLE_RESOURCE_PACK, &element) || !element) return nullptr;
    return static_cast<CBigFileReader*>(element->m_pData);
}

void* ResourceObject(uint32_t handle) {
    CApp* app = CApplet::m_pApp;
    if (!app || !app->m_pResourceManager) return nullptr;
    CResource* resource = nullptr;
    if (!app->m_pResourceManager->GetResource(handle, &resource) || !resource) return nullptr;
    return resource->GetData();
}

}  // namespace

CRenderSurface::~CRenderSurface() { CRenderSurface::Destroy(); }

int CRenderSurface::Load(CInputStream& stream, unsigned int mimeKey) {
    const unsigned available = stream.Available();
    if (available == 0 || !IsRecordMimeKey(mimeKey)) return 0;
    // A pair takes 8 bytes and a remainder is left unread: 100 bytes give 12 pairs, while 104 give
    // 13 and are refused below.
    const unsigned pairs = available / 8;
    // Longer records were once skipped while reporting success, leaving callers
    // with a surface that was never built.
    if (pairs > kMaxRecordPairs) return 0;

    // Room for 12 pairs, the palettization entry, one MIME key and the end mark: 15 entries.
    Param list[kMaxLoadedParams];
    unsigned count = 0;
    bool keepPalette = false;
    bool sourceFailed = false;
    uint32_t sourceMimeKey = 0;
    uint32_t referenceMimeKey = 0;
    // The source image is decoded during Initialize, so the stream lives only as
    // long as this call.
    CInputStream sourceStream;

    for (unsigned i = 0; i < pairs; ++i) {
        const uint32_t id = stream.ReadUInt32();
        const uint32_t value = stream.ReadUInt32();
        Param p = {id, value};
        switch (id) {
            case Param_ColorBufferFormat:
                // Either special value reaches Initialize as format 0; what tells them apart is
                // the palettization entry added after the loop.
                if (value == kRecordKeepPalette)
                    keepPalette = true;
                else if (value == kRecordAnyFormat)
                    p.value = 0;
                break;
            case Param_PointerToSourceImageStream: {
                p.value = 0;
                // Assumed failed until the stream is open, so a missing reader or a refused
                // GetStream makes Load return 0 after the loop.
                sourceFailed = true;
                CBigFileReader* reader = ResourcePackReader();
                sourceStream.Close();
                // The key first: the reader may replace the stream's table when asked
                // for anything after GetStream.
                const uint32_t key = reader ? reader->GetMimeKey(static_cast<int>(value)) : 0;
                if (reader && reader->GetStream(static_cast<int>(value), sourceStream)) {
                    p.value = reinterpret_cast<uintptr_t>(&sourceStream);
                    sourceMimeKey = key;
                    sourceFailed = false;
                }
                break;
            }
            case Param_PointerToPalette: {
                const Color_Palette* palette = static_cast<const Color_Palette*>(ResourceObject(value));
                // A palette that cannot be found becomes null and does not stop the load, unlike a
                // missing source image.
                p.value = palette ? reinterpret_cast<uintptr_t>(palette->m_pEntries) : 0;
                break;
            }
            case Param_PointerToReferenceImage: {
                ICRenderSurface* image = static_cast<ICRenderSurface*>(ResourceObject(value));
                p.value = reinterpret_cast<uintptr_t>(image);
                // The image's class id serves as its MIME key;
                // CreateAndInitializeReferenceAndSecondaryBuffers later accepts only kClassId.
                if (image) referenceMimeKey = image->GetClassId();
                break;
            }
            default: break;
        }
        list[count++] = p;
    }
    if (stream.HasError() || sourceFailed) return 0;

    if (keepPalette) list[count++] = Param{Param_MaintainPossiblePalettization, 1};
    // A surface takes its pixels from one origin. This refusal also means that at most one key is
    // added, so the end mark lands at index 14 at the latest.
    if (sourceMimeKey && referenceMimeKey) return 0;
    if (sourceMimeKey) list[count++] = Param{Param_MimeKeyOfSourceImageStream, sourceMimeKey};
    if (referenceMimeKey) list[count++] = Param{Param_MimeKeyOfReferenceImage, referenceMimeKey};
    list[count] = Param{Param_End, 0};
    return Initialize(list);
}

void CRenderSurface::Bind() {
    if (CGraphics_HAL* device = CGraphics_HAL::GetDevice()) device->SetCurrentTarget(this);
}

int CRenderSurface::Destroy() {
    if (CGraphics_HAL* device = ExistingDevice()) {
        // The facade and the hardware device each hold a target pointer; either one would dangle
        // after this surface is gone, so a match in one of them resets the target.
        if (device->m_pCurrentTarget == this ||
            (device->GetHardwareDevice() && device->GetHardwareDevice()->m_pCurrentTarget == this))
            device->SetCurrentTarget(nullptr);
    }
    if (m_flags & Flag_PaletteOwned) np_free(m_pPalette);
    m_pPalette = nullptr;
    // The buffers go before the flags are masked, because DestroyBuffers reads Flag_Reference to
    // know whether the colour buffer is its own. With the pointers null and the ownership flags
    // gone, a second Destroy, such as the one from the destructor, finds nothing to free.
    const int result = DestroyBuffers();
    m_flags &= Flag_KeptByDestroy;
    return result;
}

void CRenderSurface::InitializePlaceholder(CRenderSurfaceBuffer& buffer, RSBFormat format, unsigned short width,
                                           unsigned short height) {
    buffer.Destroy();
    // A zero format, width or height returns before the format is set, which
    // CreatePlaceholderBuffers reports as failure.
    if (!format || !width || !height) return;
    buffer.m_format = format;
    buffer.m_width = width;
    buffer.m_height = height;
    buffer.m_allocWidth = width;
    buffer.m_allocHeight = height;
}

int CRenderSurface::CreateBuffers(const RSBFormat* formats, unsigned short width, unsigned short height,
                                  void* palette, CRenderSurfaceBuffer::SourceStreamDesc* source,
                                  CRenderSurfaceBuffer::PitchCondition condition, short pitch, unsigned char* memory,
                                  unsigned char secondaryPlaceholders) {
    if ((pitch || memory) && source) return 0;

    if (palette) {
        m_pPalette = palette;
        // A palette passed in belongs to the caller and must outlive its use here.
        m_flags &= ~Flag_PaletteOwned;
    } else {
        // The slot is emptied first, so a pointer found in it after Initialize can only be one the
        // decoder put there.
        m_pPalette = nullptr;
    }

    m_pColorBuffer = (m_flags & Flag_MipMappable) ? new CRenderSurfaceBufferMipMappable() : new CRenderSurfaceBuffer();
    if (!m_pColorBuffer) return 0;

    const int ok = m_pColorBuffer->Initialize(formats[FormatColor], width, height,
                                              (m_flags & Flag_PadToPowerOfTwo) ? 1 : 0, &m_pPalette, source,
                                              condition, pitch, memory);
    // A palette the decoder allocated into the slot belongs to the surface, also
    // when the decode failed afterwards.
    if (!palette && m_pPalette) m_flags |= Flag_PaletteOwned;
    if (!ok) return 0;

    // Only the colour buffer decides the result; the depth and stencil buffers are made after it
    // succeeded.
    CreateAndInitializeSecondaryBuffers(formats, width, height, secondaryPlaceholders);
    return 1;
}

int CRenderSurface::CreatePlaceholderBuffers(const RSBFormat* formats, unsigned short width, unsigned short height) {
    m_pColorBuffer = (m_flags & Flag_MipMappable) ? new CRenderSurfaceBufferMipMappable() : new CRenderSurfaceBuffer();
    if (!m_pColorBuffer) return 0;
    InitializePlaceholder(*m_pColorBuffer, formats[FormatColor], width, height);
    CreateAndInitializeSecondaryBuffers(formats, width, height, 1);
    return m_pColorBuffer->m_format != 0;
}

int CRenderSurface::CreateAndInitializeReferenceAndSecondaryBuffers(const RSBFormat* formats, void* reference,
                                                                    unsigned int mimeKey, void* palette,
                                                                    unsigned char secondaryPlaceholders) {
    // What the parameters asked of this surface survives the Destroy: it is what
    // the reference has to offer.
    const uint32_t asked = m_flags & kParameterFlags;
    Destroy();
    m_flags |= asked;
    if (mimeKey != kClassId || !reference) return 0;
    ICRenderSurface* image = static_cast<ICRenderSurface*>(reference);
    Description d;
    if (!image->GetDescription(d)) return 0;

    const RSBFormat colorFormat = formats[FormatColor];
    // Format 0 takes whatever the reference has; any other value must match exactly, as the pixels
    // are shared and not converted.
    if (colorFormat != 0 && colorFormat != d.colorBufferFormat) return 0;
    if (palette && !(d.colorBufferFormat & ColorFormat_PaletteFlag)) return 0;
    if ((m_flags & Flag_Lockable) && !d.lockable) return 0;
    if ((m_flags & Flag_TargetableBySoftware) && d.targetability != TargetableBySoftwareRenderer &&
        d.targetability != TargetableBySoftwareAndHardwareRenderers)
        return 0;
    if ((m_flags & Flag_TargetableByHardware) && d.targetability != TargetableByHardwareRenderer &&
        d.targetability != TargetableBySoftwareAndHardwareRenderers)
        return 0;
    if ((m_flags & Flag_MipMappable) && !d.mipMappable) return 0;
    if ((m_flags & Flag_ColorBufferSupport) && !d.colorBufferSupport) return 0;

    m_pPalette = palette;
    m_flags &= ~Flag_PaletteOwned;
    // The image is borrowed: it has to stay alive as long as this surface refers to it, and
    // Flag_Reference keeps DestroyBuffers from deleting through the colour slot.
    m_pReferenceImage = image;
    m_flags |= Flag_Reference;
    // Depth and stencil are this surface's own, in the reference's size so that they match the
    // shared colour pixels.
    CreateAndInitializeSecondaryBuffers(formats, d.width, d.height, secondaryPlaceholders);
    return 1;
}

void CRenderSurface::CreateAndInitializeSecondaryBuffers(const RSBFormat* formats, unsigned short width,
                                                         unsigned short height, unsigned char secondaryPlaceholders) {
    // Slot i goes with formats[FormatDepth + i]: 0 is depth, 1 is stencil. Reordering the format
    // enum or this array alone would swap the buffers.
    CRenderSurfaceBuffer** slots[2] = {&m_pDepthBuffer, &m_pStencilBuffer};
    for (int i = 0; i < 2; ++i) {
        const RSBFormat format = formats[FormatDepth + i];
        if (!format) continue;
        CRenderSurfaceBuffer* buffer = new CRenderSurfaceBuffer();
        *slots[i] = buffer;
        if (!buffer) continue;
        if (secondaryPlaceholders)
            InitializePlaceholder(*buffer, format, width, height);
        else
            buffer->Initialize(format, width, height, 0, nullptr, nullptr, CRenderSurfaceBuffer::PitchPositive, 0,
                               nullptr);
    }
}

int CRenderSurface::DestroyBuffers() {
    if (!(m_flags & Flag_Reference)) delete m_pColorBuffer;
    m_pColorBuffer = nullptr;
    m_pReferenceImage = nullptr;
    delete m_pDepthBuffer;
    m_pDepthBuffer = nullptr;
    delete m_pStencilBuffer;
    m_pStencilBuffer = nullptr;
    return 1;
}

namespace {

// One fill of width x height pixels from a value of valueFormat; skipped when the
// registry has no fill into the buffer's format.
void FillRect(RSBFormat valueFormat, const void* value, RSBFormat dstFormat, uint8_t* dst, int pitch,
              unsigned width, unsigned height) {
    // Placeholders have no pixel memory and end here.
    if (!dst || !dstFormat) return;
    // The description names a plain rectangle fill without keying, alpha test or blending;
    // GetBlitOp looks it up and supplies the function, which is why that field starts as null.
    CBlitUtil::BlitOpDesc op = {valueFormat, dstFormat, CBlitUtil::NoColorKey, CBlitUtil::NoAlphaTest,
                                CBlitUtil::NoBlending, CBlitUtil::Rectangle, nullptr};
    if (!CBlitUtil::GetBlitOp(op)) return;
    // The pitch is passed as 16 bits and keeps its sign, so it has to lie between -32768 and
    // 32767.
    CBlit::RectangleOpDesc fill = {static_cast<int16_t>(pitch), dst, valueFormat, value,
                                   static_cast<int32_t>(width), static_cast<int32_t>(height)};
    reinterpret_cast<CBlit::RectangleOpFn>(op.function)(fill);
}

}  // namespace

int CRenderSurface::ClearBuffers(unsigned int mask, const Color_ARGB_fixed& color, int depth, int stencil) {
    unsigned int width = 0;
    unsigned int height = 0;
    if (!GetWidthAndHeight(width, height)) return 0;

    if ((mask & ICGraphics::ClearColorBuffer) && (m_pColorBuffer || GetReferenceImage())) {
        unsigned char* pixels = nullptr;
        int pitch = 0;
        // Colour goes through Lock, since the pixels may belong to a reference image; depth and
        // stencil are this surface's own and are written directly. A failed lock skips the colour
        // and the call still returns 1.
        if (Lock(&pixels, pitch, LockType_ReadWrite, nullptr)) {
            FillRect(ColorFormat_ARGB_Fixed, &color, GetColorFormat(), pixels, pitch, width, height);
            Unlock();
        }
    }
    if ((mask & ICGraphics::ClearDepthBuffer) && m_pDepthBuffer) {
        const uint32_t value = static_cast<uint32_t>(depth);
        FillRect(RSBFormat_Z32, &value, m_pDepthBuffer->m_format, m_pDepthBuffer->m_pPixels, m_pDepthBuffer->m_pitch,
                 width, height);
    }
    if ((mask & ICGraphics::ClearStencilBuffer) && m_pStencilBuffer) {
        const uint32_t value = static_cast<uint32_t>(stencil);
        FillRect(RSBFormat_S32, &value, m_pStencilBuffer->m_format, m_pStencilBuffer->m_pPixels,
                 m_pStencilBuffer->m_pitch, width, height);
    }
    return 1;
}

int CRenderSurface::ParseParams(const Param* params, ParsedParams& out) {
    // The list is read once from front to back and the refusals depend on what came before, so the
    // order of entries matters. After a 0, the output holds what was read up to the refused entry.
    out = ParsedParams{};
    out.colorKey = kDefaultColorKey;
    bool referenceSeen = false;
    for (const Param* p = params; p && p->id != Param_End; ++p) {
        // Switches look at the low byte alone: 1 is on, 0x100 is off.
        const bool on = (p->value & 0xFF) != 0;
        switch (p->id) {
            case Param_Width: out.width = static_cast<unsigned short>(p->value & 0xFFFF); break;
            case Param_Height: out.height = static_cast<unsigned short>(p->value & 0xFFFF); break;
            case Param_FullScreen:
                if (on) return 0;
                break;
            case Param_Lockable: out.lockable = on; break;
            case Param_MipMappable: out.mipMappable = on; break;
            case Param_ColorBufferFormat:
                out.formats[FormatColor] = static_cast<RSBFormat>(p->value);
                // The support flag is set even for format 0, which says that a buffer is wanted
                // and leaves its format open.
                out.supportFlags |= Flag_ColorBufferSupport;
                break;
            case Param_DepthBufferFormat:
                out.formats[FormatDepth] = static_cast<RSBFormat>(p->value);
                out.supportFlags |= Flag_DepthBufferSupport;
                break;
            case Param_StencilBufferFormat:
                out.formats[FormatStencil] = static_cast<RSBFormat>(p->value);
                out.supportFlags |= Flag_StencilBufferSupport;
                break;
            case Param_ColorKey:
                if (referenceSeen || out.referenceMimeKeyGiven) return 0;
                out.colorKeyGiven = 1;
                out.colorKey = static_cast<uint32_t>(p->value);
                break;
            case Param_MaintainPossiblePalettization: out.keepPalettization = on; break;
            case Param_PointerToPalette: out.palette = reinterpret_cast<void*>(p->value); break;
            case Param_PointerToReferenceImage:
                referenceSeen = true;
                out.referenceImage = reinterpret_cast<void*>(p->value);
                break;
            case Param_MimeKeyOfReferenceImage:
                // A source stream pointer blocks this key only when it is not null, whereas a
                // reference image entry blocks the source key even with a null value, through
                // referenceSeen.
                if (out.referenceMimeKeyGiven || out.sourceStream || out.sourceMimeKeyGiven) return 0;
                out.referenceMimeKeyGiven = 1;
                out.referenceMimeKey = static_cast<uint32_t>(p->value);
                break;
            case Param_PointerToSourceImageStream:
                out.sourceStream = reinterpret_cast<CInputStream*>(p->value);
                break;
            case Param_MimeKeyOfSourceImageStream:
                if (out.sourceMimeKeyGiven || referenceSeen || out.referenceMimeKeyGiven) return 0;
                out.sourceMimeKeyGiven = 1;
                out.sourceMimeKey = static_cast<uint32_t>(p->value);
                break;
            case Param_MaintainHighDegreeOfSourceImageStreamColorInfo: out.keepSourceDepth = on; break;
            case Param_SourceImageStreamTransform: {
                static const uint8_t kTranspose[] = {0, 0, 0, 1, 1, 1, 1};
                static const uint8_t kHorizontal[] = {1, 0, 1, 0, 1, 0, 1};
                static const uint8_t kVertical[] = {0, 1, 1, 0, 0, 1, 1};
                // Keeps the index inside the seven-entry tables. Value 5 reads transpose 1,
                // horizontal 0, vertical 1. Value 0 is a horizontal flip, so an untransformed
                // image is one without this parameter.
                if (p->value > Transform_TransposeFollowedByHorizontalAndVerticalFlip) return 0;
                out.transpose = kTranspose[p->value];
                out.horizontalFlip = kHorizontal[p->value];
                out.verticalFlip = kVertical[p->value];
                break;
            }
            default: break;
        }
    }
    return 1;
}
