// The About box's home-page link, and the main window's Home page command that uses it.

#include "MainFormFixture.h"

#include "app/FOAbout.h"
#include "app/ProgramIcon.h"
#include "toolkit/Image.h"
#include "toolkit/ImageList.h"
#include "toolkit/TrayIcon.h"
#include "toolkit/Action.h"
#include "toolkit/Label.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <filesystem>

namespace {

// PATH holding only a folder with a fake opener that writes its arguments to a file.
class FakeOpener {
public:
    // With present false the bin folder stays empty and is the whole of PATH, so a search for
    // xdg-open finds nothing. With it true the script comes first and is found before an opener
    // the system may have.
    explicit FakeOpener(const TempDir& dir, bool present) : FOut(dir.File("opened.txt"))
    {
        // Copied into a string at once, because setenv may overwrite the storage getenv points to.
        const char* old = std::getenv("PATH");
        FOldPath = old ? old : "";
        const std::string bin = dir.File("bin");
        std::filesystem::create_directory(bin);
        if (present) {
            const std::string script = bin + "/xdg-open";
            // Each argument gets its own brackets, so "a b" passed as one argument gives [a b] and
            // as two gives [a][b]. The text goes to a .part file that is then renamed, so
            // Arguments, which waits only for the file to exist, cannot read it half-written.
            dir.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " + FOut + ".part && mv " + FOut +
                                          ".part " + FOut + "\n");
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        // The script itself needs the system's tools; without it nothing else on PATH opens a browser.
        setenv("PATH", (present ? bin + ":/bin:/usr/bin" : bin).c_str(), 1);
    }
    // PATH belongs to the whole process, so it is put back for the tests that follow. The object
    // has to live until the command under test has started the opener.
    ~FakeOpener() { setenv("PATH", FOldPath.c_str(), 1); }

    // What the opener was started with, once it ran ("" when it did not within the time).
    std::string Arguments() const
    {
        // The opener is a process of its own, so its file may appear some time after the command
        // has returned.
        MainFormFixture::WaitFor([&] { return std::filesystem::exists(FOut); }, 5000);
        return TempDir::Read(FOut);
    }

private:
    // Its existence is the sign that the opener ran, so a second opener in the same folder would
    // see the first one's file as its own.
    std::string FOut;
    std::string FOldPath;
};

// Replaces the program's message box by a handler that records what would be shown, so a test can
// check error boxes without a user to close them. The handler writes into the fixture itself.
class About : public MainFormFixture {
protected:
    // One pair for each box, text first and caption second, in the order they were asked for.
    std::vector<std::pair<std::string, std::string>> boxes;
    void SetUp() override
    {
        FApp->OnMessageBox = [this](const QString& text, const QString& caption, int) {
            boxes.emplace_back(text.toStdString(), caption.toStdString());
            return IDOK;
        };
    }
};

// The address holds a space and a semicolon: a shell would split it at the one and end the command
// at the other. A single pair of brackets around the unchanged text shows that none was involved.
TEST_F(About, HomePageCommandOpensTheLinksAddressInTheBrowserWithoutTheBoxShown)
{
    Create();
    FApp->CreateForm(FAbout);
    FakeOpener opener(FDir, true);
    FAbout->LVexilonURL->SetCaption(QStringLiteral("https://example.net/a page?x=1;y"));
    FMain->ActionHomePage->Execute();
    EXPECT_EQ(opener.Arguments(), "[https://example.net/a page?x=1;y]") << "one argument, no shell";
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(FAbout->isVisible());
}

// Only LErrorText is changed, so the box must take its text from that label while its caption is
// still the designed Error. The handler is called directly, and the box is expected by the time it
// returns.
TEST_F(About, WithoutABrowserTheErrorBoxShowsTheTwoHiddenLabelsTexts)
{
    Create();
    FApp->CreateForm(FAbout);
    FakeOpener opener(FDir, false);
    FAbout->LErrorText->SetCaption(QStringLiteral("Kein Browser!"));
    FAbout->LVexilonURLClick(FAbout->LVexilonURL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("Kein Browser!"), std::string("Error")));
}

TEST_F(About, EscapeClosesTheBoxAsCancelAndReturnAsItsOkButton)
{
    Create();
    FApp->CreateForm(FAbout);
    for (const auto& [key, result] : {std::pair{Qt::Key_Escape, mrCancel}, std::pair{Qt::Key_Return, mrOk}}) {
        // ShowModal does not return until the box ends, so the key press is queued beforehand and
        // delivered by the box's own event loop. The init capture copies key, as a C++17 lambda
        // cannot capture a structured binding by name.
        QTimer::singleShot(0, [&, key = key] {
            // A real key press reaches the widget with the focus first, and the form only when
            // nothing in it has the focus.
            QWidget* target = FAbout->focusWidget() ? FAbout->focusWidget() : FAbout;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            // Without this way out a key that ends nothing would leave ShowModal waiting forever.
            // The result 99 equals neither mrCancel nor mrOk, so the comparison below fails
            // instead.
            if (FAbout->isVisible() && FAbout->ModalResult() == mrNone)
                FAbout->SetModalResult(99);  // the key did nothing: end the box with a result no key gives
        });
        // The same form is shown twice, so the second round also shows that mrCancel from the
        // first does not linger.
        EXPECT_EQ(FAbout->ShowModal(), result) << QKeySequence(key).toString().toStdString();
        EXPECT_FALSE(FAbout->isVisible());
    }
    EXPECT_FALSE(FApp->Terminated()) << "the program goes on";
}

}  // namespace

namespace {

class HomePage : public About {};

TEST_F(HomePage, LabelAndCommandOpenTheDesignedOrTranslatedAddressAsOneArgument)
{
    struct Case {
        const char* name;
        // With nullptr no caption file is loaded and the label keeps the address it already has.
        const char16_t* captionLine;  // a caption file line for the address, or none
        bool viaLabel;
    };
    // The order counts: all rows share one form, and the caption file loaded by the third row
    // stays in effect. A designed row placed after it would find the translated address.
    const Case cases[] = {
        {"designed, label", nullptr, true},
        {"designed, command", nullptr, false},
        {"caption file, label", u"FAbout.LVexilonURL.Caption=https://example.net/x y?$(id)&`z`;\r\n", true},
        {"caption file, command", u"FAbout.LVexilonURL.Caption=https://example.net/x y?$(id)&`z`;\r\n", false},
    };
    Create();
    FApp->CreateForm(FAbout);
    // Taken before a caption file can change it.
    const QString designed = FAbout->LVexilonURL->Caption();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = designed.toStdString();
        if (c.captionLine) {
            FAbout->LoadCaptions(FDir.Write("about.properties", Utf16File(c.captionLine)));
            expected = "https://example.net/x y?$(id)&`z`;";
        }
        // A new folder for each row: in a shared one the opened.txt of the row before would end
        // the wait at once and be compared in place of this row's arguments.
        TempDir bin;
        FakeOpener opener(bin, true);
        if (c.viaLabel) {
            // A left click on the label, as the mouse gives it.
            const QPointF at(5, 5);
            // The click needs both events. The release names the left button as its cause but
            // NoButton as the state, since Qt reports the buttons still down after the event.
            QMouseEvent press(QEvent::MouseButtonPress, at, FAbout->LVexilonURL->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, FAbout->LVexilonURL->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(FAbout->LVexilonURL, &press);
            QApplication::sendEvent(FAbout->LVexilonURL, &release);
        } else
            FMain->ActionHomePage->Execute();
        EXPECT_EQ(opener.Arguments(), "[" + expected + "]");
        EXPECT_FALSE(FAbout->isVisible()) << "the box was never shown";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HomePage, TheDesignedAddressIsTheHelpPageBesideTheProgram)
{
    Create();
    FApp->CreateForm(FAbout);
    const QUrl url(FAbout->LVexilonURL->Caption());
    // VEXILON_HOME_PAGE is fixed when the program is built. When it is empty the label must hold a
    // file address in the program's own folder, otherwise exactly the given address.
    if (std::string(VEXILON_HOME_PAGE).empty()) {
        ASSERT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_EQ(url.toLocalFile(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vexilon.html")));
    } else {
        EXPECT_EQ(url.toString().toStdString(), VEXILON_HOME_PAGE);
    }
}

TEST_F(About, NamesThePlatformAndShowsALinkWithAHandCursor)
{
    Create();
    FApp->CreateForm(FAbout);
    EXPECT_EQ(FAbout->LAbout1->Caption(), QStringLiteral("Vexilon for X11"));
    EXPECT_EQ(FAbout->LAbout2->Caption(), QStringLiteral("version 3.01a"));
    EXPECT_EQ(FAbout->LVexilonURL->cursor().shape(), Qt::PointingHandCursor);
    // These two labels only store the texts of the error box, so they stay hidden yet must hold
    // their captions.
    EXPECT_FALSE(FAbout->LErrorText->Visible());
    EXPECT_FALSE(FAbout->LErrorCaption->Visible());
    EXPECT_EQ(FAbout->LErrorText->Caption(), QStringLiteral("Internet browser not installed!"));
    EXPECT_EQ(FAbout->LErrorCaption->Caption(), QStringLiteral("Error"));
}

// The Overview command with the help page and the opener each there or missing.
class Overview : public MainFormFixture {};

TEST_F(Overview, OpensTheHelpPagesOverviewOrNamesWhatIsMissing)
{
    Create();
    TempDir help;
    // The help file is set with the ending .HLP, while the command is expected to look for the
    // .html file of the same base name in the same folder.
    FApp->HelpFile = QString::fromStdString(help.File("Vexilon.HLP"));
    const std::string page = help.File("Vexilon.html");

    {
        SCOPED_TRACE("no help page");
        TempDir bin;
        // The opener is there, so the missing page is the only possible cause of the error.
        FakeOpener opener(bin, true);
        FMain->ActionOverview->Execute();
        ASSERT_EQ(FErrors.size(), 1u);
        EXPECT_NE(FErrors[0].find(page), std::string::npos) << FErrors[0];
        EXPECT_NE(FErrors[0].find("does not exist"), std::string::npos) << FErrors[0];
        // Cleared so that the next block's count of one covers its own error alone.
        FErrors.clear();
    }
    help.Write("Vexilon.html", "<html><body id=\"context-1\">help</body></html>");
    {
        SCOPED_TRACE("no opener");
        TempDir bin;
        FakeOpener opener(bin, false);
        FMain->ActionOverview->Execute();
        ASSERT_EQ(FErrors.size(), 1u);
        EXPECT_NE(FErrors[0].find("xdg-open"), std::string::npos) << FErrors[0];
        EXPECT_NE(FErrors[0].find(page), std::string::npos) << FErrors[0];
        FErrors.clear();
    }
    {
        SCOPED_TRACE("both there");
        TempDir bin;
        FakeOpener opener(bin, true);
        FMain->ActionOverview->Execute();
        const std::string expected = QUrl::fromLocalFile(QString::fromStdString(page)).toString().toStdString() + "#context-1";
        EXPECT_EQ(opener.Arguments(), "[" + expected + "]");
        EXPECT_TRUE(FErrors.empty());
    }
}

}  // namespace

namespace {

TEST_F(About, TheWindowTheTrayTheAboutCommandAndThePictureShowTheProgramsIcon)
{
    Create();
    FApp->CreateForm(FAbout);
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        // Both sides are brought to one format before each comparison, because QImage takes images
        // of different formats as unequal even when they look the same.
        const QImage drawn = DrawProgramIcon(size).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(FMain->windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32), drawn);
        const QIcon tray = FMain->ImageList->GetIcon(FMain->TrayIcon->IconIndex());
        EXPECT_EQ(tray.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32), drawn);
        // The command and the tray share one index into the image list, so the pixel check of the
        // tray icon covers the command too.
        EXPECT_EQ(FMain->ActionAbout->ImageIndex(), FMain->TrayIcon->IconIndex());
    }
    EXPECT_EQ(FAbout->Image1->Picture().toImage().convertToFormat(QImage::Format_ARGB32),
              DrawProgramIcon(200).convertToFormat(QImage::Format_ARGB32));
}

}  // namespace

namespace {

// Here the request comes from the main window's command and both labels keep their designed texts,
// so the defaults themselves are checked.
TEST_F(About, WithoutABrowserTheHomePageCommandShowsTheBuiltInErrorTexts)
{
    Create();
    FApp->CreateForm(FAbout);
    TempDir bin;
    FakeOpener opener(bin, false);
    FMain->ActionHomePage->Execute();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::make_pair(std::string("Internet browser not installed!"), std::string("Error")));
}

}  // namespace
