/*
 * Reads the pieces of a PNG stream in sequence: the signature once, then for each chunk a header,
 * its body and a footer. The caller drives that loop and must consume exactly the header's length
 * in body bytes before asking for the footer.
 */
#include "graphics/pixels/CPNG.h"

#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

const unsigned char CPNG::kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

namespace {

// Must stay in ChunkType order, because the position gives the type: IDAT at 3 becomes 1 + 3 =
// ChunkIDAT.
const unsigned char kChunkNames[5][4] = {
    {'I', 'H', 'D', 'R'}, {'P', 'L', 'T', 'E'}, {'t', 'R', 'N', 'S'},
    {'I', 'D', 'A', 'T'}, {'I', 'E', 'N', 'D'},
};

const unsigned kIHDRLength = 13;

} // namespace

int CPNG::VerifyPNGV12Signature(CInputStream& stream)
{
    unsigned char bytes[8];
    stream.Read(bytes, sizeof bytes);
    // The error test comes first, so a short read is not compared.
    return !stream.HasError() && np_memcmp(bytes, kSignature, sizeof bytes) == 0;
}

int CPNG::ParsePNGV12ChunkType(CInputStream& stream)
{
    unsigned char type[4];
    stream.Read(type, sizeof type);
    for (int i = 0; i < 5; ++i)
        if (np_memcmp(type, kChunkNames[i], 4) == 0)
            return ChunkIHDR + i;
    return ChunkOther;
}

int CPNG::ParsePNGV12ChunkHeader(CInputStream& stream, PNGV12ChunkHeader& header)
{
    header.length = stream.ReadUInt32();
    header.chunkType = static_cast<uint32_t>(ParsePNGV12ChunkType(stream));
    return !stream.HasError();
}

int CPNG::ParsePNGV12ChunkFooter(CInputStream& stream, PNGV12ChunkFooter& footer)
{
    footer.crc = stream.ReadUInt32();
    return !stream.HasError();
}

int CPNG::ParsePNGV12ImageHeaderChunk(CInputStream& stream, unsigned int length,
                                      PNGV12ImageHeader& header)
{
    // Refused before reading, which leaves the stream at the body's start.
    if (length != kIHDRLength)
        return 0;
    header.width = stream.ReadInt32();
    header.height = stream.ReadInt32();
    header.bitDepth = stream.ReadUInt8();
    header.colorType = stream.ReadUInt8();
    header.compression = stream.ReadUInt8();
    header.filter = stream.ReadUInt8();
    header.interlace = stream.ReadUInt8();
    // Reports read success alone; sizes, depth and colour type are left for the caller to check.
    return !stream.HasError();
}
