// The resource pack reader: open, then every directory id as a resource and as
// an aggregate whose members are read, each stream read to its end.
#include "platform/io/CInputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "readers/PackInput.h"
#include "support/FuzzApp.h"

#include <vector>

namespace {

// Opens the pack, drains each listed id as a plain resource, then installs the same ids as
// aggregate and locale tables and drains members through them. Draining asks for size and type
// even when no stream can be had, and stops at the end of the data or at an error.
void Drain(CBigFileReader& reader, uint32_t handle)
{
    reader.GetSize(int(handle));
    reader.GetMimeKey(int(handle));
    CInputStream in;
    if (!reader.GetStream(int(handle), in))
        return;
    unsigned char buffer[4096];
    while (in.Available() > 0 && !in.HasError()) {
        const unsigned n = in.Available() < sizeof buffer ? in.Available() : unsigned(sizeof buffer);
        in.Read(buffer, n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    PackInput pack(data, size);
    if (!app.ok() || !pack.ok())
        return 0;
    CBigFileReader reader;
    if (!reader.Open(pack.path()))
        return 0;
    std::vector<unsigned> aggregates;
    for (uint32_t id : pack.ids()) {
        Drain(reader, 0x03000000u | id);
        aggregates.push_back(id);
    }
    // The vector is complete by now and is not changed again, so the pointer handed over here
    // stays valid until the reader is closed.
    reader.SetAggregateIdTable(aggregates.data(), unsigned(aggregates.size()));
    reader.SetLocaleIdTable(aggregates.data(), unsigned(aggregates.size()));
    for (size_t a = 0; a < aggregates.size() && a < 8; ++a) {
        reader.SetCurrentLocale(unsigned(a));
        // The selector fills bits 16 to 23 of the handle, so larger ids are clamped: 0x1234
        // becomes 0xFF, while 2 stays 2.
        const uint32_t selector = aggregates[a] < 0xFF ? aggregates[a] : 0xFF;
        for (uint32_t member = 0; member < 12; ++member)
            Drain(reader, RESOURCE_HANDLE_AGGREGATE | (selector << 16) | member);
    }
    reader.Close();
    return 0;
}
