#pragma once
// AppEnvironment with a headless GL context of the physical size, current for the
// length of the test; the device and every GL name go before the context does.
#include "support/AppEnvironment.h"
#include "support/GlContext.h"

class DeviceEnvironment : public AppEnvironment {
public:
    DeviceEnvironment(int physicalWidth, int physicalHeight)
        : AppEnvironment(physicalWidth, physicalHeight), m_gl(new GlContext(physicalWidth, physicalHeight)) {}
    ~DeviceEnvironment() override {
        StopDevice();
        delete m_gl;
    }

    bool glOk() const { return m_gl->ok(); }
    GlContext& gl() { return *m_gl; }

private:
    GlContext* m_gl;
};
