/*
 * Builds the About form in code and opens its home-page address through the desktop's opener. The
 * constructor places the picture, labels and button, then loads the captions over the designed
 * texts. The address label is both display and data: the click handler reads the address back from
 * the control it is given, so the main window's home-page command can call it with that label
 * without showing the form.
 */
#include "FOAbout.h"

#include "ProgramIcon.h"

#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

#include "settings/FileNames.h"
#include "toolkit/DesktopOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

TFAbout* FAbout = nullptr;

namespace {

// The designed home-page address: the build's setting, or else the help page installed beside
// the program as a file:// address.
QString HomePageAddress()
{
    const QString configured = QString::fromUtf8(VEXILON_HOME_PAGE);
    if (!configured.isEmpty())
        return configured;
    const QString exe = QString::fromLocal8Bit(ExecutableFileName().c_str());
    // With no executable name to go by, the help page is looked for in the current directory.
    const QString dir = exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
    return QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("Vexilon.html"))).toString(QUrl::FullyEncoded);
}

TLabel* NewLabel(TWinControl* parent, const char* name, const char* caption, QRect bounds, bool centred)
{
    auto* label = new TLabel(parent, QString::fromLatin1(name));
    label->SetCaption(QString::fromUtf8(caption));
    if (centred) {
        label->SetAutoSize(false);
        label->SetAlignment(taCenter);
        label->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    } else {
        // Only the position of bounds counts here, which is why callers may pass a width and
        // height of 0.
        label->SetLeft(bounds.x());
        label->SetTop(bounds.y());
    }
    return label;
}

}  // namespace

TFAbout::~TFAbout()
{
    // Destroying some other instance must not clear the pointer to the one still in use.
    if (FAbout == this)
        FAbout = nullptr;
}

TFAbout::TFAbout(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FAbout"))
{
    SetCaption(QStringLiteral("About"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(484);
    SetClientHeight(293);

    Image1 = new TImage(this, QStringLiteral("Image1"));
    Image1->SetBounds(8, 8, 201, 201);
    Image1->SetPicture(QPixmap::fromImage(DrawProgramIcon(200)));
    LAbout1 = NewLabel(this, "LAbout1", "Vexilon for X11", QRect(224, 16, 249, 25), true);
    // font() gives a copy, so the changed font has to be set back on the label.
    QFont big = LAbout1->QtLabel()->font();
    big.setPixelSize(24);
    LAbout1->QtLabel()->setFont(big);
    LAbout2 = NewLabel(this, "LAbout2", "version 3.01a", QRect(240, 72, 217, 25), true);
    QFont medium = LAbout2->QtLabel()->font();
    medium.setPixelSize(16);
    LAbout2->QtLabel()->setFont(medium);
    LAbout3 = NewLabel(this, "LAbout3", "Home page:", QRect(240, 104, 217, 13), true);
    LVexilonURL = NewLabel(this, "LVexilonURL", "", QRect(240, 120, 217, 13), true);
    LVexilonURL->SetCaption(HomePageAddress());
    QFont link = LVexilonURL->QtLabel()->font();
    link.setUnderline(true);
    LVexilonURL->QtLabel()->setFont(link);
    LVexilonURL->QtLabel()->setStyleSheet(QStringLiteral("color: navy"));
    LVexilonURL->setCursor(Qt::PointingHandCursor);
    LVexilonURL->OnClick = [this](QObject* sender) { LVexilonURLClick(sender); };
    // This label and LErrorCaption stay hidden: they only hold the error box's text and title, as
    // captions that can be loaded like the others.
    LErrorText = NewLabel(this, "LErrorText", "Internet browser not installed!", QRect(232, 184, 0, 0), false);
    LErrorText->SetVisible(false);
    LErrorCaption = NewLabel(this, "LErrorCaption", "Error", QRect(232, 200, 0, 0), false);
    LErrorCaption->SetVisible(false);
    BBOk = new TBitBtn(this, QStringLiteral("BBOk"));
    BBOk->SetKind(bkOK);
    BBOk->SetBounds(216, 256, 75, 25);

    // Comes last, since the components must exist before captions can be loaded into them.
    LoadCaptions();
}

void TFAbout::LVexilonURLClick(QObject* Sender)
{
    // The desktop's own opener starts the browser the user chose; the address is one argument,
    // never parsed by a shell. A browser that then fails to start is not reported.
    const QString opener = FindDesktopOpener();
    if (opener.isEmpty()) {
        Application->MessageBox(LErrorText->Caption(), LErrorCaption->Caption(), MB_ICONERROR | MB_OK);
        return;
    }
    // The cast gives null for a Sender that is not a control, and the address is then empty.
    auto* control = qobject_cast<TControl*>(Sender);
    const QString address = control ? control->GetText() : QString();
    (void)StartDesktopOpener(opener, address);
}
