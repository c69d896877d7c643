// The resource manager, the resource types and the factory contract, over packs
// written by mkpack's builder.
#include "support/PackFixture.h"

#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/resource/CResourceManager.h"

#include <string>

namespace {

// Runs a resource manager over a small pack built from this manifest and checks lookup, user
// counts, locales, aliases, named resources and cleanup. The fixture opens the pack with a reader,
// and Init then takes the alias, aggregate and locale tables from its metadata. Create asks for a
// handle and checks the result code, which tells a fresh load from a resource already in the
// table. Tests within the fixture share one manager, so a resource left unreleased changes what
// the next request in that test returns. The last two tests use the resource types and the factory
// without a manager.
const char* const kPack = R"(
    resource 0x03000010 CBinary str="data"
    resource 0x03000011 CBinary str=""
    keyset 0x05000012 0x21FF0001 0x21FF0002
    resource 0x09000013 audio/x-wav hex=52494646_28000000_57415645_666d7420_10000000_0100_0200_44ac0000_10b10200_0400_1000_64617461_04000000_01020304
    aggregate 1 CAggregateResource zlib
    member 1 text/plain str="Hello"
    member 2 text/plain str="Caf\xC3\xA9"
    end
    aggregate 2 CAggregateResource
    member 1 text/plain str="Bonjour"
    end
    aggregate 3 CAggregateResource nokeys
    member 5 text/plain str="keyless"
    end
    locale en English 1
    locale fr "Fran\xC3\xA7ais" 2
    alias 0x03000010
    alias 0x21FF0001
)";

const uint32_t kData = 0x03000010u;
const uint32_t kEmpty = 0x03000011u;
// The handle names a text but not a language: member 1 exists in aggregates 1 and 2, and the
// current locale decides which one is read.
const uint32_t kHello = 0x21FF0001u;
const uint32_t kCafe = 0x21FF0002u;
// Member 5 of aggregate 3, the aggregate that is marked nokeys in the manifest.
const uint32_t kKeyless = 0x20030005u;

std::string Text(CResource* r) {
    auto* s = static_cast<CStrWChar*>(r ? r->GetData() : nullptr);
    return s && s->GetBuffer() ? std::string(s->GetBuffer(), s->GetLength()) : "<none>";
}

class ResourceManagerTest : public PackFixture {
protected:
    // The reader must be open before Init, which reads the metadata through it. A failed ASSERT
    // here leaves Start but not the calling test, which goes on with an unready manager.
    void Start(const std::string& manifest = kPack) {
        ASSERT_EQ(m_reader.Open(MakePack(manifest).c_str()), 1);
        ASSERT_EQ(m_manager.Init(m_reader, CResourceManager::DefaultTableSize,
                                 CResourceManager::DefaultNumOfElementsInInitialAlloc, 1),
                  1);
    }

    // The manager goes first because it holds on to the reader; the fixture's own parts go last.
    // This also runs after a test that stopped early or whose Init failed.
    void TearDown() override {
        m_manager.Destroy();
        m_reader.Close();
        PackFixture::TearDown();
    }

    // A wrong result code is reported without stopping the test, so callers that use the pointer
    // check it for null first. A successful call adds a user that a release must balance.
    CResource* Create(uint32_t handle, int expected) {
        CResource* r = nullptr;
        EXPECT_EQ(m_manager.CreateResource(handle, &r), expected) << std::hex << handle;
        return r;
    }

    // Declared before the manager so that it is destroyed after it.
    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
};

TEST_F(ResourceManagerTest, InitReadsTheMetadata) {
    Start();
    EXPECT_EQ(m_manager.GetAliasCount(), 2u);
    EXPECT_EQ(m_manager.GetAggregateCount(), 3u);
    ASSERT_EQ(m_manager.GetLocaleCount(), 2u);
    EXPECT_STREQ(m_manager.GetLocaleCode(0), "en");
    EXPECT_STREQ(m_manager.GetLocaleCode(1), "fr");
    // Valid indexes are 0 and 1; an index equal to the count gives null.
    EXPECT_EQ(m_manager.GetLocaleCode(2), nullptr);
    EXPECT_STREQ(m_manager.GetLocaleName(0), "English");
    // UTF-8 names become one-byte characters.
    EXPECT_STREQ(m_manager.GetLocaleName(1), "Fran\xE7" "ais");
    EXPECT_EQ(m_manager.GetLocaleName(2), nullptr);
}

TEST_F(ResourceManagerTest, InitFailsWithoutUsableMetadata) {
    {
        // The pack itself opens without metadata; it is Init that refuses it.
        ASSERT_EQ(m_reader.Open(MakePack("metadata off\nresource 1 CBinary str=\"x\"\n", "nometa.big").c_str()), 1);
        EXPECT_EQ(m_manager.Init(m_reader, 500, 33, 1), 0);
    }
    // An alias count far beyond the metadata's bytes.
    std::string bytes = Build(kPack);
    int meta = -1;
    // Searches the directory's four-byte ids for the metadata entry, whose index then leads to its
    // record. If it is missing, meta stays -1 and the ASSERT stops the test before a bad offset is
    // used.
    for (uint32_t i = 0; i < U32(bytes, 20); ++i)
        if (U32(bytes, DirOffset(bytes) + 4 * i) == RESOURCE_METADATA_ID) meta = static_cast<int>(i);
    ASSERT_GE(meta, 0);
    PutU32(bytes, RecordAt(bytes, meta) + 4, 0x10000000u);
    ASSERT_EQ(m_reader.Open(Write(bytes, "badmeta.big").c_str()), 1);
    EXPECT_EQ(m_manager.Init(m_reader, 500, 33, 1), 0);
    // A failed Init must leave nothing half set: no counts and no reader.
    EXPECT_EQ(m_manager.GetAliasCount(), 0u);
    EXPECT_EQ(m_manager.GetLocaleCount(), 0u);
    EXPECT_EQ(m_manager.GetReader(), nullptr);
}

TEST_F(ResourceManagerTest, CountsUsersAndDeletesOnTheLastRelease) {
    Start();
    CResource* first = Create(kData, CResource::RESULT_LOADED);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetClassId(), CResourceBinary::kClassId);
    auto* bytes = static_cast<CBinary*>(first->GetData());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetSize()), "data");
    EXPECT_EQ(first->GetCount(), 1u);

    // A second request returns the same object and adds a user, giving count 2.
    EXPECT_EQ(Create(kData, CResource::RESULT_PRESENT), first);
    EXPECT_EQ(first->GetCount(), 2u);
    CResource* got = nullptr;
    // GetResource only looks the resource up: the count stays 2, so the pointer it hands out is
    // not to be released.
    EXPECT_EQ(m_manager.GetResource(kData, &got), 1);
    EXPECT_EQ(got, first);
    EXPECT_EQ(first->GetCount(), 2u);

    EXPECT_EQ(m_manager.ReleaseResource(kData), 1);
    EXPECT_EQ(m_manager.GetResource(kData, &got), 1);
    EXPECT_EQ(first->GetCount(), 1u);
    // Releasing through a pointer also sets that pointer to null. This was the last user, so the
    // object is deleted and first and got must not be used afterwards.
    CResource* held = first;
    EXPECT_EQ(m_manager.ReleaseResource(&held), 1);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(m_manager.GetResource(kData, &got), 0);
    EXPECT_EQ(got, nullptr);
    // Releasing a handle that is no longer in the table reports 0.
    EXPECT_EQ(m_manager.ReleaseResource(kData), 0);
}

TEST_F(ResourceManagerTest, TextsComeFromTheCurrentLocale) {
    Start();
    EXPECT_EQ(Text(Create(kHello, CResource::RESULT_LOADED)), "Hello");
    EXPECT_EQ(Text(Create(kCafe, CResource::RESULT_LOADED)), "Caf\xE9");
    // The English text has to leave the table first. While it is there, a request for the same
    // handle returns it as present, whatever the locale.
    EXPECT_EQ(m_manager.ReleaseResource(kHello), 1);
    m_manager.SetLocale(1);
    EXPECT_EQ(Text(Create(kHello, CResource::RESULT_LOADED)), "Bonjour");
    // The French aggregate has no second text.
    EXPECT_EQ(m_manager.ReleaseResource(kCafe), 1);
    Create(kCafe, CResource::RESULT_FAILED);
    // A locale beyond the table selects nothing.
    m_manager.SetLocale(2);
    EXPECT_EQ(m_manager.ReleaseResource(kHello), 1);
    Create(kHello, CResource::RESULT_FAILED);
}

TEST_F(ResourceManagerTest, TestLocalisationShowsHandlesOfTextsNotYetLoaded) {
    Start();
    Create(kHello, CResource::RESULT_LOADED);
    m_manager.SetTestLocalisation(true);
    // The table is searched before a placeholder is made, so a text loaded earlier keeps its real
    // content.
    EXPECT_EQ(Text(Create(kHello, CResource::RESULT_PRESENT)), "Hello");
    CResource* placeholder = Create(kCafe, CResource::RESULT_LOADED);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetClassId(), CResourceStrWChar::kClassId);
    // The text shows the handle itself.
    EXPECT_EQ(Text(placeholder), "0x21ff0002");
    // Also a text the pack does not hold.
    EXPECT_NE(Create(0x21FF0077u, CResource::RESULT_LOADED), nullptr);
    // Only texts: other members still need their key.
    Create(kKeyless, CResource::RESULT_FAILED);
}

TEST_F(ResourceManagerTest, MetaAliasesStandForTheHandleTheyName) {
    Start();
    // The low digits are the index into the alias table: 0 is the manifest's first alias, kData,
    // and 1 is the second, kHello.
    const uint32_t aliasOfData = 0x06010000u;
    CResource* viaAlias = Create(aliasOfData, CResource::RESULT_LOADED);
    ASSERT_NE(viaAlias, nullptr);
    // The alias is replaced by its target before the table is searched, so both handles share one
    // object and one count.
    EXPECT_EQ(viaAlias->GetHandle(), kData);
    EXPECT_EQ(Create(kData, CResource::RESULT_PRESENT), viaAlias);
    EXPECT_EQ(Text(Create(0x06010001u, CResource::RESULT_LOADED)), "Hello");
    // The top bit marks a handle made from a name. The other bits equal those of the first alias,
    // but the handle must come back unchanged.
    EXPECT_EQ(m_manager.PossiblyModifyHandleIfMetaAlias(0x86010000u), 0x86010000u);  // a name handle

    EXPECT_EQ(m_manager.ReleaseResource(aliasOfData), 1);
    EXPECT_EQ(viaAlias->GetCount(), 1u);
    // Two users were added, one through the alias and one directly. Both can be released through
    // the alias, and the second release deletes the object.
    EXPECT_EQ(m_manager.ReleaseResource(aliasOfData), 1);
    CResource* got = nullptr;
    EXPECT_EQ(m_manager.GetResource(kData, &got), 0);

    // At or beyond the alias count.
    Create(0x06010002u, CResource::RESULT_FAILED);
    EXPECT_EQ(m_manager.GetResource(0x06010002u, &got), 0);
    // A paletted image needs three entries from its id on.
    Create(0x06000001u, CResource::RESULT_FAILED);
}

TEST_F(ResourceManagerTest, ListsAndMissingResources) {
    Start();
    // Handle lists end with a zero. The empty resource makes the whole call report 0, yet kData,
    // loaded before it, stays in the table with one user.
    const unsigned mixed[] = {kData, kEmpty, 0};
    EXPECT_EQ(m_manager.CreateResources(mixed), 0);
    CResource* data = nullptr;
    ASSERT_EQ(m_manager.GetResource(kData, &data), 1);
    // A record without data fails to load and leaves no trace.
    CResource* got = nullptr;
    EXPECT_EQ(m_manager.GetResource(kEmpty, &got), 0);
    const unsigned good[] = {kData, kHello, 0};
    EXPECT_EQ(m_manager.CreateResources(good), 1);
    // A null list counts as an empty one and succeeds. The cast picks the overload, since a bare
    // nullptr would fit more than one.
    EXPECT_EQ(m_manager.CreateResources(static_cast<const unsigned*>(nullptr)), 1);
    EXPECT_EQ(data->GetCount(), 2u);

    EXPECT_EQ(m_manager.ReleaseResources(good), 1);
    EXPECT_EQ(data->GetCount(), 1u);
    EXPECT_EQ(m_manager.ReleaseResource(0x03000099u), 0);
    // Destroying a missing resource succeeds, while releasing one does not.
    EXPECT_EQ(m_manager.DestroyResource(0x03000099u), 1);
    // Destroying ignores the count.
    Create(kData, CResource::RESULT_PRESENT);
    EXPECT_EQ(m_manager.DestroyResource(kData), 1);
    EXPECT_EQ(m_manager.GetResource(kData, &got), 0);
    // Not in the pack at all, and an unknown MIME key.
    Create(0x03000099u, CResource::RESULT_FAILED);
    Create(0, CResource::RESULT_FAILED);
}

TEST_F(ResourceManagerTest, MembersWithoutKeysNeedTheCallersData) {
    Start();
    Create(kKeyless, CResource::RESULT_FAILED);
    const unsigned char text[] = {'g', 'i', 'v', 'e', 'n'};
    CArrayInputStream in;
    in.Open(text, sizeof text);
    // The fields are the MIME key, the data stream and the handle. The aggregate stores no key for
    // this member, so the manager can choose its type only when the caller names one.
    const CResourceManager::CreationInfoHnd info = {0xF686AADCu, &in, kKeyless};
    CResource* r = nullptr;
    EXPECT_EQ(m_manager.CreateResource(info, &r), CResource::RESULT_LOADED);
    EXPECT_EQ(Text(r), "given");
}

TEST_F(ResourceManagerTest, NamedResources) {
    Start();
    const unsigned char text[] = {'h', 'i'};
    CArrayInputStream in;
    in.Open(text, sizeof text);
    // The entry with a null name ends the list.
    const CResourceManager::CreationInfoStr infos[] = {
        {0xF686AADCu, &in, "greeting"}, {0x374F8659u, nullptr, "scratch"}, {0, nullptr, nullptr}};
    EXPECT_EQ(m_manager.CreateResources(infos), 1);
    CResource* r = nullptr;
    ASSERT_EQ(m_manager.GetResource("greeting", &r), 1);
    EXPECT_EQ(Text(r), "hi");
    // The name is turned into a handle with the top bit set, which keeps it apart from the pack
    // handles used here.
    EXPECT_EQ(r->GetHandle(), CResourceManager::NameHandle("greeting"));
    EXPECT_TRUE(r->GetHandle() & 0x80000000u);
    // Without data: created empty, to be filled by its user.
    ASSERT_EQ(m_manager.GetResource("scratch", &r), 1);
    ASSERT_NE(r->GetData(), nullptr);
    EXPECT_EQ(static_cast<CBinary*>(r->GetData())->GetSize(), 0u);
    EXPECT_EQ(m_manager.ReleaseResource("greeting"), 1);
    EXPECT_EQ(m_manager.GetResource("greeting", &r), 0);
    EXPECT_EQ(m_manager.DestroyResource("scratch"), 1);
    EXPECT_EQ(m_manager.GetResource("scratch", &r), 0);
}

TEST_F(ResourceManagerTest, KeySetAndSoundTypes) {
    Start();
    CResource* keys = Create(0x05000012u, CResource::RESULT_LOADED);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetClassId(), CResourceKeyset::kClassId);
    auto* set = static_cast<CKeysetResource*>(keys->GetData());
    EXPECT_EQ(set->GetCount(), 2u);
    // Keys are indexed from 0, so 1 is the second key of the manifest's keyset.
    EXPECT_EQ(set->GetKey(1), kCafe);
    CResource* sound = Create(0x09000013u, CResource::RESULT_LOADED);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetClassId(), CResourceMedia::kClassId);
    // A stereo 16-bit WAV of one frame: the sound's four data bytes.
    EXPECT_EQ(sound->GetSize(), sizeof(CMedia) + 4);
}

TEST_F(ResourceManagerTest, ClientBuiltResourcesAndOwnership) {
    Start();
    // A resource built by the client finds its manager through the application, so this must be
    // set before Create.
    m_pApp->m_pResourceManager = &m_manager;
    CResourceBinary* own = new CResourceBinary();
    const unsigned char bytes[] = {1, 2, 3};
    CArrayInputStream in;
    in.Open(bytes, sizeof bytes);
    EXPECT_EQ(own->Create(CResourceManager::NameHandle("own"), &in, 0), CResource::RESULT_LOADED);
    EXPECT_EQ(own->GetOwner(), &m_manager);
    // Create has already entered the resource in the table, so adding it again is refused.
    EXPECT_EQ(m_manager.AddResource(*own), 0);
    // Deleting a resource takes it out of its manager's table.
    delete own;
    CResource* r = nullptr;
    EXPECT_EQ(m_manager.GetResource("own", &r), 0);
    // Cleared so that the next Create finds no manager.
    m_pApp->m_pResourceManager = nullptr;

    // Without a manager to take it, the client's resource is emptied again.
    CResourceBinary lone;
    // Opened again because the first Create has read the stream to its end.
    in.Open(bytes, sizeof bytes);
    EXPECT_EQ(lone.Create(7, &in, 0), CResource::RESULT_FAILED);
    EXPECT_EQ(lone.GetData(), nullptr);

    // Resources still held when the manager goes are deleted with it (the leak
    // checker watches this one).
    Create(kData, CResource::RESULT_LOADED);
    Create(kHello, CResource::RESULT_LOADED);
    // Both resources still have a user, and are deleted all the same.
    EXPECT_EQ(m_manager.DestroyResources(), 1);
    EXPECT_EQ(m_manager.GetResource(kData, &r), 0);
    // The manager stays usable: the result is loaded, not present, which proves that the old
    // object left the table. This one is left for TearDown.
    Create(kData, CResource::RESULT_LOADED);
}

// ---------------------------------------------------------------------------
// The types and the factory without a manager.

TEST(ResourceTypesTest, EmptyLoadedAndFailedWrappers) {
    CResourceStrWChar text;
    // Without a stream the wrapper makes an empty object. That result differs from a failure: the
    // resource counts as loaded and has data.
    EXPECT_EQ(text.CreateInternal(5, nullptr, 0xF686AADCu), CResource::RESULT_EMPTY);
    EXPECT_TRUE(text.IsLoaded());
    ASSERT_NE(text.GetData(), nullptr);
    EXPECT_EQ(text.GetSize(), 4u);  // an empty string: length 0 plus 4

    CResourceKeyset keys;
    CArrayInputStream truncated;
    // Three bytes are too few for even one four-byte key. The failed load must leave no partial
    // keyset behind: no data, size 0 and not loaded.
    const unsigned char bad[] = {5, 0, 1};
    truncated.Open(bad, sizeof bad);
    EXPECT_EQ(keys.CreateInternal(6, &truncated, 0x69E5D35Cu), CResource::RESULT_FAILED);
    EXPECT_EQ(keys.GetData(), nullptr);
    EXPECT_EQ(keys.GetSize(), 0u);
    EXPECT_FALSE(keys.IsLoaded());

    CResourceAggregate agg;
    EXPECT_EQ(agg.GetSize(), 0u);
    // Ordering goes by priority. Two fresh resources have the same one, so neither is less than
    // the other.
    EXPECT_FALSE(text < agg);
    EXPECT_FALSE(agg < text);
    agg.m_priority = 5;
    EXPECT_TRUE(agg < text);
    // Resetting restores the default priority, undoing the 5 set above.
    agg.ResetMembers();
    EXPECT_EQ(agg.m_priority, CResource::kDefaultPriority);
}

TEST(ResourceTypesTest, FactoryMapsThePlatformKeys) {
    // Several keys share a class. The last two rows expect no resource, which the comparison below
    // treats as class id 0.
    const struct {
        uint32_t key;
        uint32_t classId;
    } cases[] = {
        {0x027B32F1u, CResourceMedia::kClassId},    {0xFD8A7754u, CResourceMedia::kClassId},
        {0x32FD99E1u, CResourceMedia::kClassId},    {0x374F8659u, CResourceBinary::kClassId},
        {0xF4E02223u, CResourceBinary::kClassId},   {0x43735EB4u, CResourceStrWChar::kClassId},
        {0xF686AADCu, CResourceStrWChar::kClassId}, {0x521B2402u, CResourceAggregate::kClassId},
        {0x69E4C505u, CResourceAggregate::kClassId}, {0x69E5D35Cu, CResourceKeyset::kClassId},
        {0u, 0u},                                    {0x7CD69754u, 0u},
    };
    for (const auto& c : cases) {
        // The caller owns the new object. It starts with no handle, no data and no users, so plain
        // delete ends it, and deleting null does nothing.
        CResource* r = CResourceFactory::CreateResource(c.key);
        EXPECT_EQ(r ? r->GetClassId() : 0u, c.classId) << std::hex << c.key;
        if (r) {
            EXPECT_EQ(r->GetHandle(), 0u);
            EXPECT_FALSE(r->IsLoaded());
            EXPECT_EQ(r->GetCount(), 0u);
        }
        delete r;
    }
}

}  // namespace
