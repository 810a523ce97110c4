#include "TempDir.h"
#include "TestCaptionPointer.h"
#include "TestForm.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class CaptionDump : public ::testing::Test {
protected:
    void SetUp() override { gTestCaptionPointerDirectory = dir.Path().string(); }
    void TearDown() override { gTestCaptionPointerDirectory = "/nonexistent-vexilon-test"; }

    void Point(const std::string& text) { dir.Write("Vexilon.tmp", text); }

    TempDir dir;
    TFTest form;
};

TEST_F(CaptionDump, WritesTheFormThenEveryControlDepthFirstParentsBeforeChildren)
{
    auto* foreign = new QWidget;
    form.InsertControl(foreign, alNone);
    Point(dir.File("dump.txt") + "\n");
    form.Perform(WM_SAVECAPTIONS);
    EXPECT_EQ(TempDir::Read(dir.File("dump.txt")),
              "FTest.Caption=Test form\n"
              "FTest.Label1.Caption=First\n"
              "FTest.Panel1.Caption=Outer\n"
              "FTest.Panel2.Caption=Inner\n"
              "FTest.Label2.Caption=Deep\n"
              "FTest.Button1.Caption=Press\n"
              "FTest.Pages.Caption=\n"
              "FTest.Page1.Caption=One\n"
              "FTest.Edit1.Caption=typed\n"
              "FTest..Caption=no name\n"
              "FTest..Caption=\n");
}

TEST_F(CaptionDump, TextIsUtf8AndOnlyTheFirstWordOfThePointerFileCounts)
{
    form.Label1->SetCaption(QString::fromUtf8("Fen\xC3\xAAtre"));
    Point("  " + dir.File("first.txt") + " " + dir.File("second.txt"));
    form.WMSaveCaptions();
    const std::string dump = TempDir::Read(dir.File("first.txt"));
    EXPECT_NE(dump.find("FTest.Label1.Caption=Fen\xC3\xAAtre\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("second.txt")));
}

TEST_F(CaptionDump, TruncatesAnOlderDump)
{
    Point(dir.File("dump.txt"));
    dir.Write("dump.txt", std::string(10000, 'x'));
    form.WMSaveCaptions();
    EXPECT_EQ(TempDir::Read(dir.File("dump.txt")).find('x'), std::string::npos);
}

TEST_F(CaptionDump, MissingOrEmptyPointerFileOrUnwritableTargetWritesNothing)
{
    form.WMSaveCaptions();
    Point("   \n");
    form.WMSaveCaptions();
    Point(dir.File("no-such-folder/dump.txt"));
    form.WMSaveCaptions();
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "only the pointer file";
}

}  // namespace
