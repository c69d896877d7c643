#pragma once
// The online services' data files in the application data folder, over the
// platform's file manager. Files are appended to, or replaced whole through a
// temporary file; every write first checks the free storage space.
#include "platform/text/CStrWChar.h"

#include <cstdint>

class CByteBuffer;
class ICFile;
class ICFileMgr;

// Results of the helpers besides 0.
enum {
    FILE_ERROR_OPEN = -299,    // cannot open for reading or appending; also any use of a closed File
    FILE_ERROR_CREATE = -298,  // cannot create
    FILE_ERROR_SPACE = -297    // less free space than needed, or a short write
};

class File {
public:
    // ICFileMgr::eFileAccessMode.
    enum eMode { MODE_READ = 0, MODE_CREATE = 1, MODE_APPEND = 2 };

    // Room kept free beyond every write.
    static constexpr int kSpareSpace = 1024;

    File();
    ~File();

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int open(const CStrWChar& path, int mode);
    int close();
    // The size at opening plus every byte appended since; 0 when closed.
    int getSize() const { return m_size; }
    bool isOpen() const { return m_pFile != nullptr; }
    // Reads count bytes from the start of the file.
    int read(void* buffer, int count);
    // At the end of the file.
    int append(const void* bytes, int count);
    int doWrite(const void* bytes, int count);
    bool confirmEFSResourceAvailable(int count);

private:
    ICFile* m_pFile;
    ICFileMgr* m_pFileMgr;
    int32_t m_size;
};

// The data folder with its separator; callers append a file name directly.
CStrWChar getApplicationDataPath();
void makeDir(const CStrWChar& path);
bool fileExists(const CStrWChar& path);
// Replaces an existing file of the new name. 0, or FILE_ERROR_OPEN.
int renameFile(const CStrWChar& oldPath, const CStrWChar& newPath);
// The whole file into out (reserved to its size); size is its length, 0 for an
// empty file, which leaves out untouched.
int readFile(const CStrWChar& path, CByteBuffer& out, int& size);
// Replaces the file with count bytes (an empty file for none): the old content
// stays until the new one is complete.
int writeFile(const CStrWChar& path, const void* bytes, int count);

// UTF-8 bytes to one-byte characters; invalid input gives the empty string.
void DecodeUtf8(const unsigned char* bytes, int count, CStrWChar& out);
