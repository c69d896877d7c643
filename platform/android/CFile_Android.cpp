/*
 * Reads and writes through one C library handle, which the object owns from Attach until the
 * destructor or SyncAndClose closes it. For the internal pack, Seek adds the pack's offset, Tell
 * subtracts it and Read stops at the pack's end, so callers see positions starting at 0. Without a
 * handle the operations return 0.
 */
#include "platform/android/CFile_Android.h"

#include "platform/android/KavLog.h"

#include <climits>
#include <unistd.h>

int CFile_Android::sm_resourceFileOffset = 0;
int CFile_Android::sm_resourceFileLength = 0;

ICFile::ICFile() : CClass(CStringToKey("ICFile", 0)) {}

ICFile* ICFile::CreateInstance() { return new CFile_Android(); }

CFile_Android::CFile_Android() : m_bInternalPack(0), m_pFile(nullptr) {}

CFile_Android::~CFile_Android() {
    if (m_pFile)
        fclose(m_pFile);
}

void CFile_Android::Attach(FILE* handle, bool internalPack) {
    // A handle attached earlier is closed first, or it would leak.
    if (m_pFile)
        fclose(m_pFile);
    m_pFile = handle;
    m_bInternalPack = internalPack ? 1 : 0;
}

int CFile_Android::IsOpen() { return m_pFile ? 1 : 0; }

int CFile_Android::Seek(int offset, eFileSeekMode mode) {
    if (!m_pFile)
        return 0;
    if (!m_bInternalPack) {
        int whence;
        switch (mode) {
            case FILE_SEEK_SET: whence = SEEK_SET; break;
            case FILE_SEEK_CUR: whence = SEEK_CUR; break;
            case FILE_SEEK_END: whence = SEEK_END; break;
            default: return 0;
        }
        return fseek(m_pFile, offset, whence) == 0 ? 1 : 0;
    }
    // Inside the package file every seek becomes one from the file's start, and
    // none may land before the pack.
    long long target;
    switch (mode) {
        case FILE_SEEK_SET:
            target = static_cast<long long>(offset) + sm_resourceFileOffset;
            break;
        case FILE_SEEK_CUR: {
            const long here = ftell(m_pFile);
            if (here < 0)
                return 0;
            // Added in 64 bits, so the sum cannot overflow before the range check below.
            target = static_cast<long long>(here) + offset;
            break;
        }
        case FILE_SEEK_END:
            // The pack's end is known from the length the host passed, and every
            // start measures the pack this way; only without a length does the
            // seek land somewhere that is not the pack's end.
            if (sm_resourceFileLength <= 0)
                KavLog_Print(KAVLOG_ERROR,
                             "!!!Warning!!! FILE_SEEK_END called on internal resource pack. Something may fail.");
            // With the pack at offset 1000 and 500 long, an offset of -100 gives 1400, which Tell
            // reports as 400.
            target = static_cast<long long>(offset) + sm_resourceFileLength + sm_resourceFileOffset;
            break;
        default:
            return 0;
    }
    // long may have 32 bits, so a larger target must be refused before the cast. A target behind
    // the pack's end is accepted; Read then returns 0 there.
    if (target < sm_resourceFileOffset || target > LONG_MAX)
        return 0;
    return fseek(m_pFile, static_cast<long>(target), SEEK_SET) == 0 ? 1 : 0;
}

int CFile_Android::Tell() {
    if (!m_pFile)
        return 0;
    const long here = ftell(m_pFile);
    // -1 marks a failed query, while 0 is also the answer without a handle.
    if (here < 0)
        return -1;
    return static_cast<int>(m_bInternalPack ? here - sm_resourceFileOffset : here);
}

int CFile_Android::Read(void* buffer, int length) {
    if (!m_pFile || !buffer || length <= 0)
        return 0;
    size_t want = static_cast<size_t>(length);
    if (m_bInternalPack) {
        // The rest of the package file is not part of the pack.
        const long here = ftell(m_pFile);
        const long long end = static_cast<long long>(sm_resourceFileOffset) + sm_resourceFileLength;
        if (here < 0 || here >= end)
            return 0;
        // With the pack at 1000 and 500 long, a request for 200 bytes at 1400 is cut to 100.
        if (static_cast<long long>(want) > end - here)
            want = static_cast<size_t>(end - here);
    }
    return static_cast<int>(fread(buffer, 1, want, m_pFile));
}

int CFile_Android::Write(const void* bytes, int length) {
    if (!m_pFile || !bytes || length <= 0)
        return 0;
    // The count covers bytes taken into the buffer; only SyncAndClose tells whether they reached
    // the device.
    return static_cast<int>(fwrite(bytes, 1, static_cast<size_t>(length), m_pFile));
}

int CFile_Android::SyncAndClose() {
    if (!m_pFile)
        return 0;
    // The order matters: fflush passes the buffer to the system, fsync passes that to the device,
    // and only then may the handle close. Each call stands before "&& ok", so it runs even after
    // an earlier step failed.
    bool ok = fflush(m_pFile) == 0;
    ok = fsync(fileno(m_pFile)) == 0 && ok;
    ok = fclose(m_pFile) == 0 && ok;
    // The handle is gone even when fclose fails; null keeps the destructor from closing it again.
    m_pFile = nullptr;
    return ok ? 1 : 0;
}
