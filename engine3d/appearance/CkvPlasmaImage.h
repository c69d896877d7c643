// The engine's procedural image: an RGB image of power-of-two sides whose pixels
// come from a tiling fractal height field (recursive subdivision with random
// displacement), coordinate warps, per-pixel feature channels and two colour
// gradients. Changes only mark the image; the pixels are generated at the next
// size or pixel query, once per change. Loaded only from files with the engine's
// own identifier (object type 23); nothing in the C interface creates one.
#pragma once

#include <cstdint>

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/math/CkvColor.h"
#include "engine3d/runtime/CkvArray.h"

// The image's pseudo-random numbers: a 32-bit linear congruential generator
// whose low 16 bits are handed out.
class CkvRandomNumber {
public:
  CkvRandomNumber() : m_seed(0), m_state(0) {}
  virtual ~CkvRandomNumber() {}

  // 0..65535.
  int32_t next();
  // The low 16 bits after three steps from value: a hash of a cell or a pixel.
  static int32_t hash(int32_t value);

  int32_t m_seed;
  int32_t m_state;
};

// A curve through knots (16.16 x and y, expected in ascending x), linear or
// smooth (Hermite segments with slopes from the neighbouring knots).
class CkvWarpMap {
public:
  struct Knot {
    int32_t x, y;
  };

  CkvWarpMap() : m_smooth(0) {}

  // At count (or beyond it, which is refused) the knot is appended.
  void insertKnot(int32_t index, int32_t x, int32_t y);
  void clear() { m_knots.clear(); }
  void copyFrom(const CkvWarpMap& other);
  int32_t knotCount() const { return m_knots.count(); }

  int32_t evaluate(int32_t x) const;
  // Limited to 0..1.
  int32_t evaluateClamped(int32_t x) const;

  uint8_t m_smooth;
  CkvArray<Knot> m_knots;
};

class CkvPlasmaImage : public CkvImage2D, public CkvRandomNumber {
public:
  static constexpr int32_t kDefaultSeed = 0x31417926;
  static constexpr int32_t kWarpCount = 4;
  static constexpr int32_t kChannelCount = 16;

  CkvPlasmaImage();
  ~CkvPlasmaImage() override;
  int32_t getClassID() const override { return 23; }

  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t getWidth() const override;
  int32_t getHeight() const override;
  uint8_t* getPixelPointer() override;
  void commit() override {}

  // x and y as floats; the index may equal the map's count (append).
  void addWarpKnot(int32_t map, int32_t index, float x, float y);
  // A non-zero flag opens an edit, zero closes one; the image is regenerated
  // only once no edit is open.
  void edit(int32_t begin);
  void beginEdit() { edit(1); }
  void endEdit() { edit(0); }
  // Generates the pixels now when a change asks for it.
  void regenerateIfNeeded();

  // A float as 16.16: value x 65536 + 0.5, truncated, held to the int range.
  static int32_t toFixed(float value);

  int32_t m_log2Width;
  int32_t m_log2Height;
  int32_t m_roughnessShift;
  int32_t m_displacement;
  int32_t m_pattern;
  int32_t m_log2CellWidth;
  int32_t m_log2CellHeight;
  CkvWarpMap m_warps[kWarpCount];
  int32_t m_weightsA[kChannelCount];
  int32_t m_weightsB[kChannelCount];
  CkvColor m_colors[4];
  int32_t m_editDepth;
  uint8_t m_needsRegeneration;

private:
  void setDefaultKnots();
  void regenerate();
};

