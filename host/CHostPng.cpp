#include "host/CHostPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// Below this many bytes of rows a band is not worth a thread.
constexpr size_t kMinBandBytes = 64 * 1024;
constexpr size_t kMaxBands = 4;

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBe32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutBe32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

}  // namespace

struct CHostPngEncoder::CBand {
    z_stream z = {};
    bool zReady = false;
    std::vector<uint8_t> scanlines;
    std::vector<uint8_t> deflated;  // raw deflate data, byte aligned

    const uint8_t* rows = nullptr;  // first row of the band
    size_t rowCount = 0;
    bool last = false;
    uLong adler = 1;  // of the band's scanlines
    bool ok = false;

    CBand() = default;
    CBand(const CBand&) = delete;
    CBand& operator=(const CBand&) = delete;
    ~CBand() {
        if (zReady) deflateEnd(&z);
    }

    // Each band is a run of deflate blocks ended by a sync flush (the last one by
    // the final block), so that the bands, written one after the other, are one
    // deflate stream. Matches never reach into the band before: each starts afresh.
    void Compress(size_t rowBytes) {
        ok = false;
        scanlines.resize(rowCount * (rowBytes + 1));
        for (size_t y = 0; y < rowCount; ++y) {
            uint8_t* line = &scanlines[y * (rowBytes + 1)];
            line[0] = 0;  // filter type None
            std::memcpy(line + 1, rows + y * rowBytes, rowBytes);
        }
        adler = adler32(1, scanlines.data(), static_cast<uInt>(scanlines.size()));

        if (zReady) {
            if (deflateReset(&z) != Z_OK) return;
        } else {
            if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
            zReady = true;
        }
        // Room for the sync flush's empty block beyond the bound.
        deflated.resize(deflateBound(&z, scanlines.size()) + 16);
        z.next_in = scanlines.data();
        z.avail_in = static_cast<uInt>(scanlines.size());
        z.next_out = deflated.data();
        z.avail_out = static_cast<uInt>(deflated.size());
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // A flush that filled the output could have had more to write.
        ok = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0 && z.avail_out > 0);
        deflated.resize(deflated.size() - z.avail_out);
    }
};

CHostPngEncoder::CHostPngEncoder() = default;
CHostPngEncoder::~CHostPngEncoder() = default;

std::vector<uint8_t> CHostPngEncoder::Encode(int width, int height, const std::vector<uint8_t>& rgb) {
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() != rowBytes * static_cast<size_t>(height)) return {};

    const size_t bandCount =
        std::max<size_t>(1, std::min<size_t>({kMaxBands, rgb.size() / kMinBandBytes, static_cast<size_t>(height)}));
    while (m_bands.size() < bandCount) m_bands.push_back(std::make_unique<CBand>());
    const size_t rowsPerBand = (static_cast<size_t>(height) + bandCount - 1) / bandCount;
    size_t row = 0;
    for (size_t i = 0; i < bandCount; ++i) {
        CBand& band = *m_bands[i];
        band.rows = rgb.data() + row * rowBytes;
        band.rowCount = std::min(rowsPerBand, static_cast<size_t>(height) - row);
        row += band.rowCount;
        band.last = i + 1 == bandCount;
    }
    std::vector<std::thread> workers;
    for (size_t i = 1; i < bandCount; ++i) {
        CBand* band = m_bands[i].get();
        try {
            workers.emplace_back([band, rowBytes] { band->Compress(rowBytes); });
        } catch (...) {
            band->Compress(rowBytes);  // no thread to be had: here, then
        }
    }
    m_bands[0]->Compress(rowBytes);
    for (std::thread& worker : workers) worker.join();

    uLong adler = 1;
    size_t deflatedBytes = 0;
    for (size_t i = 0; i < bandCount; ++i) {
        const CBand& band = *m_bands[i];
        if (!band.ok) return {};
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.scanlines.size()));
        deflatedBytes += band.deflated.size();
    }
    // The zlib stream: its header (deflate, 32 KiB window, fastest level), the
    // bands, and the Adler-32 of all scanlines.
    std::vector<uint8_t> idat;
    idat.reserve(deflatedBytes + 6);
    idat.push_back(0x78);
    idat.push_back(0x01);
    for (size_t i = 0; i < bandCount; ++i)
        idat.insert(idat.end(), m_bands[i]->deflated.begin(), m_bands[i]->deflated.end());
    PutBe32(idat, static_cast<uint32_t>(adler));

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> png(kSignature, kSignature + 8);
    png.reserve(idat.size() + 64);
    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(width));
    PutBe32(header, static_cast<uint32_t>(height));
    // 8 bits, RGB, deflate, adaptive filtering (each row says None), no interlace.
    const uint8_t rest[5] = {8, 2, 0, 0, 0};
    header.insert(header.end(), rest, rest + 5);
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", idat.data(), idat.size());
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

std::vector<uint8_t> EncodePngRgb(int width, int height, const std::vector<uint8_t>& rgb) {
    CHostPngEncoder encoder;
    return encoder.Encode(width, height, rgb);
}
