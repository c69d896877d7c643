/*
 * Runs the alert client as a state machine that update moves forward. submit clears the previous
 * round and enters STATUS_FETCHING; listStep posts the request, has NetAlertXmlParser fill the
 * entry array, and moves on to STATUS_IMAGES, or to STATUS_READY for an empty list. imageStep then
 * downloads one image after another, using m_pFront as its cursor. Once the images are done
 * m_pFront returns to the first entry, and from then on it marks the next alert to show, which
 * popAlert advances.
 */
#include "net/NetAlert.h"

#include "net/File.h"
#include "net/SharedStore.h"

#include "platform/io/CByteBuffer.h"
#include "platform/io/CExpandingArrayOutputStream.h"
#include "platform/io/ICFileMgr.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

bool Same(const CStrWChar& s, const char* text) { return std::strcmp(CStrUtil::GetWcs(s), text) == 0; }

// A stated size wins, even for an alert without an image link; otherwise a link counts as 8192
// bytes and no link as 0.
int ExpectedSize(const NetAlert::Entry& entry) {
    if (entry.imageSize >= 0) return entry.imageSize;
    return entry.image.GetLength() > 0 ? NetAlert::kDefaultImageSize : 0;
}

// The byte counts are sums of sizes the server states: held at the largest
// int, so that no list can make them wrap.
int32_t AddBytes(int32_t total, int64_t bytes) {
    // A negative size adds nothing. A total of 2147483000 plus 8192 would be 2147491192, so
    // 2147483647 is returned instead.
    const int64_t sum = static_cast<int64_t>(total) + (bytes > 0 ? bytes : 0);
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

void DeleteFile(const CStrWChar& path) {
    if (ICFileMgr* mgr = ICFileMgr::GetInstance()) mgr->Delete(CStrUtil::GetWcs(path));
}

}  // namespace

// --- the list parser ---

NetAlertXmlParser::NetAlertXmlParser(NetAlert::Entry* first, NetAlert::Entry* limit)
    : m_pFirst(first), m_pLimit(limit), m_pCurrent(first), m_depth(-1), m_alertsDepth(-1), m_alertDepth(-1) {}

int NetAlertXmlParser::doHandleOpenStartTag(const CStrWChar& name) {
    // Once the last slot is filled, m_pCurrent equals m_pLimit and each handler ignores its input
    // but still returns 1, so surplus alerts are dropped without failing the list.
    if (full()) return 1;
    // Depth starts at -1, so the root element is at 0. With alerts as the root, an alert inside it
    // is at 1 and its text or image at 2.
    ++m_depth;
    m_tag = name;
    if (Same(name, ALERTS_TAG)) {
        m_alertsDepth = m_depth;
    } else if (Same(name, ALERT_TAG) && m_alertsDepth >= 0) {
        m_alertDepth = m_depth;
        *m_pCurrent = NetAlert::Entry();
    }
    return 1;
}

// Shared by end tags and empty tags, so both forms keep the depth balanced. The element is
// recognised by its depth, not its name. Only here does m_pCurrent advance, so an alert that is
// never closed is not counted by getCount.
int NetAlertXmlParser::closeElement() {
    if (full()) return 1;
    if (m_depth == m_alertsDepth) {
        m_alertsDepth = -1;
    } else if (m_depth == m_alertDepth) {
        m_alertDepth = -1;
        ++m_pCurrent;
    }
    --m_depth;
    // The parent's name is not restored: after a child closes, m_tag is empty until the next start
    // tag.
    m_tag.ReleaseMemory();
    return 1;
}

int NetAlertXmlParser::doHandleOpenEndTag(const CStrWChar&) { return closeElement(); }

int NetAlertXmlParser::doHandleCloseEmptyTag() { return closeElement(); }

int NetAlertXmlParser::doHandleAttribute(const CStrWChar& name, const CStrWChar& value) {
    // Attributes count only inside an alert, and m_tag, set by the start tag, tells whether they
    // belong to the alert itself or to its image.
    if (full() || m_alertDepth < 0) return 1;
    NetAlert::Entry& entry = *m_pCurrent;
    if (Same(m_tag, ALERT_TAG)) {
        if (Same(name, ID_ATTR)) {
            entry.id = CStrUtil::ParseInt(value, 0);
        } else if (Same(name, URL_ATTR)) {
            entry.url = value;
        } else if (Same(name, URL_TYPE_ATTR)) {
            // An unknown type falls back to the browser.
            entry.urlType = Same(value, URL_TYPE_KMG_VALUE)    ? NetAlert::URL_TYPE_KMG
                            : Same(value, URL_TYPE_BLOG_VALUE) ? NetAlert::URL_TYPE_BLOG
                                                               : NetAlert::URL_TYPE_BROWSER;
        }
    } else if (Same(m_tag, IMAGE_TAG)) {
        if (Same(name, SIZE_ATTR))
            entry.imageSize = CStrUtil::ParseInt(value, 0);
        else if (Same(name, LINK_ATTR))
            entry.image = value;
    }
    return 1;
}

int NetAlertXmlParser::doHandleCharDataStart() {
    if (!full()) m_charData.ReleaseMemory();
    return 1;
}

int NetAlertXmlParser::doHandleCharData(const CStrWChar& text) {
    // Pieces handed over between the start and end of character data are joined here, and the end
    // handler stores the whole text.
    if (!full() && m_alertsDepth >= 0) m_charData.Concatenate(CStrUtil::GetWcs(text));
    return 1;
}

int NetAlertXmlParser::doHandleCharDataEnd() {
    if (!full() && m_alertDepth >= 0 && Same(m_tag, TEXT_TAG)) m_pCurrent->text = m_charData;
    return 1;
}

// --- the client ---

NetAlert::NetAlert() : NetAlert(CVelmornet::GetApplicationID()) {}

NetAlert::NetAlert(const CStrWChar& applicationId)
    : m_pRequest(new NetHttpWrapper(applicationId)), m_pOutput(new CExpandingArrayOutputStream()),
      m_pDownload(new NetDownload(applicationId)), m_pBegin(nullptr), m_pFront(nullptr), m_pEnd(nullptr),
      m_lastAlertId(0), m_status(STATUS_IDLE), m_bytesDone(0), m_bytesExpected(0), m_loaded(0), m_lastError(0),
      m_kns(0), m_test(0) {
    m_pRequest->setOutputStream(*m_pOutput);
}

NetAlert::~NetAlert() {
    delete[] m_pBegin;
    delete m_pDownload;
    delete m_pOutput;
    delete m_pRequest;
}

CStrWChar NetAlert::imagePath(int index) {
    CStrWChar path = getApplicationDataPath();
    path.Concatenate(NETALERT_IMAGE_PREFIX);
    path.Concatenate(CStrUtil::GetWcs(decimalValue(index)));
    path.Concatenate(NETALERT_IMAGE_SUFFIX);
    return path;
}

// The id is stored as four bytes, lowest first: 2C 01 00 00 reads as 300. A missing or shorter
// file leaves the id as it was. m_loaded is set either way, so the file is tried once per object.
void NetAlert::readLastAlertId() {
    CByteBuffer bytes;
    int size = 0;
    CStrWChar path = getApplicationDataPath();
    path.Concatenate(NETALERT_FILENAME);
    if (readFile(path, bytes, size) == 0 && size >= 4) {
        const unsigned char* b = bytes.Begin();
        m_lastAlertId = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    m_loaded = 1;
}

void NetAlert::reset() {
    // Every possible slot is cleared, not just those in use, because an earlier run may have left
    // images behind.
    for (int i = 0; i < kMaxAlerts; ++i) DeleteFile(imagePath(i));
    m_pRequest->abortTransaction();
    m_pDownload->abortTransaction();
    // A cancelled request starts the next one without the old error.
    m_pRequest->setLastError(0);
    m_pDownload->setLastError(0);
    m_pOutput->reset();
    delete[] m_pBegin;
    m_pBegin = m_pFront = m_pEnd = nullptr;
    m_status = STATUS_IDLE;
    m_bytesDone = 0;
    m_bytesExpected = 0;
    m_lastError = 0;
    m_test = 0;
}

// Nothing is sent yet. The next update finds the request idle, and listStep then posts it with the
// last shown id, which is why the id is read first.
void NetAlert::submit() {
    if (!m_loaded) readLastAlertId();
    reset();
    m_status = STATUS_FETCHING;
}

void NetAlert::fail(int error) {
    // The first error is kept; a later one does not replace it.
    if (m_status == STATUS_ERROR) return;
    m_pRequest->abortTransaction();
    m_pDownload->abortTransaction();
    m_status = STATUS_ERROR;
    m_lastError = error;
}

int NetAlert::update(int ms) {
    // Both transfers advance before the step below looks at their status.
    m_pRequest->update(ms);
    const int download = m_pDownload->update(ms);
    if (m_status == STATUS_FETCHING) return listStep();
    if (m_status == STATUS_IMAGES) return imageStep();
    return download;
}

int NetAlert::listStep() {
    const int status = m_pRequest->getTransactionStatus();
    if (status == NET_STATUS_IDLE) {
        CStrWChar parts = makePostArgument("last_alert", decimalValue(m_lastAlertId));
        CAppProperties* properties = CAppProperties::GetInstance();
        // reset clears m_test, so the property is looked up anew for each submission, whereas
        // m_kns stays as the caller set it.
        if (m_test || (properties && properties->GetProperties().GetBool(JADKEY__VELMORNET_NETALERT_TEST))) {
            m_test = 1;
            appendPostArgument(parts, "tst", "1");
        }
        if (m_kns) appendPostArgument(parts, "kns", "1");
        m_pRequest->submit(NETALERT_PHP, parts);
        return m_status;
    }
    if (status == NET_STATUS_ERROR) {
        fail(m_pRequest->getLastError());
        return m_status;
    }
    if (status != NET_STATUS_COMPLETE) return status;

    m_pBegin = new (std::nothrow) Entry[kMaxAlerts];
    if (!m_pBegin) {
        fail(NET_ERROR_NO_MEMORY);
        return m_status;
    }
    NetAlertXmlParser parser(m_pBegin, m_pBegin + kMaxAlerts);
    SimpleXmlLexer lexer(parser);
    const unsigned char* xml = m_pOutput->getData();
    if (!lexer.parse(xml, xml + m_pOutput->getDataLen())) {
        fail(NET_ERROR_BAD_REPLY);
        return m_status;
    }
    m_pEnd = m_pBegin + parser.getCount();
    m_pFront = m_pBegin;
    for (Entry* e = m_pBegin; e < m_pEnd; ++e) {
        // An entry's id is -1 until an id attribute sets it, so a single alert without one refuses
        // the whole list.
        if (e->id < 0) {
            fail(NET_ERROR_BAD_REPLY);
            return m_status;
        }
        m_bytesExpected = AddBytes(m_bytesExpected, ExpectedSize(*e));
    }
    m_status = m_pEnd == m_pBegin ? STATUS_READY : STATUS_IMAGES;
    return m_status;
}

void NetAlert::startNextImage() {
    // Alerts without a link need no download, but a size stated for them was added to the expected
    // bytes, so it is added to the done bytes too.
    while (m_pFront < m_pEnd && m_pFront->image.GetLength() == 0) {
        m_bytesDone = AddBytes(m_bytesDone, ExpectedSize(*m_pFront));
        ++m_pFront;
    }
    if (m_pFront >= m_pEnd) {
        m_pFront = m_pBegin;
        m_status = STATUS_READY;
        return;
    }
    m_pDownload->submit(m_pFront->image, false, 0);
}

int NetAlert::imageStep() {
    const int status = m_pDownload->getTransactionStatus();
    if (status == NET_STATUS_ERROR) {
        fail(m_pDownload->getLastError());
        return m_status;
    }
    if (status == NET_STATUS_COMPLETE) {
        // The position in the list names the file: the third alert has index 2 and is saved as
        // netalert_2.png.
        const CStrWChar path = imagePath(static_cast<int>(m_pFront - m_pBegin));
        m_bytesDone = AddBytes(m_bytesDone, m_pDownload->getResultSize());
        const int moved = m_pDownload->getDownloadAsFile(path);
        if (moved != 0) {
            fail(moved);
            return m_status;
        }
        // From here on the entry names our own file, and the local flag lets popAlert delete it.
        // An entry that was not downloaded keeps the flag at 0.
        m_pFront->image = path;
        m_pFront->local = 1;
        ++m_pFront;
        // The finished download is forgotten, so its status no longer reads complete.
        m_pDownload->abortTransaction();
        startNextImage();
        return m_status;
    }
    if (status == NET_STATUS_IDLE) startNextImage();
    return m_status;
}

// These getters follow m_pFront, which is the download cursor during STATUS_IMAGES, so they
// describe the next alert to show only in STATUS_READY.
CStrWChar NetAlert::getFrontAlertText() const { return isEmpty() ? CStrWChar() : m_pFront->text; }
CStrWChar NetAlert::getFrontAlertUrl() const { return isEmpty() ? CStrWChar() : m_pFront->url; }
int NetAlert::getFrontAlertUrlType() const { return isEmpty() ? URL_TYPE_BROWSER : m_pFront->urlType; }
CStrWChar NetAlert::getFrontAlertImage() const { return isEmpty() ? CStrWChar() : m_pFront->image; }
int NetAlert::getFrontAlertId() const { return isEmpty() ? -1 : m_pFront->id; }

void NetAlert::popAlert() {
    if (isEmpty()) return;
    // The id is written in the byte order readLastAlertId expects, and the next submit sends it.
    // The entry itself stays in the array until reset or the destructor frees it, so getAlertCount
    // does not change.
    m_lastAlertId = m_pFront->id;
    const uint32_t id = static_cast<uint32_t>(m_lastAlertId);
    const unsigned char bytes[4] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                    static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
    CStrWChar path = getApplicationDataPath();
    path.Concatenate(NETALERT_FILENAME);
    writeFile(path, bytes, sizeof bytes);
    if (m_pFront->local) DeleteFile(m_pFront->image);
    ++m_pFront;
}

int NetAlert::getPercentComplete() const {
    switch (m_status) {
        case STATUS_READY: return 100;
        case STATUS_FETCHING: return m_pRequest->getPercentComplete() / 10;
        case STATUS_IMAGES: {
            if (m_bytesExpected <= 0) return 100;
            const int64_t front = m_pFront < m_pEnd ? ExpectedSize(*m_pFront) : 0;
            // The list fills the first 10 percent and the images the other 90. With two images of
            // unstated size 16384 bytes are expected; after 8192 bytes for the first and half of
            // the second, done is 12288, giving 10 + 67 = 77. The products are formed in 64 bits
            // because the byte counts can reach the largest int.
            const int64_t done = m_bytesDone + m_pDownload->getPercentComplete() * front / 100;
            const int64_t percent = 10 + done * 90 / m_bytesExpected;
            // Real sizes can exceed the expected ones, hence the cap at 100.
            return static_cast<int>(percent < 100 ? percent : 100);
        }
        default: return 0;
    }
}

void NetAlert::setLanguageID(const CStrWChar& id) { m_pRequest->setLanguageID(id); }
