#include "math/CFrustum.h"

#include "math/FixedOps.h"
#include "platform/core/np_memory.h"

#include <new>

using namespace fx;

namespace {

// The plane array is an array block: the element size and the count as two
// 32-bit words, then the planes.
const int32_t kHeaderWords = 2;
const int kBlockBytes = kHeaderWords * 4 + CFrustum::NumberOfPlanes * static_cast<int>(sizeof(CPlane));

static_assert(sizeof(CPlane) == 16, "a plane is four words");

} // namespace

void CFrustum::Allocate()
{
    planes = nullptr;
    int32_t* block = static_cast<int32_t*>(np_malloc(kBlockBytes));
    if (!block)
        return;
    block[0] = static_cast<int32_t>(sizeof(CPlane));
    block[1] = NumberOfPlanes;
    planes = reinterpret_cast<CPlane*>(block + kHeaderWords);
    for (int i = 0; i < NumberOfPlanes; ++i)
        new (&planes[i]) CPlane();
}

CFrustum::CFrustum() { Allocate(); }

CFrustum::CFrustum(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2,
                   const CVector3d& p3, const CVector3d& p4, int32_t far)
{
    Allocate();
    Set(p0, p1, p2, p3, p4, far);
}

CFrustum::CFrustum(const CVector3d* points, int32_t far)
{
    Allocate();
    Set(points[0], points[1], points[2], points[3], points[4], far);
}

CFrustum::CFrustum(const CFrustum& other)
{
    Allocate();
    *this = other;
}

CFrustum& CFrustum::operator=(const CFrustum& other)
{
    if (this != &other && planes && other.planes)
        for (int i = 0; i < NumberOfPlanes; ++i)
            planes[i] = other.planes[i];
    return *this;
}

CFrustum::~CFrustum()
{
    // The array was once never freed; every frustum leaked its 104 bytes.
    if (planes)
        np_free(reinterpret_cast<int32_t*>(planes) - kHeaderWords);
}

void CFrustum::Set(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2,
                   const CVector3d& p3, const CVector3d& p4, int32_t far)
{
    if (!planes)
        return;
    planes[0].Set(p0, p4, p1);
    planes[1].Set(p0, p1, p2);
    planes[2].Set(p0, p2, p3);
    planes[3].Set(p0, p3, p4);
    planes[4].Set(p1, p2, p4);
    // The far plane faces the near one; far scales the apex-to-corner distance,
    // so any far above One puts it beyond the near plane.
    CVector3d edge = p1 - p0;
    const int32_t length = fx::Normalize(edge);
    const CVector3d farPoint = p0 + Scale(edge, Mul(far, length));
    planes[5].normal = -planes[4].normal;
    planes[5].distance = Dot(planes[5].normal, farPoint);
}

CSpace::Relativity CFrustum::DetermineSpace(const CSphere& sphere) const
{
    if (!planes)
        return CSpace::Behind;
    bool inside = true;
    for (int i = NumberOfPlanes - 1; i >= 0; --i) {
        CSpace::Relativity side;
        CSphere::Intersects(sphere.centre, sphere.radius, planes[i], side);
        if (side == CSpace::Behind)
            return CSpace::Behind;
        if (side != CSpace::Front)
            inside = false;
    }
    return inside ? CSpace::Front : CSpace::On;
}
