/*
 * Reads a file through the CInputStream interface, either one lent by the caller or one opened by
 * name and owned. Both ways of opening store the file's end position in m_window, and reads and
 * skips first pass Claim, which reaches AvailableInternal to compare the file's current position
 * with that end. m_bOwnsFile decides whether ReleaseFile deletes the file or merely forgets it.
 */
#include "platform/io/CFileInputStream.h"

#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/core/np_memory.h"

CFileInputStream::CFileInputStream() : m_pFile(nullptr), m_bOwnsFile(0) {}

CFileInputStream::~CFileInputStream() { ReleaseFile(); }

void CFileInputStream::ReleaseFile() {
    // Closing a file is deleting it; asking for the file manager here could
    // create one while the application shuts down.
    if (m_bOwnsFile)
        delete m_pFile;
    m_pFile = nullptr;
    m_bOwnsFile = 0;
}

void CFileInputStream::Close() {
    CInputStream::Close();
    ReleaseFile();
}

int CFileInputStream::Open(ICFile* file) {
    Close();
    if (!file)
        return 0;
    m_pFile = file;
    // The end is found by seeking to it, so the starting position is kept and restored. A 100-byte
    // file handed over at position 40 gets a window of 100 and has 60 bytes available.
    const int here = file->Tell();
    if (!file->Seek(0, ICFile::FILE_SEEK_END)) {
        m_bError = 1;
        return 0;
    }
    const int end = file->Tell();
    if (!file->Seek(here, ICFile::FILE_SEEK_SET) || end < 0) {
        m_bError = 1;
        return 0;
    }
    m_window = static_cast<uint32_t>(end);
    return 1;
}

int CFileInputStream::Open(const char* name) {
    Close();
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr || !name)
        return 0;
    const int size = mgr->Size(name);
    if (size <= 0)
        return 0;
    ICFile* file = mgr->Open(name, ICFileMgr::FILE_ACCESS_READ);
    if (!file)
        return 0;
    m_pFile = file;
    m_bOwnsFile = 1;
    m_window = static_cast<uint32_t>(size);
    return 1;
}

int CFileInputStream::IsOpenInternal() { return m_pFile ? 1 : 0; }

unsigned CFileInputStream::AvailableInternal() {
    if (!m_pFile || m_bError)
        return 0;
    const int here = m_pFile->Tell();
    if (here < 0 || static_cast<uint32_t>(here) >= m_window)
        return 0;
    return m_window - static_cast<uint32_t>(here);
}

void CFileInputStream::SkipInternal(unsigned n) {
    if (!Claim(n, nullptr))
        return;
    if (!m_pFile->Seek(static_cast<int>(n), ICFile::FILE_SEEK_CUR))
        m_bError = 1;
}

void CFileInputStream::ReadInternal(unsigned char* buf, unsigned n) {
    if (!buf || !Claim(n, buf))
        return;
    // A short read counts as a failure, and the whole buffer is zeroed so that a partial block is
    // not taken for data.
    if (static_cast<unsigned>(m_pFile->Read(buf, static_cast<int>(n))) < n) {
        m_bError = 1;
        np_memset(buf, 0, n);
    }
}
