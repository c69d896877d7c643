// The services' data files, the shared store and the service identifiers, on
// real files in a temporary data folder.
#include "net/File.h"
#include "net/SharedStore.h"

#include "platform/io/CByteBuffer.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"

#include "NetFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file manager that reports little free space.
class TightFileMgr : public CFileMgr_Android {
public:
    int GetFreeDiskSpace() override { return m_free; }
    int m_free = 1000;
};

std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

std::string Record(const std::string& key, const std::string& value) {
    return Le32(static_cast<uint32_t>(key.size())) + key + Le32(static_cast<uint32_t>(value.size())) + value;
}

class DataFiles : public NetFixture {
protected:
    CStrWChar Path(const std::string& name) { return CStrWChar(path(name).c_str()); }
};

}  // namespace

TEST_F(DataFiles, OpenReadAppend) {
    EXPECT_EQ(Text(getApplicationDataPath()), m_dir.path() + "/");
    File file;
    EXPECT_EQ(file.read(nullptr, 1), FILE_ERROR_OPEN);
    EXPECT_EQ(file.append("x", 1), FILE_ERROR_OPEN);
    EXPECT_EQ(file.open(Path("missing.dat"), File::MODE_READ), FILE_ERROR_OPEN);
    EXPECT_EQ(file.open(Path("missing.dat"), File::MODE_APPEND), 0);
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.open(Path("new.dat"), File::MODE_CREATE), 0);
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(file.append("12345", 5), 0);
    EXPECT_EQ(file.append("abcdefghij", 10), 0);
    EXPECT_EQ(file.getSize(), 15);
    EXPECT_EQ(file.append("", 0), 0);
    EXPECT_EQ(file.open(Path("new.dat"), File::MODE_READ), 0);
    EXPECT_EQ(file.getSize(), 15);
    char buffer[16] = {0};
    EXPECT_EQ(file.read(buffer, 5), 0);
    EXPECT_EQ(std::string(buffer, 5), "12345");
    // A read of more than the file holds is not a success.
    EXPECT_EQ(file.read(buffer, 16), FILE_ERROR_OPEN);
    file.close();
    EXPECT_EQ(file.getSize(), 0);
    EXPECT_EQ(read("new.dat"), "12345abcdefghij");
    EXPECT_EQ(file.open(Path("nofolder/x.dat"), File::MODE_CREATE), FILE_ERROR_CREATE);
}

TEST_F(DataFiles, WholeFiles) {
    CByteBuffer buffer;
    int size = 5;
    EXPECT_EQ(readFile(Path("none.dat"), buffer, size), FILE_ERROR_OPEN);
    EXPECT_EQ(size, 0);
    write("empty.dat", "");
    size = 5;
    EXPECT_EQ(readFile(Path("empty.dat"), buffer, size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(buffer.Begin(), nullptr);
    EXPECT_EQ(writeFile(Path("w.dat"), "hello", 5), 0);
    EXPECT_EQ(readFile(Path("w.dat"), buffer, size), 0);
    ASSERT_EQ(size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Begin()), 5), "hello");
    EXPECT_EQ(writeFile(Path("w.dat"), nullptr, 0), 0);
    EXPECT_EQ(read("w.dat"), "");
    EXPECT_TRUE(fileExists(Path("w.dat")));
    EXPECT_FALSE(fileExists(Path("none.dat")));

    write("a.dat", "A");
    write("b.dat", "B");
    EXPECT_EQ(renameFile(Path("a.dat"), Path("b.dat")), 0);
    EXPECT_EQ(read("b.dat"), "A");
    EXPECT_FALSE(exists("a.dat"));
    EXPECT_EQ(renameFile(Path("a.dat"), Path("c.dat")), FILE_ERROR_OPEN);
}

TEST_F(DataFiles, LittleFreeSpace) {
    TightFileMgr* mgr = new TightFileMgr();
    m_pApp->m_pFileMgr = mgr;
    write("old.dat", "x");
    File file;
    // Below 1024 bytes nothing may be opened for writing.
    EXPECT_EQ(file.open(Path("t.dat"), File::MODE_CREATE), FILE_ERROR_SPACE);
    EXPECT_EQ(file.open(Path("old.dat"), File::MODE_APPEND), FILE_ERROR_SPACE);
    EXPECT_EQ(writeFile(Path("t.dat"), "abc", 3), FILE_ERROR_SPACE);
    EXPECT_EQ(file.open(Path("old.dat"), File::MODE_READ), 0);
    mgr->m_free = 1030;
    EXPECT_EQ(file.open(Path("t.dat"), File::MODE_CREATE), 0);
    // A write must leave 1024 bytes: 6 fit, 7 do not.
    EXPECT_EQ(file.append("1234567", 7), FILE_ERROR_SPACE);
    EXPECT_EQ(file.append("123456", 6), 0);
    EXPECT_FALSE(file.confirmEFSResourceAvailable(0x7FFFFFFF));
    file.close();
    delete mgr;
}

TEST_F(DataFiles, StoreWithoutFile) {
    SharedStore* store = SharedStore::getInstance();
    EXPECT_EQ(store, SharedStore::getInstance());
    EXPECT_EQ(store->getUserID(), 0);
    EXPECT_EQ(Text(store->getLangID()), "en");
    EXPECT_FALSE(exists(SHAREDSTORE_FILENAME));
    // The missing id was cached: a file appearing later is not read.
    write(SHAREDSTORE_FILENAME, Record("USERID", Le32(5)));
    EXPECT_EQ(store->getUserID(), 0);
}

TEST_F(DataFiles, StoreRecordsStayInPlace) {
    SharedStore* store = SharedStore::getInstance();
    EXPECT_EQ(store->setUserID(42), 0);
    EXPECT_EQ(read(SHAREDSTORE_FILENAME), Record("USERID", Le32(42)));
    // The same id again writes nothing.
    std::remove(path(SHAREDSTORE_FILENAME).c_str());
    EXPECT_EQ(store->setUserID(42), 0);
    EXPECT_FALSE(exists(SHAREDSTORE_FILENAME));

    write(SHAREDSTORE_FILENAME, Record("USERID", Le32(42)));
    EXPECT_EQ(store->setLangID("de"), 0);
    EXPECT_EQ(read(SHAREDSTORE_FILENAME), Record("USERID", Le32(42)) + Record("LANGID", "de"));
    EXPECT_EQ(store->setUserID(-3), 0);
    EXPECT_EQ(read(SHAREDSTORE_FILENAME), Record("USERID", Le32(0xFFFFFFFDu)) + Record("LANGID", "de"));
    EXPECT_EQ(Text(store->getValue("USERID", true)), "-3");
    EXPECT_EQ(Text(store->getValue("LANGID", false)), "de");
    EXPECT_EQ(Text(store->getValue("NONE", false)), "");
    EXPECT_EQ(store->setValue("", reinterpret_cast<const unsigned char*>("v"), 1), 0);
    EXPECT_EQ(read(SHAREDSTORE_FILENAME), Record("USERID", Le32(0xFFFFFFFDu)) + Record("LANGID", "de"));

    // A fresh store reads both back from the file.
    delete store;
    store = SharedStore::getInstance();
    EXPECT_EQ(Text(store->getLangID()), "de");
    EXPECT_EQ(store->getUserID(), -3);
}

TEST_F(DataFiles, StoreWithDamagedFile) {
    struct Row {
        const char* what;
        std::string file;
        std::string langId;
        std::string rewritten;  // after setting USERID 9
    };
    const Row rows[] = {
        {"a key length past the end", Record("LANGID", "fr") + Le32(1000) + "KEY", "fr",
         Record("LANGID", "fr") + Record("USERID", Le32(9))},
        {"a value length past the end", Record("LANGID", "fr") + Le32(3) + "KEY" + Le32(0xFFFFFFF0u) + "v", "fr",
         Record("LANGID", "fr") + Record("USERID", Le32(9))},
        {"a short length field", Record("LANGID", "it") + "\x01\x00", "it",
         Record("LANGID", "it") + Record("USERID", Le32(9))},
        {"a NUL inside the key", Record(std::string("LANGID\0junk", 11), "es"), "es",
         Record(std::string("LANGID\0junk", 11), "es") + Record("USERID", Le32(9))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        write(SHAREDSTORE_FILENAME, row.file);
        SharedStore store;
        EXPECT_EQ(Text(store.getLangID()), row.langId);
        EXPECT_EQ(store.setUserID(9), 0);
        EXPECT_EQ(read(SHAREDSTORE_FILENAME), row.rewritten);
    }
}

TEST_F(DataFiles, ServiceIdentifiers) {
    CProperties& properties = CAppProperties::GetInstance()->GetProperties();
    EXPECT_EQ(Text(SystemUtility::getMobileID()), "device-7");
    EXPECT_EQ(Text(SystemUtility::getPID()), "android");
    EXPECT_EQ(SystemUtility::getCarrierID(), 0);
    properties.Add(JADKEY__VELMORNET_DEVICE_ID, "prop-device");
    properties.Add(JADKEY__VELMORNET_PLATFORM_ID, "prop-platform");
    properties.Add(JADKEY__VELMORNET_CARRIER_ID, "41");
    EXPECT_EQ(Text(SystemUtility::getMobileID()), "prop-device");
    EXPECT_EQ(Text(SystemUtility::getPID()), "prop-platform");
    EXPECT_EQ(SystemUtility::getCarrierID(), 41);
    properties.Destroy();
    properties.Add(JADKEY__VELMORNET_CARRIER_ID, "7");
    EXPECT_EQ(SystemUtility::getCarrierID(), 0);
    properties.Destroy();
    properties.Add(JADKEY__VELMORNET_CARRIER_ID, "200");
    EXPECT_EQ(SystemUtility::getCarrierID(), 200);

    // The application's name and variant ("full") on this platform.
    EXPECT_EQ(Text(CVelmornet::GetApplicationID()), "tv7k_android");
    EXPECT_EQ(&CVelmornet::GetApplicationID(), &CVelmornet::GetApplicationID());
    struct Row {
        const char *name, *variant, *expected;
    };
    const Row rows[] = {
        {"Hunt Free", "free", "hunt_free_android"},
        {"Hunt", "", "hunt_android"},
        {"Big Hunt - Lite", "lite", "big hunt_free_android"},
        {"HuntLite", "lite", "huntlite_free_android"},
        {"Free", "free", "free_free_android"},
        {"Hunt Free", "full", "hunt free_android"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Text(CVelmornet::BuildApplicationID(row.name, row.variant, "Android")), row.expected) << row.name;
    CStrWChar lower;
    ToLower("Hunt FREE 2", lower);
    EXPECT_EQ(Text(lower), "hunt free 2");
    const unsigned char bytes[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(StringLength(bytes, bytes + 4), 2);
    EXPECT_EQ(StringLength(bytes, bytes + 1), 1);
}
