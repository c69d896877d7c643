#pragma once
// The file manager on the C library. The storage folder the host names serves as
// both the application and the data folder; the resource pack is reached through
// the host's descriptor, in the storage folder, or in the SD-card folder.
#include "platform/io/ICFileMgr.h"

#include <cstdint>

class CFileMgr_Android : public ICFileMgr {
public:
    enum { kPathSize = 256 };

    // Set by the host before the manager exists (JNILink_initFileFixes,
    // JNILink_initStoreDirPath, JNILink_initSDCardResPath). A descriptor of 0
    // means the pack is not inside the package file.
    static int sm_resourceFileDescriptor;
    static char sm_wcsResPath[kPathSize];
    static char sm_SDCardResFilePath[kPathSize];
    static unsigned char sm_bResFileIsOnSDCard;

    CFileMgr_Android();
    // Clears the application's cached pointer and leaves the singleton table.
    ~CFileMgr_Android() override;

    const char* GetApplicationPath() override { return m_applicationPath; }
    const char* GetApplicationDataPath() override { return m_dataPath; }
    const char* GetPathSeparator() override { return "/"; }
    ICFile* Open(const char* path, int mode) override;
    void Close(ICFile* file) override;
    int Exists(const char* path) override;
    int Size(const char* path) override;
    int Rename(const char* from, const char* to) override;
    int Delete(const char* path) override;
    int MkDir(const char* path) override { (void)path; return 0; }
    int RmDir(const char* path) override { (void)path; return 0; }
    int DeleteFilesInDir(const char* path) override { (void)path; return 0; }
    int GetFreeDiskSpace() override { return 0x7FFFFFFF; }

    // The part of the last opened path from its last '/' on.
    const char* GetLastFileName() const { return m_lastFileName; }

private:
    // UTF-8 of path into one half of the scratch area; false when it does not
    // fit, so that a path is never cut and then used.
    bool ToUtf8(const char* path, int half);

    char m_applicationPath[kPathSize];
    char m_dataPath[kPathSize];
    char m_pathScratch[2][kPathSize];
    char m_lastFileName[kPathSize];
};
