// The services' whole-file rewrites under SIGKILL: a child rewrites the store
// with the user id, or trims the records file, over and over and is killed at
// random moments; every time the file that is left loads and is the old or the
// new one.
#include "net/NetStatistic.h"
#include "net/SharedStore.h"

#include "NetFixture.h"
#include "support/KillLoop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Rewrites : public NetFixture {};

}  // namespace

TEST_F(Rewrites, StoreWithTheUserIdIsNeverTorn) {
    // A large record beside the id, so that a rewrite takes long enough for kills
    // to land inside it.
    SharedStore* store = SharedStore::getInstance();
    const std::string pad(128 * 1024, 'p');
    ASSERT_EQ(store->setValue("PAD", reinterpret_cast<const unsigned char*>(pad.data()), static_cast<int>(pad.size())),
              0);
    ASSERT_EQ(store->setUserID(1000), 0);
    const std::string withA = read(SHAREDSTORE_FILENAME);
    ASSERT_EQ(store->setUserID(2000), 0);
    const std::string withB = read(SHAREDSTORE_FILENAME);
    ASSERT_EQ(store->setUserID(1000), 0);

    int sawA = 0, sawB = 0;
    KillDuringRewrites([&](int n) { store->setUserID(n % 2 ? 2000 : 1000); },
                       [&](int run) {
                           const std::string now = read(SHAREDSTORE_FILENAME);
                           ASSERT_TRUE(now == withA || now == withB) << "run " << run << ": " << now.size() << " bytes";
                           const int id = CStrUtil::ParseInt(store->getValue("USERID", true), 0);
                           EXPECT_EQ(id, now == withA ? 1000 : 2000);
                           (now == withA ? sawA : sawB)++;
                       });
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

TEST_F(Rewrites, RecordsFileIsNeverTorn) {
    // Each trim leaves records it must keep (ones that cannot be sent), large
    // enough that the rewrite takes a while; the two contents differ throughout.
    const std::string a = "|a~" + std::string(96 * 1024, 'a') + "\xC3\xA9~1";
    const std::string b = "|b~" + std::string(64 * 1024, 'b') + "\xC3\xA9~2";
    write(STATISTICS_FILENAME, a);
    NetStatistic* reporter = NetStatistic::getInstance();
    auto trimTo = [&](int n) {
        const std::string& kept = n % 2 ? b : a;
        NetStatisticsUpload upload;
        // An upload that carried everything the file held.
        upload.end = static_cast<int64_t>(n) << 32;
        upload.unsent.Reserve(static_cast<int>(kept.size()), 0);
        std::memcpy(upload.unsent.Begin(), kept.data(), kept.size());
        upload.unsentLength = static_cast<int32_t>(kept.size());
        reporter->setTransactionComplete(upload);
    };

    int sawA = 0, sawB = 0;
    KillDuringRewrites(trimTo, [&](int run) {
        const std::string now = read(STATISTICS_FILENAME);
        ASSERT_TRUE(now == a || now == b) << "run " << run << ": " << now.size() << " bytes";
        CStrWChar text;
        EXPECT_EQ(ReadUTF8File(path(STATISTICS_FILENAME).c_str(), text), 0);
        EXPECT_EQ(text.GetLength(), static_cast<int>(now.size()) - 1);
        (now == a ? sawA : sawB)++;
    });
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}
