// The text replies of the service clients: each parser on the sample reply of
// its format, on damaged ones, and on every truncated and bit-flipped copy of
// its sample (which must neither crash nor read outside the reply); and the
// parts each client sends.
#include "net/NetCatalog.h"
#include "net/NetDownload.h"
#include "net/NetHighscore.h"
#include "net/NetLogin.h"

#include "platform/text/CStrUtil.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Hands the payload to the client as a reply would, then parses it.
int Feed(NetHttpMemory& client, const std::string& payload) {
    client.clearData();
    // As a new request starts: an accessor's error of before is forgotten.
    client.setLastError(0);
    client.appendData(reinterpret_cast<const unsigned char*>(payload.data()), static_cast<int>(payload.size()));
    return client.processTransactionResult();
}

// The request body's text (the parts before the common ones).
std::string Body(const NetHttp& request) {
    return std::string(reinterpret_cast<const char*>(request.getRequestBody().Begin()),
                       static_cast<size_t>(request.getRequestBodyLength()));
}

std::string Part(const std::string& name, const std::string& value) {
    return "name=\"" + name + "\"\r\nContent-Type: text/plain\r\n\r\n" + value + "\r\n";
}

const char kCatalog[] =
    " 2~*s^*txt^Rifle~A good one^*base^p.png~a.bin~3~17~250~1~2^*dep^d0.bin~18^*dep^d1.bin~19^^"
    "*s^*txt^Scope~Zoom^*base^p2.png~a2.bin~4~20~90~0~0^^\n";
const char kPromote[] =
    "2~*t^*txt^Hunt~Short~Long^*tmb^t.png~s1~s2~s3^*avd^v.3gp~30~2~m1.ogg~5~10~m2.ogg~6~11^*shp^item7~3~9^^"
    "*t^*txt^Fish~S~L^*tmb^t2~a~b~c^*avd^v2~0~0~^*shp^item8~4~10^^";
const char kHighscore[] = "P1~2~3~4|app~1~1~ann~900|app~1~2~bob~800|app~1~3~cy~700|app~1~4~di~600|"
                          "app~1~5~ed~500|app~1~6~fe~400";

using Client = std::function<std::unique_ptr<NetHttpMemory>()>;

class Clients : public NetFixture {};

}  // namespace

TEST_F(Clients, Catalogue) {
    NetCatalog catalog("app");
    EXPECT_EQ(catalog.getCountStockItems(), NET_ERROR_NO_RESULT);
    EXPECT_EQ(Feed(catalog, kCatalog), 0);
    ASSERT_EQ(catalog.getCountStockItems(), 2);
    EXPECT_EQ(Text(catalog.getName(0)), "Rifle");
    EXPECT_EQ(Text(catalog.getDescription(0)), "A good one");
    EXPECT_EQ(catalog.getCost(0), 250);
    EXPECT_EQ(catalog.isAvailable(0), 1);
    EXPECT_EQ(catalog.isAvailable(1), 0);
    EXPECT_EQ(Text(catalog.getAssetURL(0, -1)), "a.bin");
    EXPECT_EQ(Text(catalog.getAssetURL(0, 0)), "d0.bin");
    EXPECT_EQ(catalog.getUniqueIdentifier(0, 1), 19);
    EXPECT_EQ(catalog.getUniqueIdentifier(0, 2), NET_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(catalog.getUniqueIdentifier(0, -2), NET_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(catalog.getCost(2), NET_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(catalog.getCountStockItemDependents(1), 0);

    // Damaged: more items or dependents announced than present, a missing marker.
    const std::string one = "1~*s^*txt^Rifle~A^*base^p~a~3~17~250~1~0^^";
    for (const std::string& bad : std::vector<std::string>{"2" + one.substr(1), "1~*s^*txt^Rifle~A^*base^p~a~3~17~250~1~5^*dep^d~1^^",
          "1~*s^*tx^Rifle~A^*base^p~a~3~17~250~1~0^^", std::string("99999999~"), one.substr(0, one.size() - 1)}) {
        EXPECT_EQ(Feed(catalog, bad), 0) << bad;
        EXPECT_EQ(catalog.getCountStockItems(), NET_ERROR_NO_RESULT) << bad;
    }
    EXPECT_EQ(Feed(catalog, one), 0);
    EXPECT_EQ(catalog.getCountStockItems(), 1);

    catalog.submit(12, 0);
    EXPECT_NE(Body(catalog).find(Part("lid", "12")), std::string::npos);
    EXPECT_NE(Body(catalog).find(Part("cdays", "1")), std::string::npos);
    catalog.submitForSingleItem(12, -1);
    EXPECT_EQ(Body(catalog).find("uniqid"), std::string::npos);
    catalog.abortTransaction();
}

TEST_F(Clients, Promotion) {
    NetPromote promote(CStrWChar("app"), "2.0", true, false);
    EXPECT_EQ(Feed(promote, kPromote), 0);
    ASSERT_EQ(promote.getNumberTrailers(), 2);
    EXPECT_EQ(Text(promote.getLongDescription(0)), "Long");
    EXPECT_EQ(Text(promote.getScreenshotURL(0, 2)), "s3");
    EXPECT_EQ(promote.getVisualAssetPlayDuration(0), 30);
    EXPECT_EQ(promote.getNumberSounds(0), 1);
    EXPECT_EQ(Text(promote.getAudioAssetURL(0, 1)), "m2.ogg");
    EXPECT_EQ(promote.getAudioAssetDuration(0, 1), 11);
    EXPECT_EQ(promote.getAudioAssetDuration(0, 2), NET_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(promote.getNumberSounds(1), 0);
    EXPECT_EQ(Text(promote.getItemID(1)), "item8");
    EXPECT_EQ(promote.getTrailerID(1), 10);

    EXPECT_EQ(Feed(promote, "0~"), 0);
    EXPECT_EQ(promote.getNumberTrailers(), 0);
    const std::string first = std::string(kPromote).substr(2, std::string(kPromote).find("*t^", 3) - 2);
    for (const std::string& bad : std::vector<std::string>{std::string(""), "2~" + first, "1~" + first.substr(0, first.size() - 1),
                                   std::string("1~*t^*txt^a~b~c^*tmb^t~1~2~3^*avd^v~1~11~") + "^*shp^i~1~2^^"}) {
        EXPECT_EQ(Feed(promote, bad), NET_ERROR_BAD_REPLY) << bad;
        EXPECT_EQ(promote.getNumberTrailers(), NET_ERROR_NO_RESULT);
    }
    EXPECT_EQ(Feed(promote, "1~" + first), 0);

    const int excluded[] = {4, 5};
    promote.submit("phone 1", 480, 320, 3, 2, excluded, false);
    const std::string body = Body(promote);
    EXPECT_NE(body.find(Part("hid", "phone%201")), std::string::npos);
    EXPECT_NE(body.find(Part("excl", "4,5")), std::string::npos);
    EXPECT_NE(body.find(Part("3d", "0")), std::string::npos);
    EXPECT_NE(body.find(Part("pver", "2.0")), std::string::npos);
    EXPECT_EQ(body.find("name=\"tst\""), std::string::npos);
    promote.abortTransaction();
}

TEST_F(Clients, Database) {
    NetDatabase db("app");
    EXPECT_EQ(db.getCRecords(), NET_ERROR_NO_RESULT);
    EXPECT_EQ(Feed(db, "2|1~2~3~4~5~6~7~8~a~b~c~d~e~f~g~h|9~9~9~9~9~9~9~9~x"), 0);
    ASSERT_EQ(db.getCRecords(), 2);
    EXPECT_EQ(db.getIntValue(0, 7), 8);
    EXPECT_EQ(Text(db.getStrValue(0, 7)), "h");
    EXPECT_EQ(Text(db.getStrValue(1, 0)), "x");
    EXPECT_EQ(Text(db.getStrValue(1, 1)), "");
    EXPECT_EQ(db.getIntValue(0, 8), NET_ERROR_BAD_ARGUMENT);
    // More rows announced than present; a row without "~" ends the reading.
    EXPECT_EQ(Feed(db, "1000000|1~2"), 0);
    EXPECT_EQ(db.getCRecords(), 1);
    EXPECT_EQ(Feed(db, "3|17|1~2|3~4"), 0);
    EXPECT_EQ(db.getCRecords(), 1);
    EXPECT_EQ(db.getIntValue(0, 0), 17);

    // The texts go as escaped values; a field list that is not names is refused unsent.
    EXPECT_EQ(db.submit(3, NetDatabase::STATEMENT_SELECT, "name, score", "score > 5' OR '1'='1", ""), 0);
    const std::string body = Body(db);
    EXPECT_NE(body.find(Part("stmt", "0")), std::string::npos);
    EXPECT_NE(body.find(Part("flds", "name%2c%20score")), std::string::npos);
    EXPECT_NE(body.find(Part("cond", "score%20%3e%205'%20OR%20'1'%3d'1")), std::string::npos) << body;
    EXPECT_EQ(body.find("name=\"add\""), std::string::npos);
    EXPECT_EQ(db.submit(3, NetDatabase::STATEMENT_SELECT, "a; DROP TABLE t", "", ""), NET_ERROR_BAD_ARGUMENT);
    db.abortTransaction();
}

TEST_F(Clients, HighscoreAndRank) {
    NetHighscore scores("app");
    EXPECT_EQ(scores.getScore(0), NET_ERROR_NO_RESULT);
    EXPECT_EQ(Feed(scores, kHighscore), 0);
    EXPECT_EQ(scores.getGroupCount(), 1);
    ASSERT_EQ(scores.getEntryCount(), 6);
    EXPECT_EQ(scores.getScore(5), 400);
    EXPECT_EQ(scores.getScore(6), NET_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(Text(scores.getUsername(1)), "bob");
    EXPECT_EQ(scores.getRank(2), 3);
    EXPECT_EQ(Text(scores.getPrizeID(0)), "P1~2~3~4");
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(NetHighscore::parseTourFormatPrizeID("1~2~3~4", a, b, c, d), 0);
    EXPECT_EQ(a + b + c + d, 10);
    EXPECT_EQ(NetHighscore::parseTourFormatPrizeID("1~2", a, b, c, d), NET_ERROR_BAD_ARGUMENT);
    // Fields missing from an entry read as empty and 0.
    EXPECT_EQ(Feed(scores, "P|app"), 0);
    EXPECT_EQ(scores.getGroupCount(), 0);
    ASSERT_EQ(scores.getEntryCount(), 2);
    EXPECT_EQ(Text(scores.getAppName(1)), "app");
    EXPECT_EQ(scores.getScore(1), 0);

    const int levels[] = {1, 2};
    const int values[] = {-5, 7};
    scores.submit(2, levels, values, 3);
    EXPECT_NE(Body(scores).find(Part("s", "0,7")), std::string::npos);
    scores.abortTransaction();

    NetRank rank("app");
    EXPECT_EQ(Feed(rank, "P|1~5|2~9"), 0);
    EXPECT_EQ(Text(rank.getPrizeID()), "P");
    ASSERT_EQ(rank.getEntryCount(), 2);
    EXPECT_EQ(rank.getLevel(1), 2);
    EXPECT_EQ(rank.getRank(0), 5);
    EXPECT_EQ(rank.getRank(1), 9);
    EXPECT_EQ(rank.getRank(2), NET_ERROR_BAD_ARGUMENT);
    rank.submit(true, 2, levels, values);
    EXPECT_NE(Body(rank).find(Part("s", "1,7")), std::string::npos);
    rank.abortTransaction();
}

TEST_F(Clients, LoginValidateTime) {
    NetLogin login("app");
    EXPECT_EQ(Text(login.getUsername()), "");
    EXPECT_EQ(login.getLastError(), NET_ERROR_NO_RESULT);
    login.submit("ann&x=1", 1234, "");
    const std::string body = Body(login);
    EXPECT_NE(body.find(Part("u", "ann%26x%3d1")), std::string::npos);
    EXPECT_NE(body.find(Part("p", "1234")), std::string::npos);
    EXPECT_EQ(body.find("name=\"nu\""), std::string::npos);
    login.abortTransaction();
    EXPECT_EQ(Feed(login, " ann2 \n"), 0);
    EXPECT_EQ(Text(login.getUsername()), "ann2");

    NetValidate validate("app");
    EXPECT_EQ(validate.submit("", 1, 2), NET_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(validate.getRequestBodyLength(), 0);
    EXPECT_EQ(Feed(validate, "ok"), 0);
    EXPECT_EQ(Text(validate.getValidated()), "ok");

    NetTime time("app");
    EXPECT_EQ(time.getTime(), NET_ERROR_NO_RESULT);
    EXPECT_EQ(Feed(time, "1700000000 seconds"), 0);
    EXPECT_EQ(time.getTime(), 1700000000);
}

TEST_F(Clients, DownloadBeforeAndAfterAResult) {
    NetDownload download(CStrWChar("app"));
    EXPECT_EQ(download.getDownloadLength(), NET_ERROR_NO_RESULT);
    EXPECT_EQ(download.getDownloadData(), nullptr);
    EXPECT_EQ(download.getDownloadAsFile(path("x.bin").c_str()), NET_ERROR_NO_RESULT);
    download.submit("dir/a b.png", true, 12);
    const std::string body = Body(download);
    EXPECT_NE(body.find(Part("f", "dir%2fa%20b.png")), std::string::npos);
    EXPECT_NE(body.find(Part("sz", "1")), std::string::npos);
    EXPECT_NE(body.find(Part("s", "12")), std::string::npos);
    download.abortTransaction();
    download.setLastError(0);
    const std::string bytes = "PNG-bytes";
    download.appendData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    EXPECT_EQ(download.processTransactionResult(), 0);
    EXPECT_EQ(download.getDownloadLength(), 9);
    CByteBuffer* data = download.getDownloadData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data->Begin()), 9), bytes);
    EXPECT_EQ(download.getDownloadAsFile(path("x.bin").c_str()), 0);
    EXPECT_EQ(read("x.bin"), bytes);
}

TEST_F(Clients, TruncatedAndBitFlippedReplies) {
    const struct {
        Client make;
        std::string sample;
    } cases[] = {
        {[] { return std::unique_ptr<NetHttpMemory>(new NetCatalog("app")); }, kCatalog},
        {[] { return std::unique_ptr<NetHttpMemory>(new NetPromote(CStrWChar("app"), "1", true, true)); }, kPromote},
        {[] { return std::unique_ptr<NetHttpMemory>(new NetDatabase("app")); }, "2|1~2~3~4~5~6~7~8~a~b~c~d~e~f~g~h|9~x"},
        {[] { return std::unique_ptr<NetHttpMemory>(new NetHighscore("app")); }, kHighscore},
        {[] { return std::unique_ptr<NetHttpMemory>(new NetRank("app")); }, "P|1~5|2~9"},
        {[] { return std::unique_ptr<NetHttpMemory>(new NetTime("app")); }, "1700000000"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<NetHttpMemory> client = c.make();
        for (size_t n = 0; n < c.sample.size(); ++n) {
            const int result = Feed(*client, c.sample.substr(0, n));
            EXPECT_TRUE(result == 0 || result == NET_ERROR_BAD_REPLY) << c.sample << " cut " << n;
        }
        for (size_t i = 0; i < c.sample.size() * 8; ++i) {
            std::string flipped = c.sample;
            flipped[i / 8] = static_cast<char>(flipped[i / 8] ^ (1 << (i % 8)));
            const int result = Feed(*client, flipped);
            EXPECT_TRUE(result == 0 || result == NET_ERROR_BAD_REPLY) << c.sample << " bit " << i;
        }
    }
}
