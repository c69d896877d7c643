// The big-endian data stream of the game's records: the input's first bytes pick
// the reads, the rest is the record.
#include "platform/core/np_memory.h"
#include "platform/resource/JDataInputStream.h"
#include "support/FuzzApp.h"

#include <vector>

// Splits the input into a script and a record, then runs the script four times over one stream
// that is not reset between rounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok() || size < 1)
        return 0;
    // The length byte counts as part of the script: 8 gives 8 % 32 + 1 = 9, so data[1] to data[8]
    // are reads. Capping at size leaves an empty record.
    const size_t script = data[0] % 32 + 1 < size ? data[0] % 32 + 1 : size;
    std::vector<char> record(data + script, data + size);
    JDataInputStream in(record.empty() ? nullptr : record.data(), int(record.size()), JDataInputStream::kCurrentVersion);
    unsigned char scratch[64];
    for (int round = 0; round < 4; ++round)
        for (size_t i = 1; i < script; ++i) {
            switch (data[i] % 7) {
            case 0: in.readByte(); break;
            case 1: in.readShort(); break;
            case 2: in.readUnsignedShort(); break;
            case 3: in.readInt(); break;
            case 4: in.readFloat(); break;
            case 5: np_free(in.readUTF()); break;
            // The remainder stays below 64, within scratch; 13 selects this case and asks for 13
            // bytes.
            default: in.read(scratch, data[i] % sizeof scratch); break;
            }
        }
    return 0;
}
