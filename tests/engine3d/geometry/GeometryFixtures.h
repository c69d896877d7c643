/*
 * Brings an engine up before a test and takes it down afterwards, failing the test if engine
 * blocks are still live. Tests reach the geometry classes directly, through built objects that
 * Hold keeps alive, or through scene bytes. For the bytes, a body builder produces one record,
 * SceneOf joins the records into a file, and LoadScene reads it and hands back the roots.
 * References inside bodies are object numbers starting at 2 for the first record, so the order of
 * the records must match the numbers used.
 */
#pragma once
// An engine with counting hooks for the geometry tests, objects built directly,
// and the scene-file bodies of the geometry classes written with mkm3g's writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/geometry/CkvMorphingMesh.h"
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/runtime/EngineHarness.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/SceneObjects.h"
#include "tools/mkm3g/M3GWriter.h"

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = std::make_unique<EngineHarness>();
        ASSERT_EQ(m_engine->initResult(), 0u);
    }
    void TearDown() override {
        // The held references go while the engine still exists. The live count is read last, since
        // both the objects and the engine must be gone before zero can be expected.
        for (CkvObject3D* o : m_held) o->release();
        m_held.clear();
        m_engine.reset();
        EXPECT_EQ(engine_harness::g_live, 0) << "engine blocks left after shutdown";
    }
    // Keeps one reference until the test ends.
    template <class T> T* Hold(T* object) {
        // This reference belongs to the fixture and is dropped in TearDown, so a test must not
        // release it as well.
        object->addRef();
        m_held.push_back(object);
        return object;
    }

    std::unique_ptr<EngineHarness> m_engine;
    std::vector<CkvObject3D*> m_held;
};

// Public result codes of the C interface.
constexpr uint32_t kArgument = 0x1000D;
constexpr uint32_t kNull = 0x1000E;
constexpr uint32_t kRange = 0x10007;
constexpr uint32_t kState = 0x1000C;

// A new object by public class id, through the C interface; the test releases it.
inline SkvHandle* NewHandle(int32_t publicId) {
    SkvHandle* h = nullptr;
    EXPECT_EQ(velmor_createObject(publicId, &h), 0u);
    return h;
}

// A 16-bit (or byte) array of n vertices with the values given, in order.
inline CkvVertexArray* MakeArray(int32_t components, int32_t size, const std::vector<int32_t>& values) {
    CkvVertexArray* a = new CkvVertexArray();
    // The vertex count follows from the values: nine values of three components make three
    // vertices. The list should be a whole multiple of the component count.
    const int32_t n = static_cast<int32_t>(values.size()) / components;
    a->setup(n, components, size);
    if (size == 2) {
        std::vector<int16_t> v(values.begin(), values.end());
        a->set16(0, n, static_cast<int32_t>(v.size()), v.data());
    } else {
        std::vector<int8_t> v;
        // Going through uint8_t keeps the bit pattern, so a colour of 200 is stored as the byte
        // 0xC8 and reads back as 200 when the data is taken as unsigned.
        for (int32_t x : values) v.push_back(static_cast<int8_t>(static_cast<uint8_t>(x)));
        a->set8(0, n, static_cast<int32_t>(v.size()), v.data());
    }
    return a;
}

// Reads in the order MakeArray writes, vertex by vertex, so its result compares directly with the
// list an array was made from.
inline std::vector<int32_t> Values(const CkvVertexArray* a) {
    std::vector<int32_t> out;
    for (int32_t v = 0; v < a->getVertexCount(); ++v)
        for (int32_t k = 0; k < a->getComponentCount(); ++k) out.push_back(a->getComponent(v, k));
    return out;
}

// ---- Scene-file bodies ----

inline mkm3g::Bytes VertexArrayBody(uint8_t size, uint8_t components, uint8_t encoding,
                                    const std::vector<int32_t>& values, int32_t vertexCount = -1) {
    mkm3g::BodyWriter w;
    Object3DPart(w, 0);
    // A count of zero or more replaces the derived one, which lets a body declare a number of
    // vertices that its data does not match. Values are written as given, whatever the encoding
    // byte says.
    const size_t n = vertexCount >= 0 ? static_cast<size_t>(vertexCount) : values.size() / components;
    w.Byte(size).Byte(components).Byte(encoding).UInt16(static_cast<uint16_t>(n));
    for (int32_t v : values) {
        if (size == 1) w.Byte(static_cast<uint8_t>(v));
        else w.Int16(static_cast<int16_t>(v));
    }
    return w.Take();
}

struct TexRef {
    uint32_t array;
    float bias[3];
    float scale;
};

inline mkm3g::Bytes VertexBufferBody(uint32_t positions, uint32_t normals, uint32_t colors,
                                     const std::vector<TexRef>& tex = {}, float scale = 1.0f) {
    mkm3g::BodyWriter w;
    Object3DPart(w, 0);
    w.Byte(0x10).Byte(0x20).Byte(0x30).Byte(0xFF);
    w.Ref(positions).Float32(0.0f).Float32(0.0f).Float32(0.0f).Float32(scale);
    w.Ref(normals).Ref(colors).UInt32(static_cast<uint32_t>(tex.size()));
    for (const TexRef& t : tex) w.Ref(t.array).Float32(t.bias[0]).Float32(t.bias[1]).Float32(t.bias[2]).Float32(t.scale);
    return w.Take();
}

inline mkm3g::Bytes StripBody(uint8_t encoding, uint32_t start, const std::vector<uint32_t>& indices,
                              const std::vector<uint32_t>& lengths) {
    mkm3g::BodyWriter w;
    Object3DPart(w, 0);
    w.Byte(encoding);
    // Below 128 the strip is implicit and only the start index is written; from 128 up the index
    // list is written and start is ignored. Within each half, the first encoding uses 32 bits, the
    // second 8 and the others 16.
    if (encoding < 128) {
        if (encoding == 0) w.UInt32(start);
        else if (encoding == 1) w.Byte(static_cast<uint8_t>(start));
        else w.UInt16(static_cast<uint16_t>(start));
    } else {
        w.UInt32(static_cast<uint32_t>(indices.size()));
        for (uint32_t i : indices) {
            if (encoding == 128) w.UInt32(i);
            else if (encoding == 129) w.Byte(static_cast<uint8_t>(i));
            else w.UInt16(static_cast<uint16_t>(i));
        }
    }
    w.UInt32(static_cast<uint32_t>(lengths.size()));
    for (uint32_t l : lengths) w.UInt32(l);
    return w.Take();
}

// The node part: no transform, rendering and picking on, full alpha, every scope.
inline void NodePart(mkm3g::BodyWriter& w, int32_t userId = 0) {
    Object3DPart(w, userId);
    // Two absent transforms: NodePartAt sets the first flag and follows it with ten floats, and
    // leaves the second one false.
    w.Boolean(false).Boolean(false);
    w.Boolean(true).Boolean(true).Byte(255).UInt32(0xFFFFFFFFu).Boolean(false);
}

// A node part with a translation.
inline void NodePartAt(mkm3g::BodyWriter& w, float x, float y, float z) {
    Object3DPart(w, 0);
    // Only the translation has an effect; the scale is 1 and the rotation angle is 0.
    w.Boolean(true).Float32(x).Float32(y).Float32(z).Float32(1.0f).Float32(1.0f).Float32(1.0f);
    w.Float32(0.0f).Float32(0.0f).Float32(0.0f).Float32(1.0f);
    w.Boolean(false);
    w.Boolean(true).Boolean(true).Byte(255).UInt32(0xFFFFFFFFu).Boolean(false);
}

inline mkm3g::Bytes GroupBody(const std::vector<uint32_t>& children, float x = 0.0f) {
    mkm3g::BodyWriter w;
    // An x of 0 writes no transform at all rather than a zero translation.
    if (x != 0.0f) NodePartAt(w, x, 0.0f, 0.0f);
    else NodePart(w);
    w.UInt32(static_cast<uint32_t>(children.size()));
    for (uint32_t c : children) w.Ref(c);
    return w.Take();
}

struct Submesh {
    uint32_t indexBuffer;
    uint32_t appearance;
};

// The fields common to the three mesh classes. Morphing and skinned bodies append their own fields
// to the same writer, so this part has to come first.
inline void MeshPart(mkm3g::BodyWriter& w, uint32_t vertexBuffer, const std::vector<Submesh>& submeshes,
                     int32_t userId = 0) {
    NodePart(w, userId);
    w.Ref(vertexBuffer).UInt32(static_cast<uint32_t>(submeshes.size()));
    for (const Submesh& s : submeshes) w.Ref(s.indexBuffer).Ref(s.appearance);
}

inline mkm3g::Bytes MeshBody(uint32_t vertexBuffer, const std::vector<Submesh>& submeshes, int32_t userId = 0) {
    mkm3g::BodyWriter w;
    MeshPart(w, vertexBuffer, submeshes, userId);
    return w.Take();
}

// A scene file of the records (type, body) after the header.
inline mkm3g::Bytes SceneOf(const std::vector<std::pair<uint8_t, mkm3g::Bytes>>& records,
                            mkm3g::Compression compression = mkm3g::Compression::ZLib) {
    mkm3g::SceneFile file;
    file.Header();
    file.BeginSection(compression);
    for (const auto& r : records) file.Add(r.first, r.second);
    return file.Build();
}

// Loads and hands back the roots (each with one reference the caller releases).
inline uint32_t LoadScene(const std::vector<std::pair<uint8_t, mkm3g::Bytes>>& records,
                          std::vector<CkvObject3D*>& roots) {
    return LoadRoots(SceneOf(records), roots);
}

// Clearing the vector lets it serve the next load and keeps a second call from releasing the same
// objects again.
inline void ReleaseAll(std::vector<CkvObject3D*>& objects) {
    for (CkvObject3D* o : objects) o->release();
    objects.clear();
}
