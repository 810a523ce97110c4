// Finding and starting the desktop's opener.

#include "toolkit/DesktopOpener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

QString FindDesktopOpener()
{
    return QStandardPaths::findExecutable(QString::fromLatin1(kDesktopOpenerName));
}

bool StartDesktopOpener(const QString& opener, const QString& address)
{
    // An empty opener, which is what FindDesktopOpener gives when PATH has none, returns false
    // here before any process is started.
    return !opener.isEmpty() && QProcess::startDetached(opener, QStringList{address});
}
