// Containers and streams when the allocator says no. The program is linked with
// np_malloc wrapped, so a test can make the next allocations fail.
#include "platform/io/CArrayInputStream.h"
#include "platform/io/CByteBuffer.h"
#include "platform/io/CExpandingArrayOutputStream.h"
#include "platform/text/CStrWChar.h"
#include "platform/io/CVector.h"
#include "platform/io/Vector.h"
#include "platform/core/np_memory.h"

#include "support/RefuseAllocations.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AllocFailure, CVectorRemoveLeavesNoDuplicate) {
    // After trimming, a removal needs a new block.
    const int n = 20;
    CVector v;
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(v.Add(i * 10), 0);
    ASSERT_EQ(v.TrimToSize(), 0);
    ASSERT_EQ(v.Capacity(), n);
    RefuseAllocations refuse;
    CVector::Value out = -1;
    EXPECT_EQ(v.Remove(3, out), 2);
    EXPECT_EQ(v.Remove(static_cast<CVector::Value>(50)), 2);
    EXPECT_EQ(v.Add(0, -1), 2);
    EXPECT_EQ(v.SetSize(n + 1), 2);
    EXPECT_EQ(v.Size(), n);
    EXPECT_EQ(v.Capacity(), n);
    // Every value once, in order: no value moved down, none duplicated.
    for (int i = 0; i < n; ++i) {
        CVector::Value value = -1;
        ASSERT_EQ(v.Get(i, value), 0);
        EXPECT_EQ(value, i * 10) << "slot " << i;
    }
}

TEST(AllocFailure, ExpandingStreamThatCannotGrowReportsIt) {
    CExpandingArrayOutputStream out;
    std::vector<unsigned char> chunk(40, 'k');
    out.Write(chunk.data(), 40);
    ASSERT_FALSE(out.HasError());
    RefuseAllocations refuse;
    out.Write(chunk.data(), 40);  // would need 128 bytes
    EXPECT_TRUE(out.HasError());
    EXPECT_EQ(out.getDataLen(), 40u);  // the bytes written before are kept
    EXPECT_EQ(out.getCapacity(), 64u);
    EXPECT_EQ(out.getData()[39], 'k');
}

TEST(AllocFailure, BuffersAndVectorsStayAsTheyWere) {
    CByteBuffer b(16);
    b.Begin()[0] = 42;
    Vector<char> v;
    v.addElement('a');
    RefuseAllocations refuse;
    CByteBuffer none(16);
    EXPECT_EQ(none.Begin(), nullptr);
    EXPECT_EQ(none.Capacity(), 0);
    b.Reserve(64, 16);
    EXPECT_EQ(b.Capacity(), 16);
    EXPECT_EQ(b.Begin()[0], 42);

    v.ensureCapacity(10);
    EXPECT_EQ(v.capacity(), 4);
    v.setSize(10);
    EXPECT_EQ(v.size(), 1);
    v.addElement('b');
    v.addElement('c');
    v.addElement('d');
    v.addElement('e');  // full: the growth is refused and the value dropped
    v.insertElementAt('f', 0);
    v.removeElementAt(0);  // removal needs a new block as well
    EXPECT_EQ(v.size(), 4);
    EXPECT_EQ(v.capacity(), 4);
    EXPECT_EQ(v[0], 'a');
    EXPECT_EQ(v.lastElement(), 'd');
}

TEST(AllocFailure, StringsStayValid) {
    CStrWChar s("abc");
    const unsigned char text[] = {'x', 'y'};
    CArrayInputStream in;
    in.Open(text, sizeof text);
    CStrWChar loaded("old");
    RefuseAllocations refuse;
    s.Concatenate("def");
    EXPECT_STREQ(s.GetBuffer(), "abc");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_FALSE(loaded.Load(in, 0xF686AADCu));
    EXPECT_EQ(loaded.GetBuffer(), nullptr);
    EXPECT_EQ(loaded.GetLength(), 0);
    CStrWChar copy(s);
    EXPECT_EQ(copy.GetBuffer(), nullptr);
    EXPECT_EQ(copy.GetLength(), 0);
}
