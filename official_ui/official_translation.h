// The window's texts in the user's language: its own Portuguese translation, built from
// translations/geodatum-official_pt_BR.ts, and Qt's own for the standard dialogs.
#pragma once

#include "platform/qt/qt_translations.h"

#include <QLocale>
#include <QTranslator>

namespace geodatum {

class TOfficialTranslation {
public:
    // Installs the window's translation for the locale's UI languages, when there is one (the
    // texts stay in English otherwise), and Qt's own.
    explicit TOfficialTranslation(const QLocale& locale);
    ~TOfficialTranslation();
    TOfficialTranslation(const TOfficialTranslation&) = delete;
    TOfficialTranslation& operator=(const TOfficialTranslation&) = delete;

    // Whether the window's own translation was found and installed.
    bool Installed() const noexcept { return m_installed; }

private:
    TQtTranslation m_qt;
    QTranslator m_translator;
    bool m_installed = false;
    QTranslator m_plurals; // English's plural forms, where no translation is installed
    bool m_pluralsInstalled = false;
};

} // namespace geodatum
