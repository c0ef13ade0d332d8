// The program's entry: the application with Qt's translation, the dialogs with the main window
// as owner, the window.
#include "platform/cp1252.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_translations.h"
#include "ui/datum.h"
#include "ui/icons.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    geodatum::SetProgramFileName(
        geodatum::Utf8ToCp1252(QCoreApplication::applicationFilePath().toStdString()));
    QApplication::setApplicationName(QStringLiteral("geodatum"));
    QApplication::setDesktopFileName(QStringLiteral("geodatum"));
    QApplication::setWindowIcon(geodatum::MainIcon());
    // Qt's own buttons and file dialogs in the desktop's language; the program's texts are fixed.
    const geodatum::TQtTranslation qtTranslation(QLocale::system());

    geodatum::TQtDialogs dialogs;
    geodatum::TForm1 form1(dialogs);
    dialogs.SetMainWindow(&form1);
    form1.show();
    return QApplication::exec();
}
