/*
 * Checks the functions that turn the running program's path into the path of its settings file:
 * one swaps or appends an extension, another drops the mark Linux puts on the link of a deleted
 * executable. The extension cases compare plain strings and need no disk. The mark case needs a
 * real file in a temporary folder, because a path that exists must keep its name.
 */
#include "TempDir.h"

#include "settings/FileNames.h"

#include <gtest/gtest.h>

namespace {

struct ExtCase {
    const char* name;
    const char* path;
    const char* expected;
};

void PrintTo(const ExtCase& c, std::ostream* os)
{
    *os << c.name;
}


class ChangeFileExtTest : public testing::TestWithParam<ExtCase> {};

TEST_P(ChangeFileExtTest, ReplacesOrAppends)
{
    EXPECT_EQ(ChangeFileExt(GetParam().path, ".ini"), GetParam().expected);
}

// Dots count only after the last slash: "/x.d/vexilon" gets ".ini" appended, while
// "/x/vexilon.tar.gz" loses just ".gz".
INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeFileExtTest,
    testing::Values(ExtCase{"NoExtension", "/opt/vexilon/vexilon", "/opt/vexilon/vexilon.ini"},
                    ExtCase{"Extension", "/x/vexilon.bin", "/x/vexilon.ini"},
                    ExtCase{"DotInFolderOnly", "/x.d/vexilon", "/x.d/vexilon.ini"},
                    ExtCase{"LastDotWins", "/x/vexilon.tar.gz", "/x/vexilon.tar.ini"},
                    ExtCase{"TrailingDot", "/x/vexilon.", "/x/vexilon.ini"},
                    ExtCase{"RelativeName", "vexilon", "vexilon.ini"},
                    ExtCase{"Empty", "", ".ini"}),
    [](const testing::TestParamInfo<ExtCase>& info) { return std::string(info.param.name); });

TEST(ChangeFileExt, TakesAnyExtension)
{
    EXPECT_EQ(ChangeFileExt("/opt/v.d/vexilon.bin", ".properties"), "/opt/v.d/vexilon.properties");
}

TEST(ExecutableFileName, IsThisTestProgram)
{
    const std::string exe = ExecutableFileName();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_NE(exe.find("vexilon_settings_tests"), std::string::npos) << exe;
}

TEST(ExecutablePathFromLink, DropsTheMarkOfAReplacedProgram)
{
    TempDir dir;
    // This file must exist before the calls below, since its presence is what makes the suffix
    // part of the name.
    WriteBytes(dir.File("real (deleted)"), "x");
    EXPECT_EQ(ExecutablePathFromLink("/nonexistent-dir/vexilon (deleted)"), "/nonexistent-dir/vexilon");
    EXPECT_EQ(ChangeFileExt(ExecutablePathFromLink("/opt/v/vexilon (deleted)"), ".ini"), "/opt/v/vexilon.ini");
    // A file really named so keeps its name; so do ordinary paths.
    EXPECT_EQ(ExecutablePathFromLink(dir.File("real (deleted)")), dir.File("real (deleted)"));
    EXPECT_EQ(ExecutablePathFromLink("/opt/v/vexilon"), "/opt/v/vexilon");
    // Dropping the mark here would leave an empty path, so the text comes back whole.
    EXPECT_EQ(ExecutablePathFromLink(" (deleted)"), " (deleted)");
}

}  // namespace
