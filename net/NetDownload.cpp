#include "net/NetDownload.h"

#include "net/SharedStore.h"

#include "platform/text/CStrUtil.h"

NetDownload::NetDownload() : NetDownload(CVelmornet::GetApplicationID()) {}

NetDownload::NetDownload(const CStrWChar& applicationId) : m_result(0) {
    m_applicationId = applicationId;
    SetScript(NETDOWNLOAD_PHP);
}

int NetDownload::submit(const CStrWChar& fileName, bool sizeOnly, int startByte) {
    m_result = 0;
    CStrWChar escaped;
    escapeString(fileName, escaped);
    CStrWChar parts = makePostArgument(FILENAME, escaped);
    appendPostArgument(parts, SIZEONLY, sizeOnly ? "1" : "0");
    appendPostArgument(parts, STARTBYTES, decimalValue(startByte));
    post(parts);
    return m_lastError;
}

int NetDownload::processTransactionResult() {
    m_result = 1;
    return m_lastError;
}

int NetDownload::getDownloadLength() {
    if (!m_result) return setLastError(NET_ERROR_NO_RESULT);
    return getResultSize();
}

CByteBuffer* NetDownload::getDownloadData() {
    if (!m_result) {
        setLastError(NET_ERROR_NO_RESULT);
        return nullptr;
    }
    return getResultAsBytes();
}

int NetDownload::getDownloadAsFile(const CStrWChar& newName) {
    if (!m_result) return setLastError(NET_ERROR_NO_RESULT);
    return renameTemporaryFile(newName);
}
