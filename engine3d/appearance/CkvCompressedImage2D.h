// Texture data in a GPU-compressed format with an optional full mipmap chain,
// handed to the GL buffer manager as it is. The levels' bytes lie one after
// another in the image's storage; such an image is never tiled. Loaded only from
// files with the engine's own identifier (object type 25).
#pragma once

#include <cstdint>

#include "engine3d/appearance/CkvImage2D.h"

class CkvCompressedImage2D : public CkvImage2D {
public:
  CkvCompressedImage2D();
  int32_t getClassID() const override { return 25; }
  bool isOpaque() const override { return m_opaque != 0; }
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;

  // The first level. The sides must be powers of two no larger than the
  // maximum texture size; format is the code the GL buffer manager passes on.
  virtual void initializeCompressed(int32_t format, bool opaque, int32_t width, int32_t height, int32_t length,
                                    int32_t available, const uint8_t* data);
  // The next level; the image is committed when the chain is complete.
  void addLevel(int32_t length, int32_t available, const uint8_t* data);

  // 1 + the number of halvings until both sides are 1.
  static int32_t levelCountOf(int32_t width, int32_t height);
  int32_t levelCount() const { return m_levelCount; }
  int32_t levelsGiven() const { return m_levelSizes.count(); }
  int32_t levelSize(int32_t level) const { return m_levelSizes[level]; }
  bool chainComplete() const { return m_levelSizes.count() == m_levelCount; }

private:
  uint8_t m_opaque;
  int32_t m_levelCount;
  CkvArray<int32_t> m_levelSizes;
};
