#pragma once
// The view frustum of a camera as planes in the camera's space, and the bounding
// spheres of the landscape's culled groups tested against them.
#include "engine3d/host/CVelmor.h"
#include "platform/io/Vector.h"

// A group of the landscape with the sphere around its meshes, in the group's
// coordinates.
struct CullSphere {
    // Keeps the group (referenced) and its bounding sphere, the radius times scale.
    CullSphere(const Group& group, float scale);

    Group group;
    float centre[3];
    float radius;
};

class FrustumCulling {
public:
    enum plane_type_t {
        PLANE_NEAR = 0,
        PLANE_FAR = 1,
        PLANE_LEFT = 2,
        PLANE_RIGHT = 3,
        // Kept as zero planes: the view is culled only sideways and in depth.
        PLANE_TOP = 4,
        PLANE_BOTTOM = 5
    };
    struct Plane {
        int type;
        float normal[3];
        float distance;
    };

    // No plane until one is enabled.
    explicit FrustumCulling(const Camera& camera);

    // Adds the plane (once) and recomputes, or removes it.
    void SetPlaneEnable(int type, bool on);
    // From the camera's projection as it stands now.
    void UpdatePlanes();
    // False as soon as the sphere lies wholly behind one enabled plane.
    bool CheckVisibility(const CullSphere& sphere) const;

    // Centre (0, 0, 0) and radius -1.0 for a group without meshes of its own.
    static void GetBoundingSphere(const Group& group, float centre[3], float& radius);

    int GetPlaneCount() const { return m_planes.size(); }
    const Plane& GetPlane(int index) const { return m_planes.elementAt(index); }

private:
    void ComputePlane(Plane& plane, const float* params, const Transform& inverse) const;

    Camera m_camera;
    Vector<Plane> m_planes;
    mutable Transform m_scratch;
};
