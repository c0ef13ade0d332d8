// The window's translations, built into the program as resources under :/i18n.
#include "official_ui/official_translation.h"

#include <QCoreApplication>

namespace geodatum {

TOfficialTranslation::TOfficialTranslation(const QLocale& locale) : m_qt(locale) {
    if (m_translator.load(locale, QStringLiteral("geodatum-official"), QStringLiteral("_"),
                          QStringLiteral(":/i18n"))) {
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
}

TOfficialTranslation::~TOfficialTranslation() {
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
    }
}

} // namespace geodatum
