// The resource bank over a pack made by mkpack's builder: twelve keys load in
// three updates (5, 5, 2) with one statistics submit, an empty bank is done at
// its first update, a failed or missing bank shows 100 %, a second Create gives
// back what the first loaded, a bank of an array of keys, and the magnification
// filter each image of a bank is made with.
#include "FrontendStage.h"

#include "game/CResBank.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "net/NetStatistic.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace frontend_test;

class ResBank : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        // The reporter writes each record into its file in the data folder at once.
        NetStatistic* reporter = NetStatistic::getInstance();
        ASSERT_NE(reporter, nullptr);
        reporter->setCachingEnable(0);
    }
    void TearDown() override {
        if (CSingleton* reporter = CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC))
            delete static_cast<NetStatistic*>(reporter);
    }
    // Submits so far: each records the music and sound switches.
    int Submits() const {
        const std::string records = stage.data.read(STATISTICS_FILENAME);
        int n = 0;
        for (size_t at = records.find("|music~"); at != std::string::npos; at = records.find("|music~", at + 1)) ++n;
        return n;
    }
    static int Holders(uint32_t id) {
        CResource* r = nullptr;
        return OpenPack::Manager()->GetResource(id, &r) && r ? static_cast<int>(r->GetCount()) : 0;
    }

    FrontendStage stage;
};

}  // namespace

TEST_F(ResBank, TwelveKeysLoadInThreeUpdatesAndSubmitOnce) {
    CResBank bank;
    bank.Create(kTwelveBank);
    ASSERT_EQ(bank.GetState(), CResBank::RESBANK_STATE_LOADING);
    EXPECT_EQ(bank.GetCount(), 12u);
    EXPECT_EQ(bank.GetProgressPercent(), 0);
    const struct {
        uint32_t idx;
        int percent, state, submits;
    } updates[] = {{5, 41, CResBank::RESBANK_STATE_LOADING, 0},
                   {10, 83, CResBank::RESBANK_STATE_LOADING, 0},
                   {12, 100, CResBank::RESBANK_STATE_DONE, 1},
                   {12, 100, CResBank::RESBANK_STATE_DONE, 1}};
    for (const auto& u : updates) {
        bank.HandleUpdate(16);
        EXPECT_EQ(bank.GetIdx(), u.idx);
        EXPECT_EQ(bank.GetProgressPercent(), u.percent);
        EXPECT_EQ(bank.GetState(), u.state);
        EXPECT_EQ(Submits(), u.submits);
    }
    for (int i = 0; i < kBankTexts; ++i) EXPECT_EQ(Holders(kFirstBankText + i), 1) << i;
    bank.Release();
    EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_EMPTY);
    for (int i = 0; i < kBankTexts; ++i) EXPECT_EQ(Holders(kFirstBankText + i), 0) << i;
    EXPECT_EQ(Holders(kTwelveBank), 0);
}

TEST_F(ResBank, AnEmptyBankIsDoneAtOnceAndAFailedOneShowsAHundred) {
    CResBank empty;
    empty.Create(kEmptyBank);
    EXPECT_EQ(empty.GetProgressPercent(), 100);
    empty.HandleUpdate(16);
    EXPECT_EQ(empty.GetState(), CResBank::RESBANK_STATE_DONE);
    EXPECT_EQ(Submits(), 1);

    // The third key names nothing: two loaded, then failed, and no submit.
    CResBank broken;
    broken.Create(kBrokenBank);
    broken.HandleUpdate(16);
    EXPECT_EQ(broken.GetState(), CResBank::RESBANK_STATE_FAILED);
    EXPECT_EQ(broken.GetIdx(), 2u);
    EXPECT_EQ(broken.GetProgressPercent(), 100);
    EXPECT_EQ(Holders(kFirstBankText + 1), 1);
    broken.HandleUpdate(16);
    EXPECT_EQ(broken.GetIdx(), 2u);
    EXPECT_EQ(Submits(), 1);
    broken.Release();
    EXPECT_EQ(Holders(kFirstBankText), 0);
    EXPECT_EQ(Holders(kFirstBankText + 1), 0);

    // No key set under the id, or something else: failed, nothing held.
    for (uint32_t id : {0x05000299u, kNotABank}) {
        CResBank bank;
        bank.Create(id);
        EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_FAILED);
        EXPECT_EQ(bank.GetProgressPercent(), 100);
        EXPECT_EQ(Holders(id), 0);
    }
}

TEST_F(ResBank, ASecondCreateGivesBackWhatTheFirstLoaded) {
    CResBank bank;
    bank.Create(kTwelveBank);
    for (int i = 0; i < 3; ++i) bank.HandleUpdate(16);
    ASSERT_EQ(Holders(kFirstBankText + 11), 1);
    bank.Create(kEmptyBank);
    for (int i = 0; i < kBankTexts; ++i) EXPECT_EQ(Holders(kFirstBankText + i), 0) << i;
    EXPECT_EQ(Holders(kTwelveBank), 0);
    EXPECT_EQ(bank.GetBankId(), kEmptyBank);

    // A bank of keys the caller lists.
    const uint32_t keys[] = {kFirstBankText + 3, kFirstBankText + 4, kFirstBankText + 5};
    bank.Create(keys, 3);
    EXPECT_EQ(bank.GetBankId(), 0u);
    EXPECT_EQ(Holders(kEmptyBank), 0);
    bank.HandleUpdate(16);
    EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_DONE);
    EXPECT_EQ(Holders(kFirstBankText + 4), 1);
    bank.Create(keys, 0x10000);  // more than a key set counts
    EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_FAILED);
    EXPECT_EQ(Holders(kFirstBankText + 4), 0);
}

TEST_F(ResBank, FrameImagesAreMagnifiedNearestAndAllOthersLinearly) {
    CResBank bank;
    bank.Create(kImageBank);
    bank.HandleUpdate(16);
    ASSERT_EQ(bank.GetState(), CResBank::RESBANK_STATE_DONE);
    const struct {
        uint32_t id;
        uint32_t filter;
    } images[] = {{777, GL_NEAREST}, {1500, GL_LINEAR}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.id);
        CResource* r = nullptr;
        ASSERT_TRUE(OpenPack::Manager()->GetResource(image.id, &r));
        EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(r->GetData())->GetMagFilter(), image.filter);
    }
    // What is loaded next takes the default again.
    EXPECT_EQ(CRenderSurface_OGLES_Texture::magFilter, static_cast<uint32_t>(GL_NEAREST));
    EXPECT_TRUE(CResBank::IsNearestFilterId(1317));
    EXPECT_FALSE(CResBank::IsNearestFilterId(1204));
}
