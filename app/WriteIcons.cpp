// The build-time tool vexilon-icons: writes the program's icon into an icon theme folder, as PNG at each installed
// size (hicolor/NxN/apps/vexilon.png) and as SVG (hicolor/scalable/apps/vexilon.svg).

#include "app/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexilon-icons FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    for (const int size : kProgramIconSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(dir) || !DrawProgramIcon(size).save(dir + QStringLiteral("/vexilon.png"), "PNG")) {
            std::fprintf(stderr, "vexilon-icons: cannot write %s/vexilon.png\n", qPrintable(dir));
            return 1;
        }
    }
    const QString scalable = root + QStringLiteral("/scalable/apps");
    QFile svg(scalable + QStringLiteral("/vexilon.svg"));
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(ProgramIconSvg()) < 0 ||
        !svg.flush()) {
        std::fprintf(stderr, "vexilon-icons: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    return 0;
}
