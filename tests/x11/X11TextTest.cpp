// Conversions of X property texts into UTF-8, without an X server.
#include "winsys/x11/X11Text.h"

#include <gtest/gtest.h>

using namespace X11Text;

TEST(X11Text, Latin1BecomesUtf8)
{
    EXPECT_EQ(Latin1ToUtf8("caf\xe9 \xff"), "caf\xc3\xa9 \xc3\xbf");
    EXPECT_EQ(Latin1ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

struct SanitizeCase {
    const char* name;
    std::string in;
    std::string out;
};

class X11TextSanitize : public ::testing::TestWithParam<SanitizeCase> {};

TEST_P(X11TextSanitize, KeepsValidAndReplacesInvalid)
{
    EXPECT_EQ(SanitizeUtf8(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11TextSanitize,
    ::testing::Values(SanitizeCase{"Ascii", "plain", "plain"},
                      SanitizeCase{"FourByte", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
                      SanitizeCase{"LoneContinuation", "a\x80z", "a\xef\xbf\xbdz"},
                      SanitizeCase{"Overlong", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
                      SanitizeCase{"Surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                      SanitizeCase{"CutAtEnd", "ok\xe2\x82", "ok\xef\xbf\xbd\xef\xbf\xbd"},
                      SanitizeCase{"AboveUnicode", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(X11Text, CompoundTextDecodesLatin1AndUtf8Segments)
{
    // Default sets: ASCII in GL, the right half of Latin-1 in GR.
    EXPECT_EQ(CompoundTextToUtf8("caf\xe9"), "caf\xc3\xa9");
    // Explicit designations of the same sets.
    EXPECT_EQ(CompoundTextToUtf8("\x1b(B" "ab" "\x1b-A" "\xe0"), "ab\xc3\xa0");
    // A UTF-8 segment between ESC % G and ESC % @.
    EXPECT_EQ(CompoundTextToUtf8("x\x1b%G\xe2\x82\xac\x1b%@y"), "x\xe2\x82\xacy");
    // A set this decoder does not know turns its bytes into replacement characters.
    EXPECT_EQ(CompoundTextToUtf8("\x1b$)A\xb0\xa1" "\x1b-A!"), "\xef\xbf\xbd\xef\xbf\xbd!");
    // A cut escape sequence ends the text without reading past it.
    EXPECT_EQ(CompoundTextToUtf8("ok\x1b("), "ok");
}
