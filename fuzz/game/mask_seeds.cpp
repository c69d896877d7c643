// mask_fuzz_seeds TARGET OUTDIR: small area masks of every depth the reader
// knows (1, 2, 4, 8, 16 and 24 bits), a mask whose header promises fewer pixel
// bytes than its image needs, and one cut in its palette, written with the
// tests' bitmap builder.
#include "game/hunt/BmpBytes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Write(const std::string& dir, const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bmp_bytes::Bitmap Mask(int bits, int w, int h) {
    std::vector<int> indices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) indices.push_back((x / 3 + y / 2) % 3);
    bmp_bytes::Bitmap b;
    b.width = w;
    b.height = h;
    b.bits = bits;
    b.palette = bmp_bytes::AreaPalette(bits);
    if (bits == 16) b.palette.assign(65536, 0x00FF00);
    b.pixels = bmp_bytes::Pack(indices, w, h, bits);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mask_fuzz_seeds TARGET OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    bool ok = true;
    for (int bits : {1, 2, 4, 8, 16, 24})
        ok = Write(dir, "mask" + std::to_string(bits), bmp_bytes::Bytes(Mask(bits, 12, 6))) && ok;
    bmp_bytes::Bitmap shortPixels = Mask(8, 16, 8);
    shortPixels.pixels.resize(40);
    ok = Write(dir, "mask8-short", bmp_bytes::Bytes(shortPixels)) && ok;
    const std::string whole = bmp_bytes::Bytes(Mask(4, 8, 4));
    ok = Write(dir, "mask4-cut", whole.substr(0, 70)) && ok;
    return ok ? 0 : 1;
}
