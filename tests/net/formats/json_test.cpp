// JSON text read into value trees and written back, the builders' nesting rules,
// and the value model's copies, conversions and paths.
#include "net/formats/JSON.h"

#include "platform/text/CStrUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace JSON;

namespace {

std::string Encoded(const CValue& value) {
    CStrWChar text("unchanged");
    if (!Encode(value, text)) return "<refused>";
    return CStrUtil::GetWcs(text);
}

// Decodes and encodes again: the compact text, or "<refused>".
std::string RoundTrip(const std::string& text) {
    CValue value;
    if (!Decode(text.data(), static_cast<int>(text.size()), value)) return "<refused>";
    return Encoded(value);
}

}  // namespace

TEST(Json, DecodesTheTreeAndWritesItCompact) {
    const std::string text = " { \"a\" : [ 1 , true, null, \"x\\u0041\" ],\n\t\"b\": -5 } \r\n";
    CValue root;
    ASSERT_EQ(Decode(text.data(), static_cast<int>(text.size()), root), 1);
    ASSERT_EQ(root.GetType(), CValue::TYPE_OBJECT);
    const CObject& object = *root.GetObject();
    ASSERT_EQ(object.GetSize(), 2);
    EXPECT_STREQ(object.GetName(0), "a");
    const CValue& a = *object.GetValue(0);
    ASSERT_EQ(a.GetType(), CValue::TYPE_ARRAY);
    ASSERT_EQ(a.GetArray()->GetSize(), 4);
    EXPECT_EQ(a.GetArray()->GetValue(0)->GetInt(), 1);
    EXPECT_EQ(a.GetArray()->GetValue(1)->GetType(), CValue::TYPE_BOOL);
    EXPECT_EQ(a.GetArray()->GetValue(1)->GetBool(), 1);
    EXPECT_EQ(a.GetArray()->GetValue(2)->GetType(), CValue::TYPE_NULL);
    EXPECT_STREQ(a.GetArray()->GetValue(3)->GetString(), "xA");
    EXPECT_EQ(a.GetArray()->GetValue(4), nullptr);
    EXPECT_EQ(object.GetValue(1)->GetInt(), -5);
    EXPECT_EQ(Encoded(root), "{\"a\":[1,true,null,\"xA\"],\"b\":-5}");
}

TEST(Json, ReadingTable) {
    struct Row {
        const char* text;
        const char* encoded;  // "<refused>" when the text must fail
    };
    const Row rows[] = {
        {"[3.25,1e5,12345678901,-0.5E-3]", "[\"3.25\",\"1e5\",\"12345678901\",\"-0.5E-3\"]"},
        {"[0,-2147483648,2147483647,2147483648]", "[0,-2147483648,2147483647,\"2147483648\"]"},
        {"[012]", "<refused>"},
        {"[-]", "<refused>"},
        {"[1.]", "<refused>"},
        {"[1e]", "<refused>"},
        {"[1,]", "<refused>"},
        {"[1 2]", "<refused>"},
        {"{\"a\":1,}", "<refused>"},
        {"{\"a\" 1}", "<refused>"},
        {"{a:1}", "<refused>"},
        {"42", "<refused>"},
        {"\"text\"", "<refused>"},
        {"", "<refused>"},
        {"[1]  \n", "[1]"},
        {"[1] x", "<refused>"},
        {"[1][2]", "<refused>"},
        {"[1", "<refused>"},
        {"[1}", "<refused>"},
        {"[\"unclosed]", "<refused>"},
        {"[\"\\x\"]", "<refused>"},
        {"[\"\\u00\"]", "<refused>"},
        {"[\"\\u01G1\"]", "<refused>"},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\\"\\\\/\\b\\f\\n\\r\\t\"]"},
        {"[\"\\u0141\\u00e9\"]", "[\"A\xE9\"]"},
        {"[tru]", "<refused>"},
        {"[nul, false]", "<refused>"},
        {"{}", "{}"},
        {"[[],{},[[]]]", "[[],{},[[]]]"},
        {"{\"dup\":1,\"dup\":2}", "{\"dup\":1,\"dup\":2}"},
    };
    for (const Row& row : rows) EXPECT_EQ(RoundTrip(row.text), row.encoded) << row.text;
}

TEST(Json, FailedDecodeLeavesTheOutputAlone) {
    CValue value;
    value.SetInt(9);
    EXPECT_EQ(Decode("[1,", 3, value), 0);
    EXPECT_EQ(value.GetType(), CValue::TYPE_INT);
    EXPECT_EQ(Decode(nullptr, 0, value), 0);
    // Nesting is bounded; the limit itself is fine.
    const std::string deep(CBuilder::kMaxDepth, '[');
    const std::string closed = deep + std::string(CBuilder::kMaxDepth, ']');
    EXPECT_EQ(Decode(closed.data(), static_cast<int>(closed.size()), value), 1);
    const std::string tooDeep = "[" + closed + "]";
    EXPECT_EQ(Decode(tooDeep.data(), static_cast<int>(tooDeep.size()), value), 0);
}

// Quotes, backslashes and control characters in strings and names are escaped,
// so that every tree comes back from its text unchanged.
TEST(Json, WriterEscapesWhatTheReaderReads) {
    CValue root;
    root.SetObject();
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    CValue text;
    text.SetString(all.c_str());
    PushBack(*root.GetObject(), text, "name \"with\" \\ and \n");
    const std::string encoded = Encoded(root);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_NE(encoded.find("\\u001f"), std::string::npos);
    CValue back;
    ASSERT_EQ(Decode(encoded.data(), static_cast<int>(encoded.size()), back), 1);
    EXPECT_STREQ(back.GetObject()->GetName(0), "name \"with\" \\ and \n");
    EXPECT_EQ(std::string(back.GetObject()->GetValue(0)->GetString()), all);
}

TEST(Json, BuilderRules) {
    CWriter writer;
    EXPECT_EQ(writer.AppendInt(1, nullptr), 0);     // no root container yet
    EXPECT_EQ(writer.EnterObject("name"), 0);       // the root takes no name
    EXPECT_EQ(writer.EnterObject(nullptr), 1);
    EXPECT_EQ(writer.GetCurrentContainerType(), CBuilder::CONTAINER_OBJECT);
    EXPECT_EQ(writer.AppendInt(1, nullptr), 0);     // members need names
    EXPECT_EQ(writer.AppendInt(1, "n"), 1);
    EXPECT_EQ(writer.EnterArray("list"), 1);
    EXPECT_EQ(writer.AppendString("s", "x"), 0);    // elements have none
    EXPECT_EQ(writer.AppendString("s", nullptr), 1);
    EXPECT_EQ(writer.LeaveObject(), 0);             // an array is open
    EXPECT_EQ(writer.LeaveArray(), 1);
    EXPECT_EQ(writer.AppendNull("z"), 1);
    EXPECT_EQ(writer.LeaveObject(), 1);
    EXPECT_EQ(writer.GetState(), CBuilder::STATE_CLOSED);
    EXPECT_EQ(writer.EnterArray(nullptr), 0);
    EXPECT_STREQ(writer.GetResult(), "{\"n\":1,\"list\":[\"s\"],\"z\":null}");
    writer.Clear();
    EXPECT_EQ(writer.GetState(), CBuilder::STATE_EMPTY);
    EXPECT_STREQ(writer.GetResult(), "");

    CValueBuilder builder;
    CValue out;
    EXPECT_EQ(builder.DispatchResult(out), 0);
    builder.EnterArray(nullptr);
    builder.AppendBool(1, nullptr);
    EXPECT_EQ(builder.DispatchResult(out), 0);
    builder.LeaveArray();
    EXPECT_EQ(builder.DispatchResult(out), 1);
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(Encoded(out), "[true]");

    CValue scalar;
    scalar.SetInt(3);
    EXPECT_EQ(Encoded(scalar), "<refused>");
}

TEST(Json, ValuesCopyDeeply) {
    const std::string text = "{\"a\":[1,{\"b\":\"c\"}],\"d\":true}";
    CValue source;
    ASSERT_EQ(Decode(text.data(), static_cast<int>(text.size()), source), 1);
    CValue copy(source);
    copy.GetObject()->GetValue(0)->GetArray()->GetValue(1)->GetObject()->GetValue(0)->SetString("changed");
    copy.GetObject()->SetName(1, "e");
    EXPECT_EQ(Encoded(source), text);
    EXPECT_EQ(Encoded(copy), "{\"a\":[1,{\"b\":\"changed\"}],\"e\":true}");
    CValue assigned;
    assigned = source;
    EXPECT_EQ(Encoded(assigned), text);

    // A value set from a part of itself.
    CValue* inner = source.GetObject()->GetValue(0);
    source = *inner;
    EXPECT_EQ(Encoded(source), "[1,{\"b\":\"c\"}]");
    source.SetArray(*source.GetArray());
    EXPECT_EQ(Encoded(source), "[1,{\"b\":\"c\"}]");
    source.GetArray()->Remove(0);
    EXPECT_EQ(Encoded(source), "[{\"b\":\"c\"}]");
    source.Clear();
    EXPECT_EQ(source.GetType(), CValue::TYPE_NONE);
}

TEST(Json, FindGetAndConversions) {
    const std::string text = "{\"a\":[0,1,{\"b\":7}],\"x\":\"12\",\"x\":false}";
    CValue root;
    ASSERT_EQ(Decode(text.data(), static_cast<int>(text.size()), root), 1);
    const CObject& object = *root.GetObject();
    EXPECT_EQ(Find(object, "x", 0), 1);
    EXPECT_EQ(Find(object, "x", 2), 2);
    EXPECT_EQ(Find(object, "x", 5), -1);
    EXPECT_EQ(Find(object, "none", 0), -1);

    EXPECT_EQ(Get(root, "", "/"), &root);
    ASSERT_NE(Get(root, "a/2/b", "/"), nullptr);
    EXPECT_EQ(Get(root, "a/2/b", "/")->GetInt(), 7);
    EXPECT_EQ(Get(root, "a::1", "::")->GetInt(), 1);
    EXPECT_EQ(Get(root, "x/", "/"), nullptr);
    EXPECT_EQ(Get(root, "a/3", "/"), nullptr);
    EXPECT_EQ(Get(root, "a/-1", "/"), nullptr);
    EXPECT_EQ(Get(root, "a/99999999999", "/"), nullptr);
    EXPECT_EQ(Get(root, "a/0/c", "/"), nullptr);
    EXPECT_EQ(Get(root, "/a", "/"), nullptr);

    struct Row {
        const char* json;
        int toInt, toBool;
        const char* toString;
    };
    const Row rows[] = {
        {"[12]", 12, 1, "12"},        {"[\"12\"]", 12, 1, "12"},       {"[\"012\"]", 0, 0, "012"},
        {"[\"1.5\"]", 0, 0, "1.5"},   {"[\"-7\"]", -7, 1, "-7"},       {"[\"true\"]", 0, 1, "true"},
        {"[\"false\"]", 0, 0, "false"}, {"[true]", 1, 1, "true"},     {"[false]", 0, 0, "false"},
        {"[null]", 0, 0, ""},         {"[[1]]", 0, 0, ""},             {"[\"99999999999\"]", 0, 0, "99999999999"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        CValue array;
        ASSERT_EQ(Decode(row.json, static_cast<int>(std::strlen(row.json)), array), 1);
        const CValue& v = *array.GetArray()->GetValue(0);
        EXPECT_EQ(ToInt(v), row.toInt);
        EXPECT_EQ(ToBool(v), row.toBool);
        EXPECT_STREQ(CStrUtil::GetWcs(ToString(v)), row.toString);
    }
}
