// The game's 2D art as the module loads it from the pack: every picture a texture
// surface, the application-wide bank made of pictures only, and the sizes the
// screens lay the pieces out by.
#include "game/data/GameResources.h"
#include "support/DemoPack.h"
#include "support/Renderer2dFixture.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CKeysetResource.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const uint32_t kRenderSurfaceKey = 0xE179F4BE;
const uint32_t kApplicationBank = 0x05000100;

struct Size {
    unsigned w = 0, h = 0;
};

class GameArt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_env.ok());
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        CBigFileReader reader;
        ASSERT_EQ(reader.Open(DEMO_PACK_PATH), 1);
        // Every render-surface record of the pack, loaded as the screens load it.
        for (uint32_t id = 1; id < 0x8000; ++id) {
            if (reader.GetMimeKey(static_cast<int>(id)) != kRenderSurfaceKey) continue;
            CResource* resource = nullptr;
            const int result = DemoPack::Manager()->CreateResource(id, &resource);
            if (result != CResource::RESULT_LOADED || !resource) {
                m_refused.push_back(id);
                continue;
            }
            ICRenderSurface* surface = static_cast<ICRenderSurface*>(resource->GetData());
            Size size;
            if (surface) surface->GetWidthAndHeight(size.w, size.h);
            m_sizes[id] = size;
            DemoPack::Manager()->ReleaseResource(&resource);
        }
    }

    Size Of(uint32_t id) const {
        const auto it = m_sizes.find(id);
        return it == m_sizes.end() ? Size() : it->second;
    }

    Renderer2dEnvironment m_env{480, 320};
    DemoPack m_pack;
    std::map<uint32_t, Size> m_sizes;
    std::vector<uint32_t> m_refused;
};

TEST_F(GameArt, EveryPictureLoadsAsATexture) {
    EXPECT_TRUE(m_refused.empty()) << "first refused: " << (m_refused.empty() ? 0 : m_refused[0]);
    for (const auto& s : m_sizes) {
        EXPECT_GT(s.second.w, 0u) << s.first;
        EXPECT_GT(s.second.h, 0u) << s.first;
    }
    // At least the five fonts' glyph images, the test picture and the game's 169 pictures.
    EXPECT_GE(m_sizes.size(), 175u);
}

TEST_F(GameArt, TheApplicationBankHoldsPicturesOnly) {
    CResource* resource = nullptr;
    ASSERT_EQ(DemoPack::Manager()->CreateResource(kApplicationBank, &resource), CResource::RESULT_LOADED);
    const CKeysetResource& bank = *static_cast<CKeysetResource*>(resource->GetData());
    EXPECT_EQ(bank.GetCount(), 64u);
    for (uint32_t i = 0; i < bank.GetCount(); ++i) EXPECT_EQ(m_sizes.count(bank.GetKey(i)), 1u) << bank.GetKey(i);
    // The menu frame and the widgets every screen draws are in it.
    std::map<uint32_t, int> in;
    for (uint32_t i = 0; i < bank.GetCount(); ++i) ++in[bank.GetKey(i)];
    for (uint32_t id : {712u, 365u, 461u, 779u, 1317u, 531u, 792u, 1029u, 1204u, 1359u, 1063u, 785u, 412u, 769u,
                        1344u, 1150u, 1340u, 440u, 436u, 580u, 909u, 1111u, 1180u, 1023u, 838u, 992u})
        EXPECT_EQ(in[id], 1) << id;
    DemoPack::Manager()->ReleaseResource(&resource);
}

TEST_F(GameArt, PiecesThatMeetHaveMatchingSides) {
    // The frame: corners of one size, the edges as thick as the corners.
    const Size corner = Of(1317);
    for (uint32_t id : {531u, 792u, 1029u}) {
        EXPECT_EQ(Of(id).w, corner.w) << id;
        EXPECT_EQ(Of(id).h, corner.h) << id;
    }
    EXPECT_EQ(Of(712).h, corner.h);
    EXPECT_EQ(Of(365).h, corner.h);
    EXPECT_EQ(Of(461).w, corner.w);
    EXPECT_EQ(Of(779).w, corner.w);
    // A widget screen's widgets reach 4 px into the frame.
    EXPECT_GE(corner.w, 4u);
    // The thin border likewise.
    const Size bc = Of(769);
    for (uint32_t id : {1344u, 1150u, 1340u}) {
        EXPECT_EQ(Of(id).w, bc.w) << id;
        EXPECT_EQ(Of(id).h, bc.h) << id;
    }
    EXPECT_EQ(Of(1359).h, bc.h);
    EXPECT_EQ(Of(1063).h, bc.h);
    EXPECT_EQ(Of(785).w, bc.w);
    EXPECT_EQ(Of(412).w, bc.w);
    // Button caps and middle of one height, inside the 33 px button from 2 px
    // below the text's top (font 3, 17 px, centred by margins of 8).
    EXPECT_EQ(Of(436).h, Of(440).h);
    EXPECT_EQ(Of(580).h, Of(440).h);
    EXPECT_EQ(Of(436).w, Of(440).w);
    EXPECT_LE(8u + 2u + Of(440).h, 33u);
    // The highlight line: the right end is placed by the left end's width.
    EXPECT_EQ(Of(1111).w, Of(909).w);
    EXPECT_EQ(Of(1111).h, Of(909).h);
    EXPECT_EQ(Of(1180).h, Of(909).h);
    // Selector circles of one size per style.
    EXPECT_EQ(Of(1056).w, Of(684).w);
    EXPECT_EQ(Of(1201).w, Of(1331).w);
}

TEST_F(GameArt, PicturesFitWhereTheScreensPutThem) {
    // The splash and the loading screen's picture cover the 480 x 320 screen.
    for (uint32_t id : {469u, 884u}) {
        EXPECT_EQ(Of(id).w, 480u) << id;
        EXPECT_EQ(Of(id).h, 320u) << id;
    }
    // The logo shows 97, then 129 px, then all of itself.
    EXPECT_GT(Of(530).w, 129u);
    EXPECT_LE(Of(530).w, 480u);
    // The badge holds a region picture at (41, 35) above a difficulty picture at (41, 107).
    const Size badge = Of(1345);
    for (uint32_t region : {1358u, 1088u, 1210u, 569u}) {
        EXPECT_LE(41 + Of(region).w, badge.w) << region;
        EXPECT_LE(35 + Of(region).h, 107u) << region;
    }
    for (uint32_t level : {1075u, 1074u, 1073u, 1072u}) {
        EXPECT_LE(41 + Of(level).w, badge.w) << level;
        EXPECT_LE(107 + Of(level).h, badge.h) << level;
    }
    // The main menu's icon strip at (349, 269) lies under both icon areas, which
    // end at (463, 308).
    EXPECT_GE(349 + Of(699).w, 463u);
    EXPECT_GE(269 + Of(699).h, 308u);
    // A carousel element of the set-up screens (290 px wide) is 298 px less two
    // arrow areas of the arrow's width and 40 px.
    const unsigned element = 298 - 2 * (Of(1224).w + 40);
    for (uint32_t id : {1358u, 1075u, 1085u, 756u, 1219u, 791u}) EXPECT_LE(Of(id).w, element) << id;
    // The equipment list shows an item's picture or its locked one in the same
    // place: each pair of one size.
    for (const auto& pair : GameResources::CRK_EQUIPMENT_IMAGE_RESOURCES) {
        EXPECT_GT(Of(pair[0]).w, 0u) << pair[0];
        EXPECT_EQ(Of(pair[0]).w, Of(pair[1]).w) << pair[0];
        EXPECT_EQ(Of(pair[0]).h, Of(pair[1]).h) << pair[0];
    }
}

TEST_F(GameArt, TheAimFitsWhereTheCursorsDrawIt) {
    // The scope's view covers the screen; the aim cursor centres its cross and
    // mark on its points by drawing each at the point less 50 px.
    for (uint32_t id : {1372u, 735u, 694u, 388u}) {
        EXPECT_EQ(Of(id).w, 480u) << id;
        EXPECT_EQ(Of(id).h, 320u) << id;
    }
    for (uint32_t id : {352u, 723u, 606u, 381u, 444u, 443u, 497u, 732u}) {
        EXPECT_EQ(Of(id).w, 100u) << id;
        EXPECT_EQ(Of(id).h, 100u) << id;
    }
    // The zoom ring's pieces stand on its 21 px band (the grips and the index,
    // 140 px out) and just outside it (the arrows, 158 px out).
    for (uint32_t id : {679u, 799u, 470u}) {
        EXPECT_GT(Of(id).w, 0u) << id;
        EXPECT_LE(Of(id).h, 21u) << id;
    }
}

}  // namespace
