// The Qt dialogs: QMessageBox for MessageBoxA, a small QDialog for the input box, QFileDialog.
#include "platform/qt/qt_dialogs.h"

#include "platform/cp1252.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace geodatum {

namespace {

// The text of the file dialogs' one filter, as the user sees it.
constexpr std::string_view FileFilterLabel = "Todos os arquivos(*.*)"_cp1252;

// The longest text the input box's edit takes.
constexpr int InputBoxMaxLength = 255;

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int IdOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

// Qt's widget file dialog. A folder's name typed and confirmed opens that folder, as in Qt's
// own dialog; the name field is then cleared, as the platform's dialog clears it.
class TFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        const bool folder = !chosen.isEmpty() && QFileInfo(chosen.front()).isDir();
        QFileDialog::accept();
        if (folder && isVisible()) {
            ClearName();
        }
    }

private:
    void ClearName() {
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = findChild<QListView*>(QStringLiteral("listView"));
        if (name == nullptr || list == nullptr) {
            return;
        }
        name->clear();
        // An empty name makes the dialog select the opened folder's own entry, which would
        // then be taken for the next name typed while the name field lacks the focus.
        list->selectionModel()->clear();
    }
};

// While a dialog shows, the ordinary cursor, when another one is in force for the program.
class TDialogCursor {
public:
    TDialogCursor() {
        if (m_busy) {
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        }
    }
    ~TDialogCursor() {
        if (m_busy) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    TDialogCursor(const TDialogCursor&) = delete;
    TDialogCursor& operator=(const TDialogCursor&) = delete;

private:
    bool m_busy = QGuiApplication::overrideCursor() != nullptr;
};

// Centres a dialog at its natural size.
void CentreDialogOnScreen(QWidget& dialog) {
    // Polished now, the dialog has the size it will show with.
    dialog.ensurePolished();
    dialog.adjustSize();
    CentreOnScreen(dialog);
}

} // namespace

QString FromCp1252(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

void CentreOnScreen(QWidget& widget) {
    QScreen* screen =
        widget.parentWidget() != nullptr ? widget.parentWidget()->screen() : widget.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    QRect frame = widget.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    widget.move(frame.topLeft());
}

TOverrideCursor::TOverrideCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(shape);
}

TOverrideCursor::~TOverrideCursor() {
    QGuiApplication::restoreOverrideCursor();
}

TQtDialogs::TQtDialogs(QWidget* mainWindow) : m_mainWindow(mainWindow) {}

void TQtDialogs::SetMainWindow(QWidget* mainWindow) {
    m_mainWindow = mainWindow;
}

int TQtDialogs::MessageBoxA(TBoxOwner owner, std::string_view text, std::string_view caption,
                            unsigned flags) {
    const TDialogCursor cursor;
    // An owner-less box is a window of its own; the others stay above the main window.
    QWidget* parent = owner == TBoxOwner::None ? nullptr : m_mainWindow.data();
    QMessageBox box(parent);
    box.setIcon(IconOf(flags));
    box.setWindowTitle(FromCp1252(caption));
    // Plain text: the texts are the program's own, and a "<" in them is a character.
    box.setTextFormat(Qt::PlainText);
    box.setText(FromCp1252(text));

    const bool yesNoCancel = (flags & MB_TYPEMASK) == MB_YESNOCANCEL;
    const QMessageBox::StandardButton escape = yesNoCancel ? QMessageBox::Cancel : QMessageBox::Ok;
    if (yesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    box.setEscapeButton(escape);

    if (owner == TBoxOwner::None) {
        box.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
        box.show();
        loop.exec();
        // When the application is told to quit, the loop ends with no button clicked and
        // the box answers as by Esc.
    } else {
        const bool ownedByMainWindow = owner == TBoxOwner::MainWindow && parent != nullptr;
        box.setWindowModality(ownedByMainWindow ? Qt::WindowModal : Qt::ApplicationModal);
        box.exec();
    }
    QAbstractButton* clicked = box.clickedButton();
    return IdOf(clicked != nullptr ? box.standardButton(clicked) : escape);
}

std::string TQtDialogs::InputBox(std::string_view caption, std::string_view prompt,
                                 std::string_view defaultText) {
    const TDialogCursor cursor;
    QDialog dialog(m_mainWindow.data());
    dialog.setWindowTitle(FromCp1252(caption));
    dialog.setWindowModality(Qt::ApplicationModal);
    // No "?" button beside the close box: the box has no help.
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setText(FromCp1252(prompt));
    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(InputBoxMaxLength);
    edit->setText(FromCp1252(defaultText));
    edit->selectAll();
    label->setBuddy(edit);

    // Standard buttons for the style's look, with English texts whatever the system's
    // language, as the platform's own input box has.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Room for about 40 characters, whatever the prompt's length.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    layout->activate();

    CentreDialogOnScreen(dialog);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return std::string(defaultText);
    }
    return Utf8ToCp1252(edit->text().toStdString());
}

std::optional<std::string> TQtDialogs::ExecuteFileDialog(TFileDialogKind kind) {
    const TDialogCursor cursor;
    TFileDialog dialog(m_mainWindow.data());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The shown label keeps "(*.*)" as the user knows it, while the pattern matched is "*": on
    // this system "*.*" would hide every file without a dot in its name.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(FromCp1252(FileFilterLabel) + QStringLiteral(" (*)"));
    // AnyFile for both: the caller, not the dialog, finds out whether a file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(kind == TFileDialogKind::Open ? QFileDialog::AcceptOpen
                                                       : QFileDialog::AcceptSave);
    dialog.setSizeGripEnabled(true);
    if (!m_lastFolder.isEmpty()) {
        dialog.setDirectory(m_lastFolder);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_lastFolder = dialog.directory().absolutePath();
    const QStringList chosen = dialog.selectedFiles();
    if (!accepted || chosen.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(chosen.front()).toStdString();
}

} // namespace geodatum
