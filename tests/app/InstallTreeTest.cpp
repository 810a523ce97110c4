// What `cmake --install` puts under the prefix for the desktop: the launcher in the application
// menu and the program's icon in the icon theme, at a prefix whose path needs quoting.

#include "TempDir.h"
#include "support/DesktopEntryText.h"
#include "Xvfb.h"

#include "app/ProgramIcon.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class InstallTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blanks, a quote, a dollar and a percent sign in the prefix: the launcher's Exec must still
        // name exactly the installed link.
        FPrefix = FDir.File("pre fix \"$HOME\" 100%");
        ChildProcess install({VEXILON_CMAKE, "--install", VEXILON_BINARY_DIR, "--prefix", FPrefix});
        ASSERT_EQ(install.Wait(60000), 0);
    }
    std::string Path(const std::string& relative) const { return FPrefix + "/" + relative; }

    TempDir FDir;
    std::string FPrefix;
};

TEST_F(InstallTree, TheLauncherIsAValidDesktopEntryStartingTheInstalledLink)
{
    const std::string launcher = Path("share/applications/vexilon.desktop");
    ASSERT_TRUE(fs::is_regular_file(launcher));
    const auto [status, output] = ValidateDesktopFile(VEXILON_DESKTOP_FILE_VALIDATE, launcher);
    EXPECT_EQ(status, 0) << output;

    const std::string text = TempDir::Read(launcher);
    EXPECT_EQ(EntryValue(text, "Type"), "Application");
    EXPECT_EQ(EntryValue(text, "Name"), "Vexilon");
    EXPECT_EQ(EntryValue(text, "GenericName"), "Virtual desktop manager");
    EXPECT_TRUE(EntryValue(text, "Comment").has_value());
    EXPECT_EQ(EntryValue(text, "Categories"), "Utility;DesktopSettings;");
    EXPECT_EQ(EntryValue(text, "Icon"), "vexilon");

    const std::optional<std::string> program = ExecProgram(text);
    ASSERT_EQ(program, Path("bin/vexilon")) << text;
    ASSERT_TRUE(fs::is_symlink(*program));
    EXPECT_TRUE(fs::equivalent(*program, Path("lib/vexilon/vexilon")));
}

TEST_F(InstallTree, TheIconThemeHoldsTheProgramsIconAtEachSizeAndAsSvg)
{
    for (const int size : {16, 32, 48, 128}) {
        SCOPED_TRACE(size);
        const std::string file = Path("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/vexilon.png");
        QImage installed;
        ASSERT_TRUE(installed.load(QString::fromStdString(file), "PNG")) << file;
        EXPECT_EQ(installed.size(), QSize(size, size));
        // The very drawing the window and the tray icon show.
        EXPECT_EQ(installed.convertToFormat(QImage::Format_ARGB32), DrawProgramIcon(size).convertToFormat(QImage::Format_ARGB32));
        EXPECT_TRUE(installed.hasAlphaChannel());
    }
    QFile svg(QString::fromStdString(Path("share/icons/hicolor/scalable/apps/vexilon.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_EQ(text, ProgramIconSvg());
    EXPECT_TRUE(text.contains("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith("</svg>"));
}

}  // namespace
