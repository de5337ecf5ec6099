// The yardstick for the client's start: a bare main window with an MDI area, sized as the client
// sizes its own (the whole screen, also without a window manager).

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setCentralWidget(new QMdiArea);
    frame.setWindowTitle(QStringLiteral("frame"));
    if (QScreen* s = frame.screen())
        frame.setGeometry(s->availableGeometry());
    frame.setWindowState(Qt::WindowMaximized);
    frame.show();
    return app.exec();
}
