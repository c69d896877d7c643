#pragma once
// A file on the C library's buffered files. The resource pack reached through the
// host's descriptor is a stretch of the package file: its positions are relative
// to the pack's offset, and nothing beyond the pack's length can be read.
#include "platform/io/ICFile.h"

#include <cstdint>
#include <cstdio>

class CFile_Android : public ICFile {
public:
    // Where the resource pack lies inside the host's package file (bytes); the
    // host sets both through JNILink_initFileFixes.
    static int sm_resourceFileOffset;
    static int sm_resourceFileLength;

    CFile_Android();
    // Closes the handle.
    ~CFile_Android() override;

    int IsOpen() override;
    int Seek(int offset, eFileSeekMode mode) override;
    int Tell() override;
    int Read(void* buffer, int length) override;
    int Write(const void* bytes, int length) override;
    int SyncAndClose() override;

    // Takes over an open handle; internalPack marks the resource pack reached
    // through the host's descriptor.
    void Attach(FILE* handle, bool internalPack);
    bool IsInternalPack() const { return m_bInternalPack != 0; }

private:
    uint8_t m_bInternalPack;
    FILE* m_pFile;
};
