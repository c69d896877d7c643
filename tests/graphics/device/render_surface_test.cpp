// Render surfaces without GL: the loader of serialised parameter records, the
// text dumps, and the software surface's locks, sizes, descriptions, reference
// sharing and clears.
#include "support/AppEnvironment.h"

#include "graphics/pixels/CBlitUtil.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/CRenderSurface_OGLES_Window_Android.h"
#include "graphics/device/CRenderSurface_SW.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/math/CRectangle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Param = ICRenderSurface::Param;

// A surface that keeps the list Load hands to Initialize.
class RecordingSurface : public CRenderSurface_SW_OffScreen {
public:
    // Copies the list up to and including its terminator, so the expected lists in the cases end
    // with {0, 0}. The walk has no length to go by: it relies on Load having put a Param_End entry
    // after the last pair. Returning 1 without building any buffer means that a result of 0 from
    // Load is Load's own refusal.
    int Initialize(const Param* params) override {
        ++calls;
        list.clear();
        const Param* p = params;
        for (; p->id != Param_End; ++p) list.push_back({p->id, p->value});
        list.push_back({p->id, p->value});
        return 1;
    }
    int calls = 0;
    std::vector<std::pair<uint32_t, uintptr_t>> list;
};

// Lays out each pair as eight bytes, id first, both words with the low byte first whatever the
// host's byte order. {1, 8} becomes 01 00 00 00 08 00 00 00.
std::vector<uint8_t> Record(const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    std::vector<uint8_t> bytes;
    for (const auto& p : pairs)
        for (uint32_t word : {p.first, p.second})
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

const uint32_t kRecordMime = 0x59F4BC59;

struct LoadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t mime;
    int result;
    std::vector<std::pair<uint32_t, uintptr_t>> list;  // what Initialize receives; empty: not called
};

// Follows a record from its bytes to the list that Initialize gets. For format entry 6 the value 0
// stays and {10, 1} is added behind the record's pairs; 0xFFFFFFFF turns into 0 with nothing
// added; an explicit format passes unchanged. Refused records must not reach Initialize at all.
TEST(SurfaceLoad, CompletesTheRecordOrRefusesIt) {
    std::vector<std::pair<uint32_t, uint32_t>> twelve, thirteen;
    // The pairs share id 4 but differ in value, so a dropped or reordered pair shows up in the
    // comparison. Twelve pairs are 96 bytes and still load; the thirteenth makes 104 and is
    // refused.
    for (uint32_t i = 0; i < 12; ++i) twelve.push_back({4, i});
    thirteen = twelve;
    thirteen.push_back({4, 12});
    std::vector<std::pair<uint32_t, uintptr_t>> twelveList(twelve.begin(), twelve.end());
    twelveList.push_back({0, 0});

    // One byte short of a pair. The load still succeeds with just the terminator, unlike the empty
    // record, which fails.
    std::vector<uint8_t> sevenBytes = Record({{1, 5}});
    sevenBytes.pop_back();

    const std::vector<LoadCase> cases = {
        {"keep the palette", Record({{6, 0}, {1, 8}}), kRecordMime, 1, {{6, 0}, {1, 8}, {10, 1}, {0, 0}}},
        {"surface chooses", Record({{6, 0xFFFFFFFF}}), kRecordMime, 1, {{6, 0}, {0, 0}}},
        {"explicit format", Record({{6, ColorFormat_A8B8G8R8}, {7, 0}}), 0x593F8140, 1,
         {{6, ColorFormat_A8B8G8R8}, {7, 0}, {0, 0}}},
        {"seven bytes are no pair", sevenBytes, kRecordMime, 1, {{0, 0}}},
        {"twelve pairs", Record(twelve), kRecordMime, 1, twelveList},
        // Longer records were skipped while reporting success.
        {"thirteen pairs", Record(thirteen), kRecordMime, 0, {}},
        {"unknown MIME key", Record({{1, 8}}), 0x12345678, 0, {}},
        {"empty", {}, kRecordMime, 0, {}},
        // Without a pack reader the source stream cannot be opened.
        {"source stream missing", Record({{14, 3}}), kRecordMime, 0, {}},
        // Lookups without a resource manager leave the values 0.
        {"palette and reference not found", Record({{11, 0x1234}, {12, 0x5678}}), kRecordMime, 1,
         {{11, 0}, {12, 0}, {0, 0}}},
    };
    AppEnvironment env(480, 320);
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArrayInputStream stream;
        // For the empty record the stream stays unopened, so that case tests Load on a stream that
        // was never given data.
        if (!c.bytes.empty()) {
            ASSERT_EQ(stream.Open(c.bytes.data(), static_cast<unsigned>(c.bytes.size())), 1);
        }
        RecordingSurface surface;
        EXPECT_EQ(surface.Load(stream, c.mime), c.result);
        // An empty expected list stands for no call. It cannot be confused with a call on an empty
        // record, since that would still have recorded the terminator.
        EXPECT_EQ(surface.calls, c.list.empty() ? 0 : 1);
        EXPECT_EQ(surface.list, c.list);
    }
}

TEST(SurfaceDump, ParamsPrintTheirItem) {
    struct Case {
        Param param;
        const char* text;
    };
    // Some values are wider than their item on purpose. 0x10140 prints as width 320 because its
    // low 16 bits are 0x140, and 0x100 prints as false because its low byte is 0. Formats and
    // transforms without a name must yield the error text instead of a null string.
    const Case cases[] = {
        {{1, 0x10140}, "Width:320"},
        {{3, 0x100}, "FullScreen:false"},
        {{5, 1}, "MipMappable:true"},
        {{6, ColorFormat_R5G6B5}, "ColorBufferFormat:r5g6b5"},
        {{7, RSBFormat_Z16}, "DepthBufferFormat:z16"},
        {{8, 0x12345678}, "StencilBufferFormat:!!! invalid/unsupported format (NULL) !!!"},
        {{9, 0xFF00FF}, "ColorKey:0x00ff00ff"},
        {{15, ICRenderSurface::MimePNG}, "MimeKeyOfSourceImageStream:0xb7178678"},
        {{17, 3}, "SourceImageStreamTransform:Transpose"},
        {{17, 9}, "SourceImageStreamTransform:!!! invalid/unsupported transform (NULL) !!!"},
        {{0, 0x2A}, "Unknown:0x0000002a"},
        {{100, 0x2A}, "Unknown ParamId:0x0000002a (either of additional profile or invalid)"},
    };
    for (const Case& c : cases) {
        const CStrWChar text = c.param.ToString(nullptr, "");
        EXPECT_STREQ(text.GetBuffer(), c.text);
    }
    // A null second argument does not mean no suffix: a space follows the item. A null first
    // argument, as in the loop above, adds nothing in front.
    EXPECT_STREQ(Param({4, 1}).ToString("[", nullptr).GetBuffer(), "[Lockable:true ");
}

TEST(SurfaceDump, DescriptionsPrintEveryItemInOrder) {
    // Zeroed first, so the fields not set below print as false, unknown or 0x00000000. Depth
    // support stays 0 while a depth format is set: each item is printed from its own field,
    // without a check of one against the other.
    ICRenderSurface::Description d = {};
    d.abstraction = ICGraphics::Hardware;
    d.type = ICRenderSurface::Type_Window;
    d.targetability = ICRenderSurface::TargetableByHardwareRenderer;
    d.swapEffect = ICRenderSurface::SwapEffect_TrueSwapAndDiscard;
    d.width = 480;
    d.height = 320;
    d.colorBufferSupport = 1;
    d.colorBufferFormat = ColorFormat_R5G6B5;
    d.depthBufferFormat = RSBFormat_Z16;
    const std::string text = d.ToString(nullptr, "|").GetBuffer();
    EXPECT_EQ(text,
              "Abstraction:Hardware|Type:Window|Targetability:Targetable By Hardware Renderer|"
              "Swap Effect:True Swap And Discard|Width:480|Height:320|Lockable:false|Locked:false|"
              "Mip-Mappable:false|Color Buffer Support:true|Depth Buffer Support:false|"
              "Stencil Buffer Support:false|Color Buffer Format:r5g6b5|Depth Buffer Format:z16|"
              "Stencil Buffer Format:unknown|Palette:0x00000000|Ref Image:0x00000000|");
}

// A software surface of 30 x 20 r5g6b5 pixels.
std::vector<Param> SoftwareParams(std::vector<Param> extra = {}) {
    // The extra entries go behind the three standard ones and in front of the terminator, which
    // has to come last because Initialize gets a bare pointer without a length. Callers pass
    // data() of the returned temporary, which lives until the end of the full expression, so the
    // pointer is good for that one call.
    std::vector<Param> params = {{ICRenderSurface::Param_Width, 30},
                                 {ICRenderSurface::Param_Height, 20},
                                 {ICRenderSurface::Param_ColorBufferFormat, ColorFormat_R5G6B5}};
    params.insert(params.end(), extra.begin(), extra.end());
    params.push_back({ICRenderSurface::Param_End, 0});
    return params;
}

TEST(SoftwareSurface, LocksTheWholeSurfaceOrARectangleInsideIt) {
    CRenderSurface_SW_OffScreen surface;
    ASSERT_EQ(surface.Initialize(SoftwareParams().data()), 1);
    unsigned char* whole = nullptr;
    int pitch = 0;
    ASSERT_EQ(surface.Lock(&whole, pitch, ICRenderSurface::LockType_ReadWrite, nullptr), 1);
    // 30 pixels of 2 bytes, with no padding at the end of a row.
    EXPECT_EQ(pitch, 60);
    surface.Unlock();

    struct Case {
        CRectangle rect;
        bool ok;
    };
    // The surface is 30 x 20, and a rectangle may touch an edge but not cross it: 10 + 20 = 30
    // fits, 11 + 20 = 31 does not; 19 + 1 = 20 fits, 19 + 2 = 21 does not.
    const Case cases[] = {
        {CRectangle(10, 0, 20, 1), true},   // ends exactly at the right edge
        {CRectangle(11, 0, 20, 1), false},  // one past it
        {CRectangle(0, 19, 30, 1), true},
        {CRectangle(0, 19, 30, 2), false},
        {CRectangle(-1, 0, 2, 2), false},
        {CRectangle(5, 5, -6, 1), false},  // x + w below 0
    };
    for (const Case& c : cases) {
        // Start values that are neither null nor 0, so the checks below prove that a refused lock
        // resets both outputs.
        unsigned char* pixels = reinterpret_cast<unsigned char*>(1);
        int rowPitch = 7;
        EXPECT_EQ(surface.Lock(&pixels, rowPitch, ICRenderSurface::LockType_ReadWrite, &c.rect) != 0, c.ok)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
        if (c.ok) {
            // Two bytes per pixel and 60 per row: the rectangle at (10, 0) starts 20 bytes in, the
            // one at (0, 19) starts 1140 bytes in.
            EXPECT_EQ(pixels, whole + c.rect.x * 2 + c.rect.y * 60);
            EXPECT_EQ(surface.IsLocked(), 1);
        } else {
            EXPECT_EQ(pixels, nullptr);
            EXPECT_EQ(rowPitch, 0);
            EXPECT_EQ(surface.IsLocked(), 0);
        }
        // Also runs after a refused lock, when nothing is held. The good case that follows a
        // refused one still has to report IsLocked as 1, so a surplus Unlock must not push the
        // lock state below zero.
        surface.Unlock();
    }

    // One Unlock ends any number of locks.
    surface.Lock(nullptr, pitch, ICRenderSurface::LockType_ReadWrite, nullptr);
    surface.Lock(nullptr, pitch, ICRenderSurface::LockType_ReadWrite, nullptr);
    // The targetable texture surface behaves differently: it counts nested locks and needs one
    // Unlock for each.
    surface.Unlock();
    EXPECT_EQ(surface.IsLocked(), 0);
}

TEST(SoftwareSurface, DescribesItselfAndReportsItsSize) {
    AppEnvironment env(480, 320);
    CRenderSurface_SW_OffScreen surface;
    ASSERT_EQ(surface.Initialize(SoftwareParams({{ICRenderSurface::Param_Lockable, 1},
                                                 {ICRenderSurface::Param_DepthBufferFormat, RSBFormat_Z16}})
                                     .data()),
              1);
    ICRenderSurface::Description d;
    ASSERT_EQ(surface.GetDescription(d), 1);
    EXPECT_EQ(d.abstraction, ICGraphics::Software);
    EXPECT_EQ(d.type, ICRenderSurface::Type_OffScreen);
    EXPECT_EQ(d.targetability, ICRenderSurface::TargetableBySoftwareRenderer);
    EXPECT_EQ(d.width, 30);
    EXPECT_EQ(d.height, 20);
    EXPECT_EQ(d.lockable, 1);
    EXPECT_EQ(d.colorBufferFormat, ColorFormat_R5G6B5);
    EXPECT_EQ(d.depthBufferSupport, 1);
    EXPECT_EQ(d.depthBufferFormat, RSBFormat_Z16);
    EXPECT_EQ(d.stencilBufferSupport, 0);
    // The software depth buffer holds zero-filled memory of the surface's size.
    ASSERT_NE(surface.GetDepthBuffer(), nullptr);
    EXPECT_NE(surface.GetDepthBuffer()->m_pPixels, nullptr);
    EXPECT_EQ(surface.GetDepthBuffer()->m_width, 30);

    // Only a depth buffer: its size is the surface's.
    CRenderSurface_SW_OffScreen depthOnly;
    // Bypasses Initialize and makes the secondary buffers directly. Of the three formats just the
    // middle one is set, so the surface has a depth buffer but neither a colour nor a stencil
    // buffer.
    depthOnly.CreateAndInitializeSecondaryBuffers(
        std::vector<RSBFormat>{0, RSBFormat_Z16, 0}.data(), 12, 7, 0);
    unsigned int w = 0, h = 0;
    ASSERT_EQ(depthOnly.GetWidthAndHeight(w, h), 1);
    EXPECT_EQ(w, 12u);
    EXPECT_EQ(h, 7u);

    // Neither abstraction nor type: no size and no description.
    CRenderSurface_SW_OffScreen unknown;
    // Takes away the two flags from which the abstraction and the type are told.
    unknown.m_flags &= ~(CRenderSurface::Flag_Software | CRenderSurface::Flag_OffScreen);
    EXPECT_EQ(unknown.GetDescription(d), 0);
    // The description still held 30 x 20 from the first surface, so 0xFFFF shows that a failed
    // call overwrites the size as well.
    EXPECT_EQ(d.width, 0xFFFF);
    EXPECT_EQ(d.height, 0xFFFF);
}

TEST(SoftwareSurface, RefusesConflictingParameters) {
    uint16_t pixel = 0;
    CArrayInputStream stream;
    ASSERT_EQ(stream.Open(reinterpret_cast<const unsigned char*>(&pixel), 2), 1);
    const uintptr_t s = reinterpret_cast<uintptr_t>(&stream);
    // Points at two plain bytes and not at a surface, so the lists with this reference have to be
    // refused for their combination of entries, before the pointer is followed.
    const uintptr_t image = reinterpret_cast<uintptr_t>(&pixel);
    // In order: full screen on; a transform out of range; a reference image with a colour key; the
    // reference's class key twice; a source stream with a class key; the stream's MIME key twice;
    // a MIME key with a reference image; a MIME key with a class key.
    const std::vector<std::vector<Param>> refused = {
        {{3, 1}},
        {{17, 7}},
        {{12, image}, {9, 0xFF00FF}},
        {{13, 1}, {13, 1}},
        {{14, s}, {13, 1}},
        {{15, 1}, {15, 1}},
        {{12, image}, {15, 1}},
        {{13, 1}, {15, 1}},
    };
    for (const auto& extra : refused) {
        CRenderSurface_SW_OffScreen surface;
        EXPECT_EQ(surface.Initialize(SoftwareParams(extra).data()), 0) << extra[0].id << " " << extra.back().id;
        // The list did name r5g6b5, so a format of 0 shows that a refused surface keeps nothing of
        // it.
        EXPECT_EQ(surface.GetColorFormat(), 0u);
    }
    // Full screen switched off is no error.
    CRenderSurface_SW_OffScreen windowed;
    EXPECT_EQ(windowed.Initialize(SoftwareParams({{3, 0}}).data()), 1);
}

TEST(SoftwareSurface, SharesTheColourBufferOfAMatchingReference) {
    // Declared before the surfaces that share its buffer, so it is destroyed after them.
    CRenderSurface_SW_OffScreen reference;
    ASSERT_EQ(reference.Initialize(SoftwareParams().data()), 1);
    // Converted to the interface pointer before it becomes an integer. The integer carries no
    // type, and the class key in entry 13 is what tells the receiver to read it back as an
    // ICRenderSurface.
    const uintptr_t ref = reinterpret_cast<uintptr_t>(static_cast<ICRenderSurface*>(&reference));

    CRenderSurface_SW_OffScreen shared;
    // Neither size nor format is given; both come from the reference.
    const Param params[] = {{12, ref}, {13, ICRenderSurface::kClassId}, {0, 0}};
    ASSERT_EQ(shared.Initialize(params), 1);
    unsigned int w = 0, h = 0;
    shared.GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 30u);
    EXPECT_EQ(shared.GetColorFormat(), ColorFormat_R5G6B5);
    unsigned char* mine = nullptr;
    unsigned char* theirs = nullptr;
    int pitch = 0;
    ASSERT_EQ(shared.Lock(&mine, pitch, ICRenderSurface::LockType_ReadWrite, nullptr), 1);
    // The lock state belongs to the shared buffer: a lock or unlock through one surface shows on
    // the other.
    EXPECT_EQ(reference.IsLocked(), 1);
    shared.Unlock();
    EXPECT_EQ(reference.IsLocked(), 0);
    reference.Lock(&theirs, pitch, ICRenderSurface::LockType_ReadWrite, nullptr);
    reference.Unlock();
    EXPECT_EQ(mine, theirs);
    ICRenderSurface::Description d;
    ASSERT_EQ(shared.GetDescription(d), 1);
    EXPECT_EQ(d.pReferenceImage, &reference);

    const std::vector<std::vector<Param>> refused = {
        {{12, ref}, {13, 0x12345678}, {0, 0}},                                      // not a surface's key
        {{12, ref}, {13, ICRenderSurface::kClassId}, {6, ColorFormat_A8R8G8B8}, {0, 0}},  // other format
        {{12, ref}, {13, ICRenderSurface::kClassId}, {4, 1}, {0, 0}},               // reference not lockable
        {{12, ref}, {13, ICRenderSurface::kClassId}, {5, 1}, {0, 0}},               // nor mip-mappable
    };
    for (const auto& list : refused) {
        CRenderSurface_SW_OffScreen s;
        EXPECT_EQ(s.Initialize(list.data()), 0);
    }
}

TEST(SoftwareSurface, ClearsItsBuffersThroughTheRegisteredFills) {
    AppEnvironment env(480, 320);
    // Clearing works through registered fill operations, so they have to be in place before
    // ClearBuffers runs.
    CBlitUtil_AddBlitOps_OGLES();
    CRenderSurface_SW_OffScreen surface;
    ASSERT_EQ(surface.Initialize(SoftwareParams({{ICRenderSurface::Param_DepthBufferFormat, RSBFormat_Z16}}).data()),
              1);
    // Full alpha and red as 16-bit channels. In r5g6b5 that is 31 << 11 = 0xF800, the value
    // checked below. The call returns 1 although the depth part has no fill to run.
    ASSERT_EQ(surface.ClearBuffers(ICGraphics::ClearAllBuffers, Color_ARGB_fixed{0xFFFF, 0xFFFF, 0, 0}, 0x1234, 0),
              1);
    unsigned char* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(surface.Lock(&pixels, pitch, ICRenderSurface::LockType_ReadWrite, nullptr), 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            uint16_t v = 0;
            // Copied bytewise, which avoids reading a uint16_t through a pointer to unsigned char.
            std::memcpy(&v, pixels + y * pitch + x * 2, 2);
            ASSERT_EQ(v, 0xF800) << x << "," << y;
        }
    surface.Unlock();
    // No fill into z16 is registered: the depth buffer keeps its zeros.
    const CRenderSurfaceBuffer* depth = surface.GetDepthBuffer();
    ASSERT_NE(depth, nullptr);
    // Both bytes of the requested depth 0x1234 are non-zero, so a 0 here proves that the clear did
    // not touch the buffer.
    EXPECT_EQ(depth->m_pPixels[0], 0);
}

// A surface that dies while it is the current target must take itself off the device, or the
// device would be left with a dangling pointer.
TEST(SurfaceTarget, DestroyingTheCurrentTargetLeavesTheDeviceWithout) {
    AppEnvironment env(480, 320);
    ICGraphics* device = ICGraphics::GetInstance();
    ASSERT_NE(device, nullptr);
    // On the heap, so that it can be destroyed while the device is still there to be inspected.
    CRenderSurface_SW_OffScreen* surface = new CRenderSurface_SW_OffScreen();
    ASSERT_EQ(surface->Initialize(SoftwareParams().data()), 1);
    surface->Bind();
    EXPECT_EQ(static_cast<CGraphics_HAL*>(device)->m_pCurrentTarget, surface);
    delete surface;
    EXPECT_EQ(static_cast<CGraphics_HAL*>(device)->m_pCurrentTarget, nullptr);

    // Without an explicit format a surface takes the device's default.
    device->SetDefaultColorFormat(ColorFormat_X8R8G8B8);
    CRenderSurface_SW_OffScreen plain;
    const Param sized[] = {{1, 4}, {2, 4}, {0, 0}};
    ASSERT_EQ(plain.Initialize(sized), 1);
    EXPECT_EQ(plain.GetColorFormat(), ColorFormat_X8R8G8B8);
}

TEST(SurfaceFactory, PicksTheClassByAbstractionTypeAndTargetability) {
    // There is no software class behind the factory: both types give null for that abstraction,
    // although the tests above build software surfaces directly.
    AppEnvironment env(16, 16);
    for (ICRenderSurface::Type type : {ICRenderSurface::Type_Window, ICRenderSurface::Type_OffScreen})
        EXPECT_EQ(ICRenderSurface::CreateInstance(ICGraphics::Software, type,
                                                  ICRenderSurface::TargetableBySoftwareRenderer),
                  nullptr);
    struct Case {
        ICRenderSurface::Type type;
        ICRenderSurface::Targetability targetability;
        int kind;  // 0 texture, 1 render to texture, 2 window
    };
    // For an off-screen surface, being targetable by the hardware renderer decides: with it comes
    // the framebuffer class, without it the plain texture, even if the software renderer may
    // target it.
    const Case cases[] = {
        {ICRenderSurface::Type_Window, ICRenderSurface::NotTargetable, 2},
        {ICRenderSurface::Type_OffScreen, ICRenderSurface::TargetableByHardwareRenderer, 1},
        {ICRenderSurface::Type_OffScreen, ICRenderSurface::TargetableBySoftwareAndHardwareRenderers, 1},
        {ICRenderSurface::Type_OffScreen, ICRenderSurface::NotTargetable, 0},
        {ICRenderSurface::Type_OffScreen, ICRenderSurface::TargetableBySoftwareRenderer, 0},
    };
    for (const Case& c : cases) {
        ICRenderSurface* s = ICRenderSurface::CreateInstance(ICGraphics::Hardware, c.type, c.targetability);
        ASSERT_NE(s, nullptr);
        const bool window = dynamic_cast<CRenderSurface_OGLES_Window_Android*>(s) != nullptr;
        const bool fbo = dynamic_cast<CRenderSurface_OGLES_Texture_FBO*>(s) != nullptr;
        // Kind 0 is what remains when neither cast succeeds.
        EXPECT_EQ(window ? 2 : fbo ? 1 : 0, c.kind) << c.type << " " << c.targetability;
        EXPECT_EQ(s->GetAbstraction(), ICGraphics::Hardware);
        delete s;
    }
}

}  // namespace
