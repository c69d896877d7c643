/*
 * Runs an image through the module's own PNG decoder under each kind of device and puts a refusal
 * into words. CheckImage and DecodesAsTexture first set up a CCheckEnvironment, which makes a bare
 * application the current one so that the blit conversions have a place to be registered, and then
 * call Decodes for each device setting. Cause is reached only after a refusal and reads the PNG
 * header and chunks by itself, without the decoder. The environment swaps the global
 * CApplet::m_pApp during a check, so checks must run one after another.
 */
#include "tools/mkpack/ImageCheck.h"

#include "graphics/device/TextureSourceFormats.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CColor.h"
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"
#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"

#include <algorithm>

namespace mkpack {

namespace {

const uint32_t kMimePng = CRenderSurfaceBuffer::MimePNG;

// The blit registry lives in an application's singleton table: a bare
// application holds it for the length of one check.
class CCheckApp : public CApp {
public:
    int OnInit() override { return 0; }
    void OnFree() override {}
    void OnTimer() override {}
    void OnSystemEvent(uint32_t, uint32_t, uint32_t) override {}
    void OnPause() override {}
};

class CCheckEnvironment {
public:
    // Each early return leaves m_ok false, so callers must ask ok() before decoding; the
    // destructor restores the pointer in those cases too.
    CCheckEnvironment() : m_previous(CApplet::m_pApp) {
        m_pApp = new CCheckApp();
        if (!m_pApp) return;
        CApplet::m_pApp = m_pApp;
        m_pApp->m_pSingletonTable = new CHash();
        if (!m_pApp->m_pSingletonTable || !m_pApp->m_pSingletonTable->Init(20, 20, 1)) return;
        // The conversions the OpenGL ES device registers while it starts.
        CBlitUtil_AddBlitOps_OGLES();
        m_ok = true;
    }
    ~CCheckEnvironment() {
        // The application is destroyed while CApplet::m_pApp still points to it, and only then is
        // the previous one put back. If the constructor got no application, this deletes null,
        // which does nothing.
        delete m_pApp;
        CApplet::m_pApp = m_previous;
    }
    CCheckEnvironment(const CCheckEnvironment&) = delete;
    CCheckEnvironment& operator=(const CCheckEnvironment&) = delete;
    bool ok() const { return m_ok; }

private:
    CApp* m_previous;
    CCheckApp* m_pApp = nullptr;
    bool m_ok = false;
};

struct CDevice {
    const char* name;
    bool deep8888;
    bool keepDepth;
};
// Without the keep-source-depth flag both kinds of device choose alike.
const CDevice kDevices[] = {
    {"r5g6b5 and a8b8g8r8 devices", false, false},
    {"r5g6b5 devices keeping the source depth", false, true},
    {"a8b8g8r8 devices keeping the source depth", true, true},
};

bool Decodes(const std::vector<uint8_t>& data, const CDevice& device) {
    CArrayInputStream stream;
    if (!stream.Open(data.data(), static_cast<unsigned>(data.size()))) return false;
    CRenderSurfaceBuffer::SourceStreamDesc source = {};
    source.reverseRows = 1;
    source.stream = &stream;
    source.mimeKey = kMimePng;
    // The texture surface's own choice of buffer format.
    ChooseTextureSourceFormats(source, device.deep8888, device.keepDepth);
    CRenderSurfaceBuffer* buffer = new CRenderSurfaceBuffer();
    if (!buffer) return false;
    // Initialize may hand back a palette through this pointer; it is freed here whether the
    // decoding worked or not.
    void* palette = nullptr;
    const int ok = buffer->Initialize(0, 0, 0, 1, &palette, &source, CRenderSurfaceBuffer::PitchPositive, 0, nullptr);
    if (palette) np_free(palette);
    delete buffer;
    return ok != 0;
}

// PNG integers are big-endian: 00 00 01 00 reads as 256.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// What the header tells of an image the decoder refused.
std::string Cause(const std::vector<uint8_t>& data) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) and a whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC), so
    // the fixed indexes below are in range.
    if (data.size() < 33 || !std::equal(kSignature, kSignature + 8, data.begin()) ||
        std::string(data.begin() + 12, data.begin() + 16) != "IHDR")
        return "not a PNG image";
    const uint32_t width = Be32(&data[16]);
    const uint32_t height = Be32(&data[20]);
    const int depth = data[24];
    const int colorType = data[25];
    const int interlace = data[28];
    if (depth > 8) return "16-bit samples";
    if (interlace != 0) return "interlaced";
    if (width >= 65536 || height >= 65536) return "larger than 65535 pixels on a side";
    // The chunks before the image data: a tRNS chunk gives transparency.
    for (size_t at = 33; at + 12 <= data.size();) {
        const uint32_t length = Be32(&data[at]);
        const std::string type(data.begin() + at + 4, data.begin() + at + 8);
        // The loop condition guarantees 12 bytes at this place, so the subtraction cannot wrap; a
        // chunk that claims more than is left ends the search before its data is read.
        if (type == "IDAT" || type == "IEND" || length > data.size() - at - 12) break;
        if (type == "tRNS") {
            if (colorType == 3) {
                for (uint32_t i = 0; i < length; ++i) {
                    const uint8_t alpha = data[at + 8 + i];
                    if (alpha != 0 && alpha != 255) return "a palette with partly transparent entries";
                }
                return "a palette with transparent entries";
            }
            return colorType == 2 ? "an RGB image with a transparent colour" : "a grey image with a transparent grey";
        }
        // 12 is length, type and CRC: a chunk of 4 data bytes at 33 puts the next one at 49.
        at += 12 + length;
    }
    return "damaged, or a layout the decoder does not take";
}

}  // namespace

bool DecodesAsTexture(const std::vector<uint8_t>& png, bool deviceIs8888, bool keepSourceDepth) {
    CCheckEnvironment environment;
    const CDevice device = {"", deviceIs8888, keepSourceDepth};
    // The && keeps Decodes from running without a registry.
    return environment.ok() && Decodes(png, device);
}

bool CheckImage(uint32_t mime, const std::vector<uint8_t>& data, std::string& why) {
    if (mime != kMimePng) return true;
    // One environment serves all the device runs, as it depends on none of their settings.
    CCheckEnvironment environment;
    if (!environment.ok()) {
        why = "out of memory";
        return false;
    }
    std::vector<const char*> refusing;
    for (const CDevice& device : kDevices)
        if (!Decodes(data, device)) refusing.push_back(device.name);
    if (refusing.empty()) return true;
    why = "the module's PNG decoder refuses it (" + Cause(data) + ")";
    if (refusing.size() == sizeof kDevices / sizeof kDevices[0]) {
        why += " on every device";
    } else {
        why += " on ";
        for (size_t i = 0; i < refusing.size(); ++i) why += (i ? " and on " : "") + std::string(refusing[i]);
    }
    return false;
}

}  // namespace mkpack
