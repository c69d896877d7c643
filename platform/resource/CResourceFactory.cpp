#include "platform/resource/CResourceFactory.h"

#include "platform/resource/CResource.h"

CResourceFactory::CResourceFactory() : CSingleton(SINGLETON_RESOURCE_FACTORY) {}

CResourceFactory::~CResourceFactory() {}

int CResourceFactory::CreateResource(unsigned mimeKey, CResource** out) {
    CResource* resource = CreateResource(mimeKey);
    if (out) *out = resource;
    return resource ? 1 : 0;
}

__attribute__((weak)) CResource* CResourceFactory::CreateResource(unsigned mimeKey) {
    return CreatePlatformResource(mimeKey);
}

CResource* CResourceFactory::CreatePlatformResource(unsigned mimeKey) {
    switch (mimeKey) {
    case 0x027B32F1u:  // CMedia
    case 0x2FD9AA54u:  // audio/mpeg
    case 0x2FD9B34Au:  // audio/midi
    case 0x32FD8642u:
    case 0x32FD99E1u:  // audio/ogg
    // The sound source decodes IMA ADPCM, so its sounds must be reachable in the
    // pack like the others.
    case 0x32FD9F47u:  // audio/ima
    case 0xFD878582u:
    case 0xFD8A7754u:  // audio/x-wav
    case 0xFD94B3C1u:  // audio/basic
        return new CResourceMedia();
    case 0x374F8659u:  // CBinary
    case 0xF4E02223u:  // application/octet-stream
        return new CResourceBinary();
    case 0x43735EB4u:  // CStrWChar
    case 0xF686AADCu:  // text/plain
        return new CResourceStrWChar();
    case 0x521B2402u:  // CAggregateResource
    case 0x69E4C505u:
        return new CResourceAggregate();
    case 0x69E5D35Cu:  // key set
        return new CResourceKeyset();
    default:
        return nullptr;
    }
}
