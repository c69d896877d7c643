// The engine's working colour: three channels on a 0..256 scale, so that the
// product of two channels shifted right by 8 stays on the scale (256 * 256 >> 8 is
// 256). Alpha is carried separately by the callers.
#pragma once

#include <cstdint>

struct CkvColor {
  int32_t red;
  int32_t green;
  int32_t blue;

  CkvColor() : red(0), green(0), blue(0) {}
  CkvColor(uint8_t r, uint8_t g, uint8_t b) { set(r, g, b); }

  // An 8-bit channel on the 0..256 scale and back: 128 expands to 129 and 255 to
  // 256, and contracting undoes it.
  static int32_t expand(int32_t c) { return c + ((c + 128) >> 8); }
  static int32_t contract(int32_t v) { return v - ((v + 128) >> 8); }

  // The top byte of the word is ignored.
  void fromARGB(uint32_t argb);
  void set(uint8_t r, uint8_t g, uint8_t b);
  // Alpha 0xFF; a channel outside 0..255 after contraction packs as 255, a
  // negative one included (callers clamp first where that matters).
  uint32_t toARGB() const;
  uint16_t toRGB565() const;
  void fromRGB565(uint16_t rgb);

  bool isWhite() const { return red == 256 && green == 256 && blue == 256; }
  bool isBlack() const { return red == 0 && green == 0 && blue == 0; }
  void clamp();

  void add(const CkvColor& other);
  void subtract(const CkvColor& other);
  void modulate(const CkvColor& other);
  // Scales by a float clamped to -1024..1024, taken as 8.8.
  void scaleF(float f);
  // Scales by a 16.16 value, clamped the same way.
  void scaleX(int32_t v);
};
