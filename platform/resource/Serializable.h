#pragma once
// The interface of the game's saved records: each writes its fields to a
// big-endian DataOutputStream and reads them back from a JDataInputStream, whose
// format version lets a reader accept the older layouts of its record.
class DataOutputStream;
class JDataInputStream;

class Serializable {
public:
    virtual void Serialize(DataOutputStream& out) = 0;
    virtual void DeSerialize(JDataInputStream& in) = 0;
    virtual ~Serializable() {}
};
