#include "net/File.h"

#include "platform/core/np_memory.h"
#include "platform/io/CByteBuffer.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/text/CStrUtil.h"
#include "platform/text/CUtf.h"

File::File() : m_pFile(nullptr), m_pFileMgr(ICFileMgr::GetInstance()), m_size(0) {}

File::~File() { close(); }

int File::open(const CStrWChar& path, int mode) {
    close();
    if (!m_pFileMgr) m_pFileMgr = ICFileMgr::GetInstance();
    if (mode != MODE_READ && !confirmEFSResourceAvailable(0)) return FILE_ERROR_SPACE;
    if (m_pFileMgr) m_pFile = m_pFileMgr->Open(CStrUtil::GetWcs(path), mode);
    if (!m_pFile) return mode == MODE_CREATE ? FILE_ERROR_CREATE : FILE_ERROR_OPEN;
    m_size = m_pFile->Seek(0, ICFile::FILE_SEEK_END) ? m_pFile->Tell() : 0;
    if (m_size < 0) m_size = 0;
    return 0;
}

int File::close() {
    if (m_pFile) {
        if (m_pFileMgr)
            m_pFileMgr->Close(m_pFile);
        else
            delete m_pFile;
    }
    m_pFile = nullptr;
    m_size = 0;
    return 0;
}

int File::read(void* buffer, int count) {
    if (!m_pFile) return FILE_ERROR_OPEN;
    if (count <= 0) return 0;
    if (!m_pFile->Seek(0, ICFile::FILE_SEEK_SET)) return FILE_ERROR_OPEN;
    // A short read would leave the caller's buffer partly unwritten while it
    // believed it held the file.
    return m_pFile->Read(buffer, count) == count ? 0 : FILE_ERROR_OPEN;
}

int File::append(const void* bytes, int count) {
    if (!m_pFile) return FILE_ERROR_OPEN;
    m_pFile->Seek(0, ICFile::FILE_SEEK_END);
    return doWrite(bytes, count);
}

int File::doWrite(const void* bytes, int count) {
    if (!m_pFile) return FILE_ERROR_OPEN;
    if (count < 1) return 0;
    if (!confirmEFSResourceAvailable(count)) return FILE_ERROR_SPACE;
    if (m_pFile->Write(bytes, count) != count) return FILE_ERROR_SPACE;
    m_size += count;
    return 0;
}

bool File::confirmEFSResourceAvailable(int count) {
    if (!m_pFileMgr) return false;
    // In 64 bits: the platform reports the largest int as its free space.
    return static_cast<int64_t>(m_pFileMgr->GetFreeDiskSpace()) >= static_cast<int64_t>(count) + kSpareSpace;
}

CStrWChar getApplicationDataPath() {
    CStrWChar path;
    CFileUtil::GetApplicationDataPathForFile(path, "");
    return path;
}

void makeDir(const CStrWChar& path) {
    if (ICFileMgr* mgr = ICFileMgr::GetInstance()) mgr->MkDir(CStrUtil::GetWcs(path));
}

bool fileExists(const CStrWChar& path) {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    return mgr && mgr->Exists(CStrUtil::GetWcs(path)) != 0;
}

int renameFile(const CStrWChar& oldPath, const CStrWChar& newPath) {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr) return FILE_ERROR_OPEN;
    mgr->Delete(CStrUtil::GetWcs(newPath));
    return mgr->Rename(CStrUtil::GetWcs(oldPath), CStrUtil::GetWcs(newPath)) ? 0 : FILE_ERROR_OPEN;
}

int readFile(const CStrWChar& path, CByteBuffer& out, int& size) {
    size = 0;
    File file;
    int result = file.open(path, File::MODE_READ);
    if (result != 0) return result;
    const int length = file.getSize();
    if (length == 0) return 0;
    out.Reserve(length, 0);
    if (out.Capacity() < length) return FILE_ERROR_OPEN;
    result = file.read(out.Begin(), length);
    if (result == 0) size = length;
    file.close();
    return result;
}

int writeFile(const CStrWChar& path, const void* bytes, int count) {
    File file;
    if (!bytes || count <= 0) {
        // Emptying is one truncation: a kill leaves the old file or the empty one.
        const int result = file.open(path, File::MODE_CREATE);
        file.close();
        return result;
    }
    if (!file.confirmEFSResourceAvailable(count)) return FILE_ERROR_SPACE;
    // Through a temporary file renamed over the old one, so that a kill during
    // the write leaves the old content or the new, never a torn file (the store
    // with the user id, the records file).
    return CFileUtil::SafeWriteFile(CStrUtil::GetWcs(path), bytes, count) ? 0 : FILE_ERROR_CREATE;
}

void DecodeUtf8(const unsigned char* bytes, int count, CStrWChar& out) {
    out.ReleaseMemory();
    if (!bytes || count <= 0) return;
    char* text = static_cast<char*>(np_malloc(count + 1));
    if (!text) return;
    CUtf::Utf8ToWcs(bytes, static_cast<unsigned>(count), text, static_cast<unsigned>(count) + 1);
    out = text;
    np_free(text);
}
