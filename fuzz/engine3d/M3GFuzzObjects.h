#pragma once
// The object classes the scene-file fuzz target and its seeds share: the loader
// tests' stand-ins (user id, references, floats) for types 9, 10, 14, 20, 22 and
// 24, and a prober for every other type that runs the remaining typed readers,
// chosen by its type.
#include "engine3d/loader/SceneHarness.h"
#include "engine3d/math/CkvMatrix.h"

struct M3GProber : StandIn {
    using StandIn::StandIn;
    // The remainder of the id picks the case: 4, 8, 12 and 16 read text, while 18 % 4 = 2 reads
    // references. A record must follow the read order of its case.
    void readFrom(CkvSerializeBufferObjectsIn* in) override {
        userId = in->readInt32();
        switch (classId % 4) {
            case 0: {
                CkvArray<char> text;
                in->readString(text);
                in->readBoolean();
                in->readUInt16();
                break;
            }
            case 1: {
                CkvMatrix m;
                in->readMatrix(m);
                uint32_t c = 0;
                in->readColorRGB(c);
                in->readColorRGBA(c);
                break;
            }
            case 2: {
                Keep(in->readNodeReference(classId & 8));
                // Ids 2, 6 and 18 come here, and of these only 18 has bit 16 set, so only it
                // passes true.
                Keep(in->readImageReference(classId & 16));
                in->readByteInRange(0, 9);
                break;
            }
            default: {
                Keep(in->readReferenceOfClass(20));
                CkvArray<int16_t> shorts;
                in->readInt16Array(shorts);
                CkvArray<uint16_t> indices;
                in->readUInt32ArrayAs16(indices);
                CkvArray<uint8_t> bytes;
                in->readByteArray(bytes);
                // The length is the byte just before the data, so the input itself decides how
                // many raw bytes are asked for.
                in->rawBytes(in->readByte());
                break;
            }
        }
    }
    // Takes a count on each object it lists, so refs holds its own reference; null results are
    // left out.
    void Keep(IkvSerializable* object) {
        if (!object) return;
        refs.append(object);
        object->addRef();
    }
};

// The id is a template argument because the factory is registered as a plain function, which has
// nowhere else to carry it.
template <int Id> IkvSerializable* CreateProber() { return new M3GProber(Id); }

inline void RegisterFuzzObjects() {
    RegisterStandIns();
    kvFactoryRegister(1, &CreateProber<1>);
    kvFactoryRegister(2, &CreateProber<2>);
    kvFactoryRegister(3, &CreateProber<3>);
    kvFactoryRegister(4, &CreateProber<4>);
    kvFactoryRegister(5, &CreateProber<5>);
    kvFactoryRegister(6, &CreateProber<6>);
    kvFactoryRegister(7, &CreateProber<7>);
    kvFactoryRegister(8, &CreateProber<8>);
    kvFactoryRegister(11, &CreateProber<11>);
    kvFactoryRegister(12, &CreateProber<12>);
    kvFactoryRegister(13, &CreateProber<13>);
    kvFactoryRegister(15, &CreateProber<15>);
    kvFactoryRegister(16, &CreateProber<16>);
    kvFactoryRegister(17, &CreateProber<17>);
    kvFactoryRegister(18, &CreateProber<18>);
    kvFactoryRegister(19, &CreateProber<19>);
    kvFactoryRegister(21, &CreateProber<21>);
    kvFactoryRegister(23, &CreateProber<23>);
    kvFactoryRegister(25, &CreateProber<25>);
}
