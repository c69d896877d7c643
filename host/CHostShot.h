#pragma once
// Screenshots of the frame the module has just drawn, read back from the
// current GL surface and saved as 8-bit RGB PNG, top row first (CHostPng.h).
#include <cstdint>
#include <string>
#include <vector>

// RGB bytes of the window framebuffer, rows top-down (glReadPixels gives them
// bottom-up).
std::vector<uint8_t> ReadFrameRgb(int width, int height);

class CHostPngEncoder;

// Writes width x height RGB rows, top row first, as a PNG file; an encoder kept
// from shot to shot makes each shot cheaper.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error, CHostPngEncoder* encoder = nullptr);

// Both of the above.
bool SaveFramePng(const std::string& path, int width, int height, std::string& error,
                  CHostPngEncoder* encoder = nullptr);
