#pragma once
// An input stream over a file of the file manager.
#include "platform/io/CInputStream.h"

class ICFile;

class CFileInputStream : public CInputStream {
public:
    CFileInputStream();
    ~CFileInputStream() override;

    // Reads a file that stays the caller's, from its current position to its end.
    int Open(ICFile* file);
    // Opens the named file for reading and owns it; an empty or missing file fails.
    int Open(const char* name);
    void Close() override;

protected:
    int IsOpenInternal() override;
    unsigned AvailableInternal() override;
    void SkipInternal(unsigned n) override;
    void ReadInternal(unsigned char* buf, unsigned n) override;

private:
    void ReleaseFile();

    ICFile* m_pFile;
    uint8_t m_bOwnsFile;
};
