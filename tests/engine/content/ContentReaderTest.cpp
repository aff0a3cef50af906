/*
 * Checks the JSON reader: what it accepts, the exact wording and place of each refusal, and its
 * limits on depth, size and listed objects. Most tests go through a helper that turns a parse into
 * one string, while the rest inspect the parsed document. The last test parses several texts in a
 * row, since state left over from one could spoil the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentReader.h"
#include "support/TempFolder.h"

namespace {

using engine::ContentDocument;
using engine::ContentLimits;
using engine::ContentReader;
using engine::ContentValue;

// Folds both outcomes into one string, so a test can compare an error word for word or expect
// "accepted". The document is local and dropped, so tests that look at values call the reader
// themselves.
std::string Refusal(std::string_view text, const ContentLimits& limits = {}) {
    ContentDocument doc;
    const auto error = ContentReader(limits).Parse(text, "f.json", doc);
    return error ? error->ToString() : "accepted";
}

struct Case {
    const char* what;
    std::string text;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the raw struct, whose text may be millions of characters or
// invalid UTF-8.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class ContentReaderRefuses : public ::testing::TestWithParam<Case> {};

TEST_P(ContentReaderRefuses, WithTheFileThePlaceAndTheProblem) { EXPECT_EQ(Refusal(GetParam().text), GetParam().error); }

// Lines and columns count from 1: in "[1 2]" the stray 2 is the fourth character. Syntax faults
// give a line and column, while repeated keys give a path, with brackets and quotes for a key that
// holds a space. The million-list case opens two levels in its first 27 characters, so level 201
// is the 199th added bracket, at column 27 + 199 = 226.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentReaderRefuses,
    ::testing::Values(
        Case{"a missing value", "{\"a\": 1,\n \"b\": }", "f.json: not valid JSON at line 2, column 7: unexpected '}'"},
        Case{"a missing comma", "[1 2]", "f.json: not valid JSON at line 1, column 4: unexpected '2'"},
        Case{"a trailing comma", "{\"a\": 1,}", "f.json: not valid JSON at line 1, column 9: unexpected '}'"},
        Case{"text after the value", "{} x", "f.json: not valid JSON at line 1, column 4: unexpected 'x'"},
        Case{"an unclosed list", "[1, [2]", "f.json: not valid JSON at line 1, column 8: unexpected end of the text"},
        Case{"a misspelt literal", "[tru]",
             "f.json: not valid JSON at line 1, column 2: expected true, false or null, found 'tru'"},
        Case{"a number beyond any double", "[1e400]",
             "f.json: not valid JSON at line 1, column 2: the number 1e400 is out of range"},
        Case{"a whole number beyond 64 bits", "[18446744073709551616]",
             "f.json: not valid JSON at line 1, column 2: the number 18446744073709551616 is out of range"},
        Case{"a leading zero", "[01]", "f.json: not valid JSON at line 1, column 2: '01' is not a number"},
        Case{"text never closed", "{\"a\": \"open}",
             "f.json: not valid JSON at line 1, column 7: text that is never closed (a missing '\"')"},
        Case{"a raw tab in text", "[\"a\tb\"]",
             "f.json: not valid JSON at line 1, column 4: a control character inside text; write it escaped, as \\n or \\u0009"},
        Case{"an unknown escape", "[\"a\\qb\"]", "f.json: not valid JSON at line 1, column 4: an unknown escape \\q in text"},
        Case{"half a character pair", "[\"\\ud800\"]",
             "f.json: not valid JSON at line 1, column 3: a \\u escape that is half of a character pair"},
        Case{"bytes that are not UTF-8", "[\"\xff\"]",
             "f.json: not valid JSON at line 1, column 3: bytes that are not UTF-8 text"},
        Case{"an unclosed comment", "{\n  /* note\n}",
             "f.json: not valid JSON at line 2, column 3: a comment opened with /* is never closed"},
        Case{"nothing at all", "  \n", "f.json: not valid JSON: the file holds no value"},
        Case{"a key written twice", "{\"a\": {\"fontSize\": 32, \"b\": 1, \"fontSize\": 8}}",
             "f.json: a.fontSize: the key \"fontSize\" is written twice"},
        Case{"a key written twice in a list's object", "[{}, {\"x y\": 1, \"x y\": 2}]",
             "f.json: [1][\"x y\"]: the key \"x y\" is written twice"},
        Case{"a key written twice among many",
             [] {
                 // Writes k0 to k39 and then k7 again, so 32 other keys stand between the two and
                 // comparing neighbours would not find the repeat.
                 std::string text = "{";
                 for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
                 return text + "\"k7\": 0}";
             }(),
             "f.json: k7: the key \"k7\" is written twice"},
        Case{"values nested past the limit", std::string(201, '[') + std::string(201, ']'),
             "f.json: values nested deeper than 200 levels at line 1, column 201"},
        // The place of a syntax error is found by a walk that once took a call per level.
        Case{"a million lists never closed", R"({"version": 2, "objects": [)" + std::string(1'000'000, '['),
             "f.json: values nested deeper than 200 levels at line 1, column 226"},
        Case{"a million lists with a fault inside",
             [] {
                 // Each level takes three characters, so level 201 opens at 200 * 3 + 1 = 601. The
                 // depth error wins because it is met long before the stray x at the end.
                 std::string text;
                 for (int i = 0; i < 1'000'000; ++i) text += "[1,";
                 return text + "x";
             }(),
             "f.json: values nested deeper than 200 levels at line 1, column 601"},
        Case{"a fault before lists nested past the limit", "[1 2, " + std::string(1'000'000, '['),
             "f.json: not valid JSON at line 1, column 4: unexpected '2'"}));

TEST(ContentReader, ReadsEveryKindOfValueWithCommentsAllowed) {
    ContentDocument doc;
    // The comment marks inside the quoted address must stay text, while the same marks outside
    // quotes are skipped, even in a block that runs over a line break.
    const auto error = ContentReader().Parse(R"({
        // a line comment
        "text": "https://example.com/*not a comment*/", /* a block
        comment */ "whole": -7, "big": 18446744073709551615, "real": 2.5, "yes": true, "none": null,
        "list": [1, [2, 3], {}], "escaped": "tab\there \u00e9"
    })",
                                             "f.json", doc);
    // The message is built only when the assertion fails, so an empty error is not dereferenced.
    ASSERT_FALSE(error) << error->ToString();
    const ContentValue root = doc.root();
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.size(), 8u);
    EXPECT_EQ(root.find("text")->str(), "https://example.com/*not a comment*/");
    EXPECT_EQ(root.find("whole")->integer(), -7);
    // This is 2^64 - 1, the largest value 64 bits can hold; the refusal table above has the next
    // number up. It is beyond any signed 64-bit integer, so it is read as unsigned.
    EXPECT_EQ(root.find("big")->unsignedInteger(), 18446744073709551615u);
    // A number outside the asked range gives an empty result and is not clamped to 100.
    EXPECT_FALSE(root.find("big")->IntegerIn(0, 100));
    EXPECT_DOUBLE_EQ(root.find("real")->number(), 2.5);
    EXPECT_TRUE(root.find("yes")->boolean());
    EXPECT_TRUE(root.find("none")->is_null());
    EXPECT_EQ(root.find("escaped")->str(), "tab\there \xc3\xa9");
    const ContentValue list = *root.find("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Describe(), "a list of 2 values");
    EXPECT_EQ(list[1][1].integer(), 3);
    EXPECT_TRUE(list[2].is_object());
    std::string keys;
    for (const auto& [key, value] : root.members()) keys += std::string(key) + " ";
    EXPECT_EQ(keys, "text whole big real yes none list escaped ") << "members keep the file's order";
    EXPECT_FALSE(root.contains("missing"));
}

TEST(ContentReader, ListedObjectsAreCountedAsTheyAreRead) {
    ContentLimits limits;
    limits.listKeys = {"objects", "children"};
    limits.maxListed = 3;
    // Only objects in the named lists, from the top down through listed objects, count.
    EXPECT_EQ(Refusal(R"({"objects": [{"children": [{}]}, {"other": [{}, {}, {}]}], "other": [{}]})", limits), "accepted");
    // Counting goes in reading order: objects[0], objects[1] and children[0] use up the 3, so the
    // error names children[1], the fourth.
    EXPECT_EQ(Refusal(R"({"objects": [{}, {"children": [{}, {}]}]})", limits),
              "f.json: objects[1].children[1]: more than 3 objects");
}

TEST(ContentReader, FilesAreReadWithinTheSizeLimit) {
    testing_support::TempFolder folder;
    ContentDocument doc;
    const ContentReader reader;
    const auto big = folder.Write("big.json", "");
    // One byte past the limit. The file holds no valid JSON either, so the expected message shows
    // that size is judged first.
    std::filesystem::resize_file(big, ContentLimits::kMaxFileBytes + 1);  // sparse: nothing is written
    EXPECT_EQ(reader.ReadFile(big, "big.json", doc)->ToString(), "big.json: the file is larger than 16 MiB");
    // The second argument is the name used in errors, independent of the path opened, as the
    // "folder" case below shows.
    EXPECT_EQ(reader.ReadFile(folder.path() / "absent.json", "absent.json", doc)->ToString(), "absent.json: no such file");
    EXPECT_EQ(reader.ReadFile(folder.path(), "folder", doc)->ToString(), "folder: not a file");

    ContentLimits small;
    small.maxBytes = 8;
    // The text is 12 bytes against a limit of 8, so the size limit holds for text in memory as
    // well as for files.
    EXPECT_EQ(Refusal("[1, 2, 3, 4]", small), "f.json: the file is larger than 8 bytes");

    ASSERT_FALSE(reader.ReadFile(folder.Write("ok.json", "{\"a\": [1]}"), "ok.json", doc));
    EXPECT_EQ(doc.root().find("a")->size(), 1u);
}

// One parser is kept per thread between files: each file must still read as if alone,
// whatever was read before it, its size or its reader's limits.
TEST(ContentReader, EachFileReadsAsIfItWereTheFirst) {
    ContentLimits shallow;
    shallow.maxDepth = 3;
    const std::string deep = "[[[[1]]]]";
    const std::string tooDeep = "f.json: values nested deeper than 3 levels at line 1, column 4";
    // The fourth bracket exceeds a depth of 3, at column 4. Running the same text under the
    // strict, default and strict limits again shows that neither a refusal nor a reader's limits
    // carry over.
    EXPECT_EQ(Refusal(deep, shallow), tooDeep);
    EXPECT_EQ(Refusal(deep), "accepted");
    EXPECT_EQ(Refusal(deep, shallow), tooDeep);

    // Past the size a thread keeps buffers for, and back below it.
    std::string large = "[";
    while (large.size() <= 5u * 1024u * 1024u) large += "12345678,";
    // Each entry ends in a comma, so a final 0 is needed before the bracket; a trailing comma
    // would be refused.
    large += "0]";
    ContentDocument doc;
    const ContentReader reader;
    // Large, small and large again, all into the same document, so both growing after a small text
    // and shrinking after a large one are covered.
    for (const std::string& text : {large, std::string(R"({"a": [true]})"), large}) {
        ASSERT_FALSE(reader.Parse(text, "f.json", doc));
        // The large text is one bracket, n entries of 9 characters, and "0]", or 9n + 3 in all.
        // Taking off 3 and dividing by 9 gives n, and the closing 0 adds one more value.
        EXPECT_EQ(doc.root().size(), text == large ? (large.size() - 3) / 9 + 1 : 1u);
    }
    // A refusal in the middle of an open list and object, followed at once by a good text, which
    // must not inherit the unfinished nesting.
    EXPECT_EQ(Refusal(R"({"a": [1, }])"), "f.json: not valid JSON at line 1, column 11: unexpected '}'");
    ASSERT_FALSE(reader.Parse(R"({"b": "after a refusal"})", "f.json", doc));
    EXPECT_EQ(doc.root().find("b")->str(), "after a refusal");
}

}  // namespace
