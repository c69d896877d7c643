#pragma once
// PNG signature and chunk helpers over framework streams. Integers are read in the
// stream's byte order: callers set the stream's swap flag for PNG data first.
#include <stdint.h>

class CInputStream;

class CPNG {
public:
    struct PNGV12ImageHeader {
        int32_t width;
        int32_t height;
        uint8_t bitDepth;
        uint8_t colorType;
        uint8_t compression;
        uint8_t filter;
        uint8_t interlace;
    };

    enum ChunkType {
        ChunkOther = 0,
        ChunkIHDR = 1,
        ChunkPLTE = 2,
        ChunkTRNS = 3,
        ChunkIDAT = 4,
        ChunkIEND = 5,
    };

    struct PNGV12ChunkHeader {
        uint32_t length;
        uint32_t chunkType;  // a ChunkType
    };

    struct PNGV12ChunkFooter {
        uint32_t crc;
    };

    static const unsigned char kSignature[8];

    // Reads 8 bytes: 1 when they are the PNG signature.
    static int VerifyPNGV12Signature(CInputStream& stream);
    // The length, then the four type bytes; 1 when no read failed.
    static int ParsePNGV12ChunkHeader(CInputStream& stream, PNGV12ChunkHeader& header);
    // Reads four type bytes and names them.
    static int ParsePNGV12ChunkType(CInputStream& stream);
    // The chunk's CRC, read but not checked; 1 when the read worked.
    static int ParsePNGV12ChunkFooter(CInputStream& stream, PNGV12ChunkFooter& footer);
    // The IHDR body; the chunk length must be 13.
    static int ParsePNGV12ImageHeaderChunk(CInputStream& stream, unsigned int length,
                                           PNGV12ImageHeader& header);
};
