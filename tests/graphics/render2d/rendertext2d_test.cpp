// Text models: references clipped to offset and span, models built from streams
// of bytes, 16-bit units and UTF-8, the refusals of the parameter list, and
// format-like stream text taken literally.
#include "graphics/render2d/CRenderText2d.h"

#include "graphics/render2d/CGraphicFont.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace {

using P = ICRenderText2d::Param;

// The length comes from m_length and not from a terminator, so a wrong length shows up in the
// comparison. The "<null>" text keeps a missing model apart from an empty one.
std::string ModelOf(const CRenderText2d& t) {
    return t.m_pModel ? std::string(t.m_pModel, t.m_length) : std::string("<null>");
}

class TextModel : public ::testing::Test {
protected:
    // Parameter values are plain integers, so each pointer goes into the list as a uintptr_t.
    uintptr_t Font() { return reinterpret_cast<uintptr_t>(&font); }

    // Initializes from a stream over bytes with the given key, offset and span.
    int FromStream(const std::vector<unsigned char>& bytes, uint32_t key, uint32_t offset, uint32_t span,
                   va_list* args = nullptr) {
        // One test calls this many times on the same stream, so the previous bytes are closed
        // before the new ones are opened.
        stream.Close();
        stream.Open(bytes.data(), static_cast<unsigned>(bytes.size()));
        // The pair {0, 0} ends the list. Id 6 is present even without arguments and then carries
        // null, which Initialize accepts next to a stream.
        const P params[] = {{1, Font()},
                            {4, reinterpret_cast<uintptr_t>(&stream)},
                            {5, key},
                            {6, reinterpret_cast<uintptr_t>(args)},
                            {7, offset},
                            {8, span},
                            {0, 0}};
        return text.Initialize(params);
    }

    // The same with an argument list of the values after the bytes.
    int FromStreamWithArgs(const std::vector<unsigned char>& bytes, ...) {
        va_list args;
        va_start(args, bytes);
        const int result = FromStream(bytes, CRenderText2d::kMimeChar, 0, 0xFFFF, &args);
        va_end(args);
        return result;
    }

    static std::vector<unsigned char> Bytes(const char* s, bool terminator = true) {
        std::vector<unsigned char> v(s, s + strlen(s));
        if (terminator) v.push_back(0);
        return v;
    }

    // Members are destroyed in reverse order, so text goes first, while the font and the stream
    // whose addresses it was given still exist.
    CGraphicFont font;
    CArrayInputStream stream;
    CRenderText2d text;
};

}  // namespace

TEST_F(TextModel, ReferenceTextIsClippedAndNotOwned) {
    const char* hello = "Hello";
    const P ello[] = {{1, Font()}, {2, reinterpret_cast<uintptr_t>(hello)}, {3, CRenderText2d::kMimeChar}, {7, 1}, {0, 0}};
    ASSERT_EQ(text.Initialize(ello), 1);
    // Equal pointers prove that the text was not copied: the model points into the caller's
    // string, one character in, and that string has to outlive it.
    EXPECT_EQ(text.m_pModel, hello + 1);
    EXPECT_EQ(ModelOf(text), "ello");
    EXPECT_EQ(text.m_length, 4);
    EXPECT_EQ(text.m_mimeKey, CRenderText2d::kMimeChar);
    EXPECT_EQ(text.m_flags, ICRenderText2d::Flag_Hardware | ICRenderText2d::Flag_FontSet |
                                ICRenderText2d::Flag_Reference | ICRenderText2d::Flag_Initialized);

    // Offset 1 and span 2 pick 'e' and 'l'. With a reference, kMimeWChar still steps through
    // one-byte characters here, while the same key on a stream means 16-bit units.
    const P span2[] = {{1, Font()}, {2, reinterpret_cast<uintptr_t>(hello)}, {3, CRenderText2d::kMimeWChar}, {7, 1}, {8, 2}, {0, 0}};
    ASSERT_EQ(text.Initialize(span2), 1);
    EXPECT_EQ(ModelOf(text), "el");

    // An offset past the text gives no model but still succeeds.
    const P past[] = {{1, Font()}, {2, reinterpret_cast<uintptr_t>(hello)}, {3, CRenderText2d::kMimeChar}, {7, 9}, {0, 0}};
    // A result of 1 therefore does not mean that there is text to draw; m_pModel has to be checked
    // too.
    ASSERT_EQ(text.Initialize(past), 1);
    EXPECT_EQ(text.m_pModel, nullptr);
    EXPECT_EQ(text.m_length, 0);

    // Destroy frees nothing of a reference and keeps only the abstraction flags.
    text.Destroy();
    EXPECT_EQ(text.m_flags, ICRenderText2d::Flag_Hardware);
    EXPECT_EQ(std::string(hello), "Hello");
}

TEST_F(TextModel, ParameterListsThatAreRefused) {
    const char* hello = "Hello";
    const uintptr_t h = reinterpret_cast<uintptr_t>(hello);
    const uintptr_t s = reinterpret_cast<uintptr_t>(&stream);
    // This is a live object of another class, so the refusal has to come from what the object is
    // and not from a null pointer.
    CStrWChar notAFont("x");
    struct Case {
        const char* name;
        std::vector<P> params;
    };
    // Some entries differ only in which key comes first or comes twice, since a list may name
    // either a reference or a source, and only once. The span 0x10000 is one more than an unsigned
    // short can hold.
    const std::vector<Case> kCases = {
        {"no font", {{2, h}, {3, CRenderText2d::kMimeChar}, {0, 0}}},
        {"not a bitmap font", {{1, reinterpret_cast<uintptr_t>(&notAFont)}, {2, h}, {3, CRenderText2d::kMimeChar}, {0, 0}}},
        {"reference and source key", {{1, Font()}, {2, h}, {3, CRenderText2d::kMimeChar}, {5, CRenderText2d::kMimeChar}, {0, 0}}},
        {"source key then reference key", {{1, Font()}, {4, s}, {5, CRenderText2d::kMimeChar}, {3, CRenderText2d::kMimeChar}, {0, 0}}},
        {"two reference keys", {{1, Font()}, {2, h}, {3, CRenderText2d::kMimeChar}, {3, CRenderText2d::kMimeChar}, {0, 0}}},
        {"argument list with a reference", {{1, Font()}, {2, h}, {6, 0}, {0, 0}}},
        {"span 0x10000", {{1, Font()}, {2, h}, {3, CRenderText2d::kMimeChar}, {8, 0x10000}, {0, 0}}},
        {"reference of an unknown key", {{1, Font()}, {2, h}, {3, 0x12345678}, {0, 0}}},
        {"source without key", {{1, Font()}, {4, s}, {0, 0}}},
        {"neither text nor stream", {{1, Font()}, {0, 0}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // One text object takes all the cases in turn. Each refusal has to drop what was already
        // taken from the list, such as the font given first, and leave the same flags as Destroy
        // does.
        EXPECT_EQ(text.Initialize(c.params.data()), 0);
        EXPECT_EQ(text.m_pModel, nullptr);
        EXPECT_EQ(text.m_pFont, nullptr);
        EXPECT_EQ(text.m_flags, ICRenderText2d::Flag_Hardware);
    }
    // The largest span is accepted.
    const P full[] = {{1, Font()}, {2, h}, {3, CRenderText2d::kMimeChar}, {8, 0xFFFF}, {0, 0}};
    // The object is still usable after the refusals. The span of 65535 is clipped to the 5
    // characters that exist.
    EXPECT_EQ(text.Initialize(full), 1);
    EXPECT_EQ(ModelOf(text), "Hello");
}

TEST_F(TextModel, ModelsFromStreams) {
    // Bytes: the stream's own terminator is not part of the text.
    ASSERT_EQ(FromStream(Bytes("Hello world"), CRenderText2d::kMimeChar, 6, 0xFFFF), 1);
    EXPECT_EQ(ModelOf(text), "world");
    // The stored key is kMimeWChar although the source key was kMimeChar. For a reference,
    // m_mimeKey repeats the given key, so it does not tell which format a stream had.
    EXPECT_EQ(text.m_mimeKey, CRenderText2d::kMimeWChar);
    // Without Flag_Reference the object owns its model, and Destroy has to free it.
    EXPECT_EQ(text.m_flags & ICRenderText2d::Flag_Reference, 0);
    ASSERT_EQ(FromStream(Bytes("Hello world"), CRenderText2d::kMimeChar, 0, 4), 1);
    EXPECT_EQ(ModelOf(text), "Hell");

    // 16-bit units, little-endian like every framework stream.
    const std::vector<unsigned char> units = {'H', 0, 'i', 0, '!', 0, 0, 0};
    // Offset and span count units and not bytes: offset 1 skips the two bytes of 'H'.
    ASSERT_EQ(FromStream(units, CRenderText2d::kMimeWChar, 1, 0xFFFF), 1);
    EXPECT_EQ(ModelOf(text), "i!");
    ASSERT_EQ(FromStream(units, CRenderText2d::kMimeWChar, 0, 2), 1);
    EXPECT_EQ(ModelOf(text), "Hi");

    // UTF-8 keeps the low 8 bits of each code point.
    const std::vector<unsigned char> utf8 = {'C', 'a', 'f', 0xC3, 0xA9, ' ', 'x'};
    // Offset and span count code points here. Offset 1 skips 'C', and span 3 takes 'a', 'f' and
    // the pair C3 A9, four bytes in all. That pair decodes to U+00E9, which is stored as the
    // single byte E9.
    ASSERT_EQ(FromStream(utf8, CRenderText2d::kMimeTextPlain, 1, 3), 1);
    EXPECT_EQ(ModelOf(text), "af\xE9");
    // These bytes have no terminator, so the end of the stream ends the text.
    ASSERT_EQ(FromStream(utf8, CRenderText2d::kMimeTextPlain, 0, 0xFFFF), 1);
    EXPECT_EQ(ModelOf(text), "Caf\xE9 x");
    // The five characters skipped take six bytes, because the accented one takes two.
    ASSERT_EQ(FromStream(utf8, CRenderText2d::kMimeTextPlain, 5, 0xFFFF), 1);
    EXPECT_EQ(ModelOf(text), "x");
    // An offset at the terminator gives the empty text; past it no model; an
    // unknown key neither.
    ASSERT_EQ(FromStream(utf8, CRenderText2d::kMimeTextPlain, 6, 0xFFFF), 1);
    ASSERT_NE(text.m_pModel, nullptr);
    EXPECT_EQ(text.m_length, 0);
    ASSERT_EQ(FromStream(utf8, CRenderText2d::kMimeTextPlain, 7, 0xFFFF), 1);
    EXPECT_EQ(text.m_pModel, nullptr);
    // An unknown key is treated differently by source: with a stream Initialize returns 1 and
    // gives no model, while with a reference it refuses the whole list.
    ASSERT_EQ(FromStream(utf8, 0x0BADF00D, 0, 0xFFFF), 1);
    EXPECT_EQ(text.m_pModel, nullptr);
    // Span 0 gives no model; an offset past a byte stream neither.
    ASSERT_EQ(FromStream(Bytes("abc"), CRenderText2d::kMimeChar, 0, 0), 1);
    EXPECT_EQ(text.m_pModel, nullptr);
    ASSERT_EQ(FromStream(Bytes("abc"), CRenderText2d::kMimeChar, 50, 5), 1);
    EXPECT_EQ(text.m_pModel, nullptr);
    // An owned model is freed by Destroy (the leak check sees it).
    ASSERT_EQ(FromStream(Bytes("abc"), CRenderText2d::kMimeChar, 0, 0xFFFF), 1);
    text.Destroy();
    EXPECT_EQ(text.m_pModel, nullptr);
}

TEST_F(TextModel, StreamTextIsNeverAFormatAndNeverOverrunsItsBuffer) {
    // A stream text full of conversions, with an argument list present: it comes
    // out literally, and nothing reads arguments that were never passed.
    ASSERT_EQ(FromStreamWithArgs(Bytes("%s%s%n%x %d"), 42), 1);
    // The argument list holds only the int 42, so a formatter given this text would take that
    // value for a string pointer. The unchanged output shows that the text is never used as a
    // format.
    EXPECT_EQ(ModelOf(text), "%s%s%n%x %d");

    // Texts longer than the working buffers are cut to 2047 characters.
    const std::string longText(5000, 'q');
    for (uint32_t key : {CRenderText2d::kMimeChar, CRenderText2d::kMimeTextPlain}) {
        ASSERT_EQ(FromStream(Bytes(longText.c_str()), key, 0, 0xFFFF), 1);
        // The cut is silent: Initialize still returns 1, and only m_length tells that text was
        // dropped.
        EXPECT_EQ(text.m_length, 2047);
        EXPECT_EQ(ModelOf(text), std::string(2047, 'q'));
    }
    std::vector<unsigned char> units;
    // The 10000 bytes contain no terminating unit, so only the length limit can end this text
    // before the stream does.
    for (int i = 0; i < 5000; ++i) {
        units.push_back('w');
        units.push_back(0);
    }
    ASSERT_EQ(FromStream(units, CRenderText2d::kMimeWChar, 0, 0xFFFF), 1);
    EXPECT_EQ(text.m_length, 2047);
    // A truncated stream (an odd byte) is not read past.
    ASSERT_EQ(FromStream({'a', 0, 'b'}, CRenderText2d::kMimeWChar, 0, 0xFFFF), 1);
    // Three bytes hold one whole unit, 'a'. The lone 'b' is dropped and not completed with a
    // made-up high byte.
    EXPECT_EQ(ModelOf(text), "a");
}

TEST_F(TextModel, SizesDescriptionsAndDumps) {
    const char* hello = "Hello";
    CStrWChar wide("abc");
    CStrChar narrow("ab");
    // The size counts characters including the terminator, not bytes: "Hello" gives 5 + 1, and the
    // wide "abc" gives 3 + 1. An unknown key gives -1, which no real text can.
    EXPECT_EQ(CRenderText2d::GetSizeOfModel(hello, CRenderText2d::kMimeChar), 6);
    EXPECT_EQ(CRenderText2d::GetSizeOfModel(&wide, CRenderText2d::kMimeStrWChar), 4);
    EXPECT_EQ(CRenderText2d::GetSizeOfModel(&narrow, CRenderText2d::kMimeStrChar), 3);
    EXPECT_EQ(CRenderText2d::GetSizeOfModel(hello, 7), -1);
    // Both variables are read and written by the call. An offset equal to the length of 3 is kept,
    // but nothing follows it, so the span drops from 0xFFFF to 0.
    unsigned offset = 3;
    unsigned short span = 0xFFFF;
    EXPECT_EQ(CRenderText2d::ClipOffsetAndSpan(&wide, CRenderText2d::kMimeStrWChar, offset, span), 3u);
    EXPECT_EQ(offset, 3u);
    EXPECT_EQ(span, 0);
    offset = 1;
    span = 5;
    // An unknown key clears both values, so a caller that goes on with them selects nothing.
    EXPECT_EQ(CRenderText2d::ClipOffsetAndSpan(hello, 99, offset, span), 0u);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(span, 0);

    // The requested abstraction is not binding: asking for Software still gives a Hardware object.
    // The caller owns the instance and deletes it below.
    ICRenderText2d* created = ICRenderText2d::CreateInstance(ICGraphics::Software);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetClassId(), 0x2DF4B4C6u);
    EXPECT_EQ(created->GetAbstraction(), ICGraphics::Hardware);
    // Starting from Abstraction_None makes it visible that GetDescription filled in the field. It
    // succeeds even before any Initialize.
    ICRenderText2d::Description d = {ICGraphics::Abstraction_None, nullptr, nullptr, 0, 0};
    EXPECT_EQ(created->GetDescription(d), 1);
    EXPECT_EQ(d.abstraction, ICGraphics::Hardware);
    EXPECT_EQ(created->Load(stream, CRenderText2d::kMimeChar), 0);
    delete created;

    // The abstraction is kept in the flags, so clearing them leaves none. GetDescription then
    // returns 0 and must not touch the struct; the Software value set beforehand would reveal a
    // write.
    text.m_flags = 0;
    d.abstraction = ICGraphics::Software;
    EXPECT_EQ(text.GetDescription(d), 0);
    EXPECT_EQ(d.abstraction, ICGraphics::Software);
    EXPECT_EQ(text.GetAbstraction(), ICGraphics::Abstraction_None);
    // This puts back the flags that Destroy leaves, before the fixture takes the object down.
    text.m_flags = ICRenderText2d::Flag_Hardware;

    d = ICRenderText2d::Description{ICGraphics::Hardware, nullptr, nullptr, 0x25E62, 7};
    // The prefix and suffix go round each field and not round the whole text. Null pointers print
    // as eight zeros, and the length 7 is padded to five digits. The string returned is a
    // temporary, so its buffer is used only within this statement.
    EXPECT_STREQ(d.ToString("[", "]").GetBuffer(),
                 "[Abstraction:Hardware][Font:0x00000000][Model:0x00000000][Model Mime Key:0x00025e62][Model Length:00007]");
    struct Dump {
        P param;
        const char* text;
    };
    // Id 0, which ends a list, and id 9, which is outside the known ids, print different texts.
    // Keys and pointers print as eight lower-case hex digits, an offset as nine decimal digits and
    // a span as five, enough for 65535.
    const Dump kDumps[] = {
        {{0, 5}, "Unknown:0x00000005"},
        {{3, 0x25E62}, "MimeKeyOfReferenceText:0x00025e62"},
        {{5, 0xF686AADC}, "MimeKeyOfSourceFormatStream:0xf686aadc"},
        {{7, 12}, "Offset:000000012"},
        {{8, 3}, "Span:00003"},
        {{9, 1}, "Unknown ParamId:0x00000009 (either of additional profile or invalid)"},
        {{1, 0x1234}, "PointerToFont:0x00001234"},
    };
    for (const Dump& dump : kDumps) EXPECT_STREQ(dump.param.ToString("", "").GetBuffer(), dump.text);

    EXPECT_EQ(ICRenderText2d::IDebug::GetInstance(), nullptr);
}
