// Qt's own texts (the standard buttons of message boxes, the file dialogs) in the user's
// language. The program's texts are its own and do not change with it.
#pragma once

#include <QLocale>
#include <QTranslator>

namespace geodatum {

class TQtTranslation {
public:
    // Loads Qt's translation of its own texts for locale (its UI languages in order of
    // preference, from the translations folder of the Qt installation) and installs it in the
    // application; Qt's texts stay in English where none is found.
    explicit TQtTranslation(const QLocale& locale);
    // Removes the translation from the application.
    ~TQtTranslation();
    TQtTranslation(const TQtTranslation&) = delete;
    TQtTranslation& operator=(const TQtTranslation&) = delete;

    // Whether a translation was found and installed.
    bool Installed() const noexcept { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace geodatum
