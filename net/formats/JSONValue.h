#pragma once
// A small JSON document model: a tagged value, containers of owned values, and
// helpers to convert, find and address values by a path. There is no floating
// type: numbers that are not 32-bit integers are kept as strings of their text.
#include "platform/text/CStrWChar.h"

#include <cstdint>

class CVector;

namespace JSON {

class CArray;
class CObject;

class CValue {
public:
    enum eType {
        TYPE_NONE = 0,
        TYPE_BOOL = 1,
        TYPE_INT = 2,
        TYPE_STRING = 3,
        TYPE_NULL = 4,
        TYPE_OBJECT = 5,
        TYPE_ARRAY = 6
    };

    CValue();
    CValue(const CValue& other);
    CValue& operator=(const CValue& other);
    ~CValue();

    void Swap(CValue& other);
    int GetType() const { return m_type; }

    // The payload, without a type check.
    unsigned char GetBool() const { return static_cast<unsigned char>(m_payload.i); }
    int GetInt() const { return m_payload.i; }
    const char* GetString() const { return m_payload.s; }
    CObject* GetObject() const { return m_payload.o; }
    CArray* GetArray() const { return m_payload.a; }

    // Each setter copies first and frees the old payload after, so a value can be
    // set from a part of itself. 0 when the copy cannot be made (value unchanged).
    int SetNull();
    int SetBool(unsigned char value);
    int SetInt(int value);
    int SetString(const char* text);
    int SetObject();
    int SetObject(const CObject& object);
    int SetArray();
    int SetArray(const CArray& array);
    void Clear();

private:
    // Takes over a payload already made.
    void Replace(int type, int value, char* string, CObject* object, CArray* array);

    int32_t m_type;
    // One word of payload.
    union Payload {
        int32_t i;
        char* s;
        CObject* o;
        CArray* a;
    } m_payload;
};

class CArray {
public:
    CArray();
    CArray(const CArray& other);
    CArray& operator=(const CArray& other);
    ~CArray();

    int GetSize() const;
    // Null outside the array.
    CValue* GetValue(int index) const;
    // A deep copy at index: 0, or the container's error (the copy freed).
    int Insert(int index, const CValue& value);
    void Remove(int index);
    void Clear();
    void Swap(CArray& other);
private:
    CVector* m_pValues;
};

class CObject {
public:
    struct CNode {
        char* name;
        CValue value;
    };

    CObject();
    CObject(const CObject& other);
    CObject& operator=(const CObject& other);
    ~CObject();

    int GetSize() const;
    const char* GetName(int index) const;
    CValue* GetValue(int index) const;
    CNode* GetNode(int index) const;
    int SetName(int index, const char* name);
    int Insert(int index, const CValue& value, const char* name);
    void Remove(int index);
    void Clear();
    void Swap(CObject& other);
private:
    CVector* m_pNodes;
};

int PushBack(CObject& object, const CValue& value, const char* name);
int PushBack(CArray& array, const CValue& value);
// The first member at or after first whose name is the text, or -1.
int Find(const CObject& object, const char* name, int first);
// The value the path addresses (members by name, elements by decimal index,
// split at the separator), or null; an empty path gives the value itself.
CValue* Get(CValue& value, const char* path, const char* separator);
int ToInt(const CValue& value);
int ToBool(const CValue& value);
CStrWChar ToString(const CValue& value);

}  // namespace JSON
