// The window's translations, built into the program as resources under :/i18n.
#include "official_ui/official_translation.h"

#include <QCoreApplication>

namespace geodatum {

TOfficialTranslation::TOfficialTranslation(const QLocale& locale) : m_qt(locale) {
    if (m_translator.load(locale, QStringLiteral("geodatum-official"), QStringLiteral("_"),
                          QStringLiteral(":/i18n"))) {
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    // The texts are written in English, whose plural forms ("1 point", "2 points") come from a
    // translation of the counted texts alone.
    if (!m_installed &&
        m_plurals.load(QStringLiteral("geodatum-official_en"), QStringLiteral(":/i18n"))) {
        m_pluralsInstalled = QCoreApplication::installTranslator(&m_plurals);
    }
}

TOfficialTranslation::~TOfficialTranslation() {
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
    }
    if (m_pluralsInstalled) {
        QCoreApplication::removeTranslator(&m_plurals);
    }
}

} // namespace geodatum
