// The file dialogs and the question about replacing a file, with Qt's own dialogs.
#include "official_ui/file_chooser.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace geodatum {

QString TQtFileChooser::ChooseInput(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(
        parent,
        QCoreApplication::translate("geodatum::TQtFileChooser", "Choose the file to convert"),
        folder,
        QCoreApplication::translate("geodatum::TQtFileChooser",
                                    "Coordinate files (*.csv *.txt *.tsv *.dat);;All files (*)"));
}

QString TQtFileChooser::ChooseOutput(QWidget* parent, const QString& folder) {
    return QFileDialog::getSaveFileName(
        parent,
        QCoreApplication::translate("geodatum::TQtFileChooser", "Choose the converted file"),
        folder,
        QCoreApplication::translate("geodatum::TQtFileChooser",
                                    "Coordinate files (*.csv *.txt *.tsv *.dat);;All "
                                    "files (*)"),
        nullptr, QFileDialog::DontConfirmOverwrite);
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
