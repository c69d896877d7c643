// The engine's 2D image: five pixel formats, palettised or direct pixels, mutable
// images, and the preparation of the pixels for OpenGL ES 1.x: images whose sides
// are not powers of two, or larger than the host's maximum texture size, are cut
// into tiles with padded power-of-two sides; palettes keep the OES paletted
// layout; mipmap levels are generated on request.
#pragma once

#include <cstdint>

#include "engine3d/scene/CkvObject3D.h"

enum : int32_t {
  KV_IMAGE_ALPHA = 96,
  KV_IMAGE_LUMINANCE = 97,
  KV_IMAGE_LUMINANCE_ALPHA = 98,
  KV_IMAGE_RGB = 99,
  KV_IMAGE_RGBA = 100,
};

class CkvImage2D : public CkvObject3D {
public:
  struct CkvTile {
    CkvArray<uint8_t>* buffer;  // owned
    int32_t x, y;
    int32_t width, height;      // the padded power-of-two extent
    uint32_t texture;
    uint8_t dirty;
    uint8_t needsCopy;
    uint16_t paramKey;
  };

  // Sides of this size or more are refused as a memory error.
  static constexpr int32_t kMaxSide = 16384;

  CkvImage2D();
  ~CkvImage2D() override;
  int32_t getClassID() const override { return 10; }

  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;

  virtual void initialize(int32_t format, int32_t width, int32_t height, int32_t length, const uint8_t* pixels);
  virtual void initializePalettized(int32_t format, int32_t width, int32_t height, int32_t indexLength,
                                    const uint8_t* indices, int32_t paletteLength, const uint8_t* palette);
  virtual void initializeBlank(int32_t format, int32_t width, int32_t height, bool immutable);
  virtual void initializeRaw(int32_t format, int32_t width, int32_t height, int32_t length, int32_t available,
                             const uint8_t* data);
  virtual int32_t getWidth() const { return m_width; }
  virtual int32_t getHeight() const { return m_height; }
  virtual bool isOpaque() const { return m_format == KV_IMAGE_RGB || m_format == KV_IMAGE_LUMINANCE; }
  virtual uint8_t* getPixelPointer();
  virtual void commit();

  static int32_t bytesPerPixel(int32_t format);
  static int32_t paletteEntryBytes(int32_t format);

  int32_t getFormat() const { return m_format; }
  bool isMutable() const { return m_mutable != 0; }
  bool isPalettised() const { return m_paletteOffset >= 0; }
  uint8_t* getPalette();
  int32_t paletteOffset() const { return m_paletteOffset; }
  int32_t pixelOffset() const { return m_pixelOffset; }
  int32_t storageLength() const { return m_storage.count(); }

  void allocateStorage(int32_t paletteCount);
  // Direct storage for width x height pixels holding a copy of the given pixels.
  void storeDirect(const uint8_t* pixels);
  // Makes room behind the pixels for the mipmap chain that the upload of an
  // untiled image builds, so that building it moves nothing.
  void reserveMipmapChain();
  // The bytes of every mipmap level past the base.
  int64_t mipmapChainBytes() const;
  static void expandPaletteEntry(const uint8_t* source, int32_t format, uint8_t* destination);
  void unpalettize();
  void markModified();
  void setPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t length, const uint8_t* pixels);
  void appendData(int32_t length, const uint8_t* data);
  void resetTiles();
  void resize(int32_t width, int32_t height);

  // Tile access by column and row; an untiled image answers tile (0, 0) with its own fields.
  int32_t tilesX();
  int32_t tilesY();
  bool isTiled();
  uint8_t* getTilePixels(int32_t col, int32_t row);
  void getTileRect(int32_t col, int32_t row, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
  bool isTileDirty(int32_t col, int32_t row);
  void setTileDirty(int32_t col, int32_t row, bool dirty);
  uint16_t getTileParamKey(int32_t col, int32_t row);
  void setTileParamKey(int32_t col, int32_t row, uint16_t key);
  uint32_t getTileTexture(int32_t col, int32_t row);
  void setTileTexture(int32_t col, int32_t row, uint32_t texture);
  CkvArray<uint8_t>* getTileBuffer(int32_t col, int32_t row);

  // Highest mipmap level generated (0 for a tiled image).
  int32_t generateMipmaps();
  int32_t mipLevels() const { return m_mipLevels; }
  // The pixels of mipmap level k (0 the base), after generateMipmaps.
  const uint8_t* mipmapLevel(int32_t k, int32_t* width, int32_t* height);

protected:
  // What duplicate() copies of every image: the object's own state (copyFrom),
  // then the format, the region and the stored pixels with their offsets. The
  // tiling is left to the caller, which decides whether the copy retiles.
  void copyImageFrom(CkvImage2D* source);
  void checkSize(int32_t width, int32_t height) const;
  void retile();
  void ensureTiling();
  CkvTile* tileAt(int32_t col, int32_t row);
  void copyTile(CkvTile& tile);
  void freeTiles();
  // Palette entries from a source palette, then the pixel indices.
  void fillPalette(int32_t count, const uint8_t* palette);
  bool smallerPalettised() const;

  CkvArray<uint8_t> m_storage;
  int32_t m_paletteOffset;
  int32_t m_pixelOffset;
  int32_t m_x, m_y, m_width, m_height;
  int32_t m_mipLevels;
  uint32_t m_texture;
  uint8_t m_dirty;
  uint16_t m_paramKey;
  CkvArray<CkvTile> m_tiles;
  int32_t m_tilesX, m_tilesY;
  uint8_t m_tiled;
  uint8_t m_needsRetile;
  int32_t m_format;
  uint8_t m_mutable;
};

enum : int32_t { KV_IMAGE2D_SLOT_END = 31 };
void image2d_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t image2d_create(SkvHandle** out);
uint32_t image2d_initialize(SkvHandle* self, int32_t format, int32_t width, int32_t height, int32_t length,
                            const uint8_t* pixels);
uint32_t image2d_initializePalettized(SkvHandle* self, int32_t format, int32_t width, int32_t height,
                                      int32_t indexLength, const uint8_t* indices, int32_t paletteLength,
                                      const uint8_t* palette);
uint32_t image2d_initializeMutable(SkvHandle* self, int32_t format, int32_t width, int32_t height);
uint32_t image2d_initializeUninitialized(SkvHandle* self, int32_t format, int32_t width, int32_t height,
                                         int32_t immutable);
uint32_t image2d_getFormat(SkvHandle* self, int32_t* out);
uint32_t image2d_getWidth(SkvHandle* self, int32_t* out);
uint32_t image2d_getHeight(SkvHandle* self, int32_t* out);
uint32_t image2d_getPixels(SkvHandle* self, uint8_t** out);
uint32_t image2d_getPalette(SkvHandle* self, uint8_t** out);
uint32_t image2d_getAlpha(SkvHandle* self, int32_t* out);
uint32_t image2d_isMutable(SkvHandle* self, uint8_t* out);
uint32_t image2d_set(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height, int32_t length,
                     const uint8_t* pixels);
}
