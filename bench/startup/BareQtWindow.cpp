// The baseline of the start-up measurement: the least a Qt Widgets program does to show a
// window.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    Window.resize(400, 160);
    Window.show();
    return QApplication::exec();
}
