// Placeholder entry until the main window lands.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel label("geodatum: the main window is not built yet.");
    label.show();
    return QApplication::exec();
}
