/*
 * Exercises the services the engine takes from its host: string and memory helpers, file access
 * under the data folder, and zlib inflation delivered block by block. The file tests need a bare
 * application and a resource path, which their fixture sets up and clears. The inflate tests pack
 * known bytes with zlib, feed them through a start, data and end sequence inside an engine trap,
 * and compare what a collector received with the plain bytes. Between streams they also check that
 * the state kept for reuse carries nothing over.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine3d/host/kvdecompress.h"
#include "engine3d/host/kvstdlib.h"
#include "engine3d/loader/CkvSerializeIn.h"
#include "engine3d/runtime/EngineHarness.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"
#include "support/BareApp.h"
#include "support/TempDir.h"

namespace {

// vlmStrDup and vlmStrLwr return new blocks that the caller gives back with vlmSystemFree, while
// vlmStrChr and vlmStrStr return pointers into the text they were given, so those are not freed.
TEST(EngineHostStrings, DupLowerAndSearch) {
    EXPECT_EQ(vlmStrDup(""), nullptr);
    EXPECT_EQ(vlmStrDup(nullptr), nullptr);
    char* copy = vlmStrDup("Mesh_01");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Mesh_01");
    vlmSystemFree(copy);
    char* lower = vlmStrLwr("Deer HEAD \xC9");
    ASSERT_NE(lower, nullptr);
    EXPECT_STREQ(lower, "deer head \xC9");  // ASCII letters only
    vlmSystemFree(lower);
    const char* text = "a/b.m3g";
    EXPECT_EQ(vlmStrChr(text, '/'), text + 1);
    EXPECT_EQ(vlmStrChr(text, 'z'), nullptr);
    EXPECT_EQ(vlmStrStr(text, ".m3g"), text + 3);
    EXPECT_EQ(vlmStrLen(text), 7u);
    // The limit counts characters: the first two agree, and the third, c against d, makes the
    // result negative.
    EXPECT_EQ(vlmStrNCmp("abc", "abd", 2), 0);
    EXPECT_LT(vlmStrNCmp("abc", "abd", 3), 0);
    unsigned char block[4] = {1, 2, 3, 4};
    // Just the low byte of the value is stored, so 0x1AB fills with 0xAB, and the length of 3
    // leaves the fourth byte as it was.
    vlmMemSet(block, 0x1AB, 3);
    EXPECT_EQ(block[2], 0xAB);
    EXPECT_EQ(block[3], 4);
    EXPECT_EQ(vlmSystemAllocate(0), nullptr);
    // zlib's own adler32 serves as the reference, from the same starting value of 1.
    EXPECT_EQ(vlmAdler32(1, "abc", 3), static_cast<uint32_t>(adler32(1, reinterpret_cast<const Bytef*>("abc"), 3)));
}

// Points the file manager's resource path, a static buffer, at a temporary folder and installs an
// application for the length of each test. Both are global state, so TearDown undoes them before
// the next test.
class EngineHostFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The extra byte copies the terminating zero; the buffer is read as a C string.
        std::memcpy(CFileMgr_Android::sm_wcsResPath, dir.path().c_str(), dir.path().size() + 1);
        InstallBareApp(app);
    }
    void TearDown() override {
        RemoveBareApp(app);
        CFileMgr_Android::sm_wcsResPath[0] = 0;
    }
    TempDir dir;
    BareApp* app = new BareApp();
};

// Follows one file position through reads and seeks on ten bytes where each digit equals its own
// offset, so the character read tells where the position was.
TEST_F(EngineHostFiles, OpenReadSeekAndSize) {
    dir.write("scene.m3g", "0123456789");
    vlmFileManager mgr = vlmFileManagerGetInstance();
    ASSERT_NE(mgr, nullptr);
    vlmFile file = nullptr;
    ASSERT_EQ(vlmFileManagerOpenFileForReading(mgr, "scene.m3g", &file), 1);
    char buffer[4] = {};
    EXPECT_EQ(vlmFileReadBytes(file, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(vlmFileSize(file), 10);
    EXPECT_EQ(vlmFileSeek(file, 3, 0), 0);  // no such whence: the position stays
    EXPECT_EQ(vlmFileReadBytes(file, buffer, 1), 1);
    EXPECT_EQ(buffer[0], '3');
    // Whence 1 counts from the start. From offset 8 just two bytes are left, so a read of four
    // answers 2 and stops at the end.
    EXPECT_EQ(vlmFileSeek(file, 1, 8), 1);
    EXPECT_EQ(vlmFileReadBytes(file, buffer, 4), 2);
    // Whence 2 counts from the end: 10 - 1 is offset 9.
    EXPECT_EQ(vlmFileSeek(file, 2, -1), 1);
    EXPECT_EQ(vlmFileReadBytes(file, buffer, 1), 1);
    EXPECT_EQ(buffer[0], '9');
    // Whence 0 counts from the current position. Reading the 9 left it at 10, so -5 leads to
    // offset 5.
    EXPECT_EQ(vlmFileSeek(file, 0, -5), 1);
    EXPECT_EQ(vlmFileReadBytes(file, buffer, 1), 1);
    EXPECT_EQ(buffer[0], '5');
    vlmFileRelease(file);

    // A name already under the data folder is opened as it is, not prefixed again.
    ASSERT_EQ(vlmFileManagerOpenFileForReading(mgr, dir.file("scene.m3g").c_str(), &file), 1);
    vlmFileRelease(file);
    // A failed open also sets the handle to null; it still held the released file before this
    // call.
    EXPECT_EQ(vlmFileManagerOpenFileForReading(mgr, "missing.m3g", &file), 0);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(vlmFileManagerOpenFileForReading(nullptr, "scene.m3g", &file), 0);
    // The calls on a null file answer 0 and the release does nothing, so a caller may pass on the
    // handle of a failed open.
    EXPECT_EQ(vlmFileSeek(nullptr, 1, 0), 0);
    EXPECT_EQ(vlmFileReadBytes(nullptr, buffer, 1), 0);
    EXPECT_EQ(vlmFileSize(nullptr), 0);
    vlmFileRelease(nullptr);
    vlmFileManagerRelease(mgr);
}

// Collects what the inflater hands to the engine.
struct Collector : CkvSerializeIn {
    // Borrowed, not owned: the test points it at its own vector, and must do so before the first
    // block arrives.
    std::vector<uint8_t>* out = nullptr;
    size_t refuseAfter = SIZE_MAX;  // refuses the block that passes this many bytes
    // Blocks are appended in the order they come, and one that would pass the limit is refused
    // whole, never cut to fit. With 90000 bytes held and a limit of 100000, a block of 16384 is
    // turned away and the 90000 stay. An empty block is a test failure.
    bool acceptDecompressed(const uint8_t* bytes, int32_t length) override {
        EXPECT_GT(length, 0);
        if (out->size() + static_cast<size_t>(length) > refuseAfter) return false;
        out->insert(out->end(), bytes, bytes + length);
        return true;
    }
    bool beginSection() override { return true; }
    bool endOfFile() override { return true; }
    bool endSection() override { return false; }
};

// Runs of slowly changing bytes with a stretch of scrambled ones every 2 KB: 5000
// bytes pack to about 1000.
std::vector<uint8_t> Plain(size_t n) {
    // The content depends on the index alone, so two calls with the same length give equal bytes
    // and a longer run begins with the shorter one.
    std::vector<uint8_t> plain(n);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>((i >> 8) % 8 == 0 ? (i * 7) ^ (i >> 5) : i >> 6);
    return plain;
}

// size goes in as the room available, which compressBound makes large enough for the worst case,
// and comes back as the bytes written; the vector is then cut to that.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 9);
    packed.resize(size);
    return packed;
}

// Input may arrive in pieces of any size, so the inflater has to keep its place between calls,
// even inside the zlib header or the closing checksum.
TEST(EngineHostInflate, SplitAtAnyByteGivesTheSameBytes) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    // A short stream split at every byte, and one that fills the output block
    // several times, split around where its pieces begin and end.
    const std::vector<uint8_t> shortPlain = Plain(5000), longPlain = Plain(200000);
    const std::vector<uint8_t> shortPacked = Packed(shortPlain), longPacked = Packed(longPlain);
    std::vector<size_t> longSplits;
    // Gives at most seven split points, with the end added after the loop. For 7000 packed bytes
    // the step is 1001, so the splits are 0, 1001 and so on up to 6006, then 7000.
    const size_t step = longPacked.size() / 7 + 1;
    for (size_t k = 0; k < longPacked.size(); k += step) longSplits.push_back(k);
    longSplits.push_back(longPacked.size());

    EXPECT_EQ(kvTrap([&] {
                  Collector* owner = new Collector();
                  // The owner is on the cleanup stack while the streams run inside the trap, and
                  // is popped before it is deleted at the end.
                  kvCleanupPush(owner);
                  std::vector<uint8_t> out;
                  owner->out = &out;
                  const auto inflateSplit = [&](const std::vector<uint8_t>& packed, size_t split) {
                      out.clear();
                      void* state = nullptr;
                      // ASSERT returns from this helper alone, not from the test; the comparison
                      // after each call then catches the missing bytes.
                      ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, owner, &state), 1);
                      // At a split of 0 or of the full size one of the two pieces is empty, and an
                      // empty piece must be accepted too.
                      EXPECT_EQ(vlmDecompressOnData(packed.data(), split, &state), 1);
                      EXPECT_EQ(vlmDecompressOnData(packed.data() + split, packed.size() - split, &state), 1);
                      EXPECT_EQ(vlmDecompressOnDataEnd(&state), 1);
                      EXPECT_EQ(state, nullptr);
                  };
                  for (size_t split = 0; split <= shortPacked.size(); split += 1) {
                      inflateSplit(shortPacked, split);
                      ASSERT_EQ(out, shortPlain) << "split at " << split;
                  }
                  for (size_t split : longSplits) {
                      inflateSplit(longPacked, split);
                      ASSERT_EQ(out, longPlain) << "split at " << split;
                  }
                  // A refusal stops the stream: nothing after the refused block arrives.
                  owner->refuseAfter = 100000;
                  out.clear();
                  void* refusing = nullptr;
                  ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, owner, &refusing), 1);
                  // The refusal by the collector comes back as 0 from the data call itself.
                  EXPECT_EQ(vlmDecompressOnData(longPacked.data(), longPacked.size(), &refusing), 0);
                  EXPECT_LE(out.size(), 100000u);
                  // Some bytes did arrive, so the refusal came after at least one accepted block,
                  // and what arrived must be a prefix of the plain data.
                  EXPECT_GT(out.size(), 0u);
                  EXPECT_TRUE(std::equal(out.begin(), out.end(), longPlain.begin()));
                  // A stream that failed is closed with vlmDecompressError instead of
                  // vlmDecompressOnDataEnd.
                  EXPECT_EQ(vlmDecompressError(&refusing), 1);
                  owner->refuseAfter = SIZE_MAX;
                  // Another scheme is refused; so is data that is not a zlib stream.
                  void* state = reinterpret_cast<void*>(1);
                  // The state starts as a non-null value, so the null checked next shows that the
                  // refused start wrote to it.
                  EXPECT_EQ(vlmDecompressOnDataStart(0x4C5A4D41, owner, &state), 0);
                  EXPECT_EQ(state, nullptr);
                  ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, owner, &state), 1);
                  EXPECT_EQ(vlmDecompressOnData("not zlib", 8, &state), 0);
                  EXPECT_EQ(vlmDecompressError(&state), 1);
                  // Once the stream is closed, further data and even the end call answer 0.
                  EXPECT_EQ(vlmDecompressOnData("x", 1, &state), 0);
                  EXPECT_EQ(vlmDecompressOnDataEnd(&state), 0);
                  kvCleanupPop(owner);
                  delete owner;
              }),
              0u);
}

TEST(EngineHostInflate, EachStreamStartsAfresh) {
    // The state an ended stream leaves for the next one carries nothing over: not
    // the end of a stream cut short, nor a data error; two streams at once each
    // inflate their own bytes.
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    const std::vector<uint8_t> plainA = Plain(5000), plainB = Plain(7000);
    const std::vector<uint8_t> packedA = Packed(plainA), packedB = Packed(plainB);
    EXPECT_EQ(kvTrap([&] {
                  Collector* a = new Collector();
                  kvCleanupPush(a);
                  Collector* b = new Collector();
                  kvCleanupPush(b);
                  std::vector<uint8_t> outA, outB;
                  a->out = &outA;
                  b->out = &outB;
                  void* first = nullptr;
                  void* second = nullptr;
                  // Cut short, then ended with an error after bytes that are not zlib.
                  ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, a, &first), 1);
                  // Half a stream is not an error: the data call accepts it and the end call below
                  // still answers 1.
                  EXPECT_EQ(vlmDecompressOnData(packedA.data(), packedA.size() / 2, &first), 1);
                  EXPECT_EQ(vlmDecompressOnDataEnd(&first), 1);
                  ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, a, &first), 1);
                  EXPECT_EQ(vlmDecompressOnData("not zlib", 8, &first), 0);
                  EXPECT_EQ(vlmDecompressError(&first), 1);
                  // Two at once, fed in turns.
                  outA.clear();
                  // The same collector is used again, and since it appends, outA had to be emptied
                  // of the bytes from the cut stream.
                  ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, a, &first), 1);
                  ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, b, &second), 1);
                  // The kept state can serve one stream at a time; a second stream open beside it
                  // needs its own.
                  EXPECT_NE(first, second);
                  const size_t halfA = packedA.size() / 2, halfB = packedB.size() / 2;
                  EXPECT_EQ(vlmDecompressOnData(packedA.data(), halfA, &first), 1);
                  EXPECT_EQ(vlmDecompressOnData(packedB.data(), halfB, &second), 1);
                  EXPECT_EQ(vlmDecompressOnData(packedA.data() + halfA, packedA.size() - halfA, &first), 1);
                  EXPECT_EQ(vlmDecompressOnData(packedB.data() + halfB, packedB.size() - halfB, &second), 1);
                  EXPECT_EQ(vlmDecompressOnDataEnd(&first), 1);
                  EXPECT_EQ(vlmDecompressOnDataEnd(&second), 1);
                  EXPECT_EQ(outA, plainA);
                  EXPECT_EQ(outB, plainB);
                  // Again after the kept state is freed, and once more on the new one.
                  vlmDecompressReleaseKept();
                  for (int round = 0; round < 2; ++round) {
                      // Without this the second round would compare 14000 bytes with 7000.
                      outB.clear();
                      ASSERT_EQ(vlmDecompressOnDataStart(VLM_SCHEME_ZLIB, b, &second), 1);
                      EXPECT_EQ(vlmDecompressOnData(packedB.data(), packedB.size(), &second), 1);
                      EXPECT_EQ(vlmDecompressOnDataEnd(&second), 1);
                      EXPECT_EQ(outB, plainB);
                  }
                  // Popped in the reverse order of the pushes, each before its delete.
                  kvCleanupPop(b);
                  delete b;
                  kvCleanupPop(a);
                  delete a;
              }),
              0u);
}

}  // namespace
