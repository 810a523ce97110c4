/*
 * Checks the INI reader and writer against exact bytes on disk. The reading tests put bytes in a
 * temporary file and query an object made over it; the writing tests change an object in memory,
 * call UpdateFile and compare the whole file, or look at Text without saving. Together they fix
 * the format: names match without letter case, repeated sections act as one, the first of several
 * equal keys is read, and output lines end in CRLF. A value that cannot be parsed gives the
 * caller's default, while a file that cannot be written raises EIniFileException.
 */
#include "settings/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// ---- integer values -------------------------------------------------------------------------

struct IntCase {
    const char* name;
    const char* text;
    // Empty means the text is refused, which keeps a refusal apart from a valid 0.
    std::optional<std::int32_t> expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << c.name;
}


class ParseIniIntegerTest : public testing::TestWithParam<IntCase> {};

// The parser is called directly here, without a file, so these texts have not passed through the
// trimming and unquoting of ReadString.
TEST_P(ParseIniIntegerTest, Parses)
{
    EXPECT_EQ(ParseIniInteger(GetParam().text), GetParam().expected);
}

// Decimal text is range-checked, so 2147483648 is refused. Hex text is taken as a 32-bit pattern
// instead: $80000018 is 2147483672, and minus 4294967296 that gives -2147483624. More than eight
// hex digits are refused even when the value is small, as $000000010 shows.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseIniIntegerTest,
    testing::Values(IntCase{"Decimal", "42", 42}, IntCase{"Negative", "-17", -17}, IntCase{"Plus", "+5", 5},
                    IntCase{"LeadingZeros", "007", 7}, IntCase{"Max", "2147483647", 2147483647},
                    IntCase{"Min", "-2147483648", INT32_MIN}, IntCase{"AboveMax", "2147483648", std::nullopt},
                    IntCase{"BelowMin", "-2147483649", std::nullopt},
                    IntCase{"VeryLong", "123456789012345678901234567890", std::nullopt},
                    IntCase{"HexLower", "0x10", 16}, IntCase{"HexUpperX", "0X1f", 31}, IntCase{"Dollar", "$10", 16},
                    IntCase{"HexPattern", "$80000018", -2147483624}, IntCase{"HexAllOnes", "0xFFFFFFFF", -1},
                    IntCase{"HexNineDigits", "$000000010", std::nullopt}, IntCase{"HexEmpty", "0x", std::nullopt},
                    IntCase{"DollarEmpty", "$", std::nullopt}, IntCase{"HexBadDigit", "0x1g", std::nullopt},
                    IntCase{"Fraction", "1.5", std::nullopt}, IntCase{"Word", "yes", std::nullopt},
                    IntCase{"Empty", "", std::nullopt}, IntCase{"SignOnly", "-", std::nullopt},
                    IntCase{"InnerBlank", "1 2", std::nullopt}, IntCase{"TrailingText", "12px", std::nullopt}),
    [](const testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

// ---- reading ----------------------------------------------------------------------------------

class IniFileTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // folder path.
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    // An INI object over a file holding the given bytes.
    TIniFile Over(const std::string& bytes)
    {
        // The bytes go to disk first, so the object finds them whenever it reads the file.
        WriteBytes(path, bytes);
        return TIniFile(path);
    }

    // Must stay declared before path, whose initialiser calls dir.File; members are initialised in
    // the order of declaration.
    TempDir dir;
    std::string path = dir.File("test.ini");
};

struct ReadCase {
    const char* name;
    const char* line;      // the key's line in section [S], key K
    const char* expected;  // the value read
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}


// IniFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IniReadValueTest : public IniFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadValueTest, ReadsValue)
{
    const TIniFile ini = Over(std::string("[S]\r\n") + GetParam().line + "\r\n");
    // No table line stores the word "default", so getting it back proves that the key was not
    // found, unlike an empty value.
    EXPECT_EQ(ini.ReadString("S", "K", "default"), GetParam().expected);
}

// Outer blanks go first, then at most one pair of equal quotes: K=""x"" reads as "x" with its
// inner quotes. A lone quote is both first and last character but no pair, so it stays. The value
// starts after the first equals sign, which is why a=b is read whole.
INSTANTIATE_TEST_SUITE_P(
    Values, IniReadValueTest,
    testing::Values(ReadCase{"Plain", "K=value", "value"}, ReadCase{"BlanksDropped", "K =  \t value \t ", "value"},
                    ReadCase{"InnerBlanksKept", "K=a  b", "a  b"}, ReadCase{"DoubleQuotes", "K=\" a \"", " a "},
                    ReadCase{"SingleQuotes", "K='b'", "b"}, ReadCase{"OnlyOnePairDropped", "K=\"\"x\"\"", "\"x\""},
                    ReadCase{"MismatchedQuotesKept", "K=\"x'", "\"x'"}, ReadCase{"LoneQuoteKept", "K=\"", "\""},
                    ReadCase{"QuotesInsideKept", "K=a\"b\"c", "a\"b\"c"}, ReadCase{"Empty", "K=", ""},
                    ReadCase{"EmptyQuoted", "K=\"\"", ""}, ReadCase{"EqualsInValue", "K=a=b", "a=b"},
                    ReadCase{"Utf8", "K=Fenster \xC3\xA4\xE2\x82\xAC", "Fenster \xC3\xA4\xE2\x82\xAC"},
                    ReadCase{"HighBytes", "K=\x80\xFF\x01", "\x80\xFF\x01"},
                    ReadCase{"KeyInOtherCase", "k=lower", "lower"},
                    ReadCase{"CommentIsNoKey", ";K=commented", "default"},
                    ReadCase{"LineWithoutEqualsIsNoKey", "K", "default"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, NamesMatchWithoutLetterCase)
{
    const TIniFile ini = Over("[interface]\r\ncols=5\r\n[HINTS]\r\nINTERVAL=7\r\n");
    EXPECT_EQ(ini.ReadInteger("Interface", "Cols", 0), 5);
    EXPECT_EQ(ini.ReadInteger("Hints", "Interval", 0), 7);
    EXPECT_EQ(ini.ReadInteger("Interface", "Interval", -1), -1) << "a key is found only in its own section";
}

TEST_F(IniFileTest, KeysBeforeAnySectionBelongToNone)
{
    const TIniFile ini = Over("K=1\r\n[S]\r\nL=2\r\n");
    // An empty section name does not reach the lines above the first header; K can be read through
    // neither name.
    EXPECT_EQ(ini.ReadInteger("", "K", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "K", -1), -1);
    EXPECT_EQ(ini.ReadInteger("S", "L", -1), 2);
}

TEST_F(IniFileTest, FirstOccurrenceOfAKeyWins)
{
    // The empty [T] between the two parts shows that they need not be adjacent to count as one
    // section.
    const TIniFile ini = Over("[S]\r\nK=first\r\nK=second\r\n[T]\r\n[s]\r\nK=third\r\nL=fourth\r\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "first");
    EXPECT_EQ(ini.ReadString("S", "L", ""), "fourth") << "a section written twice is one section";
    // The listing repeats a name for each line that holds it: two K from [S], then K and L from
    // [s]. Reading by name still returns the first value only.
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"K", "K", "K", "L"}));
}

TEST_F(IniFileTest, LineEndsOfEveryKindReadTheSame)
{
    // A lone carriage return ends a line too. The text has no line end after C=3, so the last line
    // is tested in all three forms.
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(eol)));
        const std::string e(eol);
        const TIniFile ini = Over("[S]" + e + "A=1" + e + "B=two" + e + "[T]" + e + "C=3");
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
        EXPECT_EQ(ini.ReadString("S", "B", ""), "two");
        EXPECT_EQ(ini.ReadInteger("T", "C", 0), 3) << "the last line needs no line end";
        EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"A", "B"}));
    }
}

TEST_F(IniFileTest, SectionHeaderWithBlanksAndTrailingText)
{
    // Blanks around the header and inside its brackets are dropped, so the name is "Spaced". The
    // broken header is passed over, which leaves L in the section above it.
    const TIniFile ini = Over("  [ Spaced ]  \r\nK=1\r\n[Broken\r\nL=2\r\n");
    EXPECT_EQ(ini.ReadInteger("Spaced", "K", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Spaced", "L", 0), 2) << "a line without ']' opens no section";
}

TEST_F(IniFileTest, ValuesAreCutAt2047Bytes)
{
    const std::string longValue(3000, 'x');
    // With its quotes the Q value is 2049 bytes long. Cutting it to 2047 first would lose the
    // closing quote, and the opening one would then stay in the value.
    const TIniFile ini = Over("[S]\r\nK=" + longValue + "\r\nQ=\"" + std::string(2047, 'y') + "\"\r\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), longValue.substr(0, 2047));
    EXPECT_EQ(ini.ReadString("S", "Q", ""), std::string(2047, 'y')) << "quotes are dropped before the cut";
}

TEST_F(IniFileTest, IntegersAndBoolsFallBackToTheDefault)
{
    const TIniFile ini = Over("[S]\r\nN= 12 \r\nH=$ff\r\nBad=1.5\r\nYes=yes\r\nTwo=2\r\nZero=0\r\nEmpty=\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "N", 0), 12);
    EXPECT_EQ(ini.ReadInteger("S", "H", 0), 255);
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "Empty", 9), 9);
    // "yes" is no integer, so the result is whatever default was passed; asking with both defaults
    // shows that the word itself has no effect. Any nonzero number, such as 2, is true.
    EXPECT_TRUE(ini.ReadBool("S", "Yes", true));
    EXPECT_FALSE(ini.ReadBool("S", "Yes", false));
    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
}

TEST_F(IniFileTest, SectionListingKeepsFileOrderAndSkipsNonKeys)
{
    // The line " = nameless" has an equals sign but nothing before it once blanks are dropped, so
    // it is not listed as a key.
    const TIniFile ini = Over("[S]\r\nB=1\r\n; note\r\n\r\nA=2\r\nnot a key\r\n = nameless\r\nc=3\r\n[T]\r\nD=4\r\n");
    EXPECT_EQ(ini.ReadSection("s"), (std::vector<std::string>{"B", "A", "c"}));
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST_F(IniFileTest, SectionListingIsWholeAcrossEveryOccurrence)
{
    // 1100 names of 15 characters: more than 16384 bytes of names, which is where a listing
    // into a fixed buffer would stop. The section's second occurrence adds one more.
    std::string text = "[S]\r\n";
    for (int i = 0; i < 1100; ++i) {
        // Exactly large enough: the letter K, 14 digits and the terminating zero.
        char name[16];
        std::snprintf(name, sizeof name, "K%014d", i);
        text += std::string(name) + "=v\r\n";
    }
    text += "[T]\r\nX=1\r\n[s]\r\nLast=1\r\n";
    const std::vector<std::string> names = Over(text).ReadSection("S");
    // 1100 names of 15 characters make 16500 bytes; the last name comes from [s], after index
    // 1099, which closes the first occurrence.
    ASSERT_EQ(names.size(), 1101u);
    EXPECT_EQ(names.front(), "K00000000000000");
    EXPECT_EQ(names[1099], "K00000000001099");
    EXPECT_EQ(names.back(), "Last");
}

TEST_F(IniFileTest, LeadingByteOrderMarkIsSkippedAndNotWrittenBack)
{
    // Some editors start the file with a UTF-8 byte-order mark; the first header is still one.
    TIniFile ini = Over("\xEF\xBB\xBF[S]\r\nA=1\r\n[T]\r\n\xEF\xBB\xBF" "B=2\r\n");
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"A"}));
    // Inside the file the mark's three bytes are part of the key's name, so a search for plain B
    // misses it.
    EXPECT_EQ(ini.ReadInteger("T", "B", -1), -1) << "only a mark at the start of the file is skipped";
    ini.WriteInteger("S", "C", 3);
    ini.UpdateFile();
    // The leading mark is gone after the save, and the inner one is kept as ordinary text.
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=1\r\nC=3\r\n[T]\r\n\xEF\xBB\xBF" "B=2\r\n");
}

TEST_F(IniFileTest, AFileStartingWithTwoByteOrderMarksReadsTheSameOnceWrittenBack)
{
    // Only the first mark is skipped, so the first header is no header; written back, it must
    // stay so and keep its text.
    TIniFile ini = Over("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nA=1\r\n");
    EXPECT_EQ(ini.ReadSection("S"), std::vector<std::string>{});
    ini.WriteInteger("T", "B", 2);
    ini.UpdateFile();
    // Both marks are written. With only one left, the next load would skip it, [S] would become a
    // header, and A would suddenly be read.
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nA=1\r\n[T]\r\nB=2\r\n");
    const TIniFile again(path);
    EXPECT_EQ(again.ReadSection("S"), std::vector<std::string>{});
    EXPECT_EQ(again.ReadInteger("T", "B", 0), 2);
}

TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    const TIniFile ini(dir.File("absent.ini"));
    EXPECT_EQ(ini.ReadString("S", "K", "d"), "d");
    EXPECT_TRUE(ini.ReadSection("S").empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.ini"))) << "reading creates nothing";
}

// ---- writing ----------------------------------------------------------------------------------

TEST_F(IniFileTest, WriteCreatesAMissingFile)
{
    TIniFile ini(path);
    ini.WriteInteger("S", "A", -5);
    ini.WriteBool("S", "B", true);
    ini.WriteBool("T", "C", false);
    // D is written after section [T] exists, yet it must join the keys of [S] and not the end of
    // the file.
    ini.WriteString("S", "D", "text");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path), "[S]\r\nA=-5\r\nB=1\r\nD=text\r\n[T]\r\nC=0\r\n");
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsEveryOtherLine)
{
    // The text mixes everything a save has to carry along: comments, a key above any section, odd
    // spacing, an indented key in other letter case, bare LF line ends and a last line without
    // one.
    const std::string before =
        "; settings\n"
        "top=level\n"
        "[Other]\n"
        "Keep = me  \n"
        "\n"
        "[s]\n"
        "  KEY = old ; not a comment\n"
        "# hash\n"
        "Extra=1\n"
        "\n"
        "; trailing comment\n"
        "[Last]\n"
        "Z=26";
    TIniFile ini = Over(before);
    // The three writes take three paths: replace a key that exists, add a key to a section that
    // exists, and create a section at the end.
    ini.WriteString("S", "Key", "new");
    ini.WriteString("S", "Added", "a");
    ini.WriteString("Fresh", "F", "f");
    ini.UpdateFile();
    // The replaced line keeps the file's spelling KEY but loses its indent and the whole old
    // value, including the part after the semicolon. Added goes after Extra, the last key, and so
    // before the blank line and the comment. Untouched lines keep their text, but each now ends in
    // CRLF.
    EXPECT_EQ(ReadBytes(path),
              "; settings\r\n"
              "top=level\r\n"
              "[Other]\r\n"
              "Keep = me  \r\n"
              "\r\n"
              "[s]\r\n"
              "KEY=new\r\n"
              "# hash\r\n"
              "Extra=1\r\n"
              "Added=a\r\n"
              "\r\n"
              "; trailing comment\r\n"
              "[Last]\r\n"
              "Z=26\r\n"
              "[Fresh]\r\n"
              "F=f\r\n");
}

TEST_F(IniFileTest, WriteToAnEmptySectionGoesRightAfterItsHeader)
{
    TIniFile ini = Over("[S]\r\n\r\n[T]\r\n");
    ini.WriteString("S", "K", "v");
    // With no key to follow, the new line goes directly below the header, and the blank line stays
    // behind it. Text shows the result without a save.
    EXPECT_EQ(ini.Text(), "[S]\r\nK=v\r\n\r\n[T]\r\n");
}

TEST_F(IniFileTest, EraseSectionRemovesHeaderAndKeysOfEveryOccurrence)
{
    TIniFile ini = Over("[A]\r\nX=1\r\n[Gone]\r\nK1=a\r\n; note\r\nK2=b\r\n[B]\r\nY=2\r\n[gone]\r\nK3=c\r\n");
    ini.EraseSection("GONE");
    // Only headers and key lines go. The comment stays, and now stands under [A].
    EXPECT_EQ(ini.Text(), "[A]\r\nX=1\r\n; note\r\n[B]\r\nY=2\r\n");
    EXPECT_TRUE(ini.ReadSection("Gone").empty());
    EXPECT_EQ(ini.ReadString("Gone", "K1", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("B", "Y", 0), 2);
}

TEST_F(IniFileTest, ReadsSeeEarlierWrites)
{
    // UpdateFile is not called here, so the values read below can come only from memory. The
    // replaced A also keeps its place before B.
    TIniFile ini = Over("[S]\r\nA=1\r\n");
    ini.WriteInteger("S", "B", 2);
    ini.WriteInteger("S", "A", 3);
    EXPECT_EQ(ini.ReadInteger("S", "A", 0), 3);
    EXPECT_EQ(ini.ReadInteger("S", "B", 0), 2);
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"A", "B"}));
}

struct RoundTripCase {
    const char* name;
    const char* value;
    const char* written;  // the line as the file holds it
    // Differs from value only where the value holds line breaks, which cannot be stored in one
    // line.
    const char* readBack;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}


class IniValueRoundTripTest : public IniFileTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(IniValueRoundTripTest, WritesAndReadsBack)
{
    TIniFile ini(path);
    ini.WriteString("S", "K", GetParam().value);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(path), std::string("[S]\r\nK=") + GetParam().written + "\r\n");
    // A new object has to take the value from disk; the first one could answer from memory.
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", "default"), GetParam().readBack);
}

// Quotes are added when a blank, tab or quote stands at either end, because the reader would
// otherwise strip it. Each carriage return or line feed becomes one blank: "a\r\nb\rc\n" turns
// into "a  b c ", whose last blank then calls for quotes. The Injection value has blanks only
// inside, so it is written without quotes.
INSTANTIATE_TEST_SUITE_P(
    Values, IniValueRoundTripTest,
    testing::Values(RoundTripCase{"Plain", "a b", "a b", "a b"}, RoundTripCase{"Empty", "", "", ""},
                    RoundTripCase{"Blanks", " a ", "\" a \"", " a "},
                    RoundTripCase{"Tab", "\tx", "\"\tx\"", "\tx"},
                    RoundTripCase{"Quoted", "\"x\"", "\"\"x\"\"", "\"x\""},
                    RoundTripCase{"SingleQuoted", "'x'", "\"'x'\"", "'x'"},
                    RoundTripCase{"QuoteAtEnd", "x\"", "\"x\"\"", "x\""},
                    RoundTripCase{"OnlyQuote", "\"", "\"\"\"", "\""},
                    RoundTripCase{"OnlyBlank", " ", "\" \"", " "},
                    RoundTripCase{"LineBreaks", "a\r\nb\rc\n", "\"a  b c \"", "a  b c "},
                    RoundTripCase{"Injection", "x\r\n[Interface]\r\nCols=99", "x  [Interface]  Cols=99",
                                  "x  [Interface]  Cols=99"},
                    RoundTripCase{"Semicolon", ";x", ";x", ";x"},
                    RoundTripCase{"Bytes", "\x01\x7F\xC3\xA9", "\x01\x7F\xC3\xA9", "\x01\x7F\xC3\xA9"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, UpdateKeepsPermissionsAndSymbolicLinks)
{
    const std::string target = dir.File("real.ini");
    WriteBytes(target, "[S]\r\nK=old\r\n");
    // chmod ignores the umask, so the mode is exactly 0640, and a save that made a new file
    // without copying the mode would be likely to show.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The link's target is relative and so resolves inside the temporary folder, not the working
    // directory.
    std::filesystem::create_symlink("real.ini", path);

    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "old");
    ini.WriteString("S", "K", "new");
    ini.UpdateFile();

    // Renaming a new file over the link's own path would pass the content check but turn the link
    // into a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadBytes(target), "[S]\r\nK=new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask removes the file-type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing is left behind but the two files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST_F(IniFileTest, DanglingLinkCreatesItsTarget)
{
    // The target does not exist yet, so the save must follow the link to learn which file to
    // create.
    std::filesystem::create_symlink("sub-target.ini", path);
    TIniFile ini(path);
    ini.WriteInteger("S", "K", 1);
    ini.UpdateFile();
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadBytes(dir.File("sub-target.ini")), "[S]\r\nK=1\r\n");
}

TEST_F(IniFileTest, UnreadableExistingFileIsNotOverwritten)
{
    // A folder where the file should be cannot be read as a file: the write must not replace it.
    std::filesystem::create_directory(path);
    // Neither making the object nor writing to it in memory reports the problem; the exception
    // comes from UpdateFile.
    TIniFile ini(path);
    ini.WriteInteger("S", "K", 1);
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        // The message names the path the object was given, which is why the exception is caught
        // here rather than only expected.
        EXPECT_STREQ(e.what(), ("Unable to write to " + path).c_str());
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(IniFileTest, MissingFolderFailsTheWrite)
{
    // UpdateFile creates a missing file but not missing folders.
    TIniFile ini(dir.File("no/such/folder.ini"));
    ini.WriteInteger("S", "K", 1);
    EXPECT_THROW(ini.UpdateFile(), EIniFileException);
}

}  // namespace
