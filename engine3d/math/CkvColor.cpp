/*
 * Converts colours between packed words and the 0..256 working scale, and does arithmetic on that
 * scale. Loading expands each channel and packing contracts it again through kvPackChannels. The
 * arithmetic leaves results unclamped, so sums and scalings may pass 256 or go negative until
 * clamp is called.
 */
#include "engine3d/math/CkvColor.h"

#include "engine3d/math/CkvMath.h"

namespace {

// Channel products are 32-bit; they wrap rather than overflow.
int32_t kvMul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t kvScaleChannel(int32_t c, int32_t s) { return kvMul32(c, s) >> 8; }

// Contracted channels, each replaced by 255 unless it already lies in 0..255.
void kvPackChannels(const CkvColor& c, uint32_t out[3]) {
  const int32_t v[3] = {CkvColor::contract(c.red), CkvColor::contract(c.green),
                        CkvColor::contract(c.blue)};
  for (int i = 0; i < 3; ++i) {
    // As unsigned, a negative channel becomes huge (-1 is 0xFFFFFFFF), so one comparison catches
    // both ends.
    const uint32_t u = static_cast<uint32_t>(v[i]);
    out[i] = u <= 255u ? u : 255u;
  }
}

}  // namespace

void CkvColor::fromARGB(uint32_t argb) {
  red = expand(static_cast<int32_t>((argb >> 16) & 0xFF));
  green = expand(static_cast<int32_t>((argb >> 8) & 0xFF));
  blue = expand(static_cast<int32_t>(argb & 0xFF));
}

void CkvColor::set(uint8_t r, uint8_t g, uint8_t b) {
  red = expand(r);
  green = expand(g);
  blue = expand(b);
}

uint32_t CkvColor::toARGB() const {
  uint32_t c[3];
  kvPackChannels(*this, c);
  return 0xFF000000u + (c[0] << 16) + (c[1] << 8) + c[2];
}

uint16_t CkvColor::toRGB565() const {
  uint32_t c[3];
  kvPackChannels(*this, c);
  return static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3));
}

void CkvColor::fromRGB565(uint16_t rgb) {
  // Dividing by the field's maximum lands on the 0..256 scale directly, without expand: 31 gives
  // 7936 / 31 = 256, and 16 gives 4096 / 31 = 132.
  red = static_cast<int32_t>((static_cast<uint32_t>(rgb >> 11) << 8) / 31u);
  green = static_cast<int32_t>((static_cast<uint32_t>((rgb >> 5) & 0x3F) << 8) / 63u);
  blue = static_cast<int32_t>((static_cast<uint32_t>(rgb & 0x1F) << 8) / 31u);
}

void CkvColor::clamp() {
  int32_t* const channels[3] = {&red, &green, &blue};
  for (int32_t* c : channels) {
    if (*c < 0) *c = 0;
    else if (*c > 256) *c = 256;
  }
}

void CkvColor::add(const CkvColor& other) {
  red += other.red;
  green += other.green;
  blue += other.blue;
}

void CkvColor::subtract(const CkvColor& other) {
  red -= other.red;
  green -= other.green;
  blue -= other.blue;
}

void CkvColor::modulate(const CkvColor& other) {
  red = kvMul32(red, other.red) >> 8;
  green = kvMul32(green, other.green) >> 8;
  blue = kvMul32(blue, other.blue) >> 8;
}

void CkvColor::scaleF(float f) {
  const uint32_t bits = kvFloatBits(f);
  // Compared as signed patterns, only positive floats can exceed 1024; the unsigned test then
  // finds negatives below -1024. NaNs fall into one branch or the other by sign, so the cast below
  // gets a finite value.
  if (static_cast<int32_t>(bits) > static_cast<int32_t>(kvFloatBits(1024.0f))) f = 1024.0f;
  else if (bits > kvFloatBits(-1024.0f)) f = -1024.0f;
  // 1.5 becomes 384, which takes a channel of 256 to 256 * 384 >> 8 = 384.
  const int32_t s = static_cast<int32_t>(f * 256.0f);
  red = kvScaleChannel(red, s);
  green = kvScaleChannel(green, s);
  blue = kvScaleChannel(blue, s);
}

void CkvColor::scaleX(int32_t v) {
  // Dropping 8 bits turns 16.16 into 8.8, where 262144 is 1024.0.
  int32_t s = v >> 8;
  if (s > 262144) s = 262144;
  else if (s < -262144) s = -262144;
  red = kvScaleChannel(red, s);
  green = kvScaleChannel(green, s);
  blue = kvScaleChannel(blue, s);
}
