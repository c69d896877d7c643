#include "net/formats/JSONBuilder.h"

#include "platform/text/CStrWCharRange.h"

#include <cstring>

namespace JSON {

// --- the nesting rules ---

CBuilder::CBuilder() : m_state(STATE_EMPTY), m_currentEmpty(1) {}

CBuilder::~CBuilder() {}

int CBuilder::GetCurrentContainerType() const {
    CVector::Value top = CONTAINER_NONE;
    if (m_containers.Size() > 0) m_containers.Get(m_containers.Size() - 1, top);
    return static_cast<int>(top);
}

bool CBuilder::IsNameValid(const char* name) const {
    const int type = GetCurrentContainerType();
    if (type == CONTAINER_OBJECT) return name != nullptr;
    return name == nullptr;
}

int CBuilder::Enter(int type, const char* name) {
    if (m_state == STATE_CLOSED || !IsNameValid(name)) return 0;
    if (m_containers.Size() >= kMaxDepth) return 0;
    const int done = type == CONTAINER_OBJECT ? DoEnterObject(name) : DoEnterArray(name);
    if (!done) return 0;
    if (m_containers.Add(type) != CVector::RESULT_OK) return 0;
    m_state = STATE_OPEN;
    m_currentEmpty = 1;
    return 1;
}

int CBuilder::Leave(int type) {
    if (GetCurrentContainerType() != type) return 0;
    if (!(type == CONTAINER_OBJECT ? DoLeaveObject() : DoLeaveArray())) return 0;
    CVector::Value popped = 0;
    m_containers.Remove(m_containers.Size() - 1, popped);
    m_currentEmpty = 0;
    if (m_containers.Size() == 0) m_state = STATE_CLOSED;
    return 1;
}

int CBuilder::Append(int accepted) {
    if (!accepted) return 0;
    m_currentEmpty = 0;
    return 1;
}

int CBuilder::EnterObject(const char* name) { return Enter(CONTAINER_OBJECT, name); }
int CBuilder::EnterArray(const char* name) { return Enter(CONTAINER_ARRAY, name); }
int CBuilder::LeaveObject() { return Leave(CONTAINER_OBJECT); }
int CBuilder::LeaveArray() { return Leave(CONTAINER_ARRAY); }

int CBuilder::AppendNull(const char* name) { return CanAppend(name) && Append(DoAppendNull(name)); }

int CBuilder::AppendBool(unsigned char value, const char* name) {
    return CanAppend(name) && Append(DoAppendBool(value ? 1 : 0, name));
}

int CBuilder::AppendString(const char* text, const char* name) {
    return CanAppend(name) && Append(DoAppendString(text ? text : "", name));
}

int CBuilder::AppendInt(int value, const char* name) { return CanAppend(name) && Append(DoAppendInt(value, name)); }

void CBuilder::Clear() {
    m_containers.Clear();
    m_state = STATE_EMPTY;
    m_currentEmpty = 1;
    DoClear();
}

// --- the tree builder ---

CValue* CValueBuilder::GetTopValue() const {
    CVector::Value top = 0;
    if (m_stack.Size() == 0 || m_stack.Get(m_stack.Size() - 1, top) != CVector::RESULT_OK) return nullptr;
    return reinterpret_cast<CValue*>(top);
}

CValue* CValueBuilder::PushBack(const char* name) {
    CValue* top = GetTopValue();
    if (!top) return nullptr;
    CValue null;
    null.SetNull();
    if (top->GetType() == CValue::TYPE_OBJECT) {
        CObject& object = *top->GetObject();
        if (JSON::PushBack(object, null, name) != 0) return nullptr;
        return object.GetValue(object.GetSize() - 1);
    }
    if (top->GetType() == CValue::TYPE_ARRAY) {
        CArray& array = *top->GetArray();
        if (JSON::PushBack(array, null) != 0) return nullptr;
        return array.GetValue(array.GetSize() - 1);
    }
    return nullptr;
}

int CValueBuilder::Enter(int type, const char* name) {
    CValue* value = m_stack.Size() == 0 ? &m_root : PushBack(name);
    if (!value) return 0;
    if (!(type == CONTAINER_OBJECT ? value->SetObject() : value->SetArray())) return 0;
    return m_stack.Add(reinterpret_cast<CVector::Value>(value)) == CVector::RESULT_OK ? 1 : 0;
}

int CValueBuilder::DoEnterObject(const char* name) { return Enter(CONTAINER_OBJECT, name); }
int CValueBuilder::DoEnterArray(const char* name) { return Enter(CONTAINER_ARRAY, name); }

int CValueBuilder::DoLeaveObject() {
    CVector::Value popped = 0;
    return m_stack.Remove(m_stack.Size() - 1, popped) == CVector::RESULT_OK ? 1 : 0;
}

int CValueBuilder::DoLeaveArray() { return DoLeaveObject(); }

int CValueBuilder::DoAppendInt(int value, const char* name) {
    CValue* v = PushBack(name);
    return v ? v->SetInt(value) : 0;
}

int CValueBuilder::DoAppendString(const char* text, const char* name) {
    CValue* v = PushBack(name);
    return v ? v->SetString(text) : 0;
}

int CValueBuilder::DoAppendBool(unsigned char value, const char* name) {
    CValue* v = PushBack(name);
    return v ? v->SetBool(value) : 0;
}

int CValueBuilder::DoAppendNull(const char* name) { return PushBack(name) ? 1 : 0; }

void CValueBuilder::DoClear() {
    m_stack.Clear();
    m_root.Clear();
}

int CValueBuilder::DispatchResult(CValue& out) {
    if (GetState() != STATE_CLOSED) return 0;
    out.Clear();
    out.Swap(m_root);
    return 1;
}

// --- the writer ---

CWriter::CWriter() : m_text(256) {}

void CWriter::Prefix(const char* name) {
    const int type = GetCurrentContainerType();
    if (type != CONTAINER_NONE && !IsCurrentContainerEmpty()) m_text << ',';
    if (type == CONTAINER_OBJECT) {
        Quoted(name);
        m_text << ':';
    }
}

void CWriter::Quoted(const char* text) {
    static const char kHex[] = "0123456789abcdef";
    m_text << '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        switch (*p) {
            case '"': m_text << "\\\""; break;
            case '\\': m_text << "\\\\"; break;
            case '\b': m_text << "\\b"; break;
            case '\f': m_text << "\\f"; break;
            case '\n': m_text << "\\n"; break;
            case '\r': m_text << "\\r"; break;
            case '\t': m_text << "\\t"; break;
            default:
                if (*p < 0x20)
                    m_text << "\\u00" << kHex[*p >> 4] << kHex[*p & 15];
                else
                    m_text << static_cast<char>(*p);
        }
    }
    m_text << '"';
}

int CWriter::DoEnterObject(const char* name) {
    Prefix(name);
    m_text << '{';
    return 1;
}

int CWriter::DoEnterArray(const char* name) {
    Prefix(name);
    m_text << '[';
    return 1;
}

int CWriter::DoLeaveObject() {
    m_text << '}';
    return 1;
}

int CWriter::DoLeaveArray() {
    m_text << ']';
    return 1;
}

int CWriter::DoAppendInt(int value, const char* name) {
    Prefix(name);
    m_text << value;
    return 1;
}

int CWriter::DoAppendString(const char* text, const char* name) {
    Prefix(name);
    Quoted(text);
    return 1;
}

int CWriter::DoAppendBool(unsigned char value, const char* name) {
    Prefix(name);
    m_text << (value ? "true" : "false");
    return 1;
}

int CWriter::DoAppendNull(const char* name) {
    Prefix(name);
    m_text << "null";
    return 1;
}

void CWriter::DoClear() { m_text.Clear(); }

// --- the reader ---

namespace {

// The accumulator's text; after Clear its block still holds the old one.
const char* TextOf(const CWcsAccumulator& a) { return a.Length() > 0 ? a.Begin() : ""; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void CLexer::SkipWhiteSpace() {
    while (m_pos < m_length) {
        if (!CCharTraits::IsWhitespace(m_pText[m_pos])) return;
        ++m_pos;
    }
}

int CLexer::Parse(const char* text, int length) {
    if (!text || length < 0) return 0;
    m_pText = text;
    m_length = length;
    m_pos = 0;
    for (;;) {
        SkipWhiteSpace();
        if (m_pos >= m_length) break;
        const int type = m_builder.GetCurrentContainerType();
        const char c = m_pText[m_pos];
        int ok = 0;
        if (type == CBuilder::CONTAINER_NONE) {
            ok = ReadValue(nullptr);
        } else if (type == CBuilder::CONTAINER_ARRAY) {
            if (c == ']') {
                ++m_pos;
                ok = m_builder.LeaveArray();
            } else {
                if (!m_builder.IsCurrentContainerEmpty()) {
                    if (c != ',') return 0;
                    ++m_pos;
                    SkipWhiteSpace();
                }
                ok = ReadValue(nullptr);
            }
        } else {
            if (c == '}') {
                ++m_pos;
                ok = m_builder.LeaveObject();
            } else {
                if (!m_builder.IsCurrentContainerEmpty()) {
                    if (c != ',') return 0;
                    ++m_pos;
                    SkipWhiteSpace();
                }
                m_name.Clear();
                if (m_pos >= m_length || m_pText[m_pos] != '"' || !ReadString(m_name)) return 0;
                SkipWhiteSpace();
                if (m_pos >= m_length || m_pText[m_pos] != ':') return 0;
                ++m_pos;
                SkipWhiteSpace();
                ok = ReadValue(TextOf(m_name));
            }
        }
        if (!ok) return 0;
    }
    return m_builder.GetState() == CBuilder::STATE_CLOSED ? 1 : 0;
}

int CLexer::ReadValue(const char* name) {
    if (m_pos >= m_length) return 0;
    const char c = m_pText[m_pos];
    switch (c) {
        case '{': ++m_pos; return m_builder.EnterObject(name);
        case '[': ++m_pos; return m_builder.EnterArray(name);
        case '"':
            m_string.Clear();
            return ReadString(m_string) && m_builder.AppendString(TextOf(m_string), name);
        case 'n': return ReadWord("null") && m_builder.AppendNull(name);
        case 't': return ReadWord("true") && m_builder.AppendBool(1, name);
        case 'f': return ReadWord("false") && m_builder.AppendBool(0, name);
        default: break;
    }
    if (c == '-' || CCharTraits::IsDigit(c)) return ReadNumber(name);
    return 0;
}

int CLexer::ReadWord(const char* word) {
    const int n = static_cast<int>(std::strlen(word));
    if (m_length - m_pos < n || std::memcmp(m_pText + m_pos, word, static_cast<size_t>(n)) != 0) return 0;
    m_pos += n;
    return 1;
}

int CLexer::ReadString(CWcsAccumulator& out) {
    ++m_pos;  // the opening quote
    while (m_pos < m_length) {
        const char c = m_pText[m_pos];
        if (c == '"') {
            ++m_pos;
            return 1;
        }
        if (c != '\\') {
            int end = m_pos;
            while (end < m_length && m_pText[end] != '"' && m_pText[end] != '\\') ++end;
            out << CToWcs::Str(m_pText + m_pos, m_pText + end);
            m_pos = end;
            continue;
        }
        if (m_pos + 1 >= m_length) return 0;
        const char e = m_pText[m_pos + 1];
        m_pos += 2;
        switch (e) {
            case '"': out << '"'; break;
            case '\\': out << '\\'; break;
            case '/': out << '/'; break;
            case 'b': out << '\b'; break;
            case 'f': out << '\f'; break;
            case 'n': out << '\n'; break;
            case 'r': out << '\r'; break;
            case 't': out << '\t'; break;
            case 'u': {
                if (m_length - m_pos < 4) return 0;
                int value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = HexValue(m_pText[m_pos + i]);
                    if (digit < 0) return 0;
                    value = value * 16 + digit;
                }
                m_pos += 4;
                // Characters are one byte: the low 8 bits.
                out << static_cast<char>(value & 0xFF);
                break;
            }
            default: return 0;
        }
    }
    return 0;  // no closing quote
}

int CLexer::ReadNumber(const char* name) {
    const int begin = m_pos;
    int p = m_pos;
    if (m_pText[p] == '-') ++p;
    if (p >= m_length || !CCharTraits::IsDigit(m_pText[p])) return 0;
    if (m_pText[p] == '0') {
        ++p;
        if (p < m_length && CCharTraits::IsDigit(m_pText[p])) return 0;  // a leading zero
    } else {
        while (p < m_length && CCharTraits::IsDigit(m_pText[p])) ++p;
    }
    const int integerEnd = p;
    bool integer = true;
    if (p < m_length && m_pText[p] == '.') {
        integer = false;
        ++p;
        if (p >= m_length || !CCharTraits::IsDigit(m_pText[p])) return 0;
        while (p < m_length && CCharTraits::IsDigit(m_pText[p])) ++p;
    }
    if (p < m_length && (m_pText[p] == 'e' || m_pText[p] == 'E')) {
        integer = false;
        ++p;
        if (p < m_length && (m_pText[p] == '+' || m_pText[p] == '-')) ++p;
        if (p >= m_length || !CCharTraits::IsDigit(m_pText[p])) return 0;
        while (p < m_length && CCharTraits::IsDigit(m_pText[p])) ++p;
    }
    m_pos = p;
    if (integer) {
        int64_t value = 0;
        bool fits = true;
        const bool negative = m_pText[begin] == '-';
        for (int i = negative ? begin + 1 : begin; i < integerEnd && fits; ++i) {
            value = value * 10 + (m_pText[i] - '0');
            if (value > 0x80000000LL) fits = false;
        }
        if (negative) value = -value;
        if (fits && value <= 0x7FFFFFFF) return m_builder.AppendInt(static_cast<int>(value), name);
    }
    m_string.Clear();
    m_string << CToWcs::Str(m_pText + begin, m_pText + p);
    return m_builder.AppendString(TextOf(m_string), name);
}

// --- the two directions ---

int Decode(const char* text, int length, CValue& out) {
    CValueBuilder builder;
    CLexer lexer(builder);
    if (!lexer.Parse(text, length)) return 0;
    return builder.DispatchResult(out);
}

namespace {

int Emit(CBuilder& builder, const CValue& value, const char* name) {
    switch (value.GetType()) {
        case CValue::TYPE_BOOL: return builder.AppendBool(value.GetBool(), name);
        case CValue::TYPE_INT: return builder.AppendInt(value.GetInt(), name);
        case CValue::TYPE_STRING: return builder.AppendString(value.GetString(), name);
        case CValue::TYPE_NULL: return builder.AppendNull(name);
        case CValue::TYPE_OBJECT: {
            if (!builder.EnterObject(name)) return 0;
            const CObject& object = *value.GetObject();
            for (int i = 0; i < object.GetSize(); ++i)
                if (!Emit(builder, *object.GetValue(i), object.GetName(i))) return 0;
            return builder.LeaveObject();
        }
        case CValue::TYPE_ARRAY: {
            if (!builder.EnterArray(name)) return 0;
            const CArray& array = *value.GetArray();
            for (int i = 0; i < array.GetSize(); ++i)
                if (!Emit(builder, *array.GetValue(i), nullptr)) return 0;
            return builder.LeaveArray();
        }
        default: return 0;
    }
}

}  // namespace

int Encode(const CValue& value, CStrWChar& out) {
    if (value.GetType() != CValue::TYPE_OBJECT && value.GetType() != CValue::TYPE_ARRAY) return 0;
    CWriter writer;
    if (!Emit(writer, value, nullptr) || writer.GetState() != CBuilder::STATE_CLOSED) return 0;
    out = writer.GetResult();
    return 1;
}

}  // namespace JSON
