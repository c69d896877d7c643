/*
 * Holds GL-style texture images in memory, reads them from TGA or raw description-plus-pixels
 * streams, converts their pixels and writes them to files. A texture has either one block with the
 * description in front of the pixels, or a separately allocated description, and
 * m_descriptionOwned records which; Destroy relies on it. The creating and loading methods empty
 * the object first, so a failure leaves it without a description, the state other methods test
 * for. CTarga keeps a TGA header in front of its pixels, so that Save can write the block as a
 * file.
 */
#include "graphics/render2d/CTexture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <string.h>

#include "platform/io/CInputStream.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"

// The description is copied to and from streams, files and blocks as raw bytes, so its size is
// part of the file format.
static_assert(sizeof(CTexture::Description) == CTexture::kDescriptionSize, "texture description");
static_assert(CTexture::kClassId == 0x622F3249, "CTexture class id");
static_assert(CTarga::kClassId == 0x02626411, "CTarga class id");

namespace {

// GL type codes of the 16-bit conversions that GLES 1.1 has no name for.
constexpr uint32_t kGlUnsignedShort4444Rev = 0x8023;
constexpr uint32_t kGlUnsignedShort1555Rev = 0x8024;
// The module allocator counts in int.
constexpr uint64_t kMaxBlock = 0x7FFFFFF0u;

// Built from single bytes, so neither alignment nor the processor's byte order matters: 0x34, 0x12
// gives 0x1234.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// TGA image types: 2 is true colour and 3 is grey, and adding 8 marks the run-length form of each.
bool IsTrueColor(uint8_t type) { return type == 2 || type == 10; }
bool IsGrey(uint8_t type) { return type == 3 || type == 11; }
bool IsRunLength(uint8_t type) { return type == 10 || type == 11; }

// The header test both loaders make. Only whole-byte depths of 2 to 4 bytes are
// pixels the descriptions and the run-length decoder know; a deeper pixel used to
// overrun the decoder's 4-byte pixel.
bool AcceptHeader(const CTarga::Header& h) {
    const bool depth = h.pixelDepth == 16 || h.pixelDepth == 24 || h.pixelDepth == 32;
    // With no colour map, the pixels follow directly after the header and the image ID.
    return depth && (IsTrueColor(h.imageType) || IsGrey(h.imageType)) && h.colorMapType == 0;
}

// Whether the bytes left in the stream can hold an image of size bytes: plain
// pixels one for one; a run-length packet of 1 + bytes bytes gives at most 128
// pixels. Checked before the pixels are allocated, so a header cannot ask for a
// block that its file could never fill.
bool StreamCanHold(uint64_t size, unsigned bytes, bool runLength, uint64_t available) {
    if (!runLength) return size <= available;
    // For 3-byte pixels a packet takes at least 4 bytes, so 40 bytes hold at most 10 packets, or
    // 10 * 128 * 3 = 3840 bytes of image.
    const uint64_t packets = available / (1u + bytes);
    return size <= packets * 128u * bytes;
}

uint64_t PixelBytes(const CTarga::Header& h) {
    // Widened before multiplying: 65535 x 65535 pixels of 4 bytes do not fit 32 bits. Callers
    // compare the result with kMaxBlock before they narrow it.
    return static_cast<uint64_t>(h.width) * h.height * (h.pixelDepth / 8);
}

// The header is written only after a complete read; on an error h keeps its old contents.
bool ReadHeader(CInputStream& in, CTarga::Header& h) {
    uint8_t bytes[CTarga::kHeaderSize];
    in.Read(bytes, sizeof bytes);
    if (in.HasError()) return false;
    h = CTarga::Header::FromBytes(bytes);
    return true;
}

// Run-length packets: a count byte (bit 7 set: one pixel repeated, else that
// many raw pixels), count & 0x7F plus one pixels each. Runs may not cross the
// end of the image.
bool ReadRunLength(CInputStream& in, uint8_t* out, uint64_t size, unsigned bytes) {
    // Fills exactly size bytes or fails; on failure part of out may already be written, and the
    // caller discards the buffer.
    uint64_t at = 0;
    uint8_t pixel[4];
    if (bytes == 0 || bytes > sizeof pixel) return false;
    while (at < size) {
        const uint8_t head = in.ReadUInt8();
        if (in.HasError()) return false;
        // 0x83 means 4 copies of one pixel, 0x03 means 4 raw pixels. The count is never 0, so each
        // packet moves the loop forward.
        const uint64_t n = (head & 0x7Fu) + 1u;
        // Tested before anything is written, so a packet that is too long cannot run past the
        // buffer.
        if (at + n * bytes > size) return false;
        if (head & 0x80) {
            in.Read(pixel, bytes);
            if (in.HasError()) return false;
            for (uint64_t i = 0; i < n; ++i) memcpy(out + at + i * bytes, pixel, bytes);
        } else {
            in.Read(out + at, static_cast<unsigned>(n * bytes));
            if (in.HasError()) return false;
        }
        at += n * bytes;
    }
    return true;
}

// Returns 1 only when each part was written in full. The file is closed on a failed write too, and
// the second part is skipped when its length is 0.
int WriteFile(const char* path, const void* a, unsigned aLength, const void* b, unsigned bLength) {
    ICFileMgr* files = ICFileMgr::GetInstance();
    if (!files || !path) return 0;
    ICFile* file = files->Open(path, ICFileMgr::FILE_ACCESS_WRITE);
    if (!file) return 0;
    bool ok = file->Write(a, static_cast<int>(aLength)) == static_cast<int>(aLength);
    if (ok && bLength) ok = file->Write(b, static_cast<int>(bLength)) == static_cast<int>(bLength);
    files->Close(file);
    return ok ? 1 : 0;
}

// Fills the whole destination in every case. No source gives zeroed pixels; pitch 0 means tightly
// packed rows, and src must then hold dstSize bytes; any other pitch is the distance between
// source rows, whose padding is dropped.
void CopyPixels(uint8_t* dst, uint64_t dstSize, const void* src, unsigned pitch, unsigned rowBytes, unsigned rows) {
    if (!src) {
        memset(dst, 0, dstSize);
        return;
    }
    if (pitch == 0) {
        memcpy(dst, src, dstSize);
        return;
    }
    // Cleared first because the rows may cover less than dstSize. The loop stops before a row that
    // would not fit completely.
    memset(dst, 0, dstSize);
    const uint8_t* s = static_cast<const uint8_t*>(src);
    for (unsigned r = 0; r < rows && static_cast<uint64_t>(r + 1) * rowBytes <= dstSize; ++r)
        memcpy(dst + static_cast<size_t>(r) * rowBytes, s + static_cast<size_t>(r) * pitch, rowBytes);
}

}  // namespace

// Decodes the 18 header bytes at fixed offsets instead of copying them over the struct, whose
// padding need not match the file.
CTarga::Header CTarga::Header::FromBytes(const uint8_t* b) {
    Header h;
    h.idLength = b[0];
    h.colorMapType = b[1];
    h.imageType = b[2];
    h.colorMapFirst = Le16(b + 3);
    h.colorMapLength = Le16(b + 5);
    h.colorMapEntrySize = b[7];
    h.xOrigin = Le16(b + 8);
    h.yOrigin = Le16(b + 10);
    h.width = Le16(b + 12);
    h.height = Le16(b + 14);
    h.pixelDepth = b[16];
    h.descriptor = b[17];
    return h;
}

// The exact inverse of FromBytes; a field changed in one has to change in the other. b must have
// room for 18 bytes.
void CTarga::Header::ToBytes(uint8_t* b) const {
    b[0] = idLength;
    b[1] = colorMapType;
    b[2] = imageType;
    PutLe16(b + 3, colorMapFirst);
    PutLe16(b + 5, colorMapLength);
    b[7] = colorMapEntrySize;
    PutLe16(b + 8, xOrigin);
    PutLe16(b + 10, yOrigin);
    PutLe16(b + 12, width);
    PutLe16(b + 14, height);
    b[16] = pixelDepth;
    b[17] = descriptor;
}

// Only labels the pixels for GL and leaves their bytes alone. A 64 x 32 image of 24 bits gets
// GL_RGB, GL_UNSIGNED_BYTE and a dataSize of 6144.
void AssignDescription(CTexture::Description& d, const CTarga::Header& h) {
    memset(&d, 0, sizeof d);
    if (IsGrey(h.imageType)) {
        d.glFormat = GL_LUMINANCE;
        d.glType = GL_UNSIGNED_BYTE;
        d.bitsPerPixel = 8;
    } else if (h.pixelDepth == 16) {
        d.glFormat = GL_RGB;
        d.glType = GL_UNSIGNED_SHORT_5_6_5;
        d.bitsPerPixel = 16;
    } else if (h.pixelDepth == 24) {
        d.glFormat = GL_RGB;
        d.glType = GL_UNSIGNED_BYTE;
        d.bitsPerPixel = 24;
    } else {
        d.glFormat = GL_RGBA;
        d.glType = GL_UNSIGNED_BYTE;
        d.bitsPerPixel = 32;
    }
    d.glInternalFormat = d.glFormat;
    d.width = h.width;
    d.height = h.height;
    d.dataSize = static_cast<uint32_t>(PixelBytes(h));
}

// CTexture.

CTexture::CTexture() : CClass(kClassId) {}

// A constructor has no result to return: after a failed creation the texture is simply empty.
CTexture::CTexture(const Description& description, const void* pixels, unsigned int pitch) : CClass(kClassId) {
    CreateTexture(description, pixels, pitch);
}

CTexture::CTexture(const CTexture& other) : CClass(kClassId) { *this = other; }

// Makes a deep copy. The self test is needed because Destroy would free the source. The copy gets
// the one-block layout even when the source keeps its description apart, and is empty if the
// allocation fails.
CTexture& CTexture::operator=(const CTexture& other) {
    if (this == &other) return *this;
    Destroy();
    if (other.m_pDescription) CreateTexture(*other.m_pDescription, other.m_pPixels, 0);
    return *this;
}

CTexture::~CTexture() { Destroy(); }

void CTexture::Destroy() {
    // In the one-block layout the description is the start of m_pBlock, and freeing it here as
    // well would free the same memory twice.
    if (m_descriptionOwned) np_free(m_pDescription);
    np_free(m_pBlock);
    m_descriptionOwned = 0;
    m_pBlock = nullptr;
    m_pPixels = nullptr;
    m_pDescription = nullptr;
}

// Neither the description nor the pixels may belong to this texture, because its memory is
// released before they are read.
int CTexture::CreateTexture(const Description& description, const void* pixels, unsigned int pitch) {
    Destroy();
    // Added in 64 bits, so a dataSize near the 32-bit limit cannot wrap to a small allocation.
    const uint64_t total = static_cast<uint64_t>(kDescriptionSize) + description.dataSize;
    if (total > kMaxBlock) return 0;
    uint8_t* block = static_cast<uint8_t*>(np_malloc(static_cast<int>(total)));
    if (!block) return 0;
    memcpy(block, &description, kDescriptionSize);
    // Bytes of one packed row, used when a pitch is given: 100 pixels of 16 bits make 200.
    const unsigned rowBytes = description.width * description.bitsPerPixel / 8;
    CopyPixels(block + kDescriptionSize, description.dataSize, pixels, pitch, rowBytes, description.height);
    m_pBlock = block;
    m_pDescription = reinterpret_cast<Description*>(block);
    m_pPixels = block + kDescriptionSize;
    return 1;
}

int CTexture::Load(const Description& description, const void* pixels, unsigned int pitch) {
    Destroy();
    return CreateTexture(description, pixels, pitch);
}

// kMimeTGA selects the TGA reader; any other key is read as a description followed by its pixels,
// the form Save writes. The previous image is gone even when loading fails.
int CTexture::Load(CInputStream& stream, unsigned int mimeKey) {
    Destroy();
    const unsigned available = stream.Available();
    if (available == 0) return 0;

    if (mimeKey == kMimeTGA) {
        CTarga::Header h;
        if (!ReadHeader(stream, h) || !AcceptHeader(h)) return 0;
        // The image ID sits between header and pixels; it is not part of the image.
        stream.Skip(h.idLength);
        const uint64_t size = PixelBytes(h);
        if (size > kMaxBlock || stream.HasError()) return 0;
        if (!StreamCanHold(size, h.pixelDepth / 8, IsRunLength(h.imageType), stream.Available())) return 0;
        // An image without pixels still asks for one byte, so that a null pointer can only mean a
        // failed allocation.
        uint8_t* pixels = static_cast<uint8_t*>(np_malloc(size ? static_cast<int>(size) : 1));
        Description* d = static_cast<Description*>(np_malloc(kDescriptionSize));
        bool ok = pixels && d;
        if (ok && size) {
            if (IsRunLength(h.imageType)) {
                ok = ReadRunLength(stream, pixels, size, h.pixelDepth / 8);
            } else {
                stream.Read(pixels, static_cast<unsigned>(size));
                ok = !stream.HasError();
            }
        }
        // Nothing has been stored in the object yet, so both buffers are freed here; either may be
        // null.
        if (!ok) {
            np_free(pixels);
            np_free(d);
            return 0;
        }
        AssignDescription(*d, h);
        // The two-block layout: the pixels start the block and the description is freed on its
        // own.
        m_pBlock = pixels;
        m_pPixels = pixels;
        m_pDescription = d;
        m_descriptionOwned = 1;
        return 1;
    }

    // The lower bound also keeps the subtraction below from wrapping. The block takes all
    // available bytes, so any dataSize that passes the next test fits.
    if (available < kDescriptionSize || available > kMaxBlock) return 0;
    uint8_t* block = static_cast<uint8_t*>(np_malloc(static_cast<int>(available)));
    if (!block) return 0;
    stream.Read(block, kDescriptionSize);
    Description* d = reinterpret_cast<Description*>(block);
    // The error test comes first, so dataSize is not looked at after a failed read. A dataSize
    // larger than the rest of the stream is refused.
    if (stream.HasError() || d->dataSize > available - kDescriptionSize) {
        np_free(block);
        return 0;
    }
    if (d->dataSize) stream.Read(block + kDescriptionSize, d->dataSize);
    if (stream.HasError()) {
        np_free(block);
        return 0;
    }
    m_pBlock = block;
    m_pDescription = d;
    m_pPixels = block + kDescriptionSize;
    return 1;
}

int CTexture::Save(const char* path) const {
    if (!m_pDescription) return 0;
    return WriteFile(path, m_pDescription, kDescriptionSize, m_pPixels, m_pDescription->dataSize);
}

// Compares what the dimensions need with the bytes really held. 16 x 16 pixels of 32 bits need
// 1024 bytes, so a dataSize of 1000 gives 0. Callers that touch pixels treat 0 as a refusal or as
// nothing to do, which also covers images without pixels and depths below 8 bits.
unsigned CTexture::CheckedPixelBytes() const {
    if (!m_pDescription || !m_pPixels) return 0;
    const uint64_t need = static_cast<uint64_t>(m_pDescription->width) * m_pDescription->height *
                          (m_pDescription->bitsPerPixel / 8);
    return need <= m_pDescription->dataSize ? static_cast<unsigned>(need) : 0;
}

// Copies a rectangle out row by row. Pitch 0 packs the destination rows tightly; otherwise the
// bytes between rows are left untouched. In a 64-pixel-wide, 4-byte image, (8, 2) starts at byte
// (2 * 64 + 8) * 4 = 544.
int CTexture::GetSubImage(int x, int y, int w, int h, void* destination, unsigned int pitch) const {
    if (!m_pDescription || !destination || x < 0 || y < 0 || w < 0 || h < 0) return 0;
    const Description& d = *m_pDescription;
    const unsigned bytes = d.bitsPerPixel / 8;
    if (static_cast<unsigned>(x + w) > d.width || static_cast<unsigned>(y + h) > d.height || !CheckedPixelBytes())
        return 0;
    const unsigned rowBytes = static_cast<unsigned>(w) * bytes;
    const unsigned dstPitch = pitch ? pitch : rowBytes;
    for (int r = 0; r < h; ++r)
        memcpy(static_cast<uint8_t*>(destination) + static_cast<size_t>(r) * dstPitch,
               m_pPixels + (static_cast<size_t>(y + r) * d.width + x) * bytes, rowBytes);
    return 1;
}

// The counterpart of GetSubImage: the same limits apply, the pitch now belongs to the source, and
// the image's size and format stay fixed.
int CTexture::SetSubImage(int x, int y, int w, int h, const void* source, unsigned int pitch) {
    if (!m_pDescription || !source || x < 0 || y < 0 || w < 0 || h < 0) return 0;
    const Description& d = *m_pDescription;
    const unsigned bytes = d.bitsPerPixel / 8;
    if (static_cast<unsigned>(x + w) > d.width || static_cast<unsigned>(y + h) > d.height || !CheckedPixelBytes())
        return 0;
    const unsigned rowBytes = static_cast<unsigned>(w) * bytes;
    const unsigned srcPitch = pitch ? pitch : rowBytes;
    for (int r = 0; r < h; ++r)
        memcpy(m_pPixels + (static_cast<size_t>(y + r) * d.width + x) * bytes,
               static_cast<const uint8_t*>(source) + static_cast<size_t>(r) * srcPitch, rowBytes);
    return 1;
}

// Byte a goes to 0, b to 1, c to 2.
int CTexture::Swap3(int a, int b, int c, bool anyDepth) {
    // Reorders the first three bytes of each pixel in place; a fourth byte stays where it is. The
    // description is not changed.
    if (!m_pDescription) return 0;
    const unsigned bits = m_pDescription->bitsPerPixel;
    // At other depths there is nothing to reorder, and anyDepth decides whether that counts as
    // success.
    if (bits != 24 && bits != 32) return anyDepth ? 1 : 0;
    const unsigned bytes = bits / 8;
    const unsigned size = CheckedPixelBytes();
    for (unsigned at = 0; at + bytes <= size; at += bytes) {
        uint8_t* p = m_pPixels + at;
        // All three are read before the first write, which would otherwise overwrite a byte still
        // needed: with (2, 1, 0), 10 20 30 becomes 30 20 10.
        const uint8_t v[3] = {p[a], p[b], p[c]};
        p[0] = v[0];
        p[1] = v[1];
        p[2] = v[2];
    }
    return 1;
}

int CTexture::ToRBG() { return Swap3(1, 0, 2, false); }
int CTexture::ToBGR() { return Swap3(2, 1, 0, false); }
// This one and ToGBR report success for other depths and leave the pixels as they are; the two
// above return 0.
int CTexture::ToGRB() { return Swap3(0, 2, 1, true); }
int CTexture::ToGBR() { return Swap3(2, 0, 1, true); }

namespace {
enum { Kind4444Rev, Kind4444, Kind5551, Kind1555Rev, Kind565 };
}

// Converts 24- or 32-bit pixels into a new 16-bit block and swaps it in at the end, so every
// failure leaves the texture as it was.
int CTexture::To16(int kind) {
    if (!m_pDescription) return 0;
    const Description d = *m_pDescription;
    // Already converted pixels are refused, so a second 16-bit conversion of the same texture
    // returns 0.
    if ((d.glFormat != GL_RGB && d.glFormat != GL_RGBA) || d.glType != GL_UNSIGNED_BYTE ||
        (d.bitsPerPixel != 24 && d.bitsPerPixel != 32) || !CheckedPixelBytes())
        return 0;
    const unsigned bytes = d.bitsPerPixel / 8;
    const uint64_t count = static_cast<uint64_t>(d.width) * d.height;
    if (kDescriptionSize + count * 2 > kMaxBlock) return 0;
    uint8_t* block = static_cast<uint8_t*>(np_malloc(static_cast<int>(kDescriptionSize + count * 2)));
    if (!block) return 0;
    Description out = d;
    out.bitsPerPixel = 16;
    out.dataSize = static_cast<uint32_t>(count * 2);
    switch (kind) {
    case Kind4444Rev: out.glFormat = GL_RGBA; out.glType = kGlUnsignedShort4444Rev; break;
    case Kind4444: out.glFormat = GL_RGBA; out.glType = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case Kind5551: out.glFormat = GL_RGBA; out.glType = GL_UNSIGNED_SHORT_5_5_5_1; break;
    case Kind1555Rev: out.glFormat = GL_RGBA; out.glType = kGlUnsignedShort1555Rev; break;
    default: out.glFormat = GL_RGB; out.glType = GL_UNSIGNED_SHORT_5_6_5; break;
    }
    memcpy(block, &out, kDescriptionSize);
    uint8_t* dst = block + kDescriptionSize;
    const bool hasAlpha = bytes == 4;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* p = m_pPixels + i * bytes;
        // The source bytes are taken in the order blue, green, red, alpha. A 24-bit pixel counts
        // as fully opaque.
        const unsigned B = p[0], G = p[1], R = p[2];
        const unsigned A = hasAlpha ? p[3] : 0xFF;
        // One-bit alpha is set for every non-zero alpha, so even A = 1 becomes opaque.
        const unsigned a1 = hasAlpha ? (A != 0 ? 1u : 0u) : 1u;
        unsigned v = 0;
        // The low bits of each channel are cut off, not rounded. A FF, R 80, G 40, B 20 gives
        // 0xF842 as Kind4444Rev; R FF, G 80, B 40 gives 0xFC08 as 565.
        switch (kind) {
        case Kind4444Rev: v = (A >> 4) << 12 | (R >> 4) << 8 | (G >> 4) << 4 | B >> 4; break;
        case Kind4444: v = (R >> 4) << 12 | (G >> 4) << 8 | (B >> 4) << 4 | A >> 4; break;
        case Kind5551: v = (R >> 3) << 11 | (G >> 3) << 6 | (B >> 3) << 1 | a1; break;
        case Kind1555Rev: v = a1 << 15 | (R >> 3) << 10 | (G >> 3) << 5 | B >> 3; break;
        default: v = (R >> 3) << 11 | (G >> 2) << 5 | B >> 3; break;
        }
        PutLe16(dst + i * 2, static_cast<uint16_t>(v));
    }
    // The old block can go only now, since the loop above was still reading from it.
    Destroy();
    m_pBlock = block;
    m_pDescription = reinterpret_cast<Description*>(block);
    m_pPixels = dst;
    return 1;
}

int CTexture::ToA4R4G4B4() { return To16(Kind4444Rev); }
int CTexture::ToR4G4B4A4() { return To16(Kind4444); }
int CTexture::ToR5G5B5A1() { return To16(Kind5551); }
int CTexture::ToA1R5G5B5() { return To16(Kind1555Rev); }
int CTexture::ToR5G6B5() { return To16(Kind565); }

// CTarga.

CTarga::CTarga() { m_classId = kClassId; }

CTarga::~CTarga() { Destroy(); }

// The block length is valid only together with the block, so both are reset here.
void CTarga::Destroy() {
    CTexture::Destroy();
    m_blockLength = 0;
}

// Copies the whole block, header included, so that the copy can be saved too. If either allocation
// fails, this object is left empty.
CTarga& CTarga::operator=(const CTarga& other) {
    if (this == &other) return *this;
    Destroy();
    if (!other.m_pDescription || !other.m_pBlock) return *this;
    Description* d = static_cast<Description*>(np_malloc(kDescriptionSize));
    uint8_t* block = static_cast<uint8_t*>(np_malloc(static_cast<int>(other.m_blockLength)));
    if (!d || !block) {
        np_free(d);
        np_free(block);
        return *this;
    }
    memcpy(d, other.m_pDescription, kDescriptionSize);
    memcpy(block, other.m_pBlock, other.m_blockLength);
    m_pDescription = d;
    m_descriptionOwned = 1;
    m_pBlock = block;
    m_pPixels = block + kPixelOffset;
    m_blockLength = other.m_blockLength;
    return *this;
}

// Puts the header at the start of the block and the pixels at kPixelOffset, with the description
// in memory of its own. The header is not passed through AcceptHeader, so the caller must supply a
// meaningful one.
int CTarga::CreateTarga(const Header& header, const void* pixels, unsigned int pitch) {
    Destroy();
    const uint64_t size = PixelBytes(header);
    if (size + kPixelOffset > kMaxBlock) return 0;
    uint8_t* block = static_cast<uint8_t*>(np_malloc(static_cast<int>(size + kPixelOffset)));
    Description* d = static_cast<Description*>(np_malloc(kDescriptionSize));
    if (!block || !d) {
        np_free(block);
        np_free(d);
        return 0;
    }
    // Clears the whole area in front of the pixels, so that no uninitialised byte there can reach
    // a saved file.
    memset(block, 0, kPixelOffset);
    header.ToBytes(block);
    const unsigned rowBytes = static_cast<unsigned>(header.width) * (header.pixelDepth / 8);
    CopyPixels(block + kPixelOffset, size, pixels, pitch, rowBytes, header.height);
    AssignDescription(*d, header);
    m_pBlock = block;
    m_pPixels = block + kPixelOffset;
    m_pDescription = d;
    m_descriptionOwned = 1;
    m_blockLength = static_cast<uint32_t>(size + kPixelOffset);
    return 1;
}

int CTarga::Load(const Header& header, const void* pixels, unsigned int pitch) {
    Destroy();
    return CreateTarga(header, pixels, pitch);
}

// The key is ignored: the stream is always read as TGA.
int CTarga::Load(CInputStream& stream, unsigned int) {
    Destroy();
    const unsigned available = stream.Available();
    if (available == 0) return 0;
    Header h;
    if (!ReadHeader(stream, h) || !AcceptHeader(h)) return 0;
    // The file image is kept to be saved as it was read; run-length data would
    // then not be pixels, so such images are refused rather than misread.
    if (IsRunLength(h.imageType)) return 0;
    // The header was read without error, so it is already part of available; an ID longer than
    // what remains is refused before the skip.
    if (h.idLength > available - kHeaderSize) return 0;
    stream.Skip(h.idLength);
    // Everything after the ID is kept, including data behind the pixels: 1000 bytes with a 10-byte
    // ID leave 1000 - 18 - 10 = 972.
    const unsigned rest = available - kHeaderSize - h.idLength;
    if (static_cast<uint64_t>(rest) + kPixelOffset > kMaxBlock) return 0;
    uint8_t* block = static_cast<uint8_t*>(np_malloc(static_cast<int>(rest + kPixelOffset)));
    Description* d = static_cast<Description*>(np_malloc(kDescriptionSize));
    if (!block || !d) {
        np_free(block);
        np_free(d);
        return 0;
    }
    // The ID was dropped, so the kept header must not announce one.
    Header kept = h;
    kept.idLength = 0;
    memset(block, 0, kPixelOffset);
    kept.ToBytes(block);
    if (rest) stream.Read(block + kPixelOffset, rest);
    if (stream.HasError()) {
        np_free(block);
        np_free(d);
        return 0;
    }
    // Sets the size that the header promises, which is lowered next if the file was shorter. For a
    // true-colour image CheckedPixelBytes then gives 0, so sub-image access and 16-bit conversion
    // refuse it.
    AssignDescription(*d, h);
    // A file shorter than its pixels promises: only what was read is pixels.
    if (d->dataSize > rest) d->dataSize = rest;
    m_pBlock = block;
    m_pPixels = block + kPixelOffset;
    m_pDescription = d;
    m_descriptionOwned = 1;
    m_blockLength = rest + kPixelOffset;
    return 1;
}

// Writes header, pixels and whatever followed them in one piece, as m_blockLength covers the whole
// block.
int CTarga::Save(const char* path) const {
    if (!m_pBlock) return 0;
    return WriteFile(path, m_pBlock, m_blockLength, nullptr, 0);
}
