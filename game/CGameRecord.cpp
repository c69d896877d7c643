/*
 * Seals a record image before it is written and tests the seal after it is read. Reading goes
 * through a local buffer, so the caller's image changes only once the whole length has arrived.
 */
#include "game/CGameRecord.h"

#include "platform/io/CFileUtil.h"
#include "platform/io/ICFileMgr.h"
#include "platform/resource/CCrc32.h"
#include "platform/text/CStrWChar.h"

#include <cstring>

namespace {
const int kChecksumBytes = 4;
// The largest image of the three records.
const int kLargestImage = 32;
}  // namespace

uint32_t CGameRecord::Checksum(const unsigned char* image, int size) {
    CCrc32* crc = CCrc32::GetInstance();
    // A size below 4 would make the length negative and, once cast to unsigned, huge.
    if (!crc || size < kChecksumBytes) return 0;
    return crc->Crc32(image + kChecksumBytes, static_cast<uint32_t>(size - kChecksumBytes));
}

bool CGameRecord::ChecksumMatches(const unsigned char* image, int size) {
    // The singleton is tested first because Checksum answers 0 without it, which an image starting
    // with a zero word would match.
    return CCrc32::GetInstance() && GetU32(image, 0) == Checksum(image, size);
}

int CGameRecord::WriteImage(const char* name, unsigned char* image, int size) {
    PutU32(image, 0, Checksum(image, size));
    return CFileUtil::SafeWriteApplicationDataFile(name, image, size);
}

bool CGameRecord::FileExists(const char* name) {
    ICFileMgr* files = ICFileMgr::GetInstance();
    if (!files) return false;
    CStrWChar path;
    CFileUtil::GetApplicationDataPathForFile(path, name);
    return files->Exists(path.GetBuffer()) != 0;
}

uint32_t CGameRecord::GetU32(const unsigned char* image, int offset) {
    return static_cast<uint32_t>(image[offset]) | static_cast<uint32_t>(image[offset + 1]) << 8 |
           static_cast<uint32_t>(image[offset + 2]) << 16 | static_cast<uint32_t>(image[offset + 3]) << 24;
}

void CGameRecord::PutU32(unsigned char* image, int offset, uint32_t value) {
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

bool CGameRecord::ReadImage(const char* name, unsigned char* image, int size, unsigned char& damaged) {
    damaged = 0;
    unsigned char bytes[kLargestImage];
    // The size test must come before the read, since it keeps the read inside the 32-byte buffer.
    // Failing here leaves damaged at 0.
    if (size > kLargestImage || !CFileUtil::ReadApplicationDataFile(name, bytes, size)) return false;
    std::memcpy(image, bytes, static_cast<size_t>(size));
    damaged = ChecksumMatches(image, size) ? 0 : 1;
    return damaged == 0;
}
