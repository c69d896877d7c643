#pragma once
// The file manager singleton: the storage folder (both application and data
// folder), the resource pack's location, and every file open.
#include "platform/core/CSingleton.h"

class ICFile;

// Entered in the singleton table under SINGLETON_FILE_MGR.
class ICFileMgr : public CSingleton {
public:
    enum eFileAccessMode {
        FILE_ACCESS_READ = 0,   // "rb"
        FILE_ACCESS_WRITE = 1,  // "wb": creates or truncates
        FILE_ACCESS_APPEND = 2  // "ab"
    };

    ~ICFileMgr() override {}

    virtual const char* GetApplicationPath() = 0;
    virtual const char* GetApplicationDataPath() = 0;
    virtual const char* GetPathSeparator() = 0;
    // Null on failure; the caller gives the file back through Close.
    virtual ICFile* Open(const char* path, int mode) = 0;
    virtual void Close(ICFile* file) = 0;
    virtual int Exists(const char* path) = 0;
    virtual int Size(const char* path) = 0;
    virtual int Rename(const char* from, const char* to) = 0;
    virtual int Delete(const char* path) = 0;
    virtual int MkDir(const char* path) = 0;
    virtual int RmDir(const char* path) = 0;
    virtual int DeleteFilesInDir(const char* path) = 0;
    virtual int GetFreeDiskSpace() = 0;

    static ICFileMgr* CreateInstance();
    // The application's cached file manager, else the singleton table's, else a
    // new one (which is then cached); null when there is no application.
    static ICFileMgr* GetInstance();

protected:
    ICFileMgr();
};
