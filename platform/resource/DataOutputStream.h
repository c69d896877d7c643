#pragma once
// Writes the game's big-endian records into a growing byte vector, and the counted
// array and vector encodings shared with JDataInputStream.
#include "platform/resource/JDataInputStream.h"
#include "platform/io/Vector.h"
#include "platform/core/np_memory.h"

enum wchar_format_t {
    // each character as a short, then the terminator as a short
    WCHAR_FORMAT_TERMINATED = 0,
    // each character as a short
    WCHAR_FORMAT_PLAIN = 1,
    // the length as one byte, then each character as a short
    WCHAR_FORMAT_COUNTED = 2
};

class DataOutputStream {
public:
    DataOutputStream() {}

    void write(const unsigned char* data, unsigned n);
    void writeByte(unsigned char value);
    void writeShort(short value);
    void writeInt(int value);
    // The string's bytes, then 0x0A and 0x00.
    void writeChar(const char* str);
    void writeWStr(const char* str, wchar_format_t format, char terminator);

    const Vector<unsigned char>& GetData() const { return m_data; }
    void clear() { m_data.removeAllElements(); }

private:
    Vector<unsigned char> m_data;
};

template <class T>
void SERIALIZE_ARRAY(T* data, int n, DataOutputStream& out) {
    out.writeInt(n);
    for (int i = 0; i < n; ++i) out.writeByte(static_cast<unsigned char>(data[i]));
}

// Stores a new np_malloc block (the caller's) in *out and returns the count; null
// and 0 for a zero count, and also for a count the remaining data cannot hold or
// a block that cannot be allocated, so a damaged record yields an empty array.
template <class T>
int DESERIALIZE_ARRAY(T** out, JDataInputStream& in) {
    *out = nullptr;
    const int n = in.readInt();
    if (n <= 0 || n > in.available()) return 0;
    T* block = static_cast<T*>(np_malloc(n * static_cast<int>(sizeof(T))));
    if (!block) return 0;
    for (int i = 0; i < n; ++i) block[i] = static_cast<T>(static_cast<unsigned char>(in.readByte()));
    *out = block;
    return n;
}

template <class T>
void SERIALIZE_VECTOR(Vector<T>& v, DataOutputStream& out) {
    out.writeInt(v.size());
    for (int i = 0; i < v.size(); ++i) out.writeInt(static_cast<int>(v.elementAt(i)));
}

// Appends the stored elements (the vector is not emptied first). A count that the
// remaining data cannot hold appends nothing.
template <class T>
void DESERIALIZE_VECTOR(Vector<T>& v, JDataInputStream& in) {
    const int n = in.readInt();
    if (n <= 0 || n > in.available() / 4) return;
    for (int i = 0; i < n; ++i) v.addElement(static_cast<T>(in.readInt()));
}
