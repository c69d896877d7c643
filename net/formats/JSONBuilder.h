#pragma once
// JSON text is read and written through one event interface, CBuilder: the
// reader (CLexer) turns text into builder calls, CValueBuilder turns them into a
// CValue tree and CWriter into compact text. The builder enforces the nesting
// rules, so a document is accepted only when its root is an object or an array
// that is closed properly.
#include "net/formats/JSONValue.h"

#include "platform/io/CVector.h"
#include "platform/text/CWcsAccumulator.h"

namespace JSON {

class CBuilder {
public:
    enum eContainer { CONTAINER_NONE = 0, CONTAINER_ARRAY = 1, CONTAINER_OBJECT = 2 };
    enum eState { STATE_EMPTY = 0, STATE_OPEN = 1, STATE_CLOSED = 2 };

    // Containers nested deeper are refused: the trees are freed and copied by
    // recursion, whose depth must stay small.
    static constexpr int kMaxDepth = 256;

    CBuilder();
    virtual ~CBuilder();

    CBuilder(const CBuilder&) = delete;
    CBuilder& operator=(const CBuilder&) = delete;

    // 1 accepted, 0 refused. Names are given inside objects and only there.
    int EnterObject(const char* name);
    int EnterArray(const char* name);
    int AppendNull(const char* name);
    int AppendBool(unsigned char value, const char* name);
    int AppendString(const char* text, const char* name);
    int AppendInt(int value, const char* name);
    int LeaveObject();
    int LeaveArray();
    void Clear();

    int GetState() const { return m_state; }
    bool IsCurrentContainerEmpty() const { return m_currentEmpty != 0; }
    int GetCurrentContainerType() const;
    bool IsNameValid(const char* name) const;

protected:
    // 0 refuses the call (no memory).
    virtual int DoAppendInt(int value, const char* name) = 0;
    virtual int DoAppendString(const char* text, const char* name) = 0;
    virtual int DoAppendBool(unsigned char value, const char* name) = 0;
    virtual int DoAppendNull(const char* name) = 0;
    virtual int DoEnterObject(const char* name) = 0;
    virtual int DoEnterArray(const char* name) = 0;
    virtual int DoLeaveObject() = 0;
    virtual int DoLeaveArray() = 0;
    virtual void DoClear() = 0;

private:
    int Enter(int type, const char* name);
    int Leave(int type);
    // A scalar appended when the call is allowed and the derived class took it.
    int Append(int accepted);
    bool CanAppend(const char* name) const { return m_state == STATE_OPEN && IsNameValid(name); }

    CVector m_containers;
    int32_t m_state;
    unsigned char m_currentEmpty;
};

class CValueBuilder : public CBuilder {
public:
    CValueBuilder() = default;
    ~CValueBuilder() override = default;

    // Only in state 2: moves the tree into out and returns 1.
    int DispatchResult(CValue& out);
    bool IsEmpty() const { return m_root.GetType() == CValue::TYPE_NONE; }
    CValue* GetTopValue() const;

protected:
    int DoAppendInt(int value, const char* name) override;
    int DoAppendString(const char* text, const char* name) override;
    int DoAppendBool(unsigned char value, const char* name) override;
    int DoAppendNull(const char* name) override;
    int DoEnterObject(const char* name) override;
    int DoEnterArray(const char* name) override;
    int DoLeaveObject() override;
    int DoLeaveArray() override;
    void DoClear() override;

private:
    // A new null member or element of the top container, or null.
    CValue* PushBack(const char* name);
    int Enter(int type, const char* name);

    CValue m_root;
    CVector m_stack;
};

class CWriter : public CBuilder {
public:
    CWriter();
    ~CWriter() override = default;

    // Never null.
    const char* GetResult() const { return m_text.Length() > 0 ? m_text.Begin() : ""; }
    int GetResultLength() const { return m_text.Length(); }

protected:
    int DoAppendInt(int value, const char* name) override;
    int DoAppendString(const char* text, const char* name) override;
    int DoAppendBool(unsigned char value, const char* name) override;
    int DoAppendNull(const char* name) override;
    int DoEnterObject(const char* name) override;
    int DoEnterArray(const char* name) override;
    int DoLeaveObject() override;
    int DoLeaveArray() override;
    void DoClear() override;

private:
    void Prefix(const char* name);
    // Between quotes, with quotes, backslashes and control characters escaped so
    // that the reader gives the same text back.
    void Quoted(const char* text);

    CWcsAccumulator m_text;
};

class CLexer {
public:
    explicit CLexer(CBuilder& builder) : m_builder(builder) {}

    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // 1 when the whole text was read and the builder's root is closed.
    int Parse(const char* text, int length);

private:
    // Each reads at m_pos; 0 on a failure.
    int ReadValue(const char* name);
    int ReadString(CWcsAccumulator& out);
    int ReadNumber(const char* name);
    int ReadWord(const char* word);
    void SkipWhiteSpace();

    CBuilder& m_builder;
    const char* m_pText = nullptr;
    int m_length = 0;
    int m_pos = 0;
    CWcsAccumulator m_string{64};
    CWcsAccumulator m_name{64};
};

// 1 on success (out receives the tree), else 0 with out unchanged.
int Decode(const char* text, int length, CValue& out);
// 1 and out replaced with the text, else 0 (a root that is not a container).
int Encode(const CValue& value, CStrWChar& out);

}  // namespace JSON
