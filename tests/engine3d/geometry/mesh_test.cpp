// Meshes, morphing meshes and skinned meshes: submesh rules, the blend and the
// skinning arithmetic, and reading them from scene files written with mkm3g.
#include <cmath>
#include <functional>

#include "GeometryFixtures.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"

namespace {

// Positions get scale 1 and no bias, so stored integers equal model coordinates and tests can
// compare them without conversion. The result carries no reference for the caller, who has to take
// one through Hold or addRef.
CkvVertexBuffer* BufferWith(CkvVertexArray* positions, CkvVertexArray* normals = nullptr,
                            CkvVertexArray* colors = nullptr) {
    CkvVertexBuffer* vb = new CkvVertexBuffer();
    // The buffer has no owner yet, so it stays on the cleanup stack while the setters run and
    // comes off just before it is returned.
    kvCleanupPush(vb);
    if (positions) vb->setPositions(positions, 1.0f, 0, nullptr);
    if (normals) vb->setNormals(normals);
    if (colors) vb->setColors(colors);
    kvCleanupPop(vb);
    return vb;
}

CkvTriangleStripArray* Strip(int32_t vertices) {
    CkvTriangleStripArray* s = new CkvTriangleStripArray();
    kvCleanupPush(s);
    // One strip starting at vertex 0; the address of the parameter serves as the array of one
    // strip length.
    s->initializeImplicit(0, 1, &vertices);
    kvCleanupPop(s);
    return s;
}

// ---- Mesh ----

TEST_F(GeometryTest, MeshInitializeRules) {
    // These are public class ids, which differ from the ids in scene files: 16 creates a plain
    // mesh here, while record type 16 in a file is a skinned mesh.
    SkvHandle* vb = NewHandle(30);
    SkvHandle* va = NewHandle(29);
    ASSERT_EQ(vertexarray_initialize(va, 4, 3, 2), 0u);
    ASSERT_EQ(vertexbuffer_setPositions(vb, va, 1.0f, 0, nullptr), 0u);
    SkvHandle* ib[2] = {NewHandle(28), NewHandle(28)};
    const int32_t three = 3;
    for (SkvHandle* h : ib) ASSERT_EQ(trianglestriparray_initializeImplicit(h, 0, 1, &three), 0u);
    SkvHandle* app = NewHandle(3);
    SkvHandle* apps[2] = {app, nullptr};
    SkvHandle* mesh = NewHandle(16);

    // A submesh count of zero answers with the null code even though the index buffer array is
    // given, while a negative count is an argument error.
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 0, ib, 0, nullptr), kNull);
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, nullptr, 2, ib, 0, nullptr), kNull);
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, -1, ib, 0, nullptr), kArgument);
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 2, nullptr, 0, nullptr), kNull);
    // An appearance count must be zero or cover the submeshes. One appearance for two submeshes is
    // refused, and a count of two with no array is a null error.
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 2, ib, 1, apps), kArgument);
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 2, ib, 2, nullptr), kNull);
    // A handle of the wrong class inside the array is an argument error, whereas an empty slot is
    // a null error, so the two cases are told apart.
    SkvHandle* wrong[2] = {ib[0], va};
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 2, wrong, 0, nullptr), kArgument);
    SkvHandle* gap[2] = {ib[0], nullptr};
    EXPECT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 2, gap, 0, nullptr), kNull);

    // None of the refused calls above prevents this one. With an appearance count of 0, both
    // submeshes start without an appearance.
    ASSERT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 2, ib, 0, nullptr), 0u);
    int32_t count = 0;
    mesh_getSubmeshCount(mesh, &count);
    EXPECT_EQ(count, 2);
    // Starts out as a non-null value, so that the null check after the call proves the getter
    // wrote its result.
    SkvHandle* got = reinterpret_cast<SkvHandle*>(&count);
    ASSERT_EQ(mesh_getAppearance(mesh, 1, &got), 0u);
    EXPECT_EQ(got, nullptr);
    // With two submeshes the valid indices are 0 and 1, so both 2 and -1 are out of range, for the
    // setter as well as the getters.
    EXPECT_EQ(mesh_getIndexBuffer(mesh, 2, &got), kRange);
    EXPECT_EQ(mesh_getAppearance(mesh, -1, &got), kRange);
    EXPECT_EQ(mesh_setAppearance(mesh, 2, app), kRange);
    ASSERT_EQ(mesh_getIndexBuffer(mesh, 1, &got), 0u);
    // Objects are compared by hash code, so the check does not depend on the getter returning the
    // very same handle. The handle it returned is then released separately.
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(ib[1]));
    velmorhandle_Release(got);

    // A second initialisation lets go of what the first held.
    CkvObject3D* second = CkvObject3D::fromHandle(ib[1]);
    // Only the difference matters here, because the test's own handle also keeps the strip alive.
    const int32_t before = second->refCount();
    // Two appearances for one submesh are accepted. The strip in ib[1] is no longer used, so its
    // count falls by one.
    ASSERT_EQ(mesh_initializeMultiSubmesh(mesh, vb, 1, ib, 2, apps), 0u);
    EXPECT_EQ(second->refCount(), before - 1);
    mesh_getSubmeshCount(mesh, &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(mesh_getAppearance(mesh, 0, &got), 0u);
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(app));
    velmorhandle_Release(got);

    CkvMesh* m = static_cast<CkvMesh*>(CkvObject3D::fromHandle(mesh));
    EXPECT_TRUE(m->isSubmeshDrawn(0));
    ASSERT_EQ(mesh_setAppearance(mesh, 0, nullptr), 0u);
    EXPECT_FALSE(m->isSubmeshDrawn(0)) << "a submesh without appearance is neither drawn nor picked";
    // The single form requires an index buffer but accepts a null appearance, which gives a mesh
    // that loads its data and is not drawn.
    EXPECT_EQ(mesh_initializeSingleSubmesh(mesh, vb, nullptr, app), kNull);
    ASSERT_EQ(mesh_initializeSingleSubmesh(mesh, vb, ib[0], nullptr), 0u);
    EXPECT_FALSE(m->isSubmeshDrawn(0));

    // Drops the test's own handles, the mesh first and then the parts it refers to. One left out
    // would show up in the block count at teardown.
    for (SkvHandle* h : {mesh, app, ib[0], ib[1], vb, va}) velmorhandle_Release(h);
}

TEST_F(GeometryTest, MeshReferencesAndDuplicate) {
    // Direct calls on engine classes run inside Internal, and the 0 asserted at the end means that
    // no error escaped from the body.
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* p = Hold(MakeArray(3, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0}));
                  CkvVertexBuffer* vb = Hold(BufferWith(p));
                  CkvIndexBuffer* ib = Hold(Strip(3));
                  CkvObject3D* app = Hold(static_cast<CkvObject3D*>(kvFactoryCreate(KV_CLASS_APPEARANCE)));
                  CkvMesh* mesh = Hold(new CkvMesh());
                  mesh->initialize(vb, 1, &ib, 1, &app);
                  mesh->setUserID(42);
                  app->setUserID(7);
                  // The search starts at the mesh and reaches the appearance through the mesh's
                  // references.
                  EXPECT_EQ(mesh->find(7), app);
                  CkvObject3D* refs[8] = {};
                  // The order is fixed as vertex buffer, index buffer, appearance. The array has
                  // room for eight and the return value is the number of references.
                  EXPECT_EQ(mesh->getReferences(8, refs), 3);
                  EXPECT_EQ(refs[0], vb);
                  EXPECT_EQ(refs[1], ib);
                  EXPECT_EQ(refs[2], app);
                  // The duplicate is shallow: it is a new mesh with the same user id, but its
                  // vertex buffer, index buffer and appearance are the same objects as the
                  // original's.
                  CkvMesh* copy = Hold(static_cast<CkvMesh*>(mesh->duplicate()));
                  EXPECT_EQ(copy->getUserID(), 42);
                  EXPECT_EQ(copy->getVertexBuffer(), vb);
                  EXPECT_EQ(copy->getIndexBuffer(0), ib);
                  EXPECT_EQ(copy->getAppearance(0), app);
                  // A plain mesh renders straight from its own vertex buffer. The morphing and
                  // skinned meshes below return a computed one from the same call.
                  EXPECT_EQ(copy->getRenderVertexBuffer(false), vb);
                  CkvMesh* empty = Hold(new CkvMesh());
                  // Without a vertex buffer the call fails with a state error. It is trapped here
                  // so that it does not end the enclosing Internal body.
                  EXPECT_EQ(kvTrapInternal([&] { empty->getRenderVertexBuffer(false); }), KV_ERR_ILLEGAL_STATE);
              }),
              0);
}

// The three indices name the triangle's corners and the two floats are the weights of the first
// and second corner; the third corner gets what remains up to 1.
TEST_F(GeometryTest, PickNormalOfFaceAndOfVertexNormals) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* p = Hold(MakeArray(3, 2, {0, 0, 0, 10, 0, 0, 0, 10, 0}));
                  CkvIndexBuffer* ib = Hold(Strip(3));
                  CkvMesh* flat = Hold(new CkvMesh());
                  CkvVertexBuffer* vb = Hold(BufferWith(p));
                  flat->initialize(vb, 1, &ib, 0, nullptr);
                  // Counter-clockwise seen from +z.
                  CkvVector3D n = flat->pickNormal(0, 1, 2, 0.2f, 0.3f);
                  // The edges (10, 0, 0) and (0, 10, 0) have the cross product (0, 0, 100), which
                  // becomes (0, 0, 1) at unit length. The position of the hit does not matter for
                  // a flat face.
                  EXPECT_EQ(n.x, 0.0f);
                  EXPECT_EQ(n.y, 0.0f);
                  EXPECT_NEAR(n.z, 1.0f, 1e-5f);
                  // Swapping the first two corners reverses the winding, so the same triangle now
                  // faces -z.
                  n = flat->pickNormal(1, 0, 2, 0.2f, 0.3f);
                  EXPECT_NEAR(n.z, -1.0f, 1e-5f);
                  // The normals differ in length (127, 100 and 50) so that the halfway case below
                  // shows whether they are brought to unit length before they are mixed.
                  CkvVertexArray* normals = Hold(MakeArray(3, 1, {0, 0, 127, 0, 100, 0, 50, 0, 0}));
                  CkvMesh* smooth = Hold(new CkvMesh());
                  CkvVertexBuffer* vbn = Hold(BufferWith(p, normals));
                  smooth->initialize(vbn, 1, &ib, 0, nullptr);
                  n = smooth->pickNormal(0, 1, 2, 0.0f, 1.0f);
                  EXPECT_NEAR(n.y, 1.0f, 1e-5f) << "a hit at the second vertex takes its normal";
                  // Unit normals +z and +y mix to (0, 0.5, 0.5) and normalise to about 0.707 each.
                  // Mixing the stored lengths instead would give about 0.62 for y and 0.79 for z.
                  n = smooth->pickNormal(0, 1, 2, 0.5f, 0.5f);
                  EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
                  EXPECT_NEAR(n.z, std::sqrt(0.5f), 1e-5f);
              }),
              0);
}

TEST_F(GeometryTest, PickTextureCoordinatesThroughScaleBiasAndTextureTransform) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* p = Hold(MakeArray(3, 2, {0, 0, 0, 10, 0, 0, 0, 10, 0}));
                  // The stored coordinates are (0, 0), (4, 8) and (2, 6). The buffer's scale of
                  // 0.5 and the bias are applied to them before the texture's own transform.
                  CkvVertexArray* st = Hold(MakeArray(2, 2, {0, 0, 4, 8, 2, 6}));
                  CkvVertexBuffer* vb = Hold(BufferWith(p));
                  const float bias[3] = {0.5f, 0.25f, 0.0f};
                  vb->setTexCoords(0, st, 0.5f, 3, bias);
                  CkvIndexBuffer* ib = Hold(Strip(3));
                  CkvAppearance* app = Hold(static_cast<CkvAppearance*>(kvFactoryCreate(KV_CLASS_APPEARANCE)));
                  CkvTexture2D* texture = Hold(static_cast<CkvTexture2D*>(kvFactoryCreate(KV_CLASS_TEXTURE2D)));
                  app->setTexture(0, texture);
                  CkvObject3D* appearance = app;
                  CkvMesh* mesh = Hold(new CkvMesh());
                  mesh->initialize(vb, 1, &ib, 1, &appearance);
                  // Set to -1 so that the zeros expected next can only come from the call.
                  float s = -1.0f, t = -1.0f;
                  // The arguments are submesh, texture unit, three vertex indices, then the
                  // weights of the first and second vertex. Weights 0 and 1 put the hit on the
                  // second vertex.
                  mesh->pickTexCoord(0, 0, 0, 1, 2, 0.0f, 1.0f, &s, &t);
                  EXPECT_EQ(s, 0.0f) << "a texture without an image";
                  EXPECT_EQ(t, 0.0f);
                  CkvImage2D* image = Hold(static_cast<CkvImage2D*>(kvFactoryCreate(KV_CLASS_IMAGE2D)));
                  image->initializeBlank(99, 4, 4, false);
                  texture->setImage(image);
                  texture->setTranslation({1.0f, 2.0f, 0.0f});
                  // At the second vertex: (4, 8) * 0.5 + (0.5, 0.25), then moved by (1, 2).
                  mesh->pickTexCoord(0, 0, 0, 1, 2, 0.0f, 1.0f, &s, &t);
                  EXPECT_NEAR(s, 3.5f, 1e-5f);
                  EXPECT_NEAR(t, 6.25f, 1e-5f);
                  // Halfway between the first and third vertices.
                  mesh->pickTexCoord(0, 0, 0, 1, 2, 0.5f, 0.0f, &s, &t);
                  // The first and third vertices have s of 0 and 2, so halfway is 1. Scale, bias
                  // and translation take that to 1 * 0.5 + 0.5 + 1 = 2.
                  EXPECT_NEAR(s, 1.0f * 0.5f + 0.5f + 1.0f, 1e-5f);
                  // The previous call left 2 in s, so the zero shows that a unit without a texture
                  // still writes its result.
                  mesh->pickTexCoord(0, 1, 0, 1, 2, 0.5f, 0.0f, &s, &t);
                  EXPECT_EQ(s, 0.0f) << "no texture on unit 1";
              }),
              0);
}

// Records: positions (2), vertex buffer (3), strip (4), then the rest.
std::vector<std::pair<uint8_t, mkm3g::Bytes>> MeshBase() {
    // Four corners of a 5 by 5 square drawn as one strip. A record that a test appends to this
    // list becomes object 5.
    return {{20, VertexArrayBody(2, 3, 0, {0, 0, 0, 5, 0, 0, 0, 5, 0, 5, 5, 0})},
            {21, VertexBufferBody(2, 0, 0)},
            {11, StripBody(0, 0, {}, {4})}};
}

TEST_F(GeometryTest, MeshFromFile) {
    auto records = MeshBase();
    // The mesh is object 5. Both submeshes share strip 4, and reference 0 stands for null.
    records.push_back({14, MeshBody(3, {{4, 0}, {4, 0}}, 99)});
    std::vector<CkvObject3D*> roots;
    ASSERT_EQ(LoadScene(records, roots), 0u);
    ASSERT_EQ(roots.size(), 1u) << "the mesh's data are not roots";
    // The class id matches the record type in the file, not the public id used to create a mesh
    // through the C interface.
    ASSERT_EQ(roots[0]->getClassID(), 14);
    CkvMesh* mesh = static_cast<CkvMesh*>(roots[0]);
    EXPECT_EQ(mesh->getUserID(), 99);
    EXPECT_EQ(mesh->getSubmeshCount(), 2);
    EXPECT_FALSE(mesh->isSubmeshDrawn(0)) << "a null appearance loads and is not drawn";
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 4);
    ReleaseAll(roots);

    // Each body breaks one reference of an otherwise valid mesh. Objects 2 to 4 exist and the mesh
    // itself is 5, so 9 names nothing that has been read.
    const std::vector<mkm3g::Bytes> damaged = {
        MeshBody(0, {{4, 0}}),  // no vertex buffer
        MeshBody(4, {{4, 0}}),  // a strip as vertex buffer
        MeshBody(3, {{0, 0}}),  // no index buffer
        MeshBody(3, {{3, 0}}),  // a vertex buffer as index buffer
        MeshBody(3, {{4, 4}}),  // a strip as appearance
        MeshBody(3, {{4, 9}}),  // a forward reference
    };
    for (const mkm3g::Bytes& body : damaged) {
        // A fresh base for each body keeps the object numbers valid and makes the damaged mesh the
        // only cause of the failure.
        auto r = MeshBase();
        r.push_back({14, body});
        EXPECT_NE(LoadScene(r, roots), 0u);
        // A failed load must hand out no roots; the objects it had already read are covered by the
        // block count at teardown.
        EXPECT_TRUE(roots.empty());
    }
    // A submesh count beyond the body.
    mkm3g::BodyWriter w;
    NodePart(w);
    // Two submeshes are announced but only one pair of references follows, so the reader runs out
    // of data inside the body.
    w.Ref(3).UInt32(2).Ref(4).Ref(0);
    auto r = MeshBase();
    r.push_back({14, w.Take()});
    EXPECT_NE(LoadScene(r, roots), 0u);
}

// ---- Morphing mesh ----

TEST_F(GeometryTest, MorphWeightOneGivesTheTargetExactly) {
    // Both component sizes are covered, since the arrays hold bytes in one case and 16-bit values
    // in the other.
    for (int32_t size : {1, 2}) {
        ASSERT_EQ(Internal([&] {
                      // The extremes are opposed to each other on purpose: from -128 to 127 the
                      // difference is 255, and from -32768 to 32767 it is 65535. Neither fits the
                      // component type, so the blend needs a wider type for differences.
                      const std::vector<int32_t> baseValues = size == 1 ? std::vector<int32_t>{-128, 127, 5, 0, -1, 64}
                                                                        : std::vector<int32_t>{-32768, 32767, 5, 0, -1, 1234};
                      const std::vector<int32_t> targetValues = size == 1 ? std::vector<int32_t>{127, -128, -5, 1, 0, -64}
                                                                          : std::vector<int32_t>{32767, -32768, -7, 1, 0, -999};
                      CkvVertexBuffer* base = Hold(BufferWith(Hold(MakeArray(3, size, baseValues))));
                      CkvVertexBuffer* target = Hold(BufferWith(Hold(MakeArray(3, size, targetValues))));
                      // The strip only satisfies initialisation; nothing in this test draws it.
                      CkvIndexBuffer* ib = Hold(Strip(3));
                      CkvMorphingMesh* mesh = Hold(new CkvMorphingMesh());
                      mesh->initializeMorphing(base, 1, &target, 1, &ib, 0, nullptr);
                      const float one = 1.0f;
                      mesh->setWeights(1, &one);
                      CkvVertexBuffer* blended = mesh->getRenderVertexBuffer(false);
                      EXPECT_EQ(Values(blended->positions()), targetValues) << size;
                      // Asking for the render buffer performs the blend and clears the stale flag.
                      // A second request with unchanged weights returns the same buffer.
                      EXPECT_FALSE(mesh->blendStale());
                      EXPECT_EQ(mesh->getRenderVertexBuffer(false), blended);
                      const float zero = 0.0f;
                      mesh->setWeights(1, &zero);
                      // With weight 0 the base's full share returns, which also shows that
                      // setWeights caused a new blend.
                      EXPECT_EQ(Values(mesh->getRenderVertexBuffer(false)->positions()), baseValues) << size;
                      EXPECT_NE(blended->positions(), base->positions()) << "the blend has its own array";
                  }),
                  0);
    }
}

// The base's share is 1 minus the sum of the weights, here 0. For the first component, 999 + 0.5 *
// (10 - 999) + 0.5 * (30 - 999) = 20, so none of the base's large values remain.
TEST_F(GeometryTest, MorphHalfAndHalfLeavesTheBaseOut) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexBuffer* base = Hold(BufferWith(Hold(MakeArray(3, 2, {999, -999, 12345}))));
                  CkvVertexBuffer* t[2] = {Hold(BufferWith(Hold(MakeArray(3, 2, {10, -20, 300})))),
                                           Hold(BufferWith(Hold(MakeArray(3, 2, {30, 40, -100}))))};
                  CkvIndexBuffer* ib = Hold(Strip(3));
                  CkvMorphingMesh* mesh = Hold(new CkvMorphingMesh());
                  mesh->initializeMorphing(base, 2, t, 1, &ib, 0, nullptr);
                  const float w[2] = {0.5f, 0.5f};
                  mesh->setWeights(2, w);
                  EXPECT_EQ(Values(mesh->getRenderVertexBuffer(false)->positions()), (std::vector<int32_t>{20, 10, 100}));
              }),
              0);
}

TEST_F(GeometryTest, MorphColoursClampAndDefaultColourBlends) {
    // The first colour component goes from 200 in the base to 250 in the target. Weight 2 gives
    // 300, clamped to 255; weight -2 gives 100; weight -5 gives -50, clamped to 0; weight 0.5
    // gives 225.
    struct Case {
        float weight;
        int32_t expected;
    } cases[] = {{2.0f, 255}, {-2.0f, 100}, {-5.0f, 0}, {1.0f, 250}, {0.5f, 225}};
    for (const Case& c : cases) {
        ASSERT_EQ(Internal([&] {
                      CkvVertexArray* p = Hold(MakeArray(3, 2, {0, 0, 0}));
                      CkvVertexBuffer* base = Hold(BufferWith(p, nullptr, Hold(MakeArray(3, 1, {200, 0, 255}))));
                      CkvVertexBuffer* target = Hold(BufferWith(p, nullptr, Hold(MakeArray(3, 1, {250, 0, 255}))));
                      // Default colours are written as 0xAARRGGBB. They blend with the same
                      // weights as the colour arrays, although these buffers have such arrays.
                      base->setDefaultColor(0xFF102030u);
                      target->setDefaultColor(0x80FFFF00u);
                      CkvIndexBuffer* ib = Hold(Strip(3));
                      CkvMorphingMesh* mesh = Hold(new CkvMorphingMesh());
                      mesh->initializeMorphing(base, 1, &target, 1, &ib, 0, nullptr);
                      mesh->setWeights(1, &c.weight);
                      CkvVertexBuffer* blended = mesh->getRenderVertexBuffer(false);
                      const CkvVertexArray* colors = blended->colors();
                      EXPECT_EQ(colors->data()[0], c.expected) << c.weight;
                      // Base and target agree on this component, so it stays at 255 for every
                      // weight in the table.
                      EXPECT_EQ(colors->data()[2], 255) << c.weight;
                      if (c.weight == 0.5f) {
                          // Per channel b + trunc((t - b) * w), clamped: A ff+(80-ff)/2, R 10+ef/2, G 20+df/2, B 30-30/2.
                          EXPECT_EQ(blended->getDefaultColor(), 0xC0878F18u);
                      }
                      if (c.weight == 2.0f) {
                          // At weight 2, alpha is 255 - 2 * 127 = 1, red and green run past 255
                          // and are clamped, and blue is 48 - 96, clamped to 0.
                          EXPECT_EQ(blended->getDefaultColor(), 0x01FFFF00u);
                      }
                  }),
                  0);
    }
}

// Covers which attributes take part in a blend and when a mismatch between base and target is
// reported: initialisation accepts the buffers, and the error appears on the first blend that
// needs them.
TEST_F(GeometryTest, MorphTargetChecksAndSharedAttributes) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* p = Hold(MakeArray(3, 2, {0, 0, 0, 1, 1, 1}));
                  CkvVertexArray* n = Hold(MakeArray(3, 1, {0, 0, 127, 0, 127, 0}));
                  CkvVertexArray* rgb = Hold(MakeArray(3, 1, {1, 2, 3, 4, 5, 6}));
                  CkvVertexBuffer* base = Hold(BufferWith(p, n, rgb));
                  // The first target has no normals and an RGBA colour array where the base has RGB.
                  CkvVertexBuffer* odd = Hold(BufferWith(p, nullptr, Hold(MakeArray(4, 1, {1, 2, 3, 4, 5, 6, 7, 8}))));
                  // This target has normals that differ from the base's, so blending them by
                  // mistake would be visible in the result.
                  CkvVertexBuffer* second = Hold(BufferWith(p, Hold(MakeArray(3, 1, {1, 1, 1, 2, 2, 2})), rgb));
                  CkvVertexBuffer* targets[2] = {odd, second};
                  CkvIndexBuffer* ib = Hold(Strip(3));
                  CkvMorphingMesh* mesh = Hold(new CkvMorphingMesh());
                  mesh->initializeMorphing(base, 2, targets, 1, &ib, 0, nullptr);
                  // The mismatched target has weight 0, so its RGBA colours cause no error.
                  const float w[2] = {0.0f, 0.5f};
                  mesh->setWeights(2, w);
                  // A target of weight 0 is not examined at all.
                  CkvVertexBuffer* blended = mesh->getRenderVertexBuffer(false);
                  // The second target has normals and weight 0.5, yet the base's own normal array
                  // comes back. The first target decides whether normals are blended, even at
                  // weight 0.
                  EXPECT_EQ(blended->normals(), n) << "the first target has no normals: the base's are shared";
                  // With any weight on the first target, its four colour components meet the
                  // base's three and the blend fails.
                  const float w2[2] = {0.1f, 0.5f};
                  mesh->setWeights(2, w2);
                  EXPECT_EQ(kvTrapInternal([&] { mesh->getRenderVertexBuffer(false); }), KV_ERR_ILLEGAL_STATE);
                  // The flag has to stay set after a failure; if it were cleared, the next request
                  // could return an incomplete blend as if it were current.
                  EXPECT_TRUE(mesh->blendStale()) << "a failed blend is tried again";
                  // An attribute that only a target has.
                  CkvVertexBuffer* bare = Hold(BufferWith(p));
                  // The base has positions only, while its target also has normals and colours.
                  // There is nothing to blend those from, so this is a state error too.
                  CkvMorphingMesh* other = Hold(new CkvMorphingMesh());
                  other->initializeMorphing(bare, 1, &second, 1, &ib, 0, nullptr);
                  const float one = 1.0f;
                  other->setWeights(1, &one);
                  EXPECT_EQ(kvTrapInternal([&] { other->getRenderVertexBuffer(false); }), KV_ERR_ILLEGAL_STATE);
              }),
              0);
}

TEST_F(GeometryTest, MorphWeightsThroughTheInterfaceAndAnimation) {
    // Declared outside the body because the handle made inside it is used by the C calls that
    // follow.
    SkvHandle* mesh = nullptr;
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* p = Hold(MakeArray(3, 2, {0, 0, 0}));
                  CkvVertexBuffer* base = Hold(BufferWith(p));
                  CkvVertexBuffer* t[2] = {Hold(BufferWith(p)), Hold(BufferWith(p))};
                  CkvIndexBuffer* ib = Hold(Strip(3));
                  CkvMorphingMesh* m = new CkvMorphingMesh();
                  // This mesh is not passed to Hold: cleanup covers it during initialisation, and
                  // after that the handle owns it until the release at the end.
                  kvCleanupPush(m);
                  m->initializeMorphing(base, 2, t, 1, &ib, 0, nullptr);
                  kvCleanupPop(m);
                  EXPECT_EQ(kvWrapHandle(m, &mesh), 0);
              }),
              0);
    const float one[1] = {1.0f};
    // The count must equal the number of targets; one weight for two targets is refused rather
    // than filled up.
    EXPECT_EQ(morphingmesh_setWeights(mesh, 1, one), kArgument);
    // One value that is not a number spoils the call, even though the weight before it is valid.
    const float bad[2] = {0.5f, NAN};
    EXPECT_EQ(morphingmesh_setWeights(mesh, 2, bad), 0x10006u);
    EXPECT_EQ(morphingmesh_setWeights(mesh, 2, nullptr), kNull);
    // Weights are not limited to the range 0 to 1: -3 is accepted and reads back unchanged.
    const float good[2] = {0.25f, -3.0f};
    ASSERT_EQ(morphingmesh_setWeights(mesh, 2, good), 0u);
    float out[2] = {};
    EXPECT_EQ(morphingmesh_getWeights(mesh, 1, out), kArgument);
    ASSERT_EQ(morphingmesh_getWeights(mesh, 2, out), 0u);
    EXPECT_EQ(out[1], -3.0f);
    SkvHandle* target = nullptr;
    EXPECT_EQ(morphingmesh_getMorphTarget(mesh, 2, &target), kRange);
    // Here the return value is the count itself and not a result code, and the output pointer may
    // be null.
    EXPECT_EQ(morphingmesh_getMorphTargetCount(mesh, nullptr), 2u);

    // A MORPH_WEIGHTS track writes straight into the weights.
    CkvMorphingMesh* m = static_cast<CkvMorphingMesh*>(CkvObject3D::fromHandle(mesh));
    ASSERT_EQ(Internal([&] {
                  // Blending first clears the stale flag, so finding it set afterwards can only be
                  // due to the animation.
                  m->getRenderVertexBuffer(false);
                  EXPECT_FALSE(m->blendStale());
                  // With a single keyframe at time 0 there is nothing to interpolate, and both
                  // values are exact in binary, so the weights can be compared with plain
                  // equality.
                  CkvKeyframeSequence* s =
                      MakeSequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, 2, {{0, {0.75f, 0.125f}}});
                  CkvAnimationTrack* track = MakeTrack(s, KV_PROPERTY_MORPH_WEIGHTS);
                  m->addAnimationTrack(track);
                  // Time 0 with every scope bit set, so the scope does not keep the track from
                  // applying.
                  m->animate(0, -1);
              }),
              0);
    EXPECT_EQ(m->weights()[0], 0.75f);
    EXPECT_EQ(m->weights()[1], 0.125f);
    // Weights written by a track must mark the blend stale just as setWeights does, or the mesh
    // would go on rendering its old shape.
    EXPECT_TRUE(m->blendStale());
    velmorhandle_Release(mesh);
}

TEST_F(GeometryTest, MorphingMeshFromFile) {
    auto records = MeshBase();
    // The target has the same square moved by 10 along x, so a blend that ignored the target would
    // be easy to tell apart.
    records.push_back({20, VertexArrayBody(2, 3, 0, {10, 0, 0, 15, 0, 0, 10, 5, 0, 15, 5, 0})});  // 5
    records.push_back({21, VertexBufferBody(5, 0, 0)});                                         // 6
    mkm3g::BodyWriter w;
    MeshPart(w, 3, {{4, 0}});
    // After the common mesh fields come the number of targets and, for each one, its reference and
    // its initial weight.
    w.UInt32(1).Ref(6).Float32(1.0f);
    records.push_back({15, w.Take()});
    std::vector<CkvObject3D*> roots;
    ASSERT_EQ(LoadScene(records, roots), 0u);
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0]->getClassID(), 15);
    CkvMorphingMesh* mesh = static_cast<CkvMorphingMesh*>(roots[0]);
    EXPECT_EQ(mesh->weights()[0], 1.0f);
    std::vector<int32_t> blended;
    // The weight of 1 came from the file, so the loaded mesh shows the target's positions without
    // any call to setWeights.
    EXPECT_EQ(Internal([&] { blended = Values(mesh->getRenderVertexBuffer(false)->positions()); }), 0);
    EXPECT_EQ(blended, (std::vector<int32_t>{10, 0, 0, 15, 0, 0, 10, 5, 0, 15, 5, 0}));
    ReleaseAll(roots);

    for (uint32_t targetRef : {0u, 4u}) {
        auto r = records;
        mkm3g::BodyWriter b;
        MeshPart(b, 3, {{4, 0}});
        b.UInt32(1).Ref(targetRef).Float32(1.0f);
        // Replacing the last record keeps the numbering of the others. Target 0 is null and target
        // 4 is a strip, and both must fail the load.
        r.back() = {15, b.Take()};
        EXPECT_NE(LoadScene(r, roots), 0u) << targetRef;
        EXPECT_TRUE(roots.empty());
    }
}

// ---- Skinned mesh ----

// A skinned mesh over vertices at x = 0, 10, 20, ... on a skeleton with two bones.
struct Skin {
    // Skin holds one reference each to the mesh, the skeleton and the positions. The bones a and b
    // are borrowed from the skeleton's tree and are valid only as long as it is.
    CkvSkinnedMesh* mesh;
    CkvGroup* skeleton;
    CkvGroup* a;
    CkvGroup* b;
    CkvVertexArray* positions;
};

Skin MakeSkin(int32_t vertices) {
    Skin s;
    std::vector<int32_t> values;
    // Vertex v lies at (10v, v mod 3, -v), so vertex 4 is at (40, 1, -4). The three axes differ,
    // which makes a mixed-up component visible.
    for (int32_t v = 0; v < vertices; ++v) {
        values.push_back(v * 10);
        values.push_back(v % 3);
        values.push_back(-v);
    }
    s.positions = MakeArray(3, 2, values);
    s.positions->addRef();
    CkvVertexBuffer* vb = BufferWith(s.positions);
    vb->addRef();
    CkvIndexBuffer* ib = Strip(3);
    ib->addRef();
    s.mesh = new CkvSkinnedMesh();
    s.mesh->addRef();
    s.mesh->initialize(vb, 1, &ib, 0, nullptr);
    // The mesh has its own references by now, so the local ones taken above are dropped.
    vb->release();
    ib->release();
    s.skeleton = new CkvGroup();
    s.skeleton->addRef();
    s.a = new CkvGroup();
    s.b = new CkvGroup();
    // The parent owns its children, so neither bone gets a reference of its own. The result is a
    // chain from the skeleton through a to b.
    s.skeleton->addChild(s.a);
    s.a->addChild(s.b);
    // The skeleton must be set before a test adds transforms, because a bone outside the skeleton
    // is refused.
    s.mesh->setSkeleton(s.skeleton);
    return s;
}

void Release(Skin& s) {
    s.positions->release();
    s.skeleton->release();
    s.mesh->release();
}

// Returns the raw 16-bit output before the position scale is applied, as a copy, so results from
// before and after a bone move can be compared bit by bit.
std::vector<int16_t> Skinned(CkvSkinnedMesh* mesh) {
    const CkvVertexArray* out = mesh->getRenderVertexBuffer(false)->positions();
    return std::vector<int16_t>(out->data16(), out->data16() + out->getVertexCount() * 3);
}

TEST_F(GeometryTest, SkinningBoneChoiceAndWeights) {
    ASSERT_EQ(Internal([&] {
                  Skin s = MakeSkin(4);
                  CkvGroup* c = new CkvGroup();
                  // Bone c stays without a transform for the whole test and serves as the negative
                  // case at its end.
                  s.b->addChild(c);
                  struct Case {
                      // A vertex keeps two bones. With weights 5, 10, 7 the third stays out
                      // although it is heavier than 5. At 12 it outweighs both and takes the slot
                      // of the lighter one, slot 0 for 5, 10, 12 and slot 1 for 10, 5, 12. Equal
                      // weights displace nothing.
                      int32_t w[3];
                      uint16_t expected[2];
                  } cases[] = {{{5, 10, 7}, {0, 1}}, {{5, 10, 12}, {2, 1}}, {{10, 5, 12}, {0, 2}}, {{7, 7, 7}, {0, 1}}};
                  for (const Case& k : cases) {
                      // Each case needs a new mesh, because transforms add up on a mesh; the
                      // vertex and index buffers are shared with the outer one.
                      CkvSkinnedMesh* m = new CkvSkinnedMesh();
                      m->addRef();
                      CkvIndexBuffer* ib = s.mesh->getIndexBuffer(0);
                      m->initialize(s.mesh->getVertexBuffer(), 1, &ib, 0, nullptr);
                      CkvGroup* skeleton = new CkvGroup();
                      skeleton->addRef();
                      CkvGroup* bones[3] = {new CkvGroup(), new CkvGroup(), new CkvGroup()};
                      for (CkvGroup* g : bones) skeleton->addChild(g);
                      m->setSkeleton(skeleton);
                      // Each bone is attached to vertex 0 only, which leaves vertex 1 as the case
                      // without any bone.
                      for (int i = 0; i < 3; ++i) m->addTransform(bones[i], k.w[i], 0, 1);
                      uint16_t chosen[2];
                      m->selectBones(0, chosen);
                      EXPECT_EQ(chosen[0], k.expected[0]) << k.w[0] << " " << k.w[1] << " " << k.w[2];
                      EXPECT_EQ(chosen[1], k.expected[1]) << k.w[0] << " " << k.w[1] << " " << k.w[2];
                      m->selectBones(1, chosen);
                      EXPECT_EQ(chosen[0], CkvSkinnedMesh::kNoBone);
                      skeleton->release();
                      m->release();
                  }
                  // Vertices 0-1 on a (weight 1), 1-2 on b (weight 3); vertex 3 on no bone.
                  s.mesh->addTransform(s.a, 1, 0, 2);
                  s.mesh->addTransform(s.b, 3, 1, 2);
                  int32_t indices[4];
                  float weights[4];
                  // With no room for output the call still returns the number of vertices, so a
                  // caller can ask for the size first.
                  EXPECT_EQ(s.mesh->getBoneVertices(s.b, 0, nullptr, 0, nullptr), 2);
                  EXPECT_EQ(s.mesh->getBoneVertices(s.a, 4, indices, 4, weights), 2);
                  EXPECT_EQ(indices[0], 0);
                  EXPECT_EQ(weights[0], 1.0f);
                  EXPECT_EQ(indices[1], 1);
                  // Weights are returned as shares of the vertex's total. Vertex 1 has 1 from a
                  // and 3 from b, so a gets 1 / 4 = 0.25 and b gets 0.75.
                  EXPECT_EQ(weights[1], 0.25f);
                  indices[1] = -1;
                  // Bone b has two vertices but there is room for one index, so the call fails
                  // after writing the first entry.
                  EXPECT_EQ(kvTrapInternal([&] { s.mesh->getBoneVertices(s.b, 1, indices, 4, weights); }),
                            KV_ERR_ILLEGAL_ARGUMENT);
                  EXPECT_EQ(indices[0], 1) << "the entries that fit are written";
                  EXPECT_EQ(weights[0], 0.75f);
                  EXPECT_EQ(s.mesh->getBoneVertices(c, 4, indices, 4, weights), 0);
                  // The palette has one entry for each distinct combination of bones and not one
                  // per bone or vertex. Vertices without a bone use entry 0.
                  EXPECT_EQ(s.mesh->paletteSize(), 4) << "none, a, a+b, b";
                  EXPECT_EQ(s.mesh->paletteEntryOf(3), 0);
                  // Bones with a transform and the skeleton itself are pinned, while a node that
                  // merely hangs in the tree is not.
                  EXPECT_TRUE(s.a->isPinned());
                  EXPECT_TRUE(s.skeleton->isPinned());
                  EXPECT_FALSE(c->isPinned());
                  CkvMatrix rest;
                  rest.makeTranslation({1, 2, 3});
                  // The matrix starts with a translation of (1, 2, 3), and element 12 holds its x
                  // part, so a call that wrote to it would be noticed.
                  EXPECT_FALSE(s.mesh->getBoneTransform(c, &rest));
                  EXPECT_EQ(rest.m[12], 1.0f) << "a bone without transform leaves the matrix alone";
                  Release(s);
              }),
              0);
}

TEST_F(GeometryTest, SkinningArgumentRules) {
    ASSERT_EQ(Internal([&] {
                  Skin s = MakeSkin(4);
                  CkvGroup* outside = Hold(new CkvGroup());
                  // Turns each refused call into its error code, so one skin can go through all
                  // the cases.
                  auto code = [&](std::function<void()> f) { return kvTrapInternal(f); };
                  EXPECT_EQ(code([&] { s.mesh->addTransform(nullptr, 1, 0, 1); }), KV_ERR_NULL_POINTER);
                  EXPECT_EQ(code([&] { s.mesh->addTransform(s.a, 0, 0, 1); }), KV_ERR_ILLEGAL_ARGUMENT);
                  EXPECT_EQ(code([&] { s.mesh->addTransform(outside, 1, 0, 1); }), KV_ERR_ILLEGAL_ARGUMENT);
                  EXPECT_EQ(code([&] { s.mesh->addTransform(s.a, 1, 0, 0); }), KV_ERR_ILLEGAL_ARGUMENT);
                  EXPECT_EQ(code([&] { s.mesh->addTransform(s.a, 1, -1, 1); }), KV_ERR_RANGE);
                  // First vertex plus count may reach 65535 but not 65536: 65000 + 536 is refused
                  // and 65000 + 535 is accepted.
                  EXPECT_EQ(code([&] { s.mesh->addTransform(s.a, 1, 65000, 536); }), KV_ERR_RANGE);
                  EXPECT_EQ(code([&] { s.mesh->addTransform(s.a, 1, 65000, 535); }), 0);
                  // Accepted, but the vertex buffer is shorter: refused at first use.
                  EXPECT_EQ(code([&] { s.mesh->getRenderVertexBuffer(false); }), KV_ERR_ILLEGAL_STATE);
                  CkvWorld* world = Hold(new CkvWorld());
                  // A world is refused as a skeleton, and so is a node that already has a parent.
                  EXPECT_EQ(code([&] { s.mesh->setSkeleton(world); }), KV_ERR_ILLEGAL_ARGUMENT);
                  EXPECT_EQ(code([&] { s.mesh->setSkeleton(s.a); }), KV_ERR_ILLEGAL_ARGUMENT) << "has a parent";
                  EXPECT_EQ(code([&] { s.mesh->setSkeleton(nullptr); }), KV_ERR_NULL_POINTER);
                  CkvGroup* holder = Hold(new CkvGroup());
                  CkvSkinnedMesh* inside = new CkvSkinnedMesh();
                  // Making the group that holds the mesh its skeleton would turn the tree into a
                  // cycle.
                  holder->addChild(inside);
                  EXPECT_EQ(code([&] { inside->setSkeleton(holder); }), KV_ERR_ILLEGAL_ARGUMENT)
                      << "a group that contains the mesh";
                  Release(s);
              }),
              0);
}

TEST_F(GeometryTest, MovedBoneLeavesOtherVerticesBitIdentical) {
    ASSERT_EQ(Internal([&] {
                  // Vertices 0-1 on a, 2-3 on b (a child of a), 4-5 on no bone.
                  Skin s = MakeSkin(6);
                  // The rest pose is fixed when the transform is added, so b has to be at y = 20
                  // before addTransform is called.
                  s.b->setTranslation({0.0f, 20.0f, 0.0f});
                  s.mesh->addTransform(s.a, 1, 0, 2);
                  s.mesh->addTransform(s.b, 1, 2, 2);
                  // b 10 below its rest place; the move after that reaches less far, so
                  // the fixed-point scale stays.
                  s.b->setTranslation({0.0f, 10.0f, 0.0f});
                  // Has to follow a bone move and come before the next render request, so that the
                  // mesh picks up the new pose.
                  s.mesh->updateSkinningFlags();
                  const std::vector<int16_t> before = Skinned(s.mesh);
                  // The fixed scale is the number of steps per unit, so 1 / scale is the size of
                  // one step and the tolerances below are counted in steps.
                  const float scale = s.mesh->fixedScale();
                  const float unit = s.mesh->getRenderVertexBuffer(false)->positionScale();
                  for (int32_t v = 0; v < 6; ++v) {
                      // Bone b went from its rest place at 20 down to 10, so its two vertices drop
                      // by 10 and the others stay at their model position.
                      const float dy = (v == 2 || v == 3) ? -10.0f : 0.0f;
                      EXPECT_NEAR(before[v * 3] * unit, v * 10.0f, 1.5f / scale) << v;
                      EXPECT_NEAR(before[v * 3 + 1] * unit, v % 3 + dy, 1.5f / scale) << v;
                      EXPECT_NEAR(before[v * 3 + 2] * unit, -v, 1.5f / scale) << v;
                  }
                  s.b->setTranslation({0.0f, 15.0f, 0.0f});
                  s.mesh->updateSkinningFlags();
                  const std::vector<int16_t> after = Skinned(s.mesh);
                  // Raw values can only be compared while the scale is the same, so the test stops
                  // here if it changed.
                  ASSERT_EQ(s.mesh->fixedScale(), scale);
                  // Exact equality is required: vertices on an unmoved bone or on no bone must not
                  // change by even one step.
                  for (int32_t v : {0, 1, 4, 5})
                      for (int k = 0; k < 3; ++k) EXPECT_EQ(after[v * 3 + k], before[v * 3 + k]) << v << " " << k;
                  // Moving b from 10 to 15 raises its vertices by 5. The tolerance is wider than
                  // before because two rounded values are subtracted.
                  for (int32_t v : {2, 3})
                      EXPECT_NEAR((after[v * 3 + 1] - before[v * 3 + 1]) * unit, 5.0f, 2.0f / scale) << v;
                  // Nothing moved: nothing changes.
                  s.mesh->updateSkinningFlags();
                  EXPECT_EQ(Skinned(s.mesh), after);
                  Release(s);
              }),
              0);
}

TEST_F(GeometryTest, FixedScaleOnlyDecreases) {
    ASSERT_EQ(Internal([&] {
                  Skin s = MakeSkin(4);
                  s.mesh->addTransform(s.a, 1, 0, 4);
                  // The first render request chooses the initial scale from the rest pose.
                  s.mesh->getRenderVertexBuffer(true);
                  const float rest = s.mesh->fixedScale();
                  const float restPositionScale = s.mesh->getRenderVertexBuffer(false)->positionScale();
                  // Positions near 3000 no longer fit 16 bits at the old resolution, so the fixed
                  // scale falls and the position scale, its counterpart for rendering, rises.
                  s.a->setTranslation({3000.0f, 0.0f, 0.0f});
                  s.mesh->updateSkinningFlags();
                  const float far = s.mesh->getRenderVertexBuffer(false)->positionScale();
                  EXPECT_LT(s.mesh->fixedScale(), rest);
                  EXPECT_GT(far, restPositionScale);
                  s.a->setTranslation({0.0f, 0.0f, 0.0f});
                  s.mesh->updateSkinningFlags();
                  EXPECT_EQ(s.mesh->getRenderVertexBuffer(false)->positionScale(), far) << "the scale never grows back";
                  Release(s);
              }),
              0);
}

TEST_F(GeometryTest, SkinnedNormalsTurnWithTheBone) {
    ASSERT_EQ(Internal([&] {
                  Skin s = MakeSkin(2);
                  CkvVertexArray* normals = Hold(MakeArray(3, 1, {0, 0, 100, 0, 0, 100}));
                  // The normals are added to the shared source buffer before the first render, so
                  // the skinned buffer is built with them.
                  s.mesh->getVertexBuffer()->setNormals(normals);
                  // Added before the rotation, which makes the unrotated pose the rest pose; the
                  // other way round the normals would not turn at all.
                  s.mesh->addTransform(s.a, 1, 0, 2);
                  s.a->setOrientation(kvRotationFromAngleAxis(90.0f, 0.0f, 1.0f, 0.0f));
                  s.mesh->updateSkinningFlags();
                  // Passing true asks for the normals along with the positions.
                  CkvVertexBuffer* skinned = s.mesh->getRenderVertexBuffer(true);
                  ASSERT_NE(skinned->normals(), nullptr);
                  // +z turned a quarter about y points along +x.
                  const int32_t nx = skinned->normals()->getComponent(0, 0);
                  const int32_t nz = skinned->normals()->getComponent(0, 2);
                  // Only the direction is checked, not the length: x must be positive, and z may
                  // be at most one hundredth of it to allow for rounding.
                  EXPECT_GT(nx, 0);
                  EXPECT_LE(std::abs(nz), std::abs(nx) / 100);
                  // The source buffer has no colours, so the skinned one has none either.
                  EXPECT_EQ(skinned->colors(), nullptr);
                  Release(s);
              }),
              0);
}

TEST_F(GeometryTest, SkinnedMeshDuplicateHasItsOwnSkeleton) {
    ASSERT_EQ(Internal([&] {
                  Skin s = MakeSkin(4);
                  s.mesh->addTransform(s.b, 2, 0, 4);
                  // A skinned mesh copies its skeleton when duplicated, unlike the buffers of a
                  // plain mesh, which are shared. Both meshes could not own the same bones and
                  // still move independently.
                  CkvSkinnedMesh* copy = Hold(static_cast<CkvSkinnedMesh*>(s.mesh->duplicate()));
                  ASSERT_NE(copy->getSkeleton(), nullptr);
                  EXPECT_NE(copy->getSkeleton(), s.skeleton);
                  // Follows the copied tree from the skeleton through the copy of a to the copy of
                  // b.
                  CkvNode* copiedBone = copy->getSkeleton()->getFirstChild()->getFirstChild();
                  // The copied transform must refer to the copied bone; all four vertices are
                  // found under it.
                  EXPECT_EQ(copy->getBoneVertices(copiedBone, 0, nullptr, 0, nullptr), 4);
                  EXPECT_EQ(Skinned(copy), Skinned(s.mesh));
                  Release(s);
              }),
              0);
}

TEST_F(GeometryTest, SkinnedMeshFromFile) {
    auto records = MeshBase();
    // The bone comes before the skeleton because a record can only refer to objects already read.
    records.push_back({9, GroupBody({}, 5.0f)});  // 5: the bone
    records.push_back({9, GroupBody({5})});      // 6: the skeleton
    auto skinnedBody = [](uint32_t skeleton, uint32_t bone, uint32_t first, uint32_t count, int32_t weight) {
        mkm3g::BodyWriter w;
        MeshPart(w, 3, {{4, 0}});
        // After the common mesh fields come the skeleton, the number of transforms and, for each
        // one, the bone, the first vertex, the vertex count and the weight.
        w.Ref(skeleton).UInt32(1).Ref(bone).UInt32(first).UInt32(count).Int32(weight);
        return w.Take();
    };
    auto withSkin = [&](mkm3g::Bytes body) {
        auto r = records;
        r.push_back({16, body});
        return r;
    };
    std::vector<CkvObject3D*> roots;
    ASSERT_EQ(LoadScene(withSkin(skinnedBody(6, 5, 0, 4, 1)), roots), 0u);
    // The bone and the skeleton belong to the mesh, so the mesh is the only root.
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_EQ(roots[0]->getClassID(), 16);
    CkvSkinnedMesh* mesh = static_cast<CkvSkinnedMesh*>(roots[0]);
    std::vector<int16_t> skinned;
    float scale = 0.0f;
    EXPECT_EQ(Internal([&] {
                  skinned = Skinned(mesh);
                  scale = mesh->getRenderVertexBuffer(false)->positionScale();
                  EXPECT_EQ(mesh->getBoneVertices(static_cast<CkvNode*>(mesh->getSkeleton()->getFirstChild()), 0,
                                                  nullptr, 0, nullptr),
                            4);
              }),
              0);
    ASSERT_EQ(skinned.size(), 12u);
    // Entry 3 is the x of vertex 1. The bone's translation of 5 is part of its rest pose, so the
    // vertex stays at 5 and does not move to 10.
    EXPECT_NEAR(skinned[3] * scale, 5.0f, 0.05f);
    ReleaseAll(roots);

    // Each body changes one field of the valid one loaded above, so that field is the only reason
    // for the failure.
    const std::vector<mkm3g::Bytes> damaged = {
        skinnedBody(0, 5, 0, 4, 1),           // no skeleton
        skinnedBody(3, 5, 0, 4, 1),           // a vertex buffer as skeleton
        skinnedBody(6, 4, 0, 4, 1),           // a strip as bone
        skinnedBody(6, 5, 0, 4, 0),           // weight 0
        skinnedBody(6, 5, 0x80000000u, 4, 1),  // a first vertex read as negative
        skinnedBody(6, 5, 0, 0, 1),           // no vertices
    };
    for (const mkm3g::Bytes& body : damaged) {
        EXPECT_NE(LoadScene(withSkin(body), roots), 0u);
        EXPECT_TRUE(roots.empty());
    }
}

}  // namespace

namespace {

// Every record of a scene with each geometry class, cut short at every length:
// the load fails with a result code and leaves nothing behind.
TEST_F(GeometryTest, EveryTruncatedGeometryRecordFailsTheLoad) {
    auto records = MeshBase();
    records.push_back({20, VertexArrayBody(1, 4, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})});  // 5
    records.push_back({20, VertexArrayBody(1, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8})});                                // 6
    // The vertex buffer uses positions, colours and one set of texture coordinates, so cuts fall
    // into the optional parts of its body as well.
    records.push_back({21, VertexBufferBody(2, 0, 5, {{6, {0.5f, 0.5f, 0.0f}, 0.25f}})});                         // 7
    records.push_back({11, StripBody(130, 0, {0, 1, 2, 3}, {4})});                                                // 8
    records.push_back({9, GroupBody({}, 5.0f)});                                                                   // 9
    records.push_back({9, GroupBody({9})});                                                                        // 10
    mkm3g::BodyWriter skin;
    MeshPart(skin, 7, {{8, 0}});
    skin.Ref(10).UInt32(1).Ref(9).UInt32(0).UInt32(4).Int32(1);
    records.push_back({16, skin.Take()});  // 11
    mkm3g::BodyWriter morph;
    // The same buffer, object 3, is both base and target; the record only has to be well formed.
    MeshPart(morph, 3, {{4, 0}});
    morph.UInt32(1).Ref(3).Float32(0.5f);
    records.push_back({15, morph.Take()});  // 12
    std::vector<CkvObject3D*> roots;
    // The undamaged scene must load first, or the failures below would prove nothing about the
    // cuts. Its two roots are the skinned and the morphing mesh.
    ASSERT_EQ(LoadScene(records, roots), 0u);
    EXPECT_EQ(roots.size(), 2u);
    ReleaseAll(roots);
    // Every cut within the last 12 bytes of a body (the class's own fields), and
    // every fifth one before them; stored sections keep the run short under an emulator.
    for (size_t r = 0; r < records.size(); ++r) {
        const size_t length = records[r].second.size();
        for (size_t cut = 0; cut < length; ++cut) {
            // For a body of 40 bytes this keeps the cuts at 0, 5, 10, 15, 20 and 25 and then each
            // one from 28 to 39.
            if (cut + 12 < length && cut % 5 != 0) continue;
            auto damaged = records;
            // Only the body is shortened and the file is built anew around it, so the failure
            // comes from reading the record and not from a file that ends early.
            damaged[r].second.resize(cut);
            EXPECT_NE(LoadRoots(SceneOf(damaged, mkm3g::Compression::None), roots), 0u)
                << "record " << r << " cut to " << cut;
            // Does nothing after an expected failure. If a cut record did load, its roots are
            // released here so that the next round starts clean.
            ReleaseAll(roots);
        }
    }
}

}  // namespace
