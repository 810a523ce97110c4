// bench_bare_qt_window: the least a Qt Widgets program does to show a window, to compare the
// program's start-up with. Shows one 100 x 200 window until it is killed.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(100, 200);
    window.show();
    return app.exec();
}
