#pragma once
// The resource factory: makes the empty wrapper that fits a MIME key. The
// application supplies the one-argument CreateResource; the resource manager asks
// the factory singleton through the two-argument one.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CResource;

class CResourceFactory : public CSingleton {
public:
    CResourceFactory();
    ~CResourceFactory() override;

    // *out = CreateResource(mimeKey); 1 when that gave an object.
    virtual int CreateResource(unsigned mimeKey, CResource** out);

    // Supplied by the application: a new, empty wrapper (handle 0, not loaded,
    // count 0) for a key it knows, null for any other key (0 included). The
    // framework's own definition is weak and makes only the platform's types, so
    // a program without an application of its own (a test) still links.
    static CResource* CreateResource(unsigned mimeKey);

    // The wrappers of the platform's own resource types for the keys that make
    // them (media, binary, text, aggregate and key-set keys); null for any other
    // key. The application's CreateResource maps these keys through it.
    static CResource* CreatePlatformResource(unsigned mimeKey);
};
