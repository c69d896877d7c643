#pragma once
// Events and messages: an event carries an id, a sender and an optional target
// listener handle, and executing it calls the listeners registered for its id. A
// message also carries up to eight typed parameters. Both live in blocks of their
// pools and return there when deleted.
#include "platform/core/CExecutable.h"
#include "platform/core/CPool.h"
#include "platform/core/CSingleton.h"

#include <cstdint>
#include <type_traits>

// Type keys of message parameters (CStringToKey of the lower-case type name).
#define PARAM_TYPE_INT8 0x0002F978u
#define PARAM_TYPE_UINT8 0x0023F978u
#define PARAM_TYPE_INT16 0x003F9726u
#define PARAM_TYPE_UINT16 0x013F9726u
#define PARAM_TYPE_INT32 0x003F9702u
#define PARAM_TYPE_UINT32 0x013F9702u
#define PARAM_TYPE_FIXED 0x0030EE34u

// Priority of a message posted to the executor's registry: it is delivered on the
// executor's next pass, before the executable registry and the key-map sets.
#define PRIORITY_POSTED_MESSAGE 0x73333308

class CEvent : public CExecutable {
public:
    static constexpr uint32_t kClassId = CStringToKey("CEvent", 0);  // 0x02720394

    // An empty one-shot event.
    CEvent();
    CEvent(CClass* sender, uint32_t eventId, uint32_t targetHandle, int interval = 0,
           int runCount = OneShot);
    ~CEvent() override {}

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // From the event pool (null when it has no block); deleting an event returns
    // its block there.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    static void* operator new(size_t, void* block) noexcept { return block; }
    static void operator delete(void*, void*) noexcept {}

    // Delivery: to the target listener only, or to every listener of the id in
    // registry order. Listeners removed during the delivery are not called.
    void OnExecute() override;

    uint32_t m_eventId = 0;
    CClass* m_pSender = nullptr;
    // 0 delivers to every listener of the id.
    uint32_t m_targetHandle = 0;
    // Set once any listener returned true.
    unsigned char m_handled = 0;
    unsigned char m_handledLastDelivery = 0;

protected:
    CEvent(uint32_t classId, CClass* sender, uint32_t eventId, uint32_t targetHandle, int interval,
           int runCount);
};

class CMessage : public CEvent {
public:
    static constexpr uint32_t kClassId = CStringToKey("CMessage", 0);  // 0x7B245719
    static constexpr int MaxNumberOfParameters = 8;

    // A parameter's value slot is pointer-sized, so a parameter can carry a pointer.
    struct Parameter {
        uint32_t type;
        uint32_t reserved;
        uintptr_t value;
    };

    CMessage() : CEvent(kClassId, nullptr, 0, 0, 0, OneShot) {}

    // (sender, event id, target handle, parameter count, then per parameter its
    // type key, reserved word and value); at most MaxNumberOfParameters are kept.
    template <typename... Args>
    CMessage(CClass* sender, uint32_t eventId, uint32_t targetHandle, int count, Args... params)
        : CEvent(kClassId, sender, eventId, targetHandle, 0, OneShot) {
        SetParameters(count, params...);
    }
    ~CMessage() override {}

    // From the message pool; deleting a message returns its block there.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    static void* operator new(size_t, void* block) noexcept { return block; }
    static void operator delete(void*, void*) noexcept {}

    // Refills the message in place, with the constructor's arguments.
    template <typename... Args>
    void Initialize(CClass* sender, uint32_t eventId, uint32_t targetHandle, int count, Args... params) {
        m_pSender = sender;
        m_eventId = eventId;
        m_targetHandle = targetHandle;
        SetParameters(count, params...);
    }

    int GetParameterCount() const { return m_parameterCount; }
    // The value of parameter index; 0 when the message has no such parameter.
    uintptr_t GetParameterValue(int index) const;
    uint32_t GetParameterType(int index) const;

    // Parameter index of an event that may be a message: 0 for a plain event or a
    // missing parameter. Listener callbacks read their param1 and param2 this way.
    static uintptr_t GetEventParameter(const CEvent* event, int index);

    int m_parameterCount = 0;
    Parameter m_parameters[MaxNumberOfParameters] = {};

private:
    template <typename T>
    static uintptr_t ToValue(T value) {
        if constexpr (std::is_pointer<T>::value) {
            return reinterpret_cast<uintptr_t>(value);
        } else {
            return static_cast<uintptr_t>(value);
        }
    }

    template <typename... Args>
    void SetParameters(int count, Args... params) {
        static_assert(sizeof...(Args) % 3 == 0, "parameters come as (type, reserved, value) triples");
        static_assert(sizeof...(Args) <= 3 * MaxNumberOfParameters, "at most eight parameters");
        for (Parameter& p : m_parameters) p = Parameter{0, 0, 0};
        m_parameterCount = count < 0 ? 0 : (count > MaxNumberOfParameters ? MaxNumberOfParameters : count);
        FillParameters(0, params...);
    }
    void FillParameters(int) {}
    template <typename T, typename U, typename V, typename... Rest>
    void FillParameters(int index, T type, U reserved, V value, Rest... rest) {
        m_parameters[index] =
            Parameter{static_cast<uint32_t>(type), static_cast<uint32_t>(reserved), ToValue(value)};
        FillParameters(index + 1, rest...);
    }
};

// The pools of events and messages, singletons at once. Blocks are at least the
// size of the object they hold, whatever block size the caller asks for.
class CEventPool : public CPool, public CSingleton {
public:
    static constexpr unsigned DefaultBlockCount = 5;
    static constexpr unsigned DefaultBlockSize = 44;

    CEventPool(unsigned count, unsigned size, unsigned char growable);
    ~CEventPool() override {}

    using CPool::operator new;
    using CPool::operator delete;

    // The pool in the singleton table, else a new one of the default shape
    // (5 blocks per chunk, growable); null without an application.
    static CEventPool* GetInstance();
};

class CMessagePool : public CPool, public CSingleton {
public:
    static constexpr unsigned DefaultBlockCount = 10;
    static constexpr unsigned DefaultBlockSize = 144;

    CMessagePool(unsigned count, unsigned size, unsigned char growable);
    ~CMessagePool() override {}

    using CPool::operator new;
    using CPool::operator delete;

    // The pool in the singleton table, else a new one of the default shape
    // (10 blocks per chunk, growable); null without an application.
    static CMessagePool* GetInstance();
};
