// The game's pack as the module reads it: texts the fonts can draw, holding a
// printf conversion only where a screen fills one in; sounds the mixer can play;
// a main configuration whose keys all stand in whole triples with usable values.
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"

#include "platform/media/CMedia.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CBinary.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CUtility.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The mixer's format: 44100 frames a second of two 16-bit samples.
const double kBytesPerSecond = 44100.0 * 4;

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

TEST(GamePack, TextsArePrintableAndFormatOnlyWhereAScreenFillsIn) {
    AppEnvironment env(480, 320);
    DemoPack pack;
    ASSERT_TRUE(pack.ok()) << pack.error();
    // The texts used as printf formats, and the conversions their screens pass.
    const std::map<uint32_t, std::string> formats = {
        {0x21FF030C, "%d%d"},  // awarded achievements, out of all of them
        {0x21FF0214, "%d"},    // the points that clear the trip's level
        {0x21FF01EE, "%d"},    // the last hunt's score
    };
    std::set<uint32_t> formatsSeen;
    for (uint32_t id = 0x21FF0100; id < 0x21FF0600; ++id) {
        const CStrWChar text = CUtility::GetString(id);
        if (text.GetLength() == 0) continue;
        const std::string s(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
        std::string conversions;
        for (size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            // Plain ASCII: every font of the pack has those glyphs.
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << Hex(id) << " has byte " << int(c);
            if (c == '%') conversions += s.substr(i, 2);
        }
        const auto f = formats.find(id);
        EXPECT_EQ(conversions, f == formats.end() ? "" : f->second) << Hex(id) << ": " << s;
        if (f != formats.end()) formatsSeen.insert(id);
    }
    EXPECT_EQ(formatsSeen.size(), formats.size());
}

TEST(GamePack, EverySoundDecodesForTheMixer) {
    AppEnvironment env(480, 320);
    DemoPack pack;
    ASSERT_TRUE(pack.ok()) << pack.error();
    CBigFileReader reader;
    ASSERT_EQ(reader.Open(DEMO_PACK_PATH), 1);
    const std::set<uint32_t> audio = {MIME_AUDIO_OGG, MIME_AUDIO_WAV, MIME_AUDIO_IMA, MIME_AUDIO_BASIC};
    int sounds = 0;
    for (uint32_t id = 1; id < 0x8000; ++id) {
        const uint32_t handle = 0x09000000u | id;
        if (!audio.count(reader.GetMimeKey(static_cast<int>(handle)))) continue;
        ++sounds;
        SCOPED_TRACE(Hex(handle));
        CResource* resource = nullptr;
        ASSERT_EQ(DemoPack::Manager()->CreateResource(handle, &resource), CResource::RESULT_LOADED);
        ASSERT_EQ(resource->GetClassId(), CResourceMedia::kClassId);
        const CMedia& media = *static_cast<CMedia*>(resource->GetData());
        EXPECT_EQ(media.GetMimeKey(), MIME_AUDIO_BASIC);
        EXPECT_GT(media.GetSize(), 0u);
        EXPECT_EQ(media.GetSize() % 4, 0u);
        // Effects last a few seconds at most, the music loops up to 20.
        EXPECT_LE(media.GetSize() / kBytesPerSecond, 20.0);
        DemoPack::Manager()->ReleaseResource(&resource);
    }
    // The stand-in's three, the game's 51 and the logo's jingle.
    EXPECT_EQ(sounds, 55);
}

TEST(GamePack, MainConfigurationHoldsEveryKeyInWholeTriples) {
    AppEnvironment env(480, 320);
    DemoPack pack;
    ASSERT_TRUE(pack.ok()) << pack.error();
    CResource* resource = nullptr;
    ASSERT_EQ(DemoPack::Manager()->CreateResource(0x03000308u, &resource), CResource::RESULT_LOADED);
    ASSERT_EQ(resource->GetClassId(), CResourceBinary::kClassId);
    const CBinary& data = *static_cast<CBinary*>(resource->GetData());
    // The tuning reader's tokens (no quotes in this file): bytes up to 0x20 part them.
    std::vector<std::string> tokens;
    std::string token;
    for (uint32_t i = 0; i <= data.GetSize(); ++i) {
        const unsigned char c = i < data.GetSize() ? data.GetData()[i] : ' ';
        ASSERT_NE(c, '"');
        if (c > 0x20) {
            token += static_cast<char>(c);
        } else if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    }
    DemoPack::Manager()->ReleaseResource(&resource);
    // A word too many or too few (a comment line left in) would shift every pair after it.
    ASSERT_EQ(tokens.size() % 3, 0u);
    std::map<std::string, int> values;
    for (size_t i = 0; i < tokens.size(); i += 3) {
        EXPECT_EQ(tokens[i + 1], "=") << tokens[i];
        EXPECT_TRUE(values.emplace(tokens[i], std::atoi(tokens[i + 2].c_str())).second) << tokens[i] << " twice";
    }
    const auto value = [&](const std::string& key) {
        const auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    };
    EXPECT_GT(value("ACTUAL_GPS_TIME_MS"), 0);
    for (const char* region : {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"}) {
        int previous = 0;
        for (const char* level : {"R", "S", "V", "M"}) {
            const std::string suffix = std::string(region) + "_" + level;
            EXPECT_GT(value("DIFF_MUL_" + suffix), 0) << suffix;
            // A threshold of 0 or less would count as cleared from the start.
            const int points = value("POINTS_TO_UNLOCK_" + suffix);
            EXPECT_GT(points, previous) << suffix;
            previous = points;
        }
    }
    for (const char* key : {"STEADY_REDUCE_WANDER_COEF", "TRIPOD_REDUCE_WANDER_COEF"}) {
        EXPECT_GT(value(key), 0) << key;
        EXPECT_LT(value(key), 100) << key;
    }
    EXPECT_EQ(values.size(), 35u);
}

}  // namespace
