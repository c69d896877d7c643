#include <gtest/gtest.h>

#include "math/CMatrix4dh.h"
#include "math/CVector2d.h"

namespace {

TEST(Matrix4dh, ColumnsTranslationAndRecordCopy)
{
    const CMatrix4dh m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3);
    // The axis columns, then the translation, with the homogeneous row fixed.
    const int32_t expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0x10000};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.e[i], expected[i]) << i;
    EXPECT_EQ(m.enable, 1);
    EXPECT_EQ(m.period, 3);
    EXPECT_EQ(m.counter, 0);

    const CMatrix4dh copy(reinterpret_cast<const int*>(&m));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy.e[i], expected[i]);
    EXPECT_EQ(copy.period, 3);

    CMatrix4dh id(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(id.enable, 0);
    id.LoadIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(id.e[i], i % 5 == 0 ? 0x10000 : 0) << i;

    const CVector2d v(3, -4);
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, -4);
}

}  // namespace
