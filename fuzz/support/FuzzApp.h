#pragma once
// What every fuzz target needs around one input: the tests' bare application
// with its singleton table, installed for that input alone, so that whatever the
// reader leaves in the table is freed (and a leak is one of the input's faults).
#include "support/BareApp.h"

#include <cstddef>
#include <cstdint>

class FuzzApp {
public:
    FuzzApp()
    {
        m_pApp = new BareApp();
        m_ok = InstallBareApp(m_pApp) == 1;
    }
    ~FuzzApp() { RemoveBareApp(m_pApp); }
    FuzzApp(const FuzzApp&) = delete;
    FuzzApp& operator=(const FuzzApp&) = delete;

    bool ok() const { return m_ok; }

private:
    BareApp* m_pApp;
    bool m_ok;
};

// Reads small option values off the end of an input, leaving the rest as the
// data: targets that need a choice (placement, format) take it from here, so the
// fuzzer can vary it and a reproducer keeps it.
class FuzzTail {
public:
    FuzzTail(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // The last byte (0 when none is left), removed from the data.
    uint8_t Take()
    {
        if (m_size == 0)
            return 0;
        return m_data[--m_size];
    }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};
