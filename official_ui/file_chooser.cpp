// The file dialogs and the question about replacing a file, with Qt's own dialogs.
#include "official_ui/file_chooser.h"

#include "layers/vector_dataset.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace geodatum {

namespace {

// The patterns of the GIS datasets the layers' module reads, from its own table of extensions.
QString GisPatterns() {
    QStringList patterns;
    for (const auto& [extension, driver] : VectorDrivers) {
        patterns << QStringLiteral("*") +
                        QString::fromLatin1(extension.data(),
                                            static_cast<qsizetype>(extension.size()));
    }
    return patterns.join(QLatin1Char(' '));
}

// Coordinate files first, GIS datasets next, then everything.
QString FileFilters() {
    return QCoreApplication::translate("geodatum::TQtFileChooser",
                                       "Coordinate files (*.csv *.txt *.tsv *.dat);;GIS datasets "
                                       "(%1);;All files (*)")
        .arg(GisPatterns());
}

} // namespace

QString TQtFileChooser::ChooseInput(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(
        parent,
        QCoreApplication::translate("geodatum::TQtFileChooser", "Choose the file to convert"),
        folder, FileFilters());
}

QString TQtFileChooser::ChooseOutput(QWidget* parent, const QString& folder) {
    return QFileDialog::getSaveFileName(
        parent,
        QCoreApplication::translate("geodatum::TQtFileChooser", "Choose the converted file"),
        folder, FileFilters(), nullptr, QFileDialog::DontConfirmOverwrite);
}

bool TQtFileChooser::ConfirmReplace(QWidget* parent, const QString& file) {
    return QMessageBox::question(
               parent, QCoreApplication::translate("geodatum::TQtFileChooser", "Replace the file?"),
               QCoreApplication::translate("geodatum::TQtFileChooser",
                                           "%1 already exists. Replace it with the converted file?")
                   .arg(QFileInfo(file).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace geodatum
