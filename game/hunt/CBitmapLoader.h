#pragma once
// The reader of the trip map's area masks: an uncompressed Windows bitmap whose
// palette colour under a map point tells the area there. Only what the masks
// need: the two headers, the palette of 1, 2, 4, 8 and 16 bits per pixel and the
// pixel bytes, rows bottom up without padding. Every read is checked against the
// bytes the file holds, so a damaged mask gives colour 0, never a read outside it.
#include <cstdint>

class CArrayInputStream;

class CBitmapLoader {
public:
    static constexpr uint16_t kMagic = 19778;  // "BM"
    static constexpr uint32_t kInfoHeaderSize = 40;

    CBitmapLoader();
    ~CBitmapLoader();
    CBitmapLoader(const CBitmapLoader&) = delete;
    CBitmapLoader& operator=(const CBitmapLoader&) = delete;

    // Reads the file from the stream's position; false (nothing kept) when it is
    // not a bitmap, its sizes are not positive or the stream ends before the
    // palette and the pixel bytes its header promises.
    bool Load(CArrayInputStream* stream);

    // 2, 4, 16, 256 and 65536 for 1, 2, 4, 8 and 16 bits; 0 for other depths.
    static int GetColorsCount(int bitsPerPixel);
    // The palette entry of the pixel as a little-endian word (blue in the low
    // byte); 0 outside the image, outside the pixel bytes or the palette, and for
    // depths without a palette.
    uint32_t GetPixelARGB(int x, int y) const;

    bool IsLoaded() const { return m_pixels != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }

private:
    void Clear();

    int32_t m_width;
    int32_t m_height;
    int m_bitsPerPixel;
    int m_colors;
    uint32_t* m_palette;
    uint8_t* m_pixels;
    uint32_t m_pixelBytes;
};
