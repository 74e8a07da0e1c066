#include <gtest/gtest.h>

#include "platform/PrintableText.h"

namespace platform {
namespace {

TEST(PrintableText, ControlCharactersAreShownAndTextKept) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"run.csv", "run.csv"},
        {"--log=Prüfung €.csv", "--log=Prüfung €.csv"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a title change
        {"\x1b[?25l\x1b[?1049h\x1b[31m", "\\x1b[?25l\\x1b[?1049h\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n\x7f", "tab\\x09here\\x0d\\x0a\\x7f"},
        {"\x9b"
         "31m",
         "\\x9b31m"},  // CSI as one byte
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},  // CSI encoded in UTF-8
        {"\xc2\xa0|\xff|\xc3|\xe2\x82", "\xc2\xa0|\\xff|\\xc3|\\xe2\\x82"},
        {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},  // overlong, surrogate
        // A right-to-left override and isolate, a zero-width space, a byte order mark: they
        // would turn or hide the text after them.
        {"Ann\xe2\x80\xae"
         "evil",
         "Ann\\xe2\\x80\\xae"
         "evil"},
        {"a\xe2\x81\xa7"
         "b\xe2\x80\x8b"
         "c\xef\xbb\xbf",
         "a\\xe2\\x81\\xa7"
         "b\\xe2\\x80\\x8b"
         "c\\xef\\xbb\\xbf"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

// The other forms: every byte shown with the backslash doubled, and a line of ASCII only
// cut to its limit with the marker inside it; a cut never splits what stands for one byte.
TEST(PrintableText, FormsShowEveryByteOrCutToTheirLimit) {
    const struct {
        std::string in;
        PrintableForm form;
        std::string out;
    } cases[] = {
        {"a\x1b[2Jb\\c\n\xC3\xA9\x7f", kEveryByteShown, "a\\x1b[2Jb\\\\c\\x0a\\xc3\\xa9\\x7f"},
        {"bad\x1b[2Jname\xC3\xA9\\", AsciiLine(200), "bad?[2Jname??\\"},
        {std::string(10, 'x'), AsciiLine(10), std::string(10, 'x')},
        {std::string(11, 'x'), AsciiLine(10), "xxxxxxx..."},
        {"abcd\x1b\x1b", PrintableForm{true, false, '\0', 10}, "abcd..."},
        {"abcd\x1b\x1b", PrintableForm{true, false, '\0', 11}, "abcd\\x1b..."},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in, c.form), c.out) << c.out;
}

}  // namespace
}  // namespace platform
