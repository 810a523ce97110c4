/*
 * Checks how TCaptionFile turns the bytes of a caption file into UTF-8 lines, and a line into
 * form, component, property and value. ReadLines takes a path and LinesOf takes bytes in memory;
 * both drop the prefix, read the rest as UTF-16 and leave out empty lines. Parse then works on one
 * line alone. Most cases are table rows, while limits of length, odd sizes and paths that are no
 * regular file have tests of their own.
 */
#include "TempDir.h"

#include "app/autofill/CaptionFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::vector<std::string> ReadText(const std::u16string& text)
{
    TempDir dir;
    return TCaptionFile::ReadLines(dir.Write("c.properties", Utf16File(text)));
}

struct ReadCase {
    const char* name;
    // Without the prefix, which ReadText adds through Utf16File.
    std::u16string text;
    std::vector<std::string> lines;
};

class CaptionFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CaptionFileRead, GivesTheLinesOfTheFile)
{
    EXPECT_EQ(ReadText(GetParam().text), GetParam().lines);
}

// Carriage returns are dropped only in a run right before a line feed; elsewhere they stay in the
// text. The zero-unit row gives its length, 6, because a string built from the pointer alone would
// stop at the zero and lose the c and the line feed.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptionFileRead,
    ::testing::Values(ReadCase{"PrefixOnly", u"", {}},
                      ReadCase{"CrLf", u"FMain.Caption=A\r\nFMain.NFile.Caption=B\r\n", {"FMain.Caption=A", "FMain.NFile.Caption=B"}},
                      ReadCase{"LoneLf", u"FMain.Caption=A\nFMain.NFile.Caption=B\n", {"FMain.Caption=A", "FMain.NFile.Caption=B"}},
                      ReadCase{"CrCrLf", u"FMain.Caption=A\r\r\nx=y\r\r\r\n", {"FMain.Caption=A", "x=y"}},
                      ReadCase{"LastLineWithoutEnd", u"a=1\nb=2", {"a=1", "b=2"}},
                      ReadCase{"EmptyLinesSkipped", u"\r\n\na=1\n\r\r\n", {"a=1"}},
                      ReadCase{"LoneCrIsNoLineEnd", u"a=1\rb=2\n", {"a=1\rb=2"}},
                      ReadCase{"ZeroUnitEndsTheLine", std::u16string(u"a=b\0c\n", 6), {"a=b"}},
                      ReadCase{"NonAsciiToUtf8", u"FMain.Caption=Fen\u00eatre \u0416 \u20ac\n", {"FMain.Caption=Fen\xC3\xAAtre \xD0\x96 \xE2\x82\xAC"}},
                      ReadCase{"SurrogatePair", u"a=\U0001F600\n", {"a=\xF0\x9F\x98\x80"}},
                      ReadCase{"LoneSurrogateBecomesQuestionMark", std::u16string(u"a=x\xD800y\n"), {"a=x?y"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionFileRead, ShortFilesAndAMissingFileGiveNothing)
{
    TempDir dir;
    EXPECT_TRUE(TCaptionFile::ReadLines(dir.Write("empty", "")).empty());
    // One byte is less than the prefix, so there is nothing to read after it.
    EXPECT_TRUE(TCaptionFile::ReadLines(dir.Write("one", "\xFF")).empty());
    EXPECT_TRUE(TCaptionFile::ReadLines(dir.File("missing")).empty());
}

TEST(CaptionFileRead, PrefixIsDroppedWhateverItHolds)
{
    TempDir dir;
    EXPECT_EQ(TCaptionFile::ReadLines(dir.Write("p", Utf16File(u"a=1\n", "zz"))), std::vector<std::string>{"a=1"});
}

TEST(CaptionFileRead, TrailingOddByteIsIgnored)
{
    TempDir dir;
    // The added byte is half a unit. It is dropped without harm to the last line, which has no
    // line end either.
    EXPECT_EQ(TCaptionFile::ReadLines(dir.Write("p", Utf16File(u"a=1") + "x")), std::vector<std::string>{"a=1"});
}

TEST(CaptionFileRead, LongLineIsReadInPiecesOf1023Units)
{
    // 1500 units: the first 1023 form a line of their own, the rest a second line.
    const std::u16string value(1500 - 14, u'x');
    // The key with its equals sign takes 14 units, so the first piece holds 1009 of the x and the
    // second the other 477. That second piece has no key of its own.
    const auto lines = ReadText(u"FMain.Caption=" + value + u"\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "FMain.Caption=" + std::string(1023 - 14, 'x'));
    EXPECT_EQ(lines[1], std::string(1500 - 1023, 'x'));
}

TEST(CaptionFileRead, PieceLongerThan1023BytesAfterConversionIsSkipped)
{
    // 600 two-byte characters fit in one piece of units but not in 1023 bytes.
    const std::u16string wide(600, u'\u00e9');
    // The first line has 14 + 600 = 614 units but 14 + 1200 = 1214 bytes in UTF-8. It is left out
    // whole, not cut short, and reading goes on with the next line.
    const auto lines = ReadText(u"FMain.Caption=" + wide + u"\nFMain.NFile.Caption=ok\n");
    EXPECT_EQ(lines, std::vector<std::string>{"FMain.NFile.Caption=ok"});
}

// What stands at the caption file's path.
struct SpecialCase {
    const char* name;
    void (*make)(const std::string& path);
};

class CaptionFileSpecial : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(CaptionFileSpecial, ReadsAsMissingAtOnceWithOneLineOnStandardError)
{
    TempDir dir;
    const std::string path = dir.File("vexilon.properties");
    GetParam().make(path);
    // The read runs on a thread of its own that may be left behind, so that a read that never
    // ends fails the test instead of hanging it.
    auto result = std::make_shared<std::promise<std::vector<std::string>>>();
    std::future<std::vector<std::string>> lines = result->get_future();
    // Started before the thread, so that no message of the read can slip past the capture.
    testing::internal::CaptureStderr();
    // The thread holds its own share of the promise and its own copy of the path, so if it is left
    // behind it uses nothing of the test that has ended.
    std::thread([result, path] { result->set_value(TCaptionFile::ReadLines(path)); }).detach();
    const bool finished = lines.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    const std::string errors = testing::internal::GetCapturedStderr();
    if (!finished) {
        // Opening the write end wakes a reader that is stuck opening the FIFO, and closing it
        // gives that reader the end of the file. O_NONBLOCK makes the open fail at once when
        // nobody reads, and for a folder it fails as well, hence the check of fd.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // lets a reader of a FIFO go
        if (fd >= 0)
            ::close(fd);
        FAIL() << "the read did not end";
    }
    EXPECT_TRUE(lines.get().empty());
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(path), std::string::npos) << errors;
}

// The two devices deliver bytes without end, so their type has to be noticed after following the
// link and before reading to the end.
INSTANTIATE_TEST_SUITE_P(
    Things, CaptionFileSpecial,
    ::testing::Values(SpecialCase{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                      SpecialCase{"LinkToDevZero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
                      SpecialCase{"LinkToDevUrandom", [](const std::string& p) { std::filesystem::create_symlink("/dev/urandom", p); }},
                      SpecialCase{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionFileRead, BytesInMemoryReadAsTheFileWould)
{
    TempDir dir;
    // One input joins a CR LF, an empty line, a last line without an end and an odd byte.
    const std::string bytes = Utf16File(u"FMain.Caption=A\r\n\nx=y") + "z";
    EXPECT_EQ(TCaptionFile::LinesOf(bytes), TCaptionFile::ReadLines(dir.Write("c.properties", bytes)));
    // Fixes the actual lines, since the comparison above would also pass if both ways were wrong
    // alike.
    EXPECT_EQ(TCaptionFile::LinesOf(bytes), (std::vector<std::string>{"FMain.Caption=A", "x=y"}));
}

struct ParseCase {
    const char* name;
    std::string line;
    // Holds nullopt when the line is no caption line.
    std::optional<TCaptionLine> parsed;
};

class CaptionLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CaptionLineParse, SplitsKeyAndValue)
{
    EXPECT_EQ(TCaptionFile::Parse(GetParam().line), GetParam().parsed);
}

// The first equals sign ends the key, and dots count only before it. One dot gives form and
// property with an empty component. With more, the first two dots split and the rest belongs to
// the property: FMain.LX.Font.Name gives FMain, LX and Font.Name. Spaces are kept in every part.
INSTANTIATE_TEST_SUITE_P(
    Keys, CaptionLineParse,
    ::testing::Values(ParseCase{"FormComponentProperty", "FMain.NFile.Caption=Fichier", TCaptionLine{"FMain", "NFile", "Caption", "Fichier"}},
                      ParseCase{"FormProperty", "FAbout.Caption=A propos", TCaptionLine{"FAbout", "", "Caption", "A propos"}},
                      ParseCase{"EqualsInValue", "FMain.LX.Caption=a=b=c", TCaptionLine{"FMain", "LX", "Caption", "a=b=c"}},
                      ParseCase{"EmptyValue", "FMain.LX.Caption=", TCaptionLine{"FMain", "LX", "Caption", ""}},
                      ParseCase{"DotInProperty", "FMain.LX.Font.Name=Arial", TCaptionLine{"FMain", "LX", "Font.Name", "Arial"}},
                      ParseCase{"NothingTrimmed", " FMain . LX.Caption = v ", TCaptionLine{" FMain ", " LX", "Caption ", " v "}},
                      ParseCase{"DotOnlyInValue", "FMainCaption=a.b", std::nullopt},
                      ParseCase{"NoEquals", "FMain.Caption", std::nullopt},
                      ParseCase{"NoDot", "Caption=x", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
