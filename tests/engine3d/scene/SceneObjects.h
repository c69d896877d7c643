#pragma once
// Helpers for the object-model tests: an animatable stand-in class that records
// what animation applies to it, body writers for the Object3D part and the
// animation classes, and loading a scene file while keeping its roots.
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/loader/CkvSerializeObjectsIn.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/runtime/EngineHarness.h"
#include "engine3d/scene/CkvAnimationController.h"
#include "engine3d/scene/CkvAnimationTrack.h"
#include "engine3d/scene/CkvKeyframeSequence.h"
#include "engine3d/scene/CkvObject3D.h"
#include "tools/mkm3g/M3GWriter.h"

// An object that accepts tracks on TRANSLATION, SCALE, CROP, ORIENTATION and
// MORPH_WEIGHTS, records every applied value and refers to a list of children
// (as an array of references, after its own marker).
struct Animated : CkvObject3D {
    struct Applied {
        int32_t property;
        std::vector<float> values;
    };
    static inline int live = 0;
    Animated() { ++live; }
    ~Animated() override {
        for (int32_t i = 0; i < children.count(); ++i)
            if (children[i]) children[i]->release();
        --live;
    }
    int32_t getClassID() const override { return KV_CLASS_GROUP; }
    bool supportsProperty(int32_t p) const override {
        return p == KV_PROPERTY_TRANSLATION || p == KV_PROPERTY_SCALE || p == KV_PROPERTY_CROP ||
               p == KV_PROPERTY_ORIENTATION || p == KV_PROPERTY_MORPH_WEIGHTS;
    }
    void applyAnimatedValue(int32_t p, int32_t n, float* v) override { applied.push_back({p, std::vector<float>(v, v + n)}); }
    SkvReference getReference(int32_t index) override {
        if (index == 0) return SkvReference::arrayNext();
        if (index == 1) return SkvReference::ofArray(children);
        return CkvObject3D::getReference(index - 2);
    }
    int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override {
        for (int32_t i = 0; i < children.count(); ++i) {
            if (!children[i]) continue;
            const int32_t v = children[i]->animate(worldTime, stamp);
            if (v < validity) validity = v;
        }
        return validity;
    }
    CkvObject3D* duplicate() override {
        return kvDuplicateAs<Animated>([this](Animated* copy) { copy->copyFrom(this); });
    }
    void addChild(CkvObject3D* child) {
        children.append(child);
        if (child) child->addRef();
    }
    CkvArray<CkvObject3D*> children;
    std::vector<Applied> applied;
};

inline IkvSerializable* CreateAnimated() { return new Animated(); }

// Runs an engine body in a trap frame and answers the internal code of a leave (0 when none).
template <class F> int32_t Internal(F&& body) { return kvTrapInternal(body); }

// A sequence built directly: keyframes (time, values...) all of n components.
inline CkvKeyframeSequence* MakeSequence(int32_t interpolation, int32_t repeat, int32_t duration, int32_t components,
                                         const std::vector<std::pair<int32_t, std::vector<float>>>& keys) {
    CkvKeyframeSequence* s = new CkvKeyframeSequence();
    s->initialize(static_cast<int32_t>(keys.size()), components, interpolation);
    s->setDuration(duration);
    s->setRepeatMode(repeat);
    for (size_t i = 0; i < keys.size(); ++i)
        s->setKeyframe(static_cast<int32_t>(i), keys[i].first, components, keys[i].second.data());
    return s;
}

// A track on the property with a new controller of the given weight.
inline CkvAnimationTrack* MakeTrack(CkvKeyframeSequence* sequence, int32_t property, float weight = 1.0f) {
    CkvAnimationTrack* t = new CkvAnimationTrack();
    t->initialize(sequence, property);
    CkvAnimationController* c = new CkvAnimationController();
    c->setWeight(weight);
    t->setController(c);
    return t;
}

// ---- Body writers ----

struct Parameter {
    int32_t id;
    std::string bytes;
};

inline void Object3DPart(mkm3g::BodyWriter& w, int32_t userId, const std::vector<uint32_t>& tracks = {},
                         const std::vector<Parameter>& parameters = {}) {
    w.Int32(userId).UInt32(static_cast<uint32_t>(tracks.size()));
    for (uint32_t t : tracks) w.Ref(t);
    w.UInt32(static_cast<uint32_t>(parameters.size()));
    for (const Parameter& p : parameters) {
        w.Int32(p.id).UInt32(static_cast<uint32_t>(p.bytes.size()));
        w.Raw(p.bytes.data(), p.bytes.size());
    }
}

struct SequenceFields {
    uint8_t interpolation = KV_INTERPOLATION_LINEAR;
    uint8_t repeat = KV_REPEAT_CONSTANT;
    uint8_t encoding = 0;
    uint32_t duration = 1000;
    uint32_t first = 0;
    uint32_t last = 1;
    uint32_t components = 1;
    // Keyframes (time, components values); encodings 1 and 2 take the values as
    // raw codes and use bias and scale.
    std::vector<std::pair<int32_t, std::vector<float>>> keys = {{0, {0.0f}}, {1000, {10.0f}}};
    std::vector<float> bias, scale;
    int64_t keyframeCount = -1;  // written count; -1 the size of keys
};

inline mkm3g::Bytes SequenceBody(const SequenceFields& f, int32_t userId = 0) {
    mkm3g::BodyWriter w;
    Object3DPart(w, userId);
    w.Byte(f.interpolation).Byte(f.repeat).Byte(f.encoding).UInt32(f.duration).UInt32(f.first).UInt32(f.last);
    w.UInt32(f.components);
    w.UInt32(f.keyframeCount < 0 ? static_cast<uint32_t>(f.keys.size()) : static_cast<uint32_t>(f.keyframeCount));
    if (f.encoding != 0) {
        for (float b : f.bias) w.Float32(b);
        for (float s : f.scale) w.Float32(s);
    }
    for (const auto& k : f.keys) {
        w.Int32(k.first);
        for (float v : k.second) {
            if (f.encoding == 0) w.Float32(v);
            else if (f.encoding == 1) w.Byte(static_cast<uint8_t>(v));
            else w.UInt16(static_cast<uint16_t>(v));
        }
    }
    return w.Take();
}

struct ControllerFields {
    float speed = 1.0f;
    uint32_t weightBits = 0x3F800000u;  // 1.0
    int32_t start = 0;
    int32_t end = 0;
    float refSequence = 0.0f;
    int32_t refWorld = 0;
};

inline mkm3g::Bytes ControllerBody(const ControllerFields& f, int32_t userId = 0) {
    mkm3g::BodyWriter w;
    Object3DPart(w, userId);
    w.Float32(f.speed).Float32Bits(f.weightBits).Int32(f.start).Int32(f.end).Float32(f.refSequence).Int32(f.refWorld);
    return w.Take();
}

inline mkm3g::Bytes TrackBody(uint32_t sequence, uint32_t controller, uint32_t property, int32_t userId = 0) {
    mkm3g::BodyWriter w;
    Object3DPart(w, userId);
    w.Ref(sequence).Ref(controller).UInt32(property);
    return w.Take();
}

// An Animated's body is the Object3D part alone.
inline mkm3g::Bytes AnimatedBody(int32_t userId, const std::vector<uint32_t>& tracks = {},
                                 const std::vector<Parameter>& parameters = {}) {
    mkm3g::BodyWriter w;
    Object3DPart(w, userId, tracks, parameters);
    return w.Take();
}

// Reads one body into the object, with the objects a reference may name (table
// index 2 onward). Answers the internal code of a leave, or 0; a body not read
// to its end answers 1.
inline int32_t ReadBody(IkvSerializable* object, const mkm3g::Bytes& body, const std::vector<IkvSerializable*>& objects = {}) {
    CkvArray<IkvSerializable*>* table = nullptr;
    CkvArray<bool>* flags = nullptr;
    CkvSerializeBufferObjectsIn* in = nullptr;
    int32_t rest = 0;
    const int32_t code = kvTrapInternal([&] {
        table = new CkvArray<IkvSerializable*>();
        flags = new CkvArray<bool>();
        in = new CkvSerializeBufferObjectsIn();
        table->append(nullptr);
        table->append(nullptr);
        for (IkvSerializable* o : objects) table->append(o);
        flags->resizeExact(table->count());
        in->reset(static_cast<uint32_t>(body.size()), table, flags, table->count());
        in->fill(body.data(), static_cast<uint32_t>(body.size()));
        object->readFrom(in);
        rest = static_cast<int32_t>(in->bytesLeft());
    });
    delete in;
    delete flags;
    delete table;
    if (code != 0) return code;
    return rest == 0 ? 0 : 1;
}

// Loads a whole file as the loader would and keeps a reference on each root;
// answers the public result.
inline uint32_t LoadRoots(const mkm3g::Bytes& file, std::vector<CkvObject3D*>& roots) {
    return kvTrap([&] {
        CkvSerializeObjectsIn* reader = new CkvSerializeObjectsIn();
        kvCleanupPush(reader);
        reader->start(true);
        const int32_t rc = reader->acceptBytes(file.data(), 0, static_cast<int32_t>(file.size()));
        if (rc < -1) kvLeave(rc + KV_ERR_LOADER_OFFSET);
        const int32_t end = reader->endOfData();
        if (end < -1) kvLeave(end + KV_ERR_LOADER_OFFSET);
        for (int32_t i = 0; i < reader->rootCount(); ++i) {
            CkvObject3D* root = static_cast<CkvObject3D*>(reader->object(reader->rootIndex(i)));
            root->addRef();
            roots.push_back(root);
        }
        kvCleanupPop(reader);
        delete reader;
    });
}
