#include "net/formats/JSONValue.h"

#include "platform/io/CVector.h"
#include "platform/text/CWcsAccumulator.h"

#include <cstring>
#include <new>

namespace JSON {

namespace {

char* CopyText(const char* text) {
    if (!text) text = "";
    const size_t n = std::strlen(text);
    char* copy = new (std::nothrow) char[n + 1];
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

template <typename T>
T* At(CVector* vector, int index) {
    CVector::Value v = 0;
    if (!vector || vector->Get(index, v) != CVector::RESULT_OK) return nullptr;
    return reinterpret_cast<T*>(v);
}

}  // namespace

// --- values ---

CValue::CValue() : m_type(TYPE_NONE), m_payload() {}

CValue::CValue(const CValue& other) : m_type(TYPE_NONE), m_payload() {
    switch (other.m_type) {
        case TYPE_BOOL: SetBool(other.GetBool()); break;
        case TYPE_INT: SetInt(other.m_payload.i); break;
        case TYPE_STRING: SetString(other.m_payload.s); break;
        case TYPE_NULL: SetNull(); break;
        case TYPE_OBJECT: SetObject(*other.m_payload.o); break;
        case TYPE_ARRAY: SetArray(*other.m_payload.a); break;
        default: break;
    }
}

CValue& CValue::operator=(const CValue& other) {
    if (this != &other) {
        CValue copy(other);
        Swap(copy);
    }
    return *this;
}

CValue::~CValue() { Clear(); }

void CValue::Swap(CValue& other) {
    const int32_t type = m_type;
    m_type = other.m_type;
    other.m_type = type;
    const Payload payload = m_payload;
    m_payload = other.m_payload;
    other.m_payload = payload;
}

void CValue::Replace(int type, int value, char* string, CObject* object, CArray* array) {
    CValue old;
    Swap(old);
    m_type = type;
    if (type == TYPE_STRING)
        m_payload.s = string;
    else if (type == TYPE_OBJECT)
        m_payload.o = object;
    else if (type == TYPE_ARRAY)
        m_payload.a = array;
    else
        m_payload.i = value;
    // old goes here, after the new payload was made.
}

int CValue::SetNull() {
    Replace(TYPE_NULL, 0, nullptr, nullptr, nullptr);
    return 1;
}

int CValue::SetBool(unsigned char value) {
    Replace(TYPE_BOOL, value ? 1 : 0, nullptr, nullptr, nullptr);
    return 1;
}

int CValue::SetInt(int value) {
    Replace(TYPE_INT, value, nullptr, nullptr, nullptr);
    return 1;
}

int CValue::SetString(const char* text) {
    char* copy = CopyText(text);
    if (!copy) return 0;
    Replace(TYPE_STRING, 0, copy, nullptr, nullptr);
    return 1;
}

int CValue::SetObject() {
    CObject* object = new (std::nothrow) CObject();
    if (!object) return 0;
    Replace(TYPE_OBJECT, 0, nullptr, object, nullptr);
    return 1;
}

int CValue::SetObject(const CObject& source) {
    CObject* object = new (std::nothrow) CObject(source);
    if (!object) return 0;
    Replace(TYPE_OBJECT, 0, nullptr, object, nullptr);
    return 1;
}

int CValue::SetArray() {
    CArray* array = new (std::nothrow) CArray();
    if (!array) return 0;
    Replace(TYPE_ARRAY, 0, nullptr, nullptr, array);
    return 1;
}

int CValue::SetArray(const CArray& source) {
    CArray* array = new (std::nothrow) CArray(source);
    if (!array) return 0;
    Replace(TYPE_ARRAY, 0, nullptr, nullptr, array);
    return 1;
}

void CValue::Clear() {
    switch (m_type) {
        case TYPE_STRING: delete[] m_payload.s; break;
        case TYPE_OBJECT: delete m_payload.o; break;
        case TYPE_ARRAY: delete m_payload.a; break;
        default: break;
    }
    m_type = TYPE_NONE;
    m_payload = Payload();
}

// --- arrays ---

CArray::CArray() : m_pValues(nullptr) {}

CArray::CArray(const CArray& other) : m_pValues(nullptr) {
    for (int i = 0; i < other.GetSize(); ++i) Insert(GetSize(), *other.GetValue(i));
}

CArray& CArray::operator=(const CArray& other) {
    if (this != &other) {
        CArray copy(other);
        Swap(copy);
    }
    return *this;
}

CArray::~CArray() {
    Clear();
    delete m_pValues;
}

int CArray::GetSize() const { return m_pValues ? m_pValues->Size() : 0; }

CValue* CArray::GetValue(int index) const { return At<CValue>(m_pValues, index); }

int CArray::Insert(int index, const CValue& value) {
    if (!m_pValues) {
        m_pValues = new CVector();
        if (!m_pValues) return CVector::RESULT_OUT_OF_MEMORY;
    }
    CValue* copy = new (std::nothrow) CValue(value);
    if (!copy) return CVector::RESULT_OUT_OF_MEMORY;
    const int result = m_pValues->Add(index, reinterpret_cast<CVector::Value>(copy));
    if (result != CVector::RESULT_OK) delete copy;
    return result;
}

void CArray::Remove(int index) {
    CVector::Value v = 0;
    if (m_pValues && m_pValues->Remove(index, v) == CVector::RESULT_OK) delete reinterpret_cast<CValue*>(v);
}

void CArray::Clear() {
    while (GetSize() > 0) Remove(GetSize() - 1);
}

void CArray::Swap(CArray& other) {
    CVector* values = m_pValues;
    m_pValues = other.m_pValues;
    other.m_pValues = values;
}

// --- objects ---

CObject::CObject() : m_pNodes(nullptr) {}

CObject::CObject(const CObject& other) : m_pNodes(nullptr) {
    for (int i = 0; i < other.GetSize(); ++i) Insert(GetSize(), *other.GetValue(i), other.GetName(i));
}

CObject& CObject::operator=(const CObject& other) {
    if (this != &other) {
        CObject copy(other);
        Swap(copy);
    }
    return *this;
}

CObject::~CObject() {
    Clear();
    delete m_pNodes;
}

int CObject::GetSize() const { return m_pNodes ? m_pNodes->Size() : 0; }

CObject::CNode* CObject::GetNode(int index) const { return At<CNode>(m_pNodes, index); }

const char* CObject::GetName(int index) const {
    const CNode* node = GetNode(index);
    return node ? node->name : nullptr;
}

CValue* CObject::GetValue(int index) const {
    CNode* node = GetNode(index);
    return node ? &node->value : nullptr;
}

int CObject::SetName(int index, const char* name) {
    CNode* node = GetNode(index);
    if (!node) return CVector::RESULT_INDEX_OUT_OF_RANGE;
    char* copy = CopyText(name);
    if (!copy) return CVector::RESULT_OUT_OF_MEMORY;
    delete[] node->name;
    node->name = copy;
    return 0;
}

int CObject::Insert(int index, const CValue& value, const char* name) {
    if (!m_pNodes) {
        m_pNodes = new CVector();
        if (!m_pNodes) return CVector::RESULT_OUT_OF_MEMORY;
    }
    CNode* node = new (std::nothrow) CNode{CopyText(name), CValue(value)};
    if (!node) return CVector::RESULT_OUT_OF_MEMORY;
    const int result = node->name ? m_pNodes->Add(index, reinterpret_cast<CVector::Value>(node))
                                  : static_cast<int>(CVector::RESULT_OUT_OF_MEMORY);
    if (result != CVector::RESULT_OK) {
        delete[] node->name;
        delete node;
    }
    return result;
}

void CObject::Remove(int index) {
    CVector::Value v = 0;
    if (m_pNodes && m_pNodes->Remove(index, v) == CVector::RESULT_OK) {
        CNode* node = reinterpret_cast<CNode*>(v);
        delete[] node->name;
        delete node;
    }
}

void CObject::Clear() {
    while (GetSize() > 0) Remove(GetSize() - 1);
}

void CObject::Swap(CObject& other) {
    CVector* nodes = m_pNodes;
    m_pNodes = other.m_pNodes;
    other.m_pNodes = nodes;
}

// --- helpers ---

int PushBack(CObject& object, const CValue& value, const char* name) {
    return object.Insert(object.GetSize(), value, name);
}

int PushBack(CArray& array, const CValue& value) { return array.Insert(array.GetSize(), value); }

int Find(const CObject& object, const char* name, int first) {
    if (!name) return -1;
    for (int i = first < 0 ? 0 : first; i < object.GetSize(); ++i)
        if (std::strcmp(object.GetName(i), name) == 0) return i;
    return -1;
}

CValue* Get(CValue& value, const char* path, const char* separator) {
    if (!path || !path[0]) return &value;
    const size_t sepLength = separator ? std::strlen(separator) : 0;
    CValue* at = &value;
    const char* segment = path;
    for (;;) {
        const char* end = sepLength ? std::strstr(segment, separator) : nullptr;
        const size_t n = end ? static_cast<size_t>(end - segment) : std::strlen(segment);
        if (n == 0) return nullptr;
        if (at->GetType() == CValue::TYPE_OBJECT) {
            const CObject& object = *at->GetObject();
            CValue* found = nullptr;
            for (int i = 0; i < object.GetSize() && !found; ++i) {
                const char* name = object.GetName(i);
                if (std::strlen(name) == n && std::memcmp(name, segment, n) == 0) found = object.GetValue(i);
            }
            if (!found) return nullptr;
            at = found;
        } else if (at->GetType() == CValue::TYPE_ARRAY) {
            int64_t index = 0;
            for (size_t i = 0; i < n; ++i) {
                if (segment[i] < '0' || segment[i] > '9') return nullptr;
                index = index * 10 + (segment[i] - '0');
                if (index > 0x7FFFFFFF) return nullptr;
            }
            at = at->GetArray()->GetValue(static_cast<int>(index));
            if (!at) return nullptr;
        } else {
            return nullptr;
        }
        if (!end) return at;
        segment = end + sepLength;
    }
}

namespace {

// A whole decimal integer within 32 bits (optional "-", no leading zero before
// further digits).
bool ParseDecimal(const char* text, int& out) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (*p < '0' || *p > '9') return false;
    if (*p == '0' && p[1] != 0) return false;
    int64_t value = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        if (value > 0x80000000LL) return false;
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFF) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int ToInt(const CValue& value) {
    switch (value.GetType()) {
        case CValue::TYPE_INT: return value.GetInt();
        case CValue::TYPE_BOOL: return value.GetBool() ? 1 : 0;
        case CValue::TYPE_STRING: {
            int n = 0;
            return ParseDecimal(value.GetString(), n) ? n : 0;
        }
        default: return 0;
    }
}

int ToBool(const CValue& value) {
    switch (value.GetType()) {
        case CValue::TYPE_INT: return value.GetInt() != 0 ? 1 : 0;
        case CValue::TYPE_BOOL: return value.GetBool() ? 1 : 0;
        case CValue::TYPE_STRING:
            if (std::strcmp(value.GetString(), "true") == 0) return 1;
            if (std::strcmp(value.GetString(), "false") == 0) return 0;
            return ToInt(value) != 0 ? 1 : 0;
        default: return 0;
    }
}

CStrWChar ToString(const CValue& value) {
    switch (value.GetType()) {
        case CValue::TYPE_INT: {
            CWcsAccumulator text(16);
            text << value.GetInt();
            CStrWChar s;
            Assign(s, text);
            return s;
        }
        case CValue::TYPE_STRING: return CStrWChar(value.GetString());
        case CValue::TYPE_BOOL: return CStrWChar(value.GetBool() ? "true" : "false");
        default: return CStrWChar("");
    }
}

}  // namespace JSON
