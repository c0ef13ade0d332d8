// Texts through QCoreApplication::translate, numbers through the default QLocale.
#include "official_ui/qt_words.h"

#include <QCoreApplication>
#include <QLocale>

namespace geodatum {

std::string TQtWords::Translate(const char* context, const char* text, int count) const {
    return QCoreApplication::translate(context, text, nullptr, count).toStdString();
}

std::string TQtWords::Count(std::int64_t value) const {
    return QLocale().toString(static_cast<qint64>(value)).toStdString();
}

std::string TQtWords::Seconds(double value) const {
    return QLocale().toString(value, 'f', 2).toStdString();
}

std::string TQtWords::Decimal(double value, int decimals) const {
    return QLocale().toString(value, 'f', decimals).toStdString();
}

// The digits are kept as the command wrote them (no rounding); only the marks are the locale's.
std::string TQtWords::Number(std::string_view commandText) const {
    const QString text =
        QString::fromUtf8(commandText.data(), static_cast<qsizetype>(commandText.size()));
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    if (!ok) {
        return std::string(commandText);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype digits = point < 0 ? 0 : text.size() - point - 1;
    return QLocale()
        .toString(QLocale::c().toDouble(text), 'f', static_cast<int>(digits))
        .toStdString();
}

} // namespace geodatum
