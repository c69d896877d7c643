/*
 * Computes the hashes, keys and MACs of packets, writes the display option, and reads
 * length-prefixed blocks and texts from a stream. CalcMacPassword and CalculateMAC chain calls of
 * SimpleHash, each result seeding the next call, so the order of the pieces is part of the value.
 * The block and text readers go through ReadSerializedBlock, hand over np_malloc memory, and leave
 * their output empty when they fail.
 */
#include "net/packet/CHNetUtil.h"

#include "net/VmpDeviceInfo.h"

#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/core/np_memory.h"
#include "platform/io/CInputStream.h"
#include "platform/io/COutputStream.h"
#include "platform/text/CUtf.h"

#include <cstdio>
#include <cstring>

namespace {

// The state is a signed 32-bit word whose right shifts are arithmetic; the
// arithmetic itself runs unsigned so that it wraps as the peer's does.
uint32_t Sar(uint32_t h, int n) { return static_cast<uint32_t>(static_cast<int32_t>(h) >> n); }

uint32_t Mix(uint32_t h, const unsigned char* bytes, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
        // Bytes are sign-extended before they are added: 0x80 adds 0xFFFFFF80. Adding them
        // unsigned would change the hash of any input with bytes from 0x80 up.
        h += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(bytes[i])));
        h += h << 10;
        h ^= Sar(h, 6);
    }
    return h;
}

}  // namespace

uint32_t CHNetUtil::SimpleHash(uint32_t seed, const unsigned char* key, uint32_t keyLength,
                               const unsigned char* data, uint32_t dataLength, int width) {
    uint32_t h = seed;
    // A null pointer skips its part whatever length comes with it, while the closing shifts below
    // run in every case.
    if (key) h = Mix(h, key, keyLength);
    if (data) h = Mix(h, data, dataLength);
    h += h << 3;
    h ^= Sar(h, 11);
    h += h << 15;
    if (width == 4) return h;
    // A state of 0x12345678 folds to 0x5678 ^ 0x1234 = 0x444C for width 2, and that folds to 0x4C
    // ^ 0x44 = 0x08 for one byte.
    const uint32_t folded = (h & 0xFFFFu) ^ (h >> 16);
    if (width == 2) return folded;
    return (folded & 0xFFu) ^ (folded >> 8);
}

void CHNetUtil::CalcMacPassword(const VmpDeviceInfo& info, uint32_t seed, unsigned char key[kMacKeyLength]) {
    const char* keyText = info.keyText ? info.keyText : "";
    uint32_t h = SimpleHash(seed, reinterpret_cast<const unsigned char*>(keyText),
                            static_cast<uint32_t>(std::strlen(keyText)), nullptr, 0, 4);
    // Six ints of at most 11 characters, five underscores and the terminator need 72 bytes, so the
    // text is never cut and n is its true length.
    char ids[80];
    const int n = std::snprintf(ids, sizeof ids, "%d_%d_%d_%d_%d_%d", info.idWord2, info.idByte4, info.idByte1,
                                info.idByte2, info.idWord, info.idByte3);
    h = SimpleHash(h, nullptr, 0, reinterpret_cast<const unsigned char*>(ids), static_cast<uint32_t>(n), 4);
    // The key is the 32-bit hash written twice, high byte first: 0x01020304 gives 01 02 03 04 01
    // 02 03 04.
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 4; ++i) key[copy * 4 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
}

// The key is mixed in again for each part, and the 16-bit result of one part seeds the next. An
// absent option header is left out altogether, but the payload pass runs even for an empty payload
// and still changes the value.
uint16_t CHNetUtil::CalculateMAC(uint32_t seed, const unsigned char* key, uint32_t keyLength,
                                 const unsigned char* header, uint32_t headerLength, const unsigned char* optHeader,
                                 uint32_t optLength, const unsigned char* payload, uint32_t payloadLength) {
    uint32_t h = SimpleHash(seed, key, keyLength, header, headerLength, 2);
    if (optHeader && optLength > 0) h = SimpleHash(h, key, keyLength, optHeader, optLength, 2);
    h = SimpleHash(h, key, keyLength, payload, payloadLength, 2);
    return static_cast<uint16_t>(h);
}

// The fields take 1 + 1 + 2 + 2 + 1 + 1 = 8 bytes, the size GetSizeOfOptHdrDisplayInfo reports, so
// the two must change together. Without an applet both dimensions are written as 0.
void CHNetUtil::WriteOptHdrDisplayInfo(COutputStream& out) {
    const int width = CApplet::m_pThis ? CApplet::m_pThis->GetWidth() : 0;
    const int height = CApplet::m_pThis ? CApplet::m_pThis->GetHeight() : 0;
    // The sizes must go out big-endian whatever order the caller's stream uses, so its setting is
    // saved here and put back at the end.
    const uint8_t swap = out.m_bSwap;
    out.m_bSwap = 1;
    out.WriteUInt8(2);
    out.WriteUInt8(8);
    out.WriteInt16(static_cast<int16_t>(width));
    out.WriteInt16(static_cast<int16_t>(height));
    out.WriteUInt8(16);
    out.WriteUInt8(CApplet::m_pCore ? CApplet::m_pCore->m_defaultLevelOption : 0);
    out.m_bSwap = swap;
}

int CHNetUtil::ReadSerializedBlock(sDataBlock& block, CInputStream& in, uint32_t size) {
    // The old contents are dropped without being freed, so the block passed in must not own
    // memory. Null data together with HNET_OK means an empty block.
    block.length = 0;
    block.data = nullptr;
    if (size == 0) return HNET_OK;
    if (size > in.Available()) return HNET_ERROR_MALFORMED;
    unsigned char* data = static_cast<unsigned char*>(np_malloc(static_cast<int>(size)));
    if (!data) return HNET_ERROR_MEMORY;
    in.Read(data, size);
    if (in.HasError()) {
        np_free(data);
        return HNET_ERROR_MALFORMED;
    }
    block.data = data;
    block.length = size;
    return HNET_OK;
}

int CHNetUtil::ParseSerializedBlock(sDataBlock& block, CInputStream& in) {
    const uint16_t size = in.ReadUInt16();
    if (in.HasError()) {
        block.length = 0;
        block.data = nullptr;
        return HNET_ERROR_MALFORMED;
    }
    return ReadSerializedBlock(block, in, size);
}

int CHNetUtil::ParseJMUTFBlock(char*& text, CInputStream& in) {
    text = nullptr;
    const uint16_t n = in.ReadUInt16();
    if (in.HasError()) return HNET_ERROR_MALFORMED;
    if (n == 0) return HNET_OK;
    sDataBlock raw;
    const int result = ReadSerializedBlock(raw, in, n);
    if (result != HNET_OK) return result;
    // n is widened to int before the addition, so the largest length, 65535, asks for 65536 bytes
    // and does not wrap.
    text = static_cast<char*>(np_malloc(n + 1));
    if (!text) {
        FreeDataBlockData(raw);
        return HNET_ERROR_MEMORY;
    }
    // Invalid UTF-8 gives an empty text.
    CUtf::Utf8ToWcs(raw.data, raw.length, text, n + 1u);
    FreeDataBlockData(raw);
    return HNET_OK;
}

void CHNetUtil::FreeDataBlockData(sDataBlock& block) {
    np_free(block.data);
    // Resetting the fields keeps a later call, such as the one in the CNetBlock destructor, from
    // freeing the same memory twice.
    block.data = nullptr;
    block.length = 0;
}

int CHNetUtil::MakeObfuscatedStrings(sDataBlock& block, const char* text1, const char* text2) {
    block.data = nullptr;
    block.length = 0;
    if (!text1 || !text2) return HNET_ERROR_ARGUMENT;
    const size_t n1 = std::strlen(text1);
    const size_t n2 = std::strlen(text2);
    // Each length has to fit its single byte in front of the texts, and neither may be 0 because
    // both serve as divisors below.
    if (n1 == 0 || n2 == 0 || n1 > 0xFF || n2 > 0xFF) return HNET_ERROR_ARGUMENT;
    const uint32_t length = static_cast<uint32_t>(2 + n1 + n2);
    unsigned char* data = static_cast<unsigned char*>(np_malloc(static_cast<int>(length)));
    if (!data) return HNET_ERROR_MEMORY;
    data[0] = static_cast<unsigned char>(n1);
    data[1] = static_cast<unsigned char>(n2);
    // The shorter text repeats over the longer one: "AB" with "C" gives 02 01 for the lengths, 02
    // 01 for the first text and 02 for the second.
    for (size_t i = 0; i < n1; ++i) data[2 + i] = static_cast<unsigned char>(text1[i] ^ text2[i % n2]);
    for (size_t i = 0; i < n2; ++i) data[2 + n1 + i] = static_cast<unsigned char>(text2[i] ^ text1[i % n1]);
    block.data = data;
    block.length = length;
    return HNET_OK;
}
