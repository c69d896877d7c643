#pragma once
// The general file download of the online service: asks the download script
// for a file (or its size only) from a start byte; the reply's payload is
// streamed into a temporary data file.
#include "net/NetHttp.h"

#define NETDOWNLOAD_PHP "download_1_0.php"
#define FILENAME "f"
#define SIZEONLY "sz"
#define STARTBYTES "s"

class NetDownload : public NetHttpFile {
public:
    NetDownload();
    explicit NetDownload(const CStrWChar& applicationId);

    // The last error after posting.
    int submit(const CStrWChar& fileName, bool sizeOnly, int startByte);
    int processTransactionResult() override;

    // -198 (or null) before a result arrived.
    int getDownloadLength();
    CByteBuffer* getDownloadData();
    // Moves the downloaded file to the new name (a path).
    int getDownloadAsFile(const CStrWChar& newName);

private:
    unsigned char m_result;
};
