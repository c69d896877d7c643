#pragma once
// News alerts: fetches a short list of alerts as XML from the alert script,
// keeps at most five, downloads each alert's image into the data folder, and
// hands the alerts out one at a time, remembering the id of the last alert
// shown across runs ("netalert.dat").
#include "net/NetDownload.h"
#include "net/NetHttp.h"
#include "net/formats/SimpleXml.h"

#include "platform/text/CStrWChar.h"

#include <cstdint>

class CExpandingArrayOutputStream;

#define NETALERT_PHP "alert_1_1.php"
#define NETALERT_FILENAME "netalert.dat"
#define NETALERT_IMAGE_PREFIX "netalert_"
#define NETALERT_IMAGE_SUFFIX ".png"
#define JADKEY__VELMORNET_NETALERT_TEST "Kav-Velmornet-NetAlert-Test"

#define ALERTS_TAG "alerts"
#define ALERT_TAG "alert"
#define TEXT_TAG "text"
#define IMAGE_TAG "image"
#define ID_ATTR "id"
#define URL_ATTR "url"
#define URL_TYPE_ATTR "type"
#define SIZE_ATTR "size"
#define LINK_ATTR "link"
#define URL_TYPE_BROWSER_VALUE "browser"
#define URL_TYPE_KMG_VALUE "kmg"
#define URL_TYPE_BLOG_VALUE "blog"

class NetAlert {
public:
    enum UrlType { URL_TYPE_BROWSER = 0, URL_TYPE_KMG = 1, URL_TYPE_BLOG = 2 };
    enum eStatus { STATUS_IDLE = 0, STATUS_READY = 1, STATUS_FETCHING = 2, STATUS_IMAGES = 3, STATUS_ERROR = 4 };

    static constexpr int kMaxAlerts = 5;
    // What an image without a stated size is expected to weigh.
    static constexpr int kDefaultImageSize = 8192;

    struct Entry {
        int32_t id = -1;
        CStrWChar text;
        CStrWChar url;
        // The link from the list, replaced by the local path once downloaded.
        CStrWChar image;
        int32_t imageSize = -1;
        int32_t urlType = URL_TYPE_BROWSER;
        // The image is a file of ours in the data folder (only those are deleted).
        unsigned char local = 0;
    };

    NetAlert();
    explicit NetAlert(const CStrWChar& applicationId);
    ~NetAlert();

    NetAlert(const NetAlert&) = delete;
    NetAlert& operator=(const NetAlert&) = delete;

    void submit();
    int update(int ms);

    int getStatus() const { return m_status; }
    int getLastError() const { return m_lastError; }
    bool isEmpty() const { return !m_pBegin || m_pFront >= m_pEnd; }
    CStrWChar getFrontAlertText() const;
    CStrWChar getFrontAlertUrl() const;
    int getFrontAlertUrlType() const;
    CStrWChar getFrontAlertImage() const;
    int getFrontAlertId() const;
    void popAlert();
    int getPercentComplete() const;
    int getAlertCount() const { return m_pBegin ? static_cast<int>(m_pEnd - m_pBegin) : 0; }
    int getLastAlertId() const { return m_lastAlertId; }

    void setLanguageID(const CStrWChar& id);
    void setKNSEnable(unsigned char enable) { m_kns = enable; }

private:
    void reset();
    void fail(int error);
    int listStep();
    int imageStep();
    void startNextImage();
    void readLastAlertId();
    static CStrWChar imagePath(int index);

    NetHttpWrapper* m_pRequest;
    CExpandingArrayOutputStream* m_pOutput;
    NetDownload* m_pDownload;
    Entry* m_pBegin;
    Entry* m_pFront;
    Entry* m_pEnd;
    int32_t m_lastAlertId;
    int32_t m_status;
    int32_t m_bytesDone;
    int32_t m_bytesExpected;
    unsigned char m_loaded;
    int32_t m_lastError;
    unsigned char m_kns;
    unsigned char m_test;
};

// Reads an alert list into at most limit - first entries.
class NetAlertXmlParser : public SimpleXmlParser {
public:
    NetAlertXmlParser(NetAlert::Entry* first, NetAlert::Entry* limit);

    // Complete alerts read.
    int getCount() const { return static_cast<int>(m_pCurrent - m_pFirst); }

protected:
    int doHandleOpenStartTag(const CStrWChar& name) override;
    int doHandleOpenEndTag(const CStrWChar& name) override;
    int doHandleCloseEmptyTag() override;
    int doHandleAttribute(const CStrWChar& name, const CStrWChar& value) override;
    int doHandleCharDataStart() override;
    int doHandleCharDataEnd() override;
    int doHandleCharData(const CStrWChar& text) override;

private:
    int closeElement();
    bool full() const { return m_pCurrent >= m_pLimit; }

    NetAlert::Entry* m_pFirst;
    NetAlert::Entry* m_pLimit;
    NetAlert::Entry* m_pCurrent;
    CStrWChar m_charData;
    CStrWChar m_tag;
    int32_t m_depth;
    int32_t m_alertsDepth;
    int32_t m_alertDepth;
};
