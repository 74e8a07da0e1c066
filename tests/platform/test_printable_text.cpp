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
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},          // a title change
        {"\x1b[?25l\x1b[?1049h\x1b[31m", "\\x1b[?25l\\x1b[?1049h\\x1b[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n\x7f", "tab\\x09here\\x0d\\x0a\\x7f"},
        {"\x9b" "31m", "\\x9b31m"},                           // CSI as one byte
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                  // CSI encoded in UTF-8
        {"\xc2\xa0|\xff|\xc3|\xe2\x82", "\xc2\xa0|\\xff|\\xc3|\\xe2\\x82"},
        {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},  // overlong, surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace platform
