// Qt's translations: qtbase_<language>.qm from the folder Qt was installed with.
#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace geodatum {

TQtTranslation::TQtTranslation(const QLocale& locale) {
    if (m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
}

TQtTranslation::~TQtTranslation() {
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
    }
}

} // namespace geodatum
