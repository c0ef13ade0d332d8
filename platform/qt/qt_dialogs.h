// The dialogs of the program on Qt Widgets: message boxes, the input box and the file dialogs.
#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace geodatum {

// Windows-1252 text for display.
QString FromCp1252(std::string_view text);

// Moves a window, at its present size, to the centre of the available area of its parent's
// screen (its own screen when it has no parent).
void CentreOnScreen(QWidget& widget);

// Shows a cursor shape over every window of the program while it lives, then the cursor shown
// before, also when an error unwinds past it. Instances nest.
class TOverrideCursor {
public:
    explicit TOverrideCursor(Qt::CursorShape shape);
    ~TOverrideCursor();
    TOverrideCursor(const TOverrideCursor&) = delete;
    TOverrideCursor& operator=(const TOverrideCursor&) = delete;
};

// Every dialog shows the ordinary cursor, even while a busy cursor is in force behind it.
class TQtDialogs : public TDialogs {
public:
    // mainWindow owns the boxes of TBoxOwner::MainWindow and is the parent of the other modal
    // dialogs; it may be given later by SetMainWindow. Without it every box is application modal.
    explicit TQtDialogs(QWidget* mainWindow = nullptr);

    void SetMainWindow(QWidget* mainWindow);

    // A QMessageBox in plain text. MainWindow: modal to the main window; Application: every
    // window blocked; None: not modal, the main window goes on taking input while the box waits
    // in a local event loop. Esc and the close box answer IDCANCEL on Yes/No/Cancel and IDOK on
    // OK alone. Button codes other than MB_YESNOCANCEL show OK alone.
    int MessageBoxA(TBoxOwner owner, std::string_view text, std::string_view caption,
                    unsigned flags) override;

    // Application modal; the edit's text goes back to Windows-1252, characters it lacks as "?".
    std::string InputBox(std::string_view caption, std::string_view prompt,
                         std::string_view defaultText) override;

    // Qt's own widget dialog with the one filter "Todos os arquivos(*.*)" matching every file,
    // no overwrite prompt and no existence check; application modal. It opens in the folder
    // last visited (the working folder at first). A folder's name typed there opens that folder
    // and clears the name. The name is encoded by QFile::encodeName.
    std::optional<std::string> ExecuteFileDialog(TFileDialogKind kind) override;

private:
    QPointer<QWidget> m_mainWindow;
    QString m_lastFolder;
};

} // namespace geodatum
