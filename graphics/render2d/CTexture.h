#pragma once
// A second, simpler image path beside the render surfaces: CTexture holds an image
// in OpenGL ES terms with its pixels in one block, loads it from TGA data or from
// its own raw form and converts 24- and 32-bit images to 16-bit formats; CTarga
// keeps the TGA file image so that it can be saved again.
#include <stdint.h>

#include "platform/core/CClass.h"

class CInputStream;

class CTexture : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CTexture", 0);
    // The MIME key of TGA data; any other key loads the raw form.
    static constexpr uint32_t kMimeTGA = 0xB71782EE;

    // Nine 32-bit words, also the head of the raw form.
    struct Description {
        uint32_t glFormat;
        uint32_t glType;
        uint32_t bitsPerPixel;
        uint32_t glInternalFormat;
        uint32_t reserved[2];
        uint32_t width;
        uint32_t height;
        uint32_t dataSize;
    };
    static constexpr unsigned kDescriptionSize = 36;

    CTexture();
    // Built through CreateTexture.
    CTexture(const Description& description, const void* pixels, unsigned int pitch);
    CTexture(const CTexture& other);
    CTexture& operator=(const CTexture& other);
    ~CTexture() override;

    // One block holding the description and the pixels: zeros without a source,
    // row by row with a pitch, else one copy of the data size. 1 when allocated.
    int CreateTexture(const Description& description, const void* pixels, unsigned int pitch);
    // TGA data for kMimeTGA, else the raw form; 1/0 (empty after a failure).
    int Load(CInputStream& stream, unsigned int mimeKey);
    int Load(const Description& description, const void* pixels, unsigned int pitch);
    // The description and then the pixels, through the file manager; 1/0.
    int Save(const char* path) const;
    void Destroy();

    // Copy h rows of w pixels out of or into the image (pitch 0: w x bytes). A
    // rectangle that does not lie inside the image is refused (0).
    int GetSubImage(int x, int y, int w, int h, void* destination, unsigned int pitch) const;
    int SetSubImage(int x, int y, int w, int h, const void* source, unsigned int pitch);

    // Reorder the first three bytes of every 24- or 32-bit pixel.
    int ToRBG();
    int ToBGR();
    int ToGRB();
    int ToGBR();
    // GL_RGB or GL_RGBA images of unsigned bytes, 24 or 32 bits, to 16 bits.
    int ToA4R4G4B4();
    int ToR4G4B4A4();
    int ToR5G5B5A1();
    int ToA1R5G5B5();
    int ToR5G6B5();

    const Description* GetDescription() const { return m_pDescription; }
    const uint8_t* GetPixels() const { return m_pPixels; }
    uint8_t* GetPixels() { return m_pPixels; }

protected:
    // Pixel bytes the description promises and the block holds, or 0 when the
    // two disagree (the image is then not touched).
    unsigned CheckedPixelBytes() const;
    int Swap3(int a, int b, int c, bool anyDepth);
    int To16(int kind);

    uint8_t m_descriptionOwned = 0;
    void* m_pBlock = nullptr;
    uint8_t* m_pPixels = nullptr;
    Description* m_pDescription = nullptr;
};

class CTarga : public CTexture {
public:
    static constexpr uint32_t kClassId = CStringToKey("CTarga", 0);
    static constexpr unsigned kHeaderSize = 18;
    // Header, two alignment bytes, then the pixels.
    static constexpr unsigned kPixelOffset = 20;

    struct Header {
        uint8_t idLength;
        uint8_t colorMapType;
        uint8_t imageType;
        uint16_t colorMapFirst;
        uint16_t colorMapLength;
        uint8_t colorMapEntrySize;
        uint16_t xOrigin;
        uint16_t yOrigin;
        uint16_t width;
        uint16_t height;
        uint8_t pixelDepth;
        uint8_t descriptor;

        // From / to the 18 bytes of the file.
        static Header FromBytes(const uint8_t* bytes);
        void ToBytes(uint8_t* bytes) const;
    };

    CTarga();
    CTarga& operator=(const CTarga& other);
    ~CTarga() override;

    virtual void Destroy();
    virtual int Load(const Header& header, const void* pixels, unsigned int pitch);
    // The whole TGA file; run-length images are refused, the image ID skipped.
    virtual int Load(CInputStream& stream, unsigned int mimeKey);
    // The block as kept (header, alignment, pixels); 1/0.
    virtual int Save(const char* path) const;

    int CreateTarga(const Header& header, const void* pixels, unsigned int pitch);
    uint32_t GetBlockLength() const { return m_blockLength; }

private:
    CTarga(const CTarga&) = delete;

    uint32_t m_blockLength = 0;
};

// The description a TGA header gives.
void AssignDescription(CTexture::Description& description, const CTarga::Header& header);
