// How the bytes of a text file become screen lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/DocumentLines.h"

namespace {

// Checks LayOutText on small literal texts: line ends, tabs, wrapping, control bytes and form
// feeds. Bytes passes the string on byte for byte, and Lines keeps only the laid-out lines, so
// tests that need the paged flag call LayOutText directly.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::string> Lines(const std::string& text) { return viewer::LayOutText(Bytes(text)).lines; }

TEST(Layout, LinesEndWithLineFeedOrReturnLineFeed) {
    EXPECT_EQ(Lines("one\ntwo\r\nthree"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Lines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(Lines("").empty());
}

TEST(Layout, TabsStopAtEveryEighthColumn) {
    // A tab writes at least one blank: after "ab" it adds six to reach 8, and after "abcdefgh",
    // already at 8, it adds eight to reach 16.
    EXPECT_EQ(Lines("\tx\nab\tc\nabcdefgh\ti"),
              (std::vector<std::string>{"        x", "ab      c", "abcdefgh        i"}));
}

TEST(Layout, LongLinesWrapAtEightyColumns) {
    std::string exact(80, 'a');
    std::string longer = std::string(80, 'b') + std::string(5, 'c');
    // A line breaks only when an 81st character arrives, so the line feed after exactly 80 adds no
    // empty line.
    EXPECT_EQ(Lines(exact + "\n" + longer + "\n"), (std::vector<std::string>{exact, std::string(80, 'b'), "ccccc"}));
    std::vector<std::string> huge = Lines(std::string(200, 'x'));
    ASSERT_EQ(huge.size(), 3u);
    EXPECT_EQ(huge[2].size(), 40u);
}

TEST(Layout, ControlBytesShowAsADotAndCodePageCharactersStay) {
    // An escape sequence must never reach the terminal as one; box characters stay as they are.
    std::vector<std::string> lines = Lines("\x1b[2Jx\x07\x7f\xc9\xcd\xbb\r");
    // The closing return has no line feed after it, so it shows as a dot too.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\xfa[2Jx\xfa\xfa\xc9\xcd\xbb\xfa");
}

TEST(Layout, FormFeedFillsEachPageToWholeScreens) {
    std::string text = "first\nsecond\n\ftopic two\n\f";
    text += std::string(60, 'z') + "\n";
    viewer::Document doc = viewer::LayOutText(Bytes(text));
    EXPECT_TRUE(doc.paged);
    // Pages of two, one and one lines are each filled to 23, giving 69; the last is filled
    // although no form feed follows it.
    ASSERT_EQ(doc.lines.size(), 3u * viewer::kPageRows);
    EXPECT_EQ(doc.lines[0], "first");
    EXPECT_EQ(doc.lines[2], "");
    EXPECT_EQ(doc.lines[viewer::kPageRows], "topic two");
    EXPECT_EQ(doc.lines[2 * viewer::kPageRows], std::string(60, 'z'));
}

TEST(Layout, TopicLongerThanAScreenTakesTwo) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    text += "\fnext\n";
    viewer::Document doc = viewer::LayOutText(Bytes(text));
    // Thirty lines fill up to 46, so "next" starts at index 46.
    ASSERT_EQ(doc.lines.size(), 3u * viewer::kPageRows);
    EXPECT_EQ(doc.lines[29], "line 29");
    EXPECT_EQ(doc.lines[2 * viewer::kPageRows], "next");
}

TEST(Layout, FormFeedInsideALineEndsIt) {
    viewer::Document doc = viewer::LayOutText(Bytes("abc\fdef"));
    ASSERT_EQ(doc.lines.size(), 2u * viewer::kPageRows);
    EXPECT_EQ(doc.lines[0], "abc");
    EXPECT_EQ(doc.lines[viewer::kPageRows], "def");
}

TEST(Layout, TextWithoutFormFeedIsNotFilled) {
    viewer::Document doc = viewer::LayOutText(Bytes("a\nb\n"));
    EXPECT_FALSE(doc.paged);
    EXPECT_EQ(doc.lines.size(), 2u);
}

}  // namespace
