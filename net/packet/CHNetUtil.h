#pragma once
// Helpers of the packet protocol: the message authentication, the display-info
// header option, and the readers of the blocks and texts that replies carry.
// Every reader checks a length against the bytes the stream still holds before
// it allocates, so no count in a reply can ask for more memory than the reply.
#include <cstdint>

class CInputStream;
class COutputStream;
struct VmpDeviceInfo;

// An owned byte block (np_malloc).
struct sDataBlock {
    uint32_t length = 0;
    unsigned char* data = nullptr;
};

// Results of the packet protocol.
enum {
    HNET_BUSY = -1,
    HNET_OK = 0,
    HNET_ERROR_ARGUMENT = 1,
    HNET_ERROR_MEMORY = 2,
    HNET_ERROR_NOTHING_TO_SUBMIT = 3,
    HNET_ERROR_MALFORMED = 5,
    HNET_ERROR_SERVER = 7
};

class CHNetUtil {
public:
    static constexpr int kMacKeyLength = 8;
    static constexpr int kHeaderLength = 18;

    // One-at-a-time hash over key then data, from seed; width 4 gives the state,
    // 2 the state folded to 16 bits, anything else folded once more to 8.
    static uint32_t SimpleHash(uint32_t seed, const unsigned char* key, uint32_t keyLength,
                               const unsigned char* data, uint32_t dataLength, int width);
    // The 8-byte key of a packet, built from the identity.
    static void CalcMacPassword(const VmpDeviceInfo& info, uint32_t seed, unsigned char key[kMacKeyLength]);
    static uint16_t CalculateMAC(uint32_t seed, const unsigned char* key, uint32_t keyLength,
                                 const unsigned char* header, uint32_t headerLength, const unsigned char* optHeader,
                                 uint32_t optLength, const unsigned char* payload, uint32_t payloadLength);

    static int GetSizeOfOptHdrDisplayInfo() { return 8; }
    static void WriteOptHdrDisplayInfo(COutputStream& out);

    // size bytes of the stream into a new block; 0, 2 or 5 (nothing kept).
    static int ReadSerializedBlock(sDataBlock& block, CInputStream& in, uint32_t size);
    // A big-endian uint16 length, then the bytes.
    static int ParseSerializedBlock(sDataBlock& block, CInputStream& in);
    // A big-endian uint16 length n, then n bytes of (modified) UTF-8 decoded into a
    // new NUL-terminated text (np_malloc); a length of 0 gives no text.
    static int ParseJMUTFBlock(char*& text, CInputStream& in);
    static void FreeDataBlockData(sDataBlock& block);
    // Two length bytes, then the two texts combined byte by byte by exclusive-or.
    static int MakeObfuscatedStrings(sDataBlock& block, const char* text1, const char* text2);
};
