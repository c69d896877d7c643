// The JSON reader; whatever it accepts must be written back by the writer into
// text that reads as the same tree.
#include "net/formats/JSON.h"

#include "support/FuzzApp.h"

#include <cstdlib>
#include <cstring>

namespace {

// Compares two trees in depth, recursing once per nesting level. The type check comes first so
// that each getter below is used on two values of the same type.
bool Same(const JSON::CValue& a, const JSON::CValue& b) {
    if (a.GetType() != b.GetType()) return false;
    switch (a.GetType()) {
        case JSON::CValue::TYPE_BOOL: return a.GetBool() == b.GetBool();
        case JSON::CValue::TYPE_INT: return a.GetInt() == b.GetInt();
        case JSON::CValue::TYPE_STRING: return std::strcmp(a.GetString(), b.GetString()) == 0;
        case JSON::CValue::TYPE_OBJECT: {
            const JSON::CObject& x = *a.GetObject();
            const JSON::CObject& y = *b.GetObject();
            if (x.GetSize() != y.GetSize()) return false;
            // Members are matched by position, so {"a":1,"b":2} and {"b":2,"a":1} differ: the
            // writer has to keep their order.
            for (int i = 0; i < x.GetSize(); ++i)
                if (std::strcmp(x.GetName(i), y.GetName(i)) != 0 || !Same(*x.GetValue(i), *y.GetValue(i)))
                    return false;
            return true;
        }
        case JSON::CValue::TYPE_ARRAY: {
            const JSON::CArray& x = *a.GetArray();
            const JSON::CArray& y = *b.GetArray();
            if (x.GetSize() != y.GetSize()) return false;
            for (int i = 0; i < x.GetSize(); ++i)
                if (!Same(*x.GetValue(i), *y.GetValue(i))) return false;
            return true;
        }
        // Values of the remaining types are equal once their types are.
        default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzApp app;
    JSON::CValue value;
    // Refused text is a normal outcome; the checks below bind only what was accepted.
    if (!JSON::Decode(reinterpret_cast<const char*>(data), static_cast<int>(size), value)) return 0;
    CStrWChar text;
    if (!JSON::Encode(value, text)) std::abort();
    JSON::CValue again;
    // Same runs only when the second read succeeded, so it never compares a half-read tree.
    if (!JSON::Decode(text.GetBuffer(), text.GetLength(), again) || !Same(value, again)) std::abort();
    JSON::CValue copy(value);
    if (!Same(copy, value)) std::abort();
    return 0;
}
