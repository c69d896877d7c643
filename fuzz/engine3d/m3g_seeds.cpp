// m3g_seeds TARGET OUTDIR: the seed corpus of the scene-file fuzz target, written
// with mkm3g: stored and zlib sections, both identifiers, references, external
// references and an object of every kind the target reads. Each seed ends in the
// target's option byte.
#include <string>

#include "M3GFuzzObjects.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;

// The option byte goes last because the target takes it off the tail and loads only what precedes
// it.
void Write(const std::string& dir, const std::string& name, Bytes file, uint8_t option) {
    file.push_back(option);
    mkm3g::WriteWholeFile(dir + "/" + name, file);
}

// Objects are numbered across sections, the first one here being 2, and references point only
// backwards. The type 22 object, number 6, refers to 4 in the section compressed with c and to 5
// in its own stored one.
Bytes Linked(mkm3g::Identifier id, Compression c) {
    mkm3g::SceneFile f(id);
    f.Header(false, "seed", c);
    f.BeginSection(c);
    f.Add(20, StandInBody(1, {}, {1.0f, 2.0f}));
    f.Add(14, StandInBody(2, {2}));
    f.Add(9, StandInBody(3, {3}));
    f.BeginSection(Compression::None);
    f.Add(10, StandInBody(4));
    f.Add(22, StandInBody(5, {4, 5}));
    return f.Build();
}

// The hand-written bodies for types 4, 1, 2 and 3 follow the read order of M3GProber::readFrom,
// which takes cases 0, 1, 2 and 3 for them.
Bytes Probers() {
    mkm3g::SceneFile f(mkm3g::Identifier::Engine);
    f.Header(false, "probers", Compression::ZLib);
    f.BeginSection(Compression::ZLib);
    f.Add(20, StandInBody(1));  // index 2
    f.Add(10, StandInBody(2));  // index 3
    f.Add(5, StandInBody(3));   // index 4, a node
    mkm3g::BodyWriter text;
    text.Int32(10).String("caf\xC3\xA9").Boolean(true).UInt16(7);
    f.Add(4, text.Take());
    mkm3g::BodyWriter matrix;
    matrix.Int32(11);
    // Indices 0, 5, 10 and 15 are the diagonal, so this is the identity.
    for (int i = 0; i < 16; ++i) matrix.Float32(i % 5 == 0 ? 1.0f : 0.0f);
    // Three bytes for readColorRGB, then four for readColorRGBA.
    matrix.Raw(Bytes{1, 2, 3, 4, 5, 6, 7});
    f.Add(1, matrix.Take());
    mkm3g::BodyWriter refs;
    refs.Int32(12).Ref(4).Ref(3).Byte(4);
    f.Add(2, refs.Take());
    mkm3g::BodyWriter arrays;
    // After the reference to the type 20 object, each array is preceded by its 32-bit count; 65535
    // is the largest index that fits in 16 bits.
    arrays.Int32(13).Ref(2).UInt32(2).Int16(-1).Int16(2).UInt32(1).UInt32(65535).UInt32(3).Raw(Bytes{9, 8, 7});
    arrays.Byte(2).Raw(Bytes{0, 0});
    f.Add(3, arrays.Take());
    f.Add(24, StandInBody(14));
    return f.Build();
}

Bytes Xrefs() {
    mkm3g::SceneFile f;
    f.Header(true, "xref");
    f.BeginSection(Compression::None);
    f.AddXref("other.m3g");
    f.BeginSection(Compression::ZLib);
    // Reference 2 is the external reference above, which takes the first number after the header.
    f.Add(14, StandInBody(9, {2}));
    return f.Build();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string dir = argv[2];
    mkm3g::SceneFile headerOnly;
    headerOnly.Header();
    // The target decodes 0x81 as extensions on and chunks of 1 + 64 * 8 = 513 bytes; 0x03 below
    // gives chunks of 9. Every option here is odd, so extensions are on throughout.
    Write(dir, "header-only", headerOnly.Build(), 0x81);
    Write(dir, "linked-stored", Linked(mkm3g::Identifier::Standard, Compression::None), 0xFF);
    Write(dir, "linked-zlib", Linked(mkm3g::Identifier::Standard, Compression::ZLib), 0x11);
    Write(dir, "linked-engine", Linked(mkm3g::Identifier::Engine, Compression::ZLib), 0x03);
    Write(dir, "probers", Probers(), 0x41);
    Write(dir, "xrefs", Xrefs(), 0x21);
    return 0;
}
