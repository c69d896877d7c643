#pragma once
// An output stream into a file it opens through the file manager and owns.
#include "platform/io/COutputStream.h"

class ICFile;

class CFileOutputStream : public COutputStream {
public:
    CFileOutputStream();
    ~CFileOutputStream() override;

    int Open(const char* name);
    void Close() override;

protected:
    int IsOpenInternal() override;
    void WriteInternal(const unsigned char* src, unsigned n) override;

private:
    void ReleaseFile();

    ICFile* m_pFile;
};
