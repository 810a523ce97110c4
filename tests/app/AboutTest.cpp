// The About box's home-page link, and the main window's Home page command that uses it.

#include "MainFormFixture.h"

#include "app/FOAbout.h"
#include "toolkit/Action.h"
#include "toolkit/Label.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>

namespace {

// PATH holding only a folder with a fake opener that writes its arguments to a file.
class FakeOpener {
public:
    explicit FakeOpener(const TempDir& dir, bool present) : FOut(dir.File("opened.txt"))
    {
        const char* old = std::getenv("PATH");
        FOldPath = old ? old : "";
        const std::string bin = dir.File("bin");
        std::filesystem::create_directory(bin);
        if (present) {
            const std::string script = bin + "/xdg-open";
            dir.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > " + FOut + ".part && mv " + FOut +
                                          ".part " + FOut + "\n");
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        // The script itself needs the system's tools; without it nothing else on PATH opens a browser.
        setenv("PATH", (present ? bin + ":/bin:/usr/bin" : bin).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", FOldPath.c_str(), 1); }

    // What the opener was started with, once it ran ("" when it did not within the time).
    std::string Arguments() const
    {
        MainFormFixture::WaitFor([&] { return std::filesystem::exists(FOut); }, 5000);
        return TempDir::Read(FOut);
    }

private:
    std::string FOut;
    std::string FOldPath;
};

class About : public MainFormFixture {
protected:
    std::vector<std::pair<std::string, std::string>> boxes;
    void SetUp() override
    {
        FApp->OnMessageBox = [this](const QString& text, const QString& caption, int) {
            boxes.emplace_back(text.toStdString(), caption.toStdString());
            return IDOK;
        };
    }
};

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

}  // namespace
