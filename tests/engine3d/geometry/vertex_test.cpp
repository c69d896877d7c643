// Vertex arrays, vertex buffers and triangle strip arrays: the C interface rules,
// float copies, bounds, buffer-object invalidation, and reading them from scene
// files written with mkm3g.
#include <cmath>
#include <functional>

#include "GeometryFixtures.h"

namespace {

// ---- Vertex array ----

TEST_F(GeometryTest, VertexArrayInitializeRefusesBadDimensions) {
    SkvHandle* va = NewHandle(29);
    // The refused cases come first and the two valid ones last, all on the same handle, so an
    // array must accept initialize after a refusal and again after an earlier success. The limits
    // are tried from both sides: 65535 vertices pass and 65536 do not, and component counts 1 and
    // 5 fall just outside the accepted 2 and 4.
    struct Case {
        int32_t vertices, components, size;
        uint32_t expected;
    } cases[] = {
        {65536, 3, 2, kArgument}, {0, 3, 2, kArgument}, {1, 1, 2, kArgument}, {1, 5, 2, kArgument},
        {1, 3, 0, kArgument},     {1, 3, 3, kArgument}, {65535, 4, 1, 0u},    {2, 2, 2, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vertexarray_initialize(va, c.vertices, c.components, c.size), c.expected)
            << c.vertices << " " << c.components << " " << c.size;
    // The getters describe the last case in the table, 2 vertices of component size 2. Adding or
    // moving a valid case at the end changes these expected values.
    int32_t n = 0;
    vertexarray_getVertexCount(va, &n);
    EXPECT_EQ(n, 2);
    vertexarray_getComponentType(va, &n);
    EXPECT_EQ(n, 2);
    velmorhandle_Release(va);
}

// The arguments after the handle are first vertex, vertex count, length of the caller's buffer and
// the buffer. Each refused call breaks a chosen rule, and one read at the end shows that none of
// them touched the data.
TEST_F(GeometryTest, VertexArrayAccessChecksRunInOrderAndChangeNothing) {
    SkvHandle* bytes = NewHandle(29);
    SkvHandle* shorts = NewHandle(29);
    ASSERT_EQ(vertexarray_initialize(bytes, 4, 3, 1), 0u);
    ASSERT_EQ(vertexarray_initialize(shorts, 4, 3, 2), 0u);
    int16_t v16[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int8_t v8[12] = {};
    // The component size is checked before the length and the range.
    EXPECT_EQ(vertexarray_get16(bytes, 9, 4, 1, v16), kState);
    // Here the range and length are valid for this array, so the component size alone causes the
    // refusal. In the call above, start 9 and length 1 are bad as well, and the state error still
    // wins.
    EXPECT_EQ(vertexarray_set8(shorts, 0, 1, 3, v8), kState);
    // Four vertices of three components need 12 values, so a length of 11 is one short.
    EXPECT_EQ(vertexarray_set16(shorts, 0, 4, 11, v16), kArgument);
    // A start equal to the vertex count is out of range even when no vertices are asked for.
    EXPECT_EQ(vertexarray_set16(shorts, 4, 0, 0, v16), kRange);
    // The length 12 covers the 9 values needed, so only the range can fail: 2 + 3 = 5 passes the
    // end of 4 vertices.
    EXPECT_EQ(vertexarray_set16(shorts, 2, 3, 12, v16), kRange);
    // A negative count is an argument error, not a range error.
    EXPECT_EQ(vertexarray_set16(shorts, 0, -1, 12, v16), kArgument);
    EXPECT_EQ(vertexarray_set16(shorts, 0, 1, 3, nullptr), kNull);
    // The array has had no successful set yet, so this also relies on a newly initialized array
    // reading as zeros.
    int16_t out[12] = {};
    ASSERT_EQ(vertexarray_get16(shorts, 0, 4, 12, out), 0u);
    for (int16_t o : out) EXPECT_EQ(o, 0) << "a refused set wrote data";
    // Two vertices from vertex 1 cover values 3 to 8 of the 12, which is why the expected list has
    // three zeros at each end.
    ASSERT_EQ(vertexarray_set16(shorts, 1, 2, 6, v16), 0u);
    ASSERT_EQ(vertexarray_get16(shorts, 0, 4, 12, out), 0u);
    const int16_t expected[12] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]);
    velmorhandle_Release(bytes);
    velmorhandle_Release(shorts);
}

// Callers may keep the returned cache pointer across a change of the data: the entry is emptied,
// then refilled at the same address on the next request with the same scale and bias.
TEST_F(GeometryTest, ScaledFloatsAreCachedAndRefilledInPlace) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* a = Hold(MakeArray(2, 2, {1, 2, -3, 4}));
                  // The array has two components, so the third bias value takes no part in the
                  // four results.
                  const CkvVector3D bias = {0.5f, -1.0f, 7.0f};
                  CkvVertexArrayCache* first = a->getScaledFloats(0.25f, bias);
                  // An ASSERT inside the lambda returns from the lambda alone. The index reads
                  // below need four values, so it has to stop here.
                  ASSERT_EQ(first->m_values.count(), 4);
                  // The scale and biases are exact binary fractions, so exact comparison works: 1
                  // * 0.25 + 0.5 = 0.75, and for the second vertex -3 * 0.25 + 0.5 = -0.25.
                  EXPECT_EQ(first->m_values[0], 1.0f * 0.25f + 0.5f);
                  EXPECT_EQ(first->m_values[1], 2.0f * 0.25f - 1.0f);
                  EXPECT_EQ(first->m_values[2], -3.0f * 0.25f + 0.5f);
                  EXPECT_EQ(a->getScaledFloats(0.25f, bias), first);
                  const int32_t version = a->getVersion();
                  const int16_t changed[2] = {100, 200};
                  a->set16(1, 1, 2, changed);
                  // One set16 call raises the version by exactly one, however many values it
                  // writes; two are written here.
                  EXPECT_EQ(a->getVersion(), version + 1);
                  EXPECT_EQ(first->m_values.count(), 0) << "a change empties the copy";
                  CkvVertexArrayCache* again = a->getScaledFloats(0.25f, bias);
                  // The same entry comes back with fresh contents, 100 * 0.25 + 0.5 = 25.5 for the
                  // second vertex, and the count stays at one. A new entry per change would make
                  // the cache grow with each edit.
                  EXPECT_EQ(again, first);
                  EXPECT_EQ(a->cacheCount(), 1);
                  EXPECT_EQ(again->m_values[2], 100.0f * 0.25f + 0.5f);
                  // Within the shared tolerance one entry serves; beyond it a second one is made.
                  EXPECT_EQ(a->getScaledFloats(0.25f, {0.5f + 1e-5f, -1.0f, 7.0f}), first);
                  // The bias differs by 2e-5 in x alone, twice the difference that was still
                  // matched above, and that is enough for a separate entry.
                  EXPECT_NE(a->getScaledFloats(0.25f, {0.5f + 2e-5f, -1.0f, 7.0f}), first);
                  EXPECT_EQ(a->cacheCount(), 2);
                  // The scale is part of the key too, so the old bias with a new scale makes a
                  // third entry.
                  EXPECT_NE(a->getScaledFloats(0.5f, bias), first);
                  EXPECT_EQ(a->cacheCount(), 3);
              }),
              0);
}

TEST_F(GeometryTest, BoundsFollowEverySet) {
    ASSERT_EQ(Internal([&] {
                  // The vertices are (1, -5, 3) and (-7, 2, 9). updateBounds returns the largest
                  // magnitude over all components, here 9, and fills the minimum and maximum per
                  // axis that are read below.
                  CkvVertexArray* a = Hold(MakeArray(3, 2, {1, -5, 3, -7, 2, 9}));
                  EXPECT_EQ(a->updateBounds(), 9);
                  EXPECT_EQ(a->boundsMax()[0], 1);
                  EXPECT_EQ(a->boundsMin()[0], -7);
                  EXPECT_EQ(a->boundsMax()[1], 2);
                  EXPECT_EQ(a->boundsMin()[1], -5);
                  EXPECT_EQ(a->boundsMax()[2], 9);
                  EXPECT_EQ(a->boundsMin()[2], 3);
                  const int16_t far[3] = {-300, 0, 0};
                  a->set16(0, 1, 3, far);
                  // The bounds are asked for again after the set, because updateBounds must notice
                  // the new data. The largest magnitude comes from a negative value, so the result
                  // is 300 while the minimum on x is -300.
                  EXPECT_EQ(a->updateBounds(), 300);
                  EXPECT_EQ(a->boundsMin()[0], -300);
                  // The corner is the minimum bound scaled and then biased: -300 * 2 + 1 = -599 on
                  // x.
                  const CkvVector3D corner = a->getMinCorner(2.0f, {1.0f, 0.0f, 0.0f});
                  EXPECT_EQ(corner.x, -599.0f);
                  // With two components the returned magnitude is still right, but the axis bounds
                  // stay at their starting value, so code that reads them has to check the
                  // component count first.
                  CkvVertexArray* flat = Hold(MakeArray(2, 1, {-100, 20}));
                  EXPECT_EQ(flat->updateBounds(), 100);
                  EXPECT_EQ(flat->boundsMax()[0], -65535) << "per-axis bounds are kept only for three components";
              }),
              0);
}

TEST_F(GeometryTest, DeltaEncodedArraysSumPerComponent) {
    struct Case {
        uint8_t size;
        // Each vertex after the first is stored as a difference from the one before, component by
        // component. In the first case (10, 5) followed by (1, 1) gives (11, 6), and (1, -2) then
        // gives (12, 4). In the last case 30000 + 5000 = 35000 wraps to 35000 - 65536 = -30536.
        std::vector<int32_t> stored;
        std::vector<int32_t> expected;
    } cases[] = {
        {1, {10, 5, 1, 1, 1, -2}, {10, 5, 11, 6, 12, 4}},
        // Sums keep to the component size: 127 + 1 wraps to -128.
        {1, {127, 0, 1, 0}, {127, 0, -128, 0}},
        {2, {30000, -3, 5000, 3}, {30000, -3, -30536, 0}},
    };
    for (const Case& c : cases) {
        std::vector<CkvObject3D*> roots;
        ASSERT_EQ(LoadScene({{20, VertexArrayBody(c.size, 2, 1, c.stored)}}, roots), 0u);
        ASSERT_EQ(roots.size(), 1u);
        // The class is asserted before the static_cast below, which does no check of its own.
        ASSERT_EQ(roots[0]->getClassID(), 20);
        EXPECT_EQ(Values(static_cast<CkvVertexArray*>(roots[0])), c.expected);
        ReleaseAll(roots);
    }
}

// Damage is tried at two levels. A whole scene shows that the load fails and hands out no roots,
// and a single body read directly shows which error code the record reader gives.
TEST_F(GeometryTest, DamagedVertexArrayRecordsFailTheLoad) {
    const std::vector<mkm3g::Bytes> bodies = {
        VertexArrayBody(3, 2, 0, {1, 2}),          // component size
        VertexArrayBody(1, 5, 0, {1, 2, 3, 4, 5}),  // component count
        VertexArrayBody(1, 2, 2, {1, 2}),          // encoding
        VertexArrayBody(2, 3, 0, {1, 2, 3, 4}, 2),  // ends early
    };
    for (const mkm3g::Bytes& body : bodies) {
        std::vector<CkvObject3D*> roots;
        EXPECT_NE(LoadScene({{20, body}}, roots), 0u);
        EXPECT_TRUE(roots.empty());
    }
    // The pointer lives outside the lambda because both direct reads below use the object after
    // Internal has returned.
    CkvVertexArray* a = nullptr;
    EXPECT_EQ(Internal([&] { a = Hold(new CkvVertexArray()); }), 0);
    // The body announces two vertices of two components, four values, but holds three, so the
    // reader runs out of data. The next body is complete and has an unknown encoding, which is
    // invalid data instead.
    EXPECT_EQ(ReadBody(a, VertexArrayBody(1, 2, 0, {1, 2, 3}, 2)), KV_ERR_DATA_END);
    EXPECT_EQ(ReadBody(a, VertexArrayBody(1, 2, 7, {1, 2})), KV_ERR_INVALID_DATA);
}

// ---- Vertex buffer ----

TEST_F(GeometryTest, VertexBufferKeepsOneVertexCount) {
    SkvHandle* vb = NewHandle(30);
    SkvHandle* p1000 = NewHandle(29);
    SkvHandle* n999 = NewHandle(29);
    SkvHandle* c999 = NewHandle(29);
    ASSERT_EQ(vertexarray_initialize(p1000, 1000, 3, 2), 0u);
    ASSERT_EQ(vertexarray_initialize(n999, 999, 3, 1), 0u);
    ASSERT_EQ(vertexarray_initialize(c999, 999, 4, 1), 0u);
    ASSERT_EQ(vertexbuffer_setPositions(vb, p1000, 1.0f, 0, nullptr), 0u);
    // A refused setter leaves the buffer as it was: the count read next is still the 1000 of the
    // positions.
    EXPECT_EQ(vertexbuffer_setNormals(vb, n999), kArgument);
    int32_t count = 0;
    vertexbuffer_getVertexCount(vb, &count);
    EXPECT_EQ(count, 1000);
    // Replacing the only array lifts the rule.
    ASSERT_EQ(vertexbuffer_setPositions(vb, nullptr, 1.0f, 0, nullptr), 0u);
    vertexbuffer_getVertexCount(vb, &count);
    EXPECT_EQ(count, 0);
    // The same 999-vertex array that was refused above is accepted now that the buffer is empty.
    ASSERT_EQ(vertexbuffer_setNormals(vb, n999), 0u);
    ASSERT_EQ(vertexbuffer_setColors(vb, c999), 0u);
    // Normals and colours now hold the count at 999, so the 1000-vertex positions are the ones
    // refused.
    EXPECT_EQ(vertexbuffer_setPositions(vb, p1000, 1.0f, 0, nullptr), kArgument);
    ASSERT_EQ(vertexbuffer_setColors(vb, nullptr), 0u);
    vertexbuffer_getVertexCount(vb, &count);
    EXPECT_EQ(count, 999) << "clearing one of two keeps the count";
    // Component rules of the setters.
    EXPECT_EQ(vertexbuffer_setColors(vb, p1000), kArgument);
    const float bias[3] = {1.0f, 2.0f, 3.0f};
    // c999 has the right vertex count, which leaves its four components as the reason for the
    // refusal. Positions take three.
    EXPECT_EQ(vertexbuffer_setPositions(vb, c999, 1.0f, 3, bias), kArgument);
    EXPECT_EQ(vertexbuffer_setPositions(vb, p1000, NAN, 3, bias), 0x10006u);
    velmorhandle_Release(c999);
    velmorhandle_Release(n999);
    velmorhandle_Release(p1000);
    velmorhandle_Release(vb);
}

TEST_F(GeometryTest, TextureCoordinateUnitsScaleAndBias) {
    SkvHandle* vb = NewHandle(30);
    SkvHandle* t2 = NewHandle(29);
    ASSERT_EQ(vertexarray_initialize(t2, 4, 2, 2), 0u);
    const float bias[3] = {0.5f, 0.25f, 9.0f};
    // Units 0 and 1 exist, so 2 and -1 are both out of range.
    EXPECT_EQ(vertexbuffer_setTexCoords(vb, 2, t2, 1.0f, 3, bias), kRange);
    EXPECT_EQ(vertexbuffer_setTexCoords(vb, -1, t2, 1.0f, 3, bias), kRange);
    // The bias needs at least one value per component. One value is too few for a two-component
    // array, while three are accepted and the last is dropped.
    EXPECT_EQ(vertexbuffer_setTexCoords(vb, 1, t2, 2.0f, 1, bias), kArgument);
    ASSERT_EQ(vertexbuffer_setTexCoords(vb, 1, t2, 2.0f, 3, bias), 0u);
    float sb[4] = {-1, -1, -1, -1};
    SkvHandle* got = nullptr;
    EXPECT_EQ(vertexbuffer_getTexCoords(vb, 2, 4, sb, &got), kRange);
    // The output takes the scale followed by one bias per component, so a two-component array
    // needs room for three floats. Two are refused and four are more than enough.
    EXPECT_EQ(vertexbuffer_getTexCoords(vb, 1, 2, sb, &got), kArgument);
    ASSERT_EQ(vertexbuffer_getTexCoords(vb, 1, 4, sb, &got), 0u);
    // The objects are compared by hash code, not by handle pointer. The handle from the getter is
    // then released on its own, apart from t2.
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(t2));
    velmorhandle_Release(got);
    EXPECT_EQ(sb[0], 2.0f);
    EXPECT_EQ(sb[1], 0.5f);
    EXPECT_EQ(sb[2], 0.25f);
    ASSERT_EQ(Internal([&] {
                  CkvVertexBuffer* b = static_cast<CkvVertexBuffer*>(CkvObject3D::fromHandle(vb));
                  EXPECT_EQ(b->texCoordBias(1).z, 0.0f) << "a two-component array takes no third bias";
              }),
              0);
    // An empty unit: a long enough scaleBias gives a null handle and stays untouched.
    float untouched[3] = {7, 7, 7};
    // The handle starts as a non-null junk pointer, so the null check below proves that the getter
    // wrote to it. It is never dereferenced.
    got = reinterpret_cast<SkvHandle*>(&sb);
    ASSERT_EQ(vertexbuffer_getTexCoords(vb, 0, 3, untouched, &got), 0u);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(untouched[0], 7.0f);
    // The length is checked even when the unit is empty, and three floats is the least it accepts.
    EXPECT_EQ(vertexbuffer_getTexCoords(vb, 0, 2, untouched, &got), kArgument);
    velmorhandle_Release(t2);
    velmorhandle_Release(vb);
}

// The buffer manager's side, counted.
int g_updates = 0;
// These counters are shared by the two hooks and the test below. They are globals because the
// hooks are plain functions and cannot capture anything.
int g_removes = 0;
int32_t g_lastAlpha = -1;
// A name of 0 means that no buffer object exists yet, so 77 is given out once and kept on later
// updates.
void CountUpdate(uint32_t* name, vlmVBOFormat*, int32_t alpha, CkvVertexBuffer*) {
    ++g_updates;
    g_lastAlpha = alpha;
    if (*name == 0) *name = 77;
}
// Clearing the name through the pointer tells the vertex buffer that its object is gone.
void CountRemove(uint32_t* name) {
    ++g_removes;
    *name = 0;
}

// The steps run in order on one vertex buffer, and each one asks for the buffer object once. The
// hook counter shows whether that request caused an update, so a step's expectation depends on the
// steps before it.
TEST_F(GeometryTest, BufferObjectIsRebuiltOnlyWhenItsInputsChange) {
    const SkvBufferObjectHooks hooks = {&CountUpdate, &CountRemove};
    kvSetBufferObjectHooks(&hooks);
    g_updates = 0;
    g_removes = 0;
    ASSERT_EQ(Internal([&] {
                  // This buffer is reference counted by hand and not given to Hold, because the
                  // test must drop the last reference itself to see the remove hook run.
                  CkvVertexBuffer* vb = new CkvVertexBuffer();
                  vb->addRef();
                  CkvVertexArray* positions = Hold(MakeArray(3, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0}));
                  CkvVertexArray* colors = Hold(MakeArray(4, 1, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 10}));
                  CkvVertexArray* normals = Hold(MakeArray(3, 1, {0, 0, 127, 0, 0, 127, 0, 0, 127}));
                  vb->setPositions(positions, 1.0f, 0, nullptr);
                  vb->setColors(colors);
                  struct Step {
                      const char* what;
                      // The change is applied just before the request. An empty lambda leaves the
                      // data alone, so any rebuild in such a step comes from the alpha.
                      std::function<void()> change;
                      // The alpha is one of the inputs, and just the last one used is remembered:
                      // going from 255 to 128 and back to 255 rebuilds both times.
                      int32_t alpha;
                      bool rebuilds;
                  } steps[] = {
                      {"first draw", [] {}, 255, true},
                      {"same again", [] {}, 255, false},
                      {"another node alpha", [] {}, 128, true},
                      {"back to the first alpha", [] {}, 255, true},
                      {"colour data", [&] { const int8_t c[4] = {1, 2, 3, 4}; colors->set8(0, 1, 4, c); }, 255, true},
                      {"position data", [&] { const int16_t p[3] = {5, 5, 5}; positions->set16(2, 1, 3, p); }, 255, true},
                      {"a new slot", [&] { vb->setNormals(normals); }, 255, true},
                      {"normal data", [&] { const int8_t n[3] = {1, 0, 0}; normals->set8(0, 1, 3, n); }, 255, true},
                      {"nothing", [] {}, 255, false},
                  };
                  for (const Step& s : steps) {
                      s.change();
                      const int before = g_updates;
                      // The name stays 77 through all the rebuilds, since the update hook refills
                      // the existing object.
                      EXPECT_EQ(vb->getBufferObject(s.alpha), 77u);
                      EXPECT_EQ(g_updates - before, s.rebuilds ? 1 : 0) << s.what;
                  }
                  EXPECT_EQ(g_lastAlpha, 255);
                  // No rebuild goes through the remove hook; it runs for the first time when the
                  // buffer is released below.
                  EXPECT_EQ(g_removes, 0);
                  vb->release();
                  EXPECT_EQ(g_removes, 1) << "the buffer object goes with its vertex buffer";
              }),
              0);
    // The hooks are process-wide state, so they are taken out again to keep later tests from
    // calling these counters.
    kvSetBufferObjectHooks(nullptr);
}

TEST_F(GeometryTest, VertexBufferAnimatesItsDefaultColour) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexBuffer* vb = Hold(new CkvVertexBuffer());
                  EXPECT_TRUE(vb->supportsProperty(KV_PROPERTY_ALPHA));
                  EXPECT_TRUE(vb->supportsProperty(KV_PROPERTY_COLOR));
                  EXPECT_FALSE(vb->supportsProperty(KV_PROPERTY_TRANSLATION));
                  float alpha[1] = {0.5f};
                  vb->applyAnimatedValue(KV_PROPERTY_ALPHA, 1, alpha);
                  // The colour is packed as alpha, red, green, blue. Alpha 0.5 becomes 0.5 * 255 =
                  // 127.5, rounded up to 0x80, and the other three channels keep their FF.
                  EXPECT_EQ(vb->getDefaultColor(), 0x80FFFFFFu);
                  // Out-of-range channels are clamped: red -1 becomes 00 and green 2 becomes FF.
                  // The NaN leaves blue at FF, and the alpha set above survives a colour change.
                  float color[3] = {-1.0f, 2.0f, NAN};
                  vb->applyAnimatedValue(KV_PROPERTY_COLOR, 3, color);
                  EXPECT_EQ(vb->getDefaultColor(), 0x8000FFFFu);
              }),
              0);
}

// Positions of 3 vertices, index 2; colours index 3; normals index 4.
std::vector<std::pair<uint8_t, mkm3g::Bytes>> BufferRecords(uint8_t positionComponents, uint8_t colorComponents,
                                                            uint8_t texComponents, int texCount) {
    // The order of the records matters, because the vertex buffer refers to the arrays by index
    // and must come after them. Each array gets three vertices, so the counts agree whatever
    // component counts the caller picks.
    std::vector<std::pair<uint8_t, mkm3g::Bytes>> r;
    r.push_back({20, VertexArrayBody(2, positionComponents, 0, std::vector<int32_t>(3u * positionComponents, 1))});
    r.push_back({20, VertexArrayBody(1, colorComponents, 0, std::vector<int32_t>(3u * colorComponents, 200))});
    r.push_back({20, VertexArrayBody(1, texComponents, 0, std::vector<int32_t>(3u * texComponents, 3))});
    std::vector<TexRef> tex;
    // All sets refer to the same array but differ in bias and scale: set 0 has bias 0 and scale 1,
    // set 1 has 0.5 and 2, set 2 has 1 and 3. A test can therefore tell which set ended up in
    // which unit.
    for (int i = 0; i < texCount; ++i) tex.push_back({4, {0.5f * i, 0.0f, 0.0f}, 1.0f + i});
    // Positions use reference 2 and colours 3. The 0 in between is a null reference, so there are
    // no normals.
    r.push_back({21, VertexBufferBody(2, 0, 3, tex, 0.5f)});
    return r;
}

TEST_F(GeometryTest, VertexBufferFromFile) {
    std::vector<CkvObject3D*> roots;
    ASSERT_EQ(LoadScene(BufferRecords(3, 4, 2, 3), roots), 0u);
    // The three arrays are referenced by the vertex buffer, which leaves the buffer as the one
    // root.
    ASSERT_EQ(roots.size(), 1u);
    CkvVertexBuffer* vb = static_cast<CkvVertexBuffer*>(roots[0]);
    EXPECT_EQ(vb->getVertexCount(), 3);
    EXPECT_EQ(vb->getDefaultColor(), 0xFF102030u);
    EXPECT_EQ(vb->positionScale(), 0.5f);
    ASSERT_NE(vb->texCoords(1), nullptr);
    EXPECT_EQ(vb->texCoordScale(1), 2.0f);
    EXPECT_EQ(vb->texCoordBias(1).x, 0.5f);
    // The third set is read past and not bound; the array is still a referenced object.
    EXPECT_EQ(vb->texCoords(0), vb->texCoords(1));
    ReleaseAll(roots);
}

TEST_F(GeometryTest, VertexBufferFileRefusesArraysItCannotDraw) {
    struct Case {
        const char* what;
        uint8_t positions, colors, tex;
    } cases[] = {
        {"two-component positions", 2, 4, 2},
        {"four-component positions", 4, 4, 2},
        {"two-component colours", 3, 2, 2},
        {"four texture coordinates", 3, 4, 4},
    };
    for (const Case& c : cases) {
        std::vector<CkvObject3D*> roots;
        // Each case spoils one array and keeps the other two valid, so the failure can be traced
        // to that array's component count.
        EXPECT_NE(LoadScene(BufferRecords(c.positions, c.colors, c.tex, 1), roots), 0u) << c.what;
        ReleaseAll(roots);
        // The record itself is invalid data.
        ASSERT_EQ(Internal([&] {
                      CkvVertexArray* p = Hold(MakeArray(c.positions, 2, std::vector<int32_t>(3u * c.positions, 1)));
                      CkvVertexArray* col = Hold(MakeArray(c.colors, 1, std::vector<int32_t>(3u * c.colors, 1)));
                      CkvVertexArray* t = Hold(MakeArray(c.tex, 1, std::vector<int32_t>(3u * c.tex, 1)));
                      CkvVertexBuffer* vb = Hold(new CkvVertexBuffer());
                      // The list of objects stands in for references 2, 3 and 4 in that order, so
                      // the same body can be read without a file around it and the exact error
                      // code checked.
                      EXPECT_EQ(ReadBody(vb, VertexBufferBody(2, 0, 3, {{4, {0, 0, 0}, 1.0f}}), {p, col, t}),
                                KV_ERR_INVALID_DATA)
                          << c.what;
                  }),
                  0);
    }
    // Differing vertex counts, a null texture array and a reference of another class.
    std::vector<CkvObject3D*> roots;
    // Nine values of three components make 3 vertices, while eight values of four components make
    // 2, so the counts disagree.
    EXPECT_NE(LoadScene({{20, VertexArrayBody(2, 3, 0, std::vector<int32_t>(9, 1))},
                         {20, VertexArrayBody(1, 4, 0, std::vector<int32_t>(8, 1))},
                         {21, VertexBufferBody(2, 0, 3)}},
                        roots),
              0u);
    // Here the texture set carries reference 0. A null reference is accepted for the normals but
    // not for a texture set that is listed.
    EXPECT_NE(LoadScene({{20, VertexArrayBody(2, 3, 0, std::vector<int32_t>(9, 1))},
                         {21, VertexBufferBody(2, 0, 0, {{0, {0, 0, 0}, 1.0f}})}},
                        roots),
              0u);
    // The position reference leads to a triangle strip record, which has to be refused before it
    // is used as a vertex array.
    EXPECT_NE(LoadScene({{11, StripBody(0, 0, {}, {3})}, {21, VertexBufferBody(2, 0, 0)}}, roots), 0u);
    EXPECT_TRUE(roots.empty());
}

// ---- Triangle strip array ----

TEST_F(GeometryTest, ImplicitStripRanges) {
    SkvHandle* t = NewHandle(28);
    struct Case {
        int32_t first;
        std::vector<int32_t> lengths;
        uint32_t expected;
        // The highest index is the first index plus all strip lengths minus one. From 10 with
        // strips of 4 and 5 that is 10 + 9 - 1 = 18; from 65533 with 3 it is exactly 65535, the
        // last value that fits.
        int32_t maxIndex;
    } cases[] = {
        {65534, {3}, kRange, 0},
        {65533, {3}, 0u, 65535},
        {-1, {3}, kRange, 0},
        {0, {}, kArgument, 0},
        {0, {3, 2}, kArgument, 0},
        // Fits the range test but not a 16-bit length: refused rather than stored as 0.
        {0, {65536}, kRange, 0},
        {0, {65535}, 0u, 65534},
        {10, {4, 5}, 0u, 18},
    };
    for (const Case& c : cases) {
        // An empty vector may return a null data pointer, which could be reported as a null error.
        // Any valid address is passed instead, so the case tests the strip count of zero.
        const uint32_t rc = trianglestriparray_initializeImplicit(t, c.first, static_cast<int32_t>(c.lengths.size()),
                                                                  c.lengths.data() ? c.lengths.data() : &c.first);
        EXPECT_EQ(rc, c.expected) << c.first;
        if (rc == 0) {
            EXPECT_EQ(static_cast<CkvIndexBuffer*>(CkvObject3D::fromHandle(t))->getMaxIndex(), c.maxIndex);
        }
    }
    EXPECT_EQ(trianglestriparray_initializeImplicit(t, 0, 1, nullptr), kNull);
    velmorhandle_Release(t);
}

TEST_F(GeometryTest, ExplicitStripsAndTriangleListLookups) {
    SkvHandle* t = NewHandle(28);
    const int32_t four[4] = {0, 1, 2, 3};
    const int32_t three[1] = {3};
    const int32_t five[1] = {5};
    // Four indices with one strip of three are accepted: the lengths may use fewer indices than
    // are given, but not more, as the next call shows.
    EXPECT_EQ(trianglestriparray_initializeExplicit(t, 4, four, 1, three), 0u);
    EXPECT_EQ(trianglestriparray_initializeExplicit(t, 4, four, 1, five), kArgument);
    const int32_t negative[3] = {0, -1, 2};
    EXPECT_EQ(trianglestriparray_initializeExplicit(t, 3, negative, 1, three), kRange);
    EXPECT_EQ(trianglestriparray_initializeExplicit(t, 4, nullptr, 1, three), kNull);

    const int32_t indices[7] = {9, 8, 7, 6, 1, 2, 65535};
    const int32_t lengths[2] = {3, 4};
    ASSERT_EQ(trianglestriparray_initializeExplicit(t, 7, indices, 2, lengths), 0u);
    // The count is that of the triangle list, not of the stored indices. Strips of 3 and 4 give 1
    // + 2 triangles, so 9 entries come from 7 indices.
    EXPECT_EQ(indexbuffer_getIndexCount(t, nullptr), 9u);
    int32_t out[9] = {};
    // Strips are written one at a time, each after a check that it fits whole. With room for 8,
    // the first strip writes its 3 entries and the second, which needs 6 more, is refused, so a
    // failed call can leave partial output.
    EXPECT_EQ(indexbuffer_getIndices(t, out, 8), kArgument);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[2], 7);
    EXPECT_EQ(out[3], 0) << "the refused strip wrote nothing";
    ASSERT_EQ(indexbuffer_getIndices(t, out, 9), 0u);
    // Odd triangles swap their first two vertices: (6,1,2), (2,1,65535).
    const int32_t expected[9] = {9, 8, 7, 6, 1, 2, 2, 1, 65535};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(indexbuffer_getIndices(t, nullptr, 9), kNull);
    ASSERT_EQ(Internal([&] {
                  CkvTriangleStripArray* s = static_cast<CkvTriangleStripArray*>(CkvObject3D::fromHandle(t));
                  EXPECT_EQ(s->getMaxIndex(), 65535);
                  int32_t strip[4];
                  int32_t offset = -1;
                  EXPECT_EQ(s->getStrip(1, 4, strip, &offset), 4);
                  // The offset is where the strip starts among the stored indices, just after the
                  // three of strip 0.
                  EXPECT_EQ(offset, 3);
                  EXPECT_EQ(strip[0], 6);
                  EXPECT_EQ(strip[3], 65535);
              }),
              0);
    // Implicit winding: (0,1,2), (2,1,3), (2,3,4).
    const int32_t five3[1] = {5};
    // Initializing the same handle again replaces the explicit strips. One strip of 5 gives 3
    // triangles, so the 9 entries of the output array still fit.
    ASSERT_EQ(trianglestriparray_initializeImplicit(t, 0, 1, five3), 0u);
    ASSERT_EQ(indexbuffer_getIndices(t, out, 9), 0u);
    const int32_t implicitExpected[9] = {0, 1, 2, 2, 1, 3, 2, 3, 4};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], implicitExpected[i]) << i;
    velmorhandle_Release(t);
}

TEST_F(GeometryTest, StitchJoinsStripsKeepingTheirWinding) {
    ASSERT_EQ(Internal([&] {
                  CkvTriangleStripArray* s = Hold(new CkvTriangleStripArray());
                  const int32_t indices[7] = {0, 1, 2, 3, 4, 5, 6};
                  const int32_t lengths[2] = {3, 4};
                  s->initializeExplicit(7, indices, 2, lengths);
                  s->stitch();
                  ASSERT_EQ(s->stripCount(), 1);
                  // 0 1 2, then 2 and 3 to join, and 3 once more after the odd strip.
                  const std::vector<int32_t> expected = {0, 1, 2, 2, 3, 3, 3, 4, 5, 6};
                  // The length is 3 + 4 indices, 2 to join and 1 for parity. The extra 3 makes the
                  // second strip start at position 6; at an odd position 5 its triangles would
                  // face the other way. The five triangles across the join, from (1, 2, 2) to (3,
                  // 3, 4), each repeat an index and draw nothing.
                  ASSERT_EQ(s->stripLength(0), static_cast<int32_t>(expected.size()));
                  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s->indices()[i], expected[i]);
              }),
              0);
}

TEST_F(GeometryTest, StripArraysFromFile) {
    struct Case {
        mkm3g::Bytes body;
        bool loads;
        // This is the triangle list size, so strips of 3 and 4 give 9. The highest index beside it
        // is 100 + 7 - 1 = 106 for the implicit first case and the largest listed index for the
        // explicit ones.
        int32_t indexCount;
        int32_t maxIndex;
    } cases[] = {
        {StripBody(0, 100, {}, {3, 4}), true, 9, 106},
        {StripBody(1, 7, {}, {3}), true, 3, 9},
        {StripBody(2, 1000, {}, {5}), true, 9, 1004},
        {StripBody(128, 0, {4, 3, 2}, {3}), true, 3, 4},
        {StripBody(129, 0, {4, 3, 2, 9}, {4}), true, 6, 9},
        {StripBody(130, 0, {400, 3, 2}, {3}), true, 3, 400},
        {StripBody(3, 0, {}, {3}), false, 0, 0},
        {StripBody(0, 0, {}, {2}), false, 0, 0},
        {StripBody(0, 65536, {}, {3}), false, 0, 0},
        {StripBody(0, 0, {}, {65536}), false, 0, 0},
        {StripBody(128, 0, {1, 2, 3, 4}, {3}), false, 0, 0},
        {StripBody(128, 0, {1, 70000, 3}, {3}), false, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<CkvObject3D*> roots;
        const uint32_t rc = LoadScene({{11, c.body}}, roots);
        // The file rules are stricter than the C interface in one respect: four listed indices
        // with a single strip of 3 fail here, while initializeExplicit accepts the same surplus.
        EXPECT_EQ(rc == 0, c.loads);
        if (rc == 0 && roots.size() == 1) {
            CkvTriangleStripArray* s = static_cast<CkvTriangleStripArray*>(roots[0]);
            EXPECT_EQ(s->getIndexCount(), c.indexCount);
            EXPECT_EQ(s->getMaxIndex(), c.maxIndex);
        }
        ReleaseAll(roots);
    }
}

TEST_F(GeometryTest, DuplicatesCopyDataAndShareArrays) {
    ASSERT_EQ(Internal([&] {
                  CkvVertexArray* a = Hold(MakeArray(3, 1, {1, 2, 3, -4, -5, -6}));
                  a->setUserID(5);
                  CkvVertexArray* copy = Hold(static_cast<CkvVertexArray*>(a->duplicate()));
                  EXPECT_EQ(Values(copy), Values(a));
                  EXPECT_EQ(copy->getUserID(), 5);
                  CkvVertexBuffer* vb = Hold(new CkvVertexBuffer());
                  vb->setPositions(a, 3.0f, 0, nullptr);
                  CkvVertexBuffer* vbCopy = Hold(static_cast<CkvVertexBuffer*>(vb->duplicate()));
                  // The copy of the buffer points to the same array object, so a later change to
                  // that array shows in both buffers. Duplicating the array itself, as above,
                  // copies its values and user ID.
                  EXPECT_EQ(vbCopy->positions(), a);
                  EXPECT_EQ(vbCopy->positionScale(), 3.0f);
                  CkvTriangleStripArray* s = Hold(new CkvTriangleStripArray());
                  const int32_t lengths[1] = {4};
                  s->initializeImplicit(3, 1, lengths);
                  CkvTriangleStripArray* sCopy = Hold(static_cast<CkvTriangleStripArray*>(s->duplicate()));
                  // The copy keeps the implicit start as well as the lengths: 3 + 4 - 1 = 6 is the
                  // highest index, and two triangles give six list entries.
                  EXPECT_EQ(sCopy->getMaxIndex(), 6);
                  EXPECT_EQ(sCopy->getIndexCount(), 6);
              }),
              0);
}

}  // namespace
