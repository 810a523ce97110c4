// bench_bare_qt_window: the least a Qt Widgets program does to show a window, to compare the
// program's start-up with. Shows one 100 x 200 window until it is killed.
// With --text the window also shows text as most windows do: a menu bar with three menus and
// a line of text below it (titled "bare text"), so that what Qt takes to measure and draw text
// for the first time can be told apart from the rest of the program's start.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QWidget window;
    window.setWindowTitle(withText ? QStringLiteral("bare text") : QStringLiteral("bare"));
    window.resize(100, 200);
    if (withText) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* menuBar = new QMenuBar(&window);
        for (const char* title : {"File", "View", "Help"})
            menuBar->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Exit"));
        layout->setMenuBar(menuBar);
        layout->addStretch();
        layout->addWidget(new QLabel(QStringLiteral("Ready"), &window));
    }
    window.show();
    return app.exec();
}
