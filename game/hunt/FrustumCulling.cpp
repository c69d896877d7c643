/*
 * Decides whether a group can be skipped because its bounding sphere lies behind a plane of the
 * camera's view. Sphere data is measured once, when a CullSphere is built, from the vertices of
 * the group's direct mesh children. Planes are cached in camera space and recomputed when one is
 * enabled or UpdatePlanes is called, so a changed projection needs that call before the next test.
 * CheckVisibility brings the sphere's centre into camera space and compares its signed distance to
 * each plane with the scaled radius. Whatever cannot be judged counts as visible.
 */
#include "game/hunt/FrustumCulling.h"

#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/data/HKHelper.h"
#include "platform/core/np_memory.h"

namespace {

const int32_t kClassMesh = 16;
// The box a group's vertices widen starts inside out.
const float kBoxStart = 10000.0f;

float Largest(float a, float b, float c) {
    const float m = a > b ? a : b;
    return m > c ? m : c;
}

float Abs(float v) { return v < 0.0f ? -v : v; }

// One mesh child's vertices in the group's coordinates, as 4 floats each; the
// count, or 0 when the mesh has no positions to read.
int MeshVertices(const Object3D& mesh, const Group& group, float*& out) {
    // Stays null on each path that returns 0; after a positive count the caller owns the buffer
    // and must release it with np_free.
    out = nullptr;
    SkvHandle* buffer = nullptr;
    if (mesh_getVertexBuffer(mesh.get(), &buffer) != 0 || !buffer) return 0;
    const QueryInterface bufferHeld(buffer);
    float scaleBias[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    SkvHandle* positions = nullptr;
    if (vertexbuffer_getPositions(buffer, 4, scaleBias, &positions) != 0 || !positions) return 0;
    const QueryInterface positionsHeld(positions);
    // The array's own count: the buffer's may differ from it, and the array is
    // what is read.
    int32_t count = 0;
    vertexarray_getVertexCount(positions, &count);
    // The upper limit is 33,554,431 vertices, so count * 16 (four floats of 4 bytes each) reaches
    // at most 536,870,896 and cannot overflow an int.
    if (count <= 0 || count > 0x7FFFFFF / 4) return 0;
    float* vertices = static_cast<float*>(np_malloc(count * 16));
    if (!vertices) return 0;
    Transform transform = Transform::Create();
    // The path to the group is not in the transform yet: this call only unpacks the stored
    // components to floats, because scale and bias must be applied before that path is.
    if (transform.isNull() || transform_transform(transform.get(), positions, count * 4, vertices, 1) != 0) {
        np_free(vertices);
        return 0;
    }
    Node(mesh).getTransformTo(group, transform);
    for (int32_t i = 0; i < count; ++i) {
        float* v = vertices + 4 * i;
        // One scale serves the three axes and each has its own bias: a stored 4 with scale 0.5 and
        // bias 10 becomes 12.
        v[0] = v[0] * scaleBias[0] + scaleBias[1];
        v[1] = v[1] * scaleBias[0] + scaleBias[2];
        v[2] = v[2] * scaleBias[0] + scaleBias[3];
        // With w at 1 the translation towards the group takes effect.
        v[3] = 1.0f;
        transform.transformPoints(4, v);
    }
    out = vertices;
    return count;
}

}  // namespace

CullSphere::CullSphere(const Group& g, float scale) : group(g), centre{0.0f, 0.0f, 0.0f}, radius(-1.0f) {
    FrustumCulling::GetBoundingSphere(group, centre, radius);
    // The -1.0 of a group without meshes is scaled too: a scale of 1.5 leaves -1.5, so look for a
    // negative radius, not for -1.0.
    radius *= scale;
}

FrustumCulling::FrustumCulling(const Camera& camera) : m_camera(camera), m_scratch(Transform::Create()) {}

void FrustumCulling::SetPlaneEnable(int type, bool on) {
    if (type < PLANE_NEAR || type > PLANE_BOTTOM) return;
    int at = -1;
    for (int i = 0; i < m_planes.size(); ++i)
        if (m_planes.elementAt(i).type == type) at = i;
    // Planes do not depend on each other, so removing one needs no recomputation.
    if (!on) {
        if (at >= 0) m_planes.removeElementAt(at);
        return;
    }
    if (at < 0) {
        // Until it is computed the plane is all zeros, which gives distance 0 everywhere and so
        // culls no sphere of radius 0 or more.
        const Plane plane = {type, {0.0f, 0.0f, 0.0f}, 0.0f};
        m_planes.addElement(plane);
    }
    UpdatePlanes();
}

// Each early return leaves the planes with the values they had.
void FrustumCulling::UpdatePlanes() {
    if (m_camera.isNull()) return;
    Transform inverse = Transform::Create();
    if (inverse.isNull()) return;
    m_camera.getProjectionTransform(inverse);
    if (!inverse.invert()) return;
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_camera.getProjectionParams(params);
    for (int i = 0; i < m_planes.size(); ++i) ComputePlane(m_planes.elementAt(i), params, inverse);
}

// A plane is kept so that normal · point + distance is positive on the visible side;
// CheckVisibility relies on that sign.
void FrustumCulling::ComputePlane(Plane& plane, const float* params, const Transform& inverse) const {
    float* n = plane.normal;
    n[0] = n[1] = n[2] = 0.0f;
    plane.distance = 0.0f;
    switch (plane.type) {
        case PLANE_NEAR:
            n[2] = -1.0f;
            plane.distance = params[2];
            return;
        case PLANE_FAR:
            // The camera looks along negative z: with far at 100, a point at z -90 gives 10 and
            // one at z -110 gives -10.
            n[2] = 1.0f;
            plane.distance = params[3];
            return;
        case PLANE_LEFT:
        case PLANE_RIGHT: {
            // Takes a point on the view's edge back to camera space and turns it a quarter in the
            // xz plane. The side planes pass through the camera's origin, so distance stays 0. For
            // the left edge, p = (-3, 0, -4) gives (4, 0, -3), normalised to (0.8, 0, -0.6); a
            // point straight ahead at z -10 then measures 6.
            vlmVector3D p = {plane.type == PLANE_LEFT ? -1.0f : 1.0f, 0.0f, 0.0f};
            HKHelper::TransformPoint(inverse, p);
            if (plane.type == PLANE_LEFT) {
                n[0] = -p.z;
                n[2] = p.x;
            } else {
                n[0] = p.z;
                n[2] = -p.x;
            }
            // A sphere is measured against the plane in units of length: the
            // normal that the edge of the view gives is longer than 1 (the more so
            // the wider the view), which would cull spheres still partly in view.
            const float length = HKHelper::sqrt(n[0] * n[0] + n[2] * n[2]);
            if (length > 0.0f) {
                n[0] /= length;
                n[2] /= length;
            }
            return;
        }
        default:
            return;
    }
}

bool FrustumCulling::CheckVisibility(const CullSphere& sphere) const {
    if (sphere.group.isNull() || m_camera.isNull() || m_scratch.isNull()) return true;
    m_scratch.setIdentity();
    // A group outside the camera's scene has no place in its view to judge.
    if (!sphere.group.getTransformTo(m_camera, m_scratch)) return true;
    vlmVector3D c = {sphere.centre[0], sphere.centre[1], sphere.centre[2]};
    HKHelper::TransformPoint(m_scratch, c);
    float scale[3] = {1.0f, 1.0f, 1.0f};
    transformable_getScale(sphere.group.get(), scale);
    // Magnitudes are compared because a mirrored axis has a negative scale: radius 2 with scale
    // (1, -3, 1) gives a reach of -6.
    const float reach = -(sphere.radius * Largest(Abs(scale[0]), Abs(scale[1]), Abs(scale[2])));
    for (int i = 0; i < m_planes.size(); ++i) {
        const Plane& p = m_planes.elementAt(i);
        const float d = p.normal[0] * c.x + p.normal[1] * c.y + p.normal[2] * c.z + p.distance;
        // With a reach of -6, a centre 4 behind the plane is kept and one 7 behind is culled; a
        // sphere just touching the plane stays visible.
        if (d < reach) return false;
    }
    return true;
}

void FrustumCulling::GetBoundingSphere(const Group& group, float centre[3], float& radius) {
    centre[0] = centre[1] = centre[2] = 0.0f;
    // Being below any distance, -1.0 is replaced by the first vertex measured, so a mesh with a
    // single vertex ends with radius 0 and still differs from no mesh.
    radius = -1.0f;
    if (group.isNull()) return;
    float smallest[3] = {kBoxStart, kBoxStart, kBoxStart};
    float largest[3] = {-kBoxStart, -kBoxStart, -kBoxStart};
    // The count is read again at each step, as the children are walked.
    for (int32_t i = 0;; ++i) {
        int32_t children = 0;
        group_getChildCount(group.get(), &children);
        if (i >= children) break;
        SkvHandle* child = nullptr;
        if (group_getChild(group.get(), i, &child) != 0 || !child) continue;
        const QueryInterface childHeld(child);
        SkvHandle* meshHandle = nullptr;
        // Children that are not meshes are passed over, nested groups included: their contents are
        // not searched.
        if (velmorhandle_QueryInterface(child, kClassMesh, &meshHandle) != 0 || !meshHandle) continue;
        const Object3D mesh(meshHandle);
        float* vertices = nullptr;
        const int count = MeshVertices(mesh, group, vertices);
        // Nothing was allocated in this case, so there is nothing to free.
        if (count == 0) continue;
        for (int v = 0; v < count; ++v)
            for (int a = 0; a < 3; ++a) {
                const float x = vertices[4 * v + a];
                if (x < smallest[a]) smallest[a] = x;
                if (x > largest[a]) largest[a] = x;
            }
        // The middle of the box, not the average of the vertices: x from -2 to 6 gives 2 however
        // the vertices are spread.
        for (int a = 0; a < 3; ++a) centre[a] = (smallest[a] + largest[a]) * 0.5f;
        for (int v = 0; v < count; ++v) {
            const float dx = vertices[4 * v] - centre[0];
            const float dy = vertices[4 * v + 1] - centre[1];
            const float dz = vertices[4 * v + 2] - centre[2];
            const float distance = HKHelper::sqrt(dx * dx + dy * dy + dz * dz);
            if (distance > radius) radius = distance;
        }
        np_free(vertices);
    }
}
