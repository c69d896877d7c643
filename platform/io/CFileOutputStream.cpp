#include "platform/io/CFileOutputStream.h"

#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"

CFileOutputStream::CFileOutputStream() : m_pFile(nullptr) {}

CFileOutputStream::~CFileOutputStream() { ReleaseFile(); }

void CFileOutputStream::ReleaseFile() {
    // Closing a file is deleting it; asking for the file manager here could
    // create one while the application shuts down.
    delete m_pFile;
    m_pFile = nullptr;
}

void CFileOutputStream::Close() {
    COutputStream::Close();
    ReleaseFile();
}

int CFileOutputStream::Open(const char* name) {
    Close();
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr || !name)
        return 0;
    m_pFile = mgr->Open(name, ICFileMgr::FILE_ACCESS_WRITE);
    return m_pFile ? 1 : 0;
}

int CFileOutputStream::IsOpenInternal() { return m_pFile ? 1 : 0; }

void CFileOutputStream::WriteInternal(const unsigned char* src, unsigned n) {
    if (!m_pFile) {
        m_bError = 1;
        return;
    }
    if (n == 0)
        return;
    if (!src || static_cast<unsigned>(m_pFile->Write(src, static_cast<int>(n))) < n)
        m_bError = 1;
}
