#include "toolkit/Application.h"

#include "toolkit/DesktopOpener.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

TApplication* Application = nullptr;

TApplication::TApplication()
{
    Title = QCoreApplication::applicationName();
    Application = this;
    // Only closing the main form ends the program; hidden forms and the tray icon do not count.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::AddForm(TForm* form)
{
    FForms.push_back(form);
    form->HandleNeeded();
}

void TApplication::Run()
{
    if (TForm* main = MainForm())
        main->Show();
    if (FTerminated)
        return;
    FRunning = true;
    QCoreApplication::exec();
    FRunning = false;
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Ends the main loop and every modal loop inside it; outside Run there is none to end.
    if (FRunning)
        QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    // The main form goes last: its destruction may free objects the others use.
    while (FForms.size() > 1) {
        TForm* f = FForms.back();
        FForms.pop_back();
        delete f;
    }
    if (!FForms.empty()) {
        TForm* main = FForms.front();
        FForms.clear();
        delete main;
    }
}

void TApplication::ShowException(const std::exception& error)
{
    ShowErrorText(QString::fromUtf8(error.what()));
}

void TApplication::ShowErrorText(const QString& text)
{
    if (OnException) {
        OnException(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags)
{
    if (OnMessageBox)
        return OnMessageBox(text, caption, flags);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; escape = QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; escape = QMessageBox::No; break;
    default: break;
    }
    QMessageBox box(icon, caption, text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escape);
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Ok: return IDOK;
    default: return escape == QMessageBox::Cancel ? IDCANCEL : escape == QMessageBox::No ? IDNO : IDOK;
    }
}

void TApplication::CallEvent(const TNotifyEvent& handler, QObject* sender)
{
    if (handler)
        Guard([&] { handler(sender); });
}

void TApplication::Guard(const std::function<void()>& code)
{
    try {
        code();
    } catch (const std::exception& e) {
        if (Application)
            Application->ShowException(e);
        else
            std::fprintf(stderr, "%s\n", e.what());
    }
}

QString TApplication::HelpViewerFile() const
{
    // The help is a web page: the help file's name with the extension ".html", beside the
    // executable, or in the help file's own folder when HelpFile names one by a full path.
    QFileInfo help(HelpFile);
    QString name = help.completeBaseName() + QStringLiteral(".html");
    const QString dir = help.isAbsolute() ? help.absolutePath() : QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(name);
}

bool TApplication::HelpContext(int id)
{
    // The page opens in the web browser through the desktop's opener; an error names what is
    // missing, the page or the opener.
    const QString path = HelpViewerFile();
    if (!QFileInfo(path).isFile()) {
        ShowErrorText(QStringLiteral("Unable to open help file %1: the file does not exist").arg(path));
        return false;
    }
    const QString opener = FindDesktopOpener();
    if (opener.isEmpty()) {
        ShowErrorText(QStringLiteral("Unable to open help file %1: %2, which opens it in the web browser, was not found on PATH")
                          .arg(path, QString::fromLatin1(kDesktopOpenerName)));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(QStringLiteral("context-%1").arg(id));
    if (!StartDesktopOpener(opener, url.toString(QUrl::FullyEncoded))) {
        ShowErrorText(QStringLiteral("Unable to open help file %1: %2 could not be started").arg(path, opener));
        return false;
    }
    return true;
}
