#pragma once
// A file opened through the file manager. Positions of the resource pack reached
// through the host's descriptor are relative to the pack's start.
#include "platform/core/CClass.h"

class ICFile : public CClass {
public:
    enum eFileSeekMode {
        FILE_SEEK_SET = 0,
        FILE_SEEK_CUR = 1,
        FILE_SEEK_END = 2
    };

    ~ICFile() override {}

    virtual int IsOpen() = 0;
    // 1 on success, 0 on failure or when closed.
    virtual int Seek(int offset, eFileSeekMode mode) = 0;
    virtual int Tell() = 0;
    // Transfer up to length bytes; the count transferred (0 when closed).
    virtual int Read(void* buffer, int length) = 0;
    virtual int Write(const void* bytes, int length) = 0;
    // Pushes everything written to the storage device and closes the file: 1 only
    // when the flush, the sync and the close all succeeded. Records that must
    // survive a crash are committed this way before they replace an older copy.
    virtual int SyncAndClose() = 0;

    // A new, closed file object.
    static ICFile* CreateInstance();

protected:
    ICFile();
};
