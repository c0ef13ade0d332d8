// Prints the text of the X clipboard (the program that copied it keeps it while it runs), for the
// test that drives geodatum-official with real key events.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    // Out before anything that runs at exit (a sanitizer's leak check) may end the process.
    std::fflush(stdout);
    return text.isEmpty() ? 1 : 0;
}
