// The questions the official window asks through dialogs (which file to read, where to write,
// whether to replace a file), behind a seam that tests answer with a script.
#pragma once

#include <QString>

class QWidget;

namespace geodatum {

class TFileChooser {
public:
    virtual ~TFileChooser() = default;
    // The file to convert, or an empty text when the user cancels.
    virtual QString ChooseInput(QWidget* parent, const QString& folder) = 0;
    // Where to write the converted file, or an empty text when the user cancels. The dialog does
    // not ask about replacing a file: the window asks with ConfirmReplace before converting.
    virtual QString ChooseOutput(QWidget* parent, const QString& folder) = 0;
    // Whether to replace the existing file.
    virtual bool ConfirmReplace(QWidget* parent, const QString& file) = 0;
};

// The desktop's own file dialogs and message box.
class TQtFileChooser final : public TFileChooser {
public:
    QString ChooseInput(QWidget* parent, const QString& folder) override;
    QString ChooseOutput(QWidget* parent, const QString& folder) override;
    bool ConfirmReplace(QWidget* parent, const QString& file) override;
};

} // namespace geodatum
