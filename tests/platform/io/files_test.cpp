/*
 * Runs the file layer on real files in a temporary folder, from opening and seeking up to
 * replacing a record without losing the old one. The base fixture installs an application and a
 * storage path, and the first request for the file manager creates it from them. One derived
 * fixture adds a data pack that may sit inside a larger file and be reached through a host
 * descriptor; another adds an existing record that failed writes must leave alone. The descriptor,
 * offset, length and folder settings are static, so each teardown resets them. Disk trouble is
 * produced with /dev/full, blocking folders, size limits and killed child processes.
 */
#include "support/BareApp.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/io/CFileInputStream.h"
#include "platform/io/CFileOutputStream.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/android/CFile_Android.h"
#include "platform/android/kavjni_globals.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Looks at the link itself, so a leftover symlink counts as existing whatever it points to.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Each test gets an application with a singleton table and a storage folder of
// its own; the file manager is made on first use, as in the game.
class Files : public ::testing::Test {
protected:
    // The path is set before anything can ask for the file manager, because the manager is made on
    // first use.
    void SetUp() override {
        SetStorage(dir.path());
        app = new BareApp();
        InstallBareApp(app);
    }

    // These statics outlive the fixture. A descriptor or card folder left behind would redirect
    // the pack opens of later tests.
    void TearDown() override {
        RemoveBareApp(app);  // deletes the file manager with the other singletons
        CFileMgr_Android::sm_resourceFileDescriptor = 0;
        CFile_Android::sm_resourceFileOffset = 0;
        CFile_Android::sm_resourceFileLength = 0;
        CFileMgr_Android::sm_SDCardResFilePath[0] = 0;
        CFileMgr_Android::sm_bResFileIsOnSDCard = 0;
        SetStorage("");
    }

    static void SetStorage(const std::string& path) {
        // The strict comparison leaves room for the terminating NUL, which the copy includes. A
        // failed assertion leaves only this function, not the test that called it.
        ASSERT_LT(path.size(), sizeof CFileMgr_Android::sm_wcsResPath);
        std::memcpy(CFileMgr_Android::sm_wcsResPath, path.c_str(), path.size() + 1);
    }

    ICFileMgr* Mgr() { return ICFileMgr::GetInstance(); }

    // Returns just the bytes the file delivered, so a short read shows up as a shorter string.
    std::string Read(ICFile* f, int n) {
        std::string s(static_cast<size_t>(n), '\0');
        s.resize(static_cast<size_t>(f->Read(&s[0], n)));
        return s;
    }

    TempDir dir;
    BareApp* app = nullptr;
};

TEST_F(Files, SingletonIsCachedAndLeavesTheTable) {
    ICFileMgr* mgr = Mgr();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(app->m_pFileMgr, mgr);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_FILE_MGR), mgr);
    EXPECT_EQ(ICFileMgr::GetInstance(), mgr);
    EXPECT_STREQ(mgr->GetApplicationPath(), dir.path().c_str());
    EXPECT_STREQ(mgr->GetApplicationDataPath(), dir.path().c_str());
    EXPECT_STREQ(mgr->GetPathSeparator(), "/");
    EXPECT_EQ(mgr->MkDir(dir.path().c_str()), 0);
    EXPECT_EQ(mgr->GetFreeDiskSpace(), 0x7FFFFFFF);
    // Deleting the manager must clear both the application's cached pointer and the table entry,
    // or the next request would return a dead object.
    delete mgr;
    EXPECT_EQ(app->m_pFileMgr, nullptr);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_FILE_MGR), nullptr);

    // Without an application there is nowhere to keep the manager, so none is returned. The
    // pointer is put back for the teardown.
    CApplet::m_pApp = nullptr;
    EXPECT_EQ(ICFileMgr::GetInstance(), nullptr);
    CApplet::m_pApp = app;
}

TEST_F(Files, PathHelpers) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* temp;
    } cases[] = {
        {"a/b/c.dat", "a/b", "c.dat", "a/b/temp.dat"},
        {"c.dat", "", "c.dat", "temp.dat"},
        {"/c.dat", "", "c.dat", "/temp.dat"},
        {"a/", "a", "", "a/temp.dat"},
    };
    // "c.dat" and "/c.dat" both have an empty folder, yet their temporary files differ: "temp.dat"
    // and "/temp.dat". The temporary path therefore cannot be built from the folder result alone.
    for (const Case& c : cases) {
        CStrWChar out;
        CFileUtil::GetFilePath(out, c.path);
        EXPECT_STREQ(out.GetBuffer(), c.folder) << c.path;
        CFileUtil::GetFileName(out, c.path);
        EXPECT_STREQ(out.GetBuffer(), c.name) << c.path;
        CFileUtil::GetTempPathFor(out, c.path);
        EXPECT_STREQ(out.GetBuffer(), c.temp) << c.path;
    }
    // The old content shows whether a null path really empties the output instead of leaving it
    // alone.
    CStrWChar out("x");
    CFileUtil::GetFilePath(out, nullptr);
    EXPECT_STREQ(out.GetBuffer(), "");
    CFileUtil::GetFileName(out, nullptr);
    EXPECT_STREQ(out.GetBuffer(), "");

    CFileUtil::GetApplicationDataPathForFile(out, "hs.dat");
    EXPECT_EQ(std::string(out.GetBuffer()), dir.file("hs.dat"));
    CFileUtil::GetApplicationPathForFile(out, "tv7k.big");
    EXPECT_EQ(std::string(out.GetBuffer()), dir.file("tv7k.big"));
}

TEST_F(Files, EmptyStoragePathGivesBareNames) {
    // Discards the manager made with the folder from SetUp, so that the next one is created with
    // the empty path.
    delete Mgr();
    SetStorage("");
    CStrWChar out;
    CFileUtil::GetApplicationDataPathForFile(out, "hs.dat");
    // No separator may precede the name, or the file would land at the root.
    EXPECT_STREQ(out.GetBuffer(), "hs.dat");
}

TEST_F(Files, OpenReadWriteSeek) {
    ICFileMgr* mgr = Mgr();
    const std::string path = dir.file("f.bin");
    EXPECT_EQ(mgr->Open(nullptr, 0), nullptr);
    // Access modes outside the known range are refused before any file is created, as the Exists
    // check below confirms.
    EXPECT_EQ(mgr->Open(path.c_str(), 3), nullptr);
    EXPECT_EQ(mgr->Open(path.c_str(), -1), nullptr);
    EXPECT_EQ(mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_READ), nullptr);
    EXPECT_EQ(mgr->Exists(path.c_str()), 0);
    // A missing file has size 0, just like an empty one, so only Exists tells them apart.
    EXPECT_EQ(mgr->Size(path.c_str()), 0);

    ICFile* f = mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_WRITE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetClassId(), 0x02D70FA5u);
    EXPECT_EQ(f->Write("hello", 5), 5);
    mgr->Close(f);
    // Append continues after the first five bytes, which gives the size of 11 checked below.
    f = mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_APPEND);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Write(" world", 6), 6);
    mgr->Close(f);
    EXPECT_EQ(mgr->Exists(path.c_str()), 1);
    EXPECT_EQ(mgr->Size(path.c_str()), 11);

    f = mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_READ);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->IsOpen(), 1);
    EXPECT_EQ(Read(f, 5), "hello");
    EXPECT_EQ(f->Tell(), 5);
    // Five back from the end of 11 bytes is offset 6, where "world" starts. The read then asks for
    // ten bytes and gets the five that are left.
    EXPECT_EQ(f->Seek(-5, ICFile::FILE_SEEK_END), 1);
    EXPECT_EQ(Read(f, 10), "world");
    EXPECT_EQ(f->Seek(1, ICFile::FILE_SEEK_SET), 1);
    // Moves on from offset 1 to 3, the "lo" of "hello".
    EXPECT_EQ(f->Seek(2, ICFile::FILE_SEEK_CUR), 1);
    EXPECT_EQ(Read(f, 2), "lo");
    EXPECT_EQ(f->Seek(-100, ICFile::FILE_SEEK_SET), 0);
    mgr->Close(f);
    // The remembered name keeps its leading separator.
    EXPECT_STREQ(static_cast<CFileMgr_Android*>(mgr)->GetLastFileName(), "/f.bin");

    // A file object that was never opened answers 0 to these calls instead of touching a null
    // handle.
    ICFile* closed = ICFile::CreateInstance();
    char b[2];
    EXPECT_EQ(closed->IsOpen(), 0);
    EXPECT_EQ(closed->Read(b, 2), 0);
    EXPECT_EQ(closed->Write("x", 1), 0);
    EXPECT_EQ(closed->Seek(0, ICFile::FILE_SEEK_SET), 0);
    EXPECT_EQ(closed->Tell(), 0);
    EXPECT_EQ(closed->SyncAndClose(), 0);
    delete closed;

    const std::string moved = dir.file("g.bin");
    EXPECT_EQ(mgr->Rename(path.c_str(), moved.c_str()), 1);
    // The source is gone after the first rename, so the second has nothing to move.
    EXPECT_EQ(mgr->Rename(path.c_str(), moved.c_str()), 0);
    EXPECT_EQ(mgr->Delete(moved.c_str()), 1);
    EXPECT_EQ(mgr->Delete(moved.c_str()), 0);
}

TEST_F(Files, LatinOnePathsAreOpenedAsUtf8) {
    const std::string utf8Name = dir.path() + "/caf\xC3\xA9.dat";
    FILE* f = fopen(utf8Name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("ok", f);
    fclose(f);
    // The single byte E9 must become the pair C3 A9 to reach the file created above. A size of 2
    // proves that the right file was opened.
    const std::string latin1 = dir.path() + "/caf\xE9.dat";
    EXPECT_EQ(Mgr()->Size(latin1.c_str()), 2);
}

TEST_F(Files, PathsTooLongForTheirBufferAreRefused) {
    ICFileMgr* mgr = Mgr();
    const std::string sub = dir.file("d");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    // 255 bytes fit the 256-byte buffer with the NUL; 256 would have to be cut.
    std::string fits = sub + "/";
    fits += std::string(255 - fits.size(), 'f');
    // The longer name shares its first 255 bytes with the one that fits. Silent truncation would
    // therefore overwrite that file with "2", which the content check would reveal.
    std::string cut = fits + "g";
    ASSERT_EQ(fits.size(), 255u);
    EXPECT_EQ(CFileUtil::WriteFile(fits.c_str(), "1", 1), 1);
    EXPECT_EQ(CFileUtil::WriteFile(cut.c_str(), "2", 1), 0);
    EXPECT_EQ(mgr->Exists(cut.c_str()), 0);
    EXPECT_EQ(TempDir::read(fits), "1");  // the cut path was not written instead

    // Latin-1 doubles in UTF-8: 130 such characters no longer fit.
    const std::string wide = sub + "/" + std::string(130, '\xE9');
    // The characters alone take 260 bytes once converted, before the folder is counted.
    EXPECT_EQ(mgr->Open(wide.c_str(), ICFileMgr::FILE_ACCESS_WRITE), nullptr);
    // The length check covers the destination of a rename as well as the source.
    EXPECT_EQ(mgr->Rename(fits.c_str(), cut.c_str()), 0);
    EXPECT_EQ(mgr->Delete(cut.c_str()), 0);
    EXPECT_EQ(TempDir::read(fits), "1");

    // A safe write to a target that would be cut fails and leaves nothing behind.
    std::string longTarget = sub + "/" + std::string(300, 't');
    // The temporary path is short enough to be created, so the target's length has to be noticed
    // without leaving that file behind.
    EXPECT_EQ(CFileUtil::SafeWriteFile(longTarget.c_str(), "abc", 3), 0);
    EXPECT_FALSE(Exists(sub + "/temp.dat"));
}

// Adds 300 bytes that repeat A to Z. The byte at offset i is 'A' + i % 26, so offset 26 is an A
// again and the last byte, at 299, is an N.
class Pack : public Files {
protected:
    void SetUp() override {
        Files::SetUp();
        for (int i = 0; i < 300; ++i)
            pack.push_back(static_cast<char>('A' + i % 26));
    }
    std::string pack;
};

// Measuring the pack from its end is how every start finds its length: with the
// length the host passed it is sound and quiet; without one it is warned about.
TEST_F(Pack, SeekFromTheEndWarnsOnlyWithoutAPackLength) {
    const std::string package = dir.write("package.apk", std::string(100, '\x01') + pack);
    const int fd = open(package.c_str(), O_RDONLY);
    // Zero is the value teardown uses for no descriptor, so the test needs one above it.
    ASSERT_GT(fd, 0);
    CFileMgr_Android::sm_resourceFileDescriptor = fd;
    CFile_Android::sm_resourceFileOffset = 100;
    const int debug = KAVJNI_DEBUG_ENABLED;
    KAVJNI_DEBUG_ENABLED = 1;
    for (const int length : {300, 0}) {
        SCOPED_TRACE(length);
        CFile_Android::sm_resourceFileLength = length;
        ICFile* f = Mgr()->Open(dir.file("tv7k.big").c_str(), ICFileMgr::FILE_ACCESS_READ);
        ASSERT_NE(f, nullptr);
        // Capturing starts after the open, so only what the seek itself logs is examined.
        testing::internal::CaptureStderr();
        EXPECT_EQ(f->Seek(0, ICFile::FILE_SEEK_END), 1);
        const std::string log = testing::internal::GetCapturedStderr();
        // Without a length the end of the pack is taken to be offset 0.
        EXPECT_EQ(f->Tell(), length);
        // Compares two truth values: the warning must be there when the length is zero and absent
        // when it is 300.
        EXPECT_EQ(log.find("FILE_SEEK_END") != std::string::npos, length == 0) << log;
        Mgr()->Close(f);
    }
    KAVJNI_DEBUG_ENABLED = debug;
    close(fd);
}

TEST_F(Pack, ThroughTheHostDescriptorInsideALargerFile) {
    // The filler bytes on both sides do not occur in the pack, so a read that strays outside it is
    // recognisable.
    const std::string package = dir.write("package.apk", std::string(1000, '\x01') + pack + std::string(500, '\x02'));
    const int fd = open(package.c_str(), O_RDONLY);
    ASSERT_GT(fd, 0);
    CFileMgr_Android::sm_resourceFileDescriptor = fd;
    CFile_Android::sm_resourceFileOffset = 1000;
    CFile_Android::sm_resourceFileLength = 300;

    ICFileMgr* mgr = Mgr();
    const std::string path = dir.file("tv7k.big");  // no such file: the descriptor is used
    ICFile* f = mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_READ);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Tell(), 0);
    EXPECT_EQ(Read(f, 4), "ABCD");
    // Offsets count from the start of the pack: 26 here is byte 1026 of the package.
    EXPECT_EQ(f->Seek(26, ICFile::FILE_SEEK_SET), 1);
    EXPECT_EQ(Read(f, 2), "AB");
    EXPECT_EQ(f->Seek(-2, ICFile::FILE_SEEK_END), 1);
    EXPECT_EQ(f->Tell(), 298);
    // A hundred bytes are requested and 500 more follow in the package, but the pack's length cuts
    // the read to two.
    EXPECT_EQ(Read(f, 100), pack.substr(298));  // nothing of the package beyond the pack
    // Byte 999 exists in the package, yet it lies before the pack, so the seek must fail.
    EXPECT_EQ(f->Seek(-1, ICFile::FILE_SEEK_SET), 0);

    // A stream over the pack sees exactly its length.
    ASSERT_EQ(f->Seek(0, ICFile::FILE_SEEK_SET), 1);
    CFileInputStream in;
    ASSERT_EQ(in.Open(f), 1);
    EXPECT_EQ(in.Available(), 300u);
    // Leaves exactly one byte, so reading it must succeed without raising the error flag.
    in.Skip(299);
    EXPECT_EQ(in.ReadUInt8(), static_cast<unsigned char>(pack[299]));
    EXPECT_FALSE(in.HasError());
    in.Close();
    mgr->Close(f);

    // The pack file was closed just before, so closing it must leave the host's descriptor usable
    // for later opens.
    EXPECT_EQ(mgr->Size(path.c_str()), 300);
    EXPECT_EQ(mgr->Exists(path.c_str()), 1);
    // Other files are not redirected.
    EXPECT_EQ(mgr->Exists(dir.file("other.dat").c_str()), 0);
    close(fd);
}

TEST_F(Pack, FromTheStorageFolder) {
    // No descriptor is set here, so the pack is found as an ordinary file in the storage folder.
    dir.write("tv7k.big", pack);
    CStrWChar path;
    CFileUtil::GetApplicationPathForFile(path, "tv7k.big");
    CFileInputStream in;
    ASSERT_EQ(in.Open(path.GetBuffer()), 1);
    EXPECT_EQ(in.Available(), 300u);
    EXPECT_EQ(in.ReadUInt8(), 'A');
}

TEST_F(Pack, RetriedInTheSdCardFolderOnlyWhenGiven) {
    TempDir sd;
    sd.write("tv7k.big", pack);
    sd.write("other.dat", "x");
    ICFileMgr* mgr = Mgr();
    const std::string path = dir.file("tv7k.big");
    std::memcpy(CFileMgr_Android::sm_SDCardResFilePath, sd.path().c_str(), sd.path().size() + 1);
    // The card folder alone changes nothing. The switch must be on as well.
    EXPECT_EQ(mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_READ), nullptr);  // switch still off

    CFileMgr_Android::sm_bResFileIsOnSDCard = 1;
    ICFile* f = mgr->Open(path.c_str(), ICFileMgr::FILE_ACCESS_READ);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Read(f, 3), "ABC");
    mgr->Close(f);
    EXPECT_EQ(mgr->Size(path.c_str()), 300);
    EXPECT_EQ(mgr->Exists(dir.file("other.dat").c_str()), 0);  // only the pack is retried

    // The storage folder wins when the pack is there.
    dir.write("tv7k.big", "local");
    EXPECT_EQ(mgr->Size(path.c_str()), 5);
}

TEST_F(Files, WholeFileReadsAndWrites) {
    char buf[8] = {0};
    // A null buffer counts as nothing to read and succeeds, even though no such file exists.
    EXPECT_EQ(CFileUtil::ReadFile("nothing", nullptr, 4), 1);
    EXPECT_EQ(CFileUtil::ReadApplicationDataFile("missing.dat", buf, 4), 0);
    // A plain write treats a null buffer or zero bytes as a failure, while SafeWriteFile takes
    // them as a request to delete the target.
    EXPECT_EQ(CFileUtil::WriteApplicationDataFile("a.dat", nullptr, 4), 0);
    EXPECT_EQ(CFileUtil::WriteApplicationDataFile("a.dat", "abcd", 0), 0);
    EXPECT_EQ(CFileUtil::WriteApplicationSaveGameFile("a.dat", "abcd", 4), 1);
    EXPECT_EQ(CFileUtil::ReadApplicationSaveGameFile("a.dat", buf, 4), 1);
    EXPECT_STREQ(buf, "abcd");
    // A short read is a failure, not a partial success.
    EXPECT_EQ(CFileUtil::ReadApplicationFile("a.dat", buf, 5), 0);  // only 4 bytes there

    // Bytes still buffered when the disk is full are a failure, not a success.
    ASSERT_EQ(symlink("/dev/full", dir.file("full.dat").c_str()), 0);
    EXPECT_EQ(CFileUtil::WriteApplicationDataFile("full.dat", "abcd", 4), 0);
}

TEST_F(Files, FileStreams) {
    dir.write("empty.dat", "");
    CFileInputStream in;
    // An empty file is refused just like a missing one, so a stream that opened from a path has
    // something to read.
    EXPECT_EQ(in.Open(dir.file("empty.dat").c_str()), 0);
    EXPECT_EQ(in.Open(dir.file("missing.dat").c_str()), 0);
    EXPECT_EQ(in.Open(static_cast<ICFile*>(nullptr)), 0);

    CFileOutputStream out;
    ASSERT_EQ(out.Open(dir.file("s.dat").c_str()), 1);
    EXPECT_EQ(out.IsOpen(), 1);
    out.WriteUInt32(0x04030201u);
    // The 32-bit value went out low byte first as 01 02 03 04. With swapping on, 0x0506 goes out
    // high byte first as 05 06.
    out.m_bSwap = 1;
    out.WriteUInt16(0x0506);
    EXPECT_FALSE(out.HasError());
    out.Close();
    EXPECT_EQ(out.IsOpen(), 0);
    EXPECT_EQ(TempDir::read(dir.file("s.dat")), std::string("\x01\x02\x03\x04\x05\x06", 6));

    ASSERT_EQ(in.Open(dir.file("s.dat").c_str()), 1);
    EXPECT_EQ(in.ReadUInt32(), 0x04030201u);
    in.Skip(1);
    EXPECT_EQ(in.Available(), 1u);
    // One byte is left for a two-byte read, so the result is 0 and the error flag is set.
    EXPECT_EQ(in.ReadUInt16(), 0);
    EXPECT_TRUE(in.HasError());

    // A borrowed file is read from its current position and stays open.
    ICFile* f = Mgr()->Open(dir.file("s.dat").c_str(), ICFileMgr::FILE_ACCESS_READ);
    ASSERT_NE(f, nullptr);
    f->Seek(2, ICFile::FILE_SEEK_SET);
    ASSERT_EQ(in.Open(f), 1);
    // Six bytes minus the two already passed leave four, and the next one is 3.
    EXPECT_EQ(in.Available(), 4u);
    EXPECT_EQ(in.ReadUInt8(), 3);
    in.Close();
    EXPECT_EQ(f->IsOpen(), 1);
    Mgr()->Close(f);

    CFileOutputStream full;
    ASSERT_EQ(symlink("/dev/full", dir.file("full.dat").c_str()), 0);
    ASSERT_EQ(full.Open(dir.file("full.dat").c_str()), 1);
    // At 64 KiB the data should exceed what a write buffer holds, so the error is expected from
    // Write itself and not only on closing.
    std::string big(1 << 16, 'x');
    full.Write(reinterpret_cast<const unsigned char*>(big.data()), static_cast<unsigned>(big.size()));
    EXPECT_TRUE(full.HasError());
}

class SafeWrite : public Files {
protected:
    void SetUp() override {
        Files::SetUp();
        target = dir.write("rec.dat", oldRecord);
    }

    // The old record is still there byte for byte, and no temporary file is left.
    void ExpectOldRecordKept() {
        EXPECT_EQ(TempDir::read(target), oldRecord);
        EXPECT_FALSE(Exists(dir.file("temp.dat")));
    }

    // The explicit length keeps the NUL inside the record. Old and new records also differ in
    // size, 5010 against 7003 bytes, so a partly replaced target matches neither.
    const std::string oldRecord = std::string("OLD\0record", 10) + std::string(5000, 'o');
    const std::string newRecord = std::string(7000, 'n') + "NEW";
    std::string target;
};

TEST_F(SafeWrite, ReplacesTheTargetWhole) {
    EXPECT_EQ(CFileUtil::SafeWriteFile(target.c_str(), newRecord.data(), static_cast<int>(newRecord.size())), 1);
    EXPECT_EQ(TempDir::read(target), newRecord);
    EXPECT_FALSE(Exists(dir.file("temp.dat")));
    EXPECT_EQ(CFileUtil::SafeWriteApplicationSaveGameFile("rec.dat", "x", 1), 1);
    EXPECT_EQ(TempDir::read(target), "x");
    // The target need not exist beforehand.
    EXPECT_EQ(CFileUtil::SafeWriteApplicationDataFile("fresh.dat", "y", 1), 1);
    EXPECT_EQ(TempDir::read(dir.file("fresh.dat")), "y");
}

// Having no bytes to store means the record should go: the target is removed and the call reports
// success.
TEST_F(SafeWrite, NoBytesDeleteTheTarget) {
    EXPECT_EQ(CFileUtil::SafeWriteFile(target.c_str(), "abc", 0), 1);
    EXPECT_FALSE(Exists(target));
    dir.write("rec.dat", oldRecord);
    EXPECT_EQ(CFileUtil::SafeWriteFile(target.c_str(), nullptr, 3), 1);
    EXPECT_FALSE(Exists(target));
}

TEST_F(SafeWrite, BareNameUsesTheCurrentFolder) {
    char here[4096];
    // The current folder belongs to the whole process. Results are therefore stored and the folder
    // is put back before they are judged.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // A /temp.dat may already be there for other reasons, so the test checks only that its
    // presence did not change.
    const bool rootHadTemp = Exists("/temp.dat");
    const int rc = CFileUtil::SafeWriteFile("bare.dat", "bare", 4);
    // A temporary file that cannot be created in the current folder must not
    // be looked for at the root either.
    ASSERT_EQ(mkdir("temp.dat", 0755), 0);
    const int blocked = CFileUtil::SafeWriteFile("rec.dat", "zz", 2);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(TempDir::read(dir.file("bare.dat")), "bare");
    EXPECT_EQ(blocked, 0);
    EXPECT_EQ(TempDir::read(target), oldRecord);
    EXPECT_EQ(Exists("/temp.dat"), rootHadTemp);
}

TEST_F(SafeWrite, FailuresKeepTheOldRecord) {
    const int n = static_cast<int>(newRecord.size());
    {
        SCOPED_TRACE("temporary file cannot be created");
        ASSERT_EQ(mkdir(dir.file("temp.dat").c_str(), 0755), 0);
        EXPECT_EQ(CFileUtil::SafeWriteFile(target.c_str(), newRecord.data(), n), 0);
        EXPECT_EQ(TempDir::read(target), oldRecord);
        // Frees the name for the next case. It also shows that the failed write left the blocking
        // folder in place.
        ASSERT_EQ(rmdir(dir.file("temp.dat").c_str()), 0);
    }
    {
        SCOPED_TRACE("disk full while the data is flushed");
        // The temporary file opens normally through this link but its data cannot be stored.
        // Cleaning up must then remove the link itself, which the lstat check confirms.
        ASSERT_EQ(symlink("/dev/full", dir.file("temp.dat").c_str()), 0);
        EXPECT_EQ(CFileUtil::SafeWriteFile(target.c_str(), newRecord.data(), n), 0);
        ExpectOldRecordKept();
    }
    {
        SCOPED_TRACE("the folder is gone");
        // The temporary file belongs beside the target, so it cannot be created either.
        const std::string ghost = dir.file("no-such-folder/rec.dat");
        EXPECT_EQ(CFileUtil::SafeWriteFile(ghost.c_str(), newRecord.data(), n), 0);
        ExpectOldRecordKept();
    }
    {
        SCOPED_TRACE("the rename fails");
        const std::string folder = dir.file("busy.dat");
        // A file cannot be renamed over a folder. The temporary file is complete by then and has
        // to be deleted, while the folder's content must survive.
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        dir.write("busy.dat/inside", "keep");
        EXPECT_EQ(CFileUtil::SafeWriteFile(folder.c_str(), newRecord.data(), n), 0);
        EXPECT_EQ(TempDir::read(dir.file("busy.dat/inside")), "keep");
        ExpectOldRecordKept();
    }
}

TEST_F(SafeWrite, FileSizeLimitKeepsTheOldRecord) {
    // The limit would end the test program too, so the write runs in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With the signal ignored, a write past the limit returns an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        // The limit of 1024 bytes is well below the 7003 of the new record.
        struct rlimit limit = {1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int rc = CFileUtil::SafeWriteFile(target.c_str(), newRecord.data(), static_cast<int>(newRecord.size()));
        // Leaves at once, without running the exit handlers or flushing the buffers inherited from
        // the test program. Status 0 means the write was correctly reported as failed.
        _exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit was reported as done";
    ExpectOldRecordKept();
}

TEST_F(SafeWrite, KilledMidWriteLeavesOneWholeRecord) {
    // Large records so that a kill lands inside a write; the two contents differ
    // in every byte, so a mixture cannot pass for either.
    const std::string a(192 * 1024, 'a');
    // The sizes differ too, so a cut or overlong record is caught by its length alone.
    const std::string b(160 * 1024, 'b');
    dir.write("rec.dat", a);

    // The child replaces the record over and over (b, a, b, ...) and reports each
    // completed write on a pipe, so the kills can be timed against its real pace
    // whatever the machine's speed.
    struct Writer {
        // Holds the child and the read end of its pipe. A failed pipe or fork shows as a pid of
        // -1, which callers check before waiting.
        pid_t pid;
        int reports;
    };
    // Returns only in the parent. The child stays in its loop until it is killed or can no longer
    // report.
    auto start = [&]() -> Writer {
        int fds[2];
        if (pipe(fds) != 0)
            return {-1, -1};
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (int i = 0;; ++i) {
                const std::string& rec = (i % 2 == 0) ? b : a;
                CFileUtil::SafeWriteFile(target.c_str(), rec.data(), static_cast<int>(rec.size()));
                if (write(fds[1], "w", 1) != 1)
                    _exit(1);
            }
        }
        // The parent gives up its copy of the write end. If the child dies early, the read then
        // sees end of file and fails the assertion instead of waiting for ever.
        close(fds[1]);
        return {pid, fds[0]};
    };
    auto awaitWrites = [](const Writer& w, int n) {
        char c;
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(read(w.reports, &c, 1), 1);
    };
    auto stop = [](const Writer& w) {
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. Waiting for it before
        // returning ensures that nobody is still writing when the target is read.
        kill(w.pid, SIGKILL);
        int status = 0;
        waitpid(w.pid, &status, 0);
        close(w.reports);
    };
    auto nowUs = [] {
        struct timespec ts;
        // The monotonic clock is not affected by changes of the system time during the
        // measurement.
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    };

    // How long one write takes here.
    Writer probe = start();
    ASSERT_GT(probe.pid, 0);
    // The first write also contains the child's start-up, so it is left out of the timing.
    awaitWrites(probe, 1);
    const long long t0 = nowUs();
    awaitWrites(probe, 4);
    // Average over four writes in microseconds. The added one keeps the range of delays from being
    // empty on a very fast disk.
    const int writeUs = static_cast<int>((nowUs() - t0) / 4) + 1;
    stop(probe);
    dir.write("rec.dat", a);

    // The fixed seed repeats the same random draws, though where each kill lands still depends on
    // the measured pace and the scheduler.
    std::mt19937 rng(20240611u);
    std::uniform_int_distribution<int> delayUs(0, writeUs);
    int sawA = 0, sawB = 0;
    for (int run = 0; run < 200; ++run) {
        Writer w = start();
        ASSERT_GT(w.pid, 0);
        // After one write the record is b, after two a; the kill then falls
        // somewhere inside the next replacement.
        awaitWrites(w, 1 + run % 2);
        // Waits between nothing and about one full write, so the kills spread over the stages of a
        // replacement.
        usleep(static_cast<useconds_t>(delayUs(rng)));
        stop(w);
        const std::string now = TempDir::read(target);
        // Only the target is judged. A temporary file may remain after a kill, and the next child
        // has to cope with it.
        ASSERT_TRUE(now == a || now == b) << "run " << run << ": " << now.size() << " bytes";
        (now == a ? sawA : sawB)++;
    }
    // Both records must have turned up, otherwise the runs would have exercised replacement in one
    // direction only.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

}  // namespace
