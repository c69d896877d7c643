#pragma once
// Loads scene files built with mkm3g through the section parser and the record
// layer, with stand-in object classes: each reads a user id, a list of references
// and a list of floats, and counts how many of it exist.
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/loader/CkvSerializeObjectsIn.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/runtime/EngineHarness.h"
#include "tools/mkm3g/M3GWriter.h"

struct StandIn : IkvSerializable {
    static inline int live = 0;
    explicit StandIn(int32_t id) : classId(id) { ++live; }
    ~StandIn() override {
        for (int32_t i = 0; i < refs.count(); ++i) refs[i]->release();
        --live;
    }
    int32_t getClassID() const override { return classId; }
    void readFrom(CkvSerializeBufferObjectsIn* in) override {
        userId = in->readInt32();
        const uint32_t n = in->readElementCount(4);
        for (uint32_t i = 0; i < n; ++i) {
            IkvSerializable* object = in->readReference();
            if (!object) continue;
            refs.append(object);
            object->addRef();
        }
        in->readFloat32Array(floats);
    }
    int32_t classId;
    int32_t userId = 0;
    CkvArray<IkvSerializable*> refs;
    CkvArray<float> floats;
};

template <int Id> IkvSerializable* CreateStandIn() { return new StandIn(Id); }

// Registers the stand-ins for the types the tests use (after the engine started).
inline void RegisterStandIns() {
    kvFactoryRegister(9, &CreateStandIn<9>);
    kvFactoryRegister(10, &CreateStandIn<10>);
    kvFactoryRegister(14, &CreateStandIn<14>);
    kvFactoryRegister(20, &CreateStandIn<20>);
    kvFactoryRegister(22, &CreateStandIn<22>);
    kvFactoryRegister(24, &CreateStandIn<24>);
}

// A stand-in body: user id, references (table indices), floats.
inline mkm3g::Bytes StandInBody(int32_t userId, const std::vector<uint32_t>& refs = {},
                                const std::vector<float>& floats = {}) {
    mkm3g::BodyWriter w;
    w.Int32(userId).UInt32(static_cast<uint32_t>(refs.size()));
    for (uint32_t r : refs) w.Ref(r);
    w.UInt32(static_cast<uint32_t>(floats.size()));
    for (float f : floats) w.Float32(f);
    return w.Take();
}

// What a load made, to compare loads.
struct LoadSummary {
    uint32_t result = 0;      // public result of the load
    int32_t readerCode = -1;  // the code that ended it, or -1
    std::string objects;      // "class:user[refs]" per table entry
    std::vector<int32_t> roots;
    int32_t phase = 0;
    bool operator==(const LoadSummary& o) const {
        return result == o.result && readerCode == o.readerCode && objects == o.objects && roots == o.roots;
    }
};

inline std::string Describe(CkvSerializeObjectsIn* reader) {
    std::string s;
    for (int32_t i = 0; i < reader->objectCount(); ++i) {
        IkvSerializable* o = reader->object(i);
        if (!o) {
            s += "-;";
            continue;
        }
        s += std::to_string(o->getClassID());
        if (StandIn* t = dynamic_cast<StandIn*>(o)) {
            s += ":" + std::to_string(t->userId) + "[";
            for (int32_t k = 0; k < t->refs.count(); ++k) {
                for (int32_t j = 0; j < reader->objectCount(); ++j)
                    if (reader->object(j) == t->refs[k]) s += std::to_string(j) + ",";
            }
            s += "]";
            for (int32_t k = 0; k < t->floats.count(); ++k) s += std::to_string(t->floats[k]) + ",";
        }
        s += ";";
    }
    return s;
}

// Feeds the file in the chunk sizes given (the last repeats), as one operation of
// the C interface: a reader code ends it as the loader does (offset by -2000).
inline LoadSummary Load(const mkm3g::Bytes& file, std::vector<size_t> chunks = {1024}, bool extensions = true) {
    LoadSummary summary;
    summary.result = kvTrap([&] {
        CkvSerializeObjectsIn* reader = new CkvSerializeObjectsIn();
        kvCleanupPush(reader);
        reader->start(extensions);
        size_t at = 0;
        size_t k = 0;
        while (at < file.size()) {
            const size_t want = chunks[k < chunks.size() ? k : chunks.size() - 1];
            ++k;
            const int32_t n = static_cast<int32_t>(std::min(want, file.size() - at));
            const int32_t rc = reader->acceptBytes(file.data(), static_cast<int32_t>(at), n);
            if (rc < -1) {
                summary.readerCode = rc;
                summary.phase = reader->phase();
                kvLeave(rc + KV_ERR_LOADER_OFFSET);
            }
            // A pause for external references: resolve them with nothing.
            if (rc >= 0) {
                while (reader->pendingReference() >= 0) reader->resolvePending(nullptr);
                at += static_cast<size_t>(rc);
                continue;
            }
            at += static_cast<size_t>(n);
        }
        const int32_t rc = reader->endOfData();
        if (rc < -1) {
            summary.readerCode = rc;
            kvLeave(rc + KV_ERR_LOADER_OFFSET);
        }
        summary.objects = Describe(reader);
        for (int32_t i = 0; i < reader->rootCount(); ++i) summary.roots.push_back(reader->rootIndex(i));
        kvCleanupPop(reader);
        delete reader;
    });
    return summary;
}
