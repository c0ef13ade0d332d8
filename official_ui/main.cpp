// geodatum-official's entry: the application in the desktop's language, the settings kept
// between runs, the window.
#include "official_ui/file_chooser.h"
#include "official_ui/official_translation.h"
#include "official_ui/official_window.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <csignal>

int main(int argc, char* argv[]) {
    // Past a file size limit a write fails with EFBIG, which a conversion reports and cleans up
    // after, instead of the signal ending the window with a half-written output beside it.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("geodatum"));
    QApplication::setApplicationName(QStringLiteral("geodatum-official"));
    QApplication::setDesktopFileName(QStringLiteral("geodatum-official"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/geodatum-official.png")));
    const geodatum::TOfficialTranslation translation(QLocale::system());

    QSettings settings;
    geodatum::TQtFileChooser chooser;
    geodatum::TOfficialWindow window(settings, chooser, geodatum::DefaultProjPaths());
    window.show();
    return QApplication::exec();
}
