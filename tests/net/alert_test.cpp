// The news alert client: the alert list read from XML, and the whole road
// against the local service (the list, the image downloads into the data
// folder, the alerts handed out and "netalert.dat").
#include "net/NetAlert.h"

#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"

#include "LoopbackPeer.h"
#include "NetFixture.h"
#include "support/ServiceProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Builds a list whose alert i has the id 10 + i, so an id cannot be mistaken for an index. Odd
// alerts get an image; the stated sizes, 4 and then 100, match the files served in the download
// test. The "&amp;" makes the parser prove that it decodes entities.
std::string Alerts(int count, bool withImages) {
    std::string xml = "<?xml version=\"1.0\"?>\n<alerts>\n";
    for (int i = 1; i <= count; ++i) {
        xml += "  <alert id=\"" + std::to_string(10 + i) + "\" url=\"http://x/" + std::to_string(i) + "\" type=\"" +
               (i == 2 ? "kmg" : i == 3 ? "blog" : "other") + "\">\n    <text>Alert " + std::to_string(i) +
               " &amp; more</text>\n";
        if (withImages && i % 2 == 1)
            xml += "    <image size=\"" + std::to_string(i == 1 ? 4 : 100) + "\" link=\"img" + std::to_string(i) +
                   ".png\"/>\n";
        xml += "  </alert>\n";
    }
    return xml + "</alerts>\n";
}

// Parses with a new parser each time but into the caller's array, so entries of an earlier call
// can remain there. Only the first count entries mean anything.
int Read(const std::string& xml, NetAlert::Entry* entries, int& count) {
    NetAlertXmlParser parser(entries, entries + NetAlert::kMaxAlerts);
    SimpleXmlLexer lexer(parser);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(xml.data());
    const int ok = lexer.parse(b, b + xml.size());
    count = parser.getCount();
    return ok;
}

// The local service answering its scripts from a folder of files.
class Service : public ServiceProcess {
public:
    Service(const std::string& requests, const std::string& files)
        : ServiceProcess("exec python3 '" + std::string(STATS_SERVER) + "' --port 0 --dir '" + requests +
                         "' --files '" + files + "' --idle-exit 60") {}
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port()) + "/netkav/"; }
};

class Alerts_ : public NetFixture {
protected:
    // Destroy comes first so that no earlier base address stays beside the new one. The tests call
    // this before they build the client.
    void SetBaseUrl(const std::string& url) {
        CProperties& properties = CAppProperties::GetInstance()->GetProperties();
        properties.Destroy();
        properties.Add(NET_BASEURL_KEY, url.c_str());
    }
    // Steps the client until it is ready or has failed. The bound of 100000 steps, each followed
    // by a 200 microsecond sleep, allows at least 20 seconds; after that the expectation fails and
    // the unfinished status is returned.
    int Run(NetAlert& alert) {
        EXPECT_TRUE(StepUntil([&] { alert.update(5); },
                              [&] { return alert.getStatus() == NetAlert::STATUS_READY ||
                                           alert.getStatus() == NetAlert::STATUS_ERROR; },
                              100000));
        return alert.getStatus();
    }
};

}  // namespace

TEST(NetAlertXml, KeepsFiveOfSevenAlerts) {
    NetAlert::Entry entries[NetAlert::kMaxAlerts];
    int count = 0;
    EXPECT_EQ(Read(Alerts(7, true), entries, count), 1);
    // The list is longer than the array, so the parser has to stop storing at its end pointer. The
    // first five, ids 11 to 15, are kept.
    ASSERT_EQ(count, 5);
    EXPECT_EQ(entries[0].id, 11);
    EXPECT_EQ(Text(entries[0].text), "Alert 1 & more");
    EXPECT_EQ(Text(entries[0].image), "img1.png");
    EXPECT_EQ(entries[0].imageSize, 4);
    // The type "other" is not a known one and falls back to the browser.
    EXPECT_EQ(entries[0].urlType, NetAlert::URL_TYPE_BROWSER);
    EXPECT_EQ(entries[1].urlType, NetAlert::URL_TYPE_KMG);
    EXPECT_EQ(entries[2].urlType, NetAlert::URL_TYPE_BLOG);
    EXPECT_EQ(Text(entries[1].image), "");
    EXPECT_EQ(entries[4].id, 15);

    // An alert outside "alerts", or one not closed, is not counted.
    EXPECT_EQ(Read("<x><alert id='1'/></x>", entries, count), 1);
    EXPECT_EQ(count, 0);
    // Input that ends inside an element still returns 1, so the return value does not prove a
    // complete list. The count does tell: the second alert was never closed and is left out.
    EXPECT_EQ(Read("<alerts><alert id='1'/><alert id='2'>", entries, count), 1);
    EXPECT_EQ(count, 1);
}

TEST(NetAlertXml, TruncatedAndBitFlippedLists) {
    const std::string xml = Alerts(3, true);
    NetAlert::Entry entries[NetAlert::kMaxAlerts];
    int count = 0;
    // Tries each proper prefix, the empty one included. A cut list can lose alerts but must not
    // gain any.
    for (size_t n = 0; n < xml.size(); ++n) {
        Read(xml.substr(0, n), entries, count);
        EXPECT_LE(count, 3);
    }
    // Flips one bit at a time: i = 13 is bit 5 of byte 1. The damaged text may or may not parse,
    // so only the capacity of the array is checked.
    for (size_t i = 0; i < xml.size() * 8; ++i) {
        std::string flipped = xml;
        flipped[i / 8] = static_cast<char>(flipped[i / 8] ^ (1 << (i % 8)));
        Read(flipped, entries, count);
        EXPECT_LE(count, NetAlert::kMaxAlerts);
    }
}

TEST_F(Alerts_, ListErrors) {
    // One reply per connection, in order, so the entries must stay in step with the expected
    // errors in the loop below.
    LoopbackPeer peer(std::vector<std::vector<LoopbackPeer::Piece>>{
        {{"HTTP/1.1 200 OK\r\nContent-Length: 34\r\n\r\n|1~t|<alerts><alert url='x'/></alerts>", 0}},
        {{"HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n|1~t|<alerts><bad", 0}},
        {{"HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n|1~t|<alerts/> ", 0}},
        // "</alert/>" would close the list too and drop the second alert.
        {{"HTTP/1.1 200 OK\r\nContent-Length: 67\r\n\r\n"
          "|1~t|<alerts><alert id='1'></alert/><alert id='2'></alert></alerts>",
          0}},
        {{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 0}}});
    ASSERT_TRUE(peer.ok());
    SetBaseUrl(peer.url("/netkav/"));
    NetAlert alert(CStrWChar("app"));
    EXPECT_EQ(alert.getLastAlertId(), 0);
    // The same client is used for all five rounds. The 0 in the middle shows that a successful
    // fetch clears the error before it, and that an empty list is a success.
    for (int expected : {int(NET_ERROR_BAD_REPLY), int(NET_ERROR_BAD_REPLY), 0, int(NET_ERROR_BAD_REPLY),
                         int(NET_ERROR_HTTP_STATUS)}) {
        alert.submit();
        const int status = Run(alert);
        EXPECT_EQ(alert.getLastError(), expected);
        EXPECT_EQ(status, expected ? NetAlert::STATUS_ERROR : NetAlert::STATUS_READY);
        EXPECT_TRUE(alert.isEmpty());
    }
    // No alert was handed out, so no last id was saved, not even after the successful empty list.
    EXPECT_FALSE(exists(NETALERT_FILENAME));
}

TEST_F(Alerts_, FetchesDownloadsAndHandsOut) {
    TempDir requests;
    TempDir files;
    // The list names an image for alert 7 too, but there is no file for it: alerts past the fifth
    // are dropped and their images must not be needed.
    files.write("alerts.xml", Alerts(7, true));
    files.write("img1.png", "one!");
    files.write("img3.png", std::string(100, '3'));
    files.write("img5.png", std::string(100, '5'));
    Service service(requests.path(), files.path());
    ASSERT_TRUE(service.ok());
    SetBaseUrl(service.url());
    // The file holds the last id as four bytes, lowest first. The explicit length is needed, since
    // a plain literal would end at its first zero byte.
    write(NETALERT_FILENAME, std::string("\x07\0\0\0", 4));

    NetAlert alert(CStrWChar("app"));
    alert.submit();
    // submit only starts the request; the transfer moves on in the update calls that Run makes.
    EXPECT_EQ(alert.getStatus(), NetAlert::STATUS_FETCHING);
    ASSERT_EQ(Run(alert), NetAlert::STATUS_READY) << alert.getLastError();
    EXPECT_EQ(alert.getLastAlertId(), 7);
    EXPECT_EQ(alert.getPercentComplete(), 100);
    ASSERT_EQ(alert.getAlertCount(), 5);
    // The images are in the data folder under their index.
    EXPECT_EQ(read("netalert_0.png"), "one!");
    // The number in the name is the index in the list, not the id: alert 13 is at index 2. Index 1
    // has no image, so its file must be absent.
    EXPECT_EQ(read("netalert_2.png"), std::string(100, '3'));
    EXPECT_EQ(read("netalert_4.png"), std::string(100, '5'));
    EXPECT_FALSE(exists("netalert_1.png"));
    // The client hands out the path of the local copy, not the link from the list.
    EXPECT_EQ(Text(alert.getFrontAlertImage()), path("netalert_0.png"));
    EXPECT_EQ(Text(alert.getFrontAlertUrl()), "http://x/1");

    for (int id = 11; id <= 13; ++id) {
        ASSERT_FALSE(alert.isEmpty());
        EXPECT_EQ(alert.getFrontAlertId(), id);
        alert.popAlert();
    }
    // Popping an alert also deletes its image and saves its id: after 11, 12 and 13 the file holds
    // 0x0d, which is 13.
    EXPECT_FALSE(exists("netalert_0.png"));
    EXPECT_FALSE(exists("netalert_2.png"));
    EXPECT_EQ(read(NETALERT_FILENAME), std::string("\x0d\0\0\0", 4));
    alert.popAlert();
    alert.popAlert();
    EXPECT_TRUE(alert.isEmpty());
    EXPECT_EQ(alert.getFrontAlertId(), -1);

    // The list request carried the last alert id the file held.
    std::string first;
    {
        // The service numbers requests from 1 and the list is fetched before the images, so the
        // first body is the list request.
        std::FILE* f = std::fopen((requests.path() + "/request-0001.body").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        first.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
    }
    // The line break after the 7 is part of the search, so a longer number such as 70 would not
    // match.
    EXPECT_NE(first.find("name=\"last_alert\"\r\nContent-Type: text/plain\r\n\r\n7\r\n"), std::string::npos);
}

TEST_F(Alerts_, LargeImageSizesKeepTheProgressInRange) {
    // Five stated sizes of the largest int: their sums are held, not wrapped.
    std::string xml = "<alerts>";
    // In 32 bits two of these sizes would already add up to -2, and the percentage would leave its
    // range. Only alert 2 has a link, so a single image is downloaded.
    for (int i = 1; i <= 5; ++i)
        xml += "<alert id='" + std::to_string(i) + "'><image size='2147483647'" + (i == 2 ? " link='big.png'" : "") +
               "/></alert>";
    xml += "</alerts>";
    const std::string list = "|1~t|" + xml;
    const std::string image = "|1~t|png!";
    // The 30 ms delay before the image spans many steps, which gives the loop below time to see
    // the image status.
    LoopbackPeer peer(std::vector<std::vector<LoopbackPeer::Piece>>{
        {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(list.size()) + "\r\n\r\n" + list, 0}},
        {{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(image.size()) + "\r\n\r\n" + image, 30}}});
    ASSERT_TRUE(peer.ok());
    SetBaseUrl(peer.url("/netkav/"));
    NetAlert alert(CStrWChar("app"));
    alert.submit();
    bool sawImages = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            alert.update(5);
            const int percent = alert.getPercentComplete();
            // Checked after each step, because a wrapped sum could show up only in the middle of
            // the transfer.
            EXPECT_GE(percent, 0);
            EXPECT_LE(percent, 100);
            sawImages = sawImages || alert.getStatus() == NetAlert::STATUS_IMAGES;
        },
        [&] { return alert.getStatus() == NetAlert::STATUS_READY || alert.getStatus() == NetAlert::STATUS_ERROR; },
        100000));
    EXPECT_EQ(alert.getStatus(), NetAlert::STATUS_READY) << alert.getLastError();
    EXPECT_TRUE(sawImages);
    EXPECT_EQ(alert.getAlertCount(), 5);
    // Only the bytes after the leading marker of the reply reach the file.
    EXPECT_EQ(read("netalert_1.png"), "png!");
    // Four bytes arrived where 2147483647 were stated, yet a finished client reports 100.
    EXPECT_EQ(alert.getPercentComplete(), 100);
}
