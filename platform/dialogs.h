// The dialogs the program shows, behind one seam: the window's logic calls TDialogs, the real
// program passes the Qt implementation and tests pass scripted answers.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace geodatum {

// Flag word of MessageBoxA: buttons in the low bits, icon in the next four.
inline constexpr unsigned MB_OK = 0x00000000;
inline constexpr unsigned MB_YESNOCANCEL = 0x00000003;
inline constexpr unsigned MB_ICONERROR = 0x00000010;
inline constexpr unsigned MB_ICONQUESTION = 0x00000020;
inline constexpr unsigned MB_ICONWARNING = 0x00000030;
inline constexpr unsigned MB_ICONINFORMATION = 0x00000040;
inline constexpr unsigned MB_TYPEMASK = 0x0000000F;
inline constexpr unsigned MB_ICONMASK = 0x000000F0;

// Buttons pressed, as MessageBoxA returns them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Who owns a message box: the main window (modal to it), nobody (the main window stays usable)
// or the application (every window of the program disabled).
enum class TBoxOwner { MainWindow, None, Application };

enum class TFileDialogKind { Open, Save };

// Reads the transformation index (the selection of the list, -1 when none) at the moment a
// conversion needs it.
using TIndexReader = std::function<int()>;

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // A message box; text and caption are Windows-1252, lines split by line feeds. Returns the
    // button pressed (IDOK, IDYES, IDNO, IDCANCEL).
    virtual int MessageBoxA(TBoxOwner owner, std::string_view text, std::string_view caption,
                            unsigned flags) = 0;

    // The modal input box, centred on the screen: caption, prompt, an edit of at most 255
    // characters starting with defaultText selected. Returns the text on OK, defaultText on
    // Cancel. All texts Windows-1252.
    virtual std::string InputBox(std::string_view caption, std::string_view prompt,
                                 std::string_view defaultText) = 0;

    // The open or save dialog with the file name cleared: the chosen file's name (bytes, as the
    // system takes them), or std::nullopt when the user cancelled. Every window of the program
    // is disabled while it shows.
    virtual std::optional<std::string> ExecuteFileDialog(TFileDialogKind kind) = 0;
};

// The application's title: the program file's name up to its first ".", every character after
// the first in lower case ("geodatum"; "GeoDatum.bin" gives "Geodatum").
std::string ApplicationTitle();

// Sets the program file's name (Windows-1252) from its path; until then it is "geodatum".
void SetProgramFileName(std::string_view path);

// The text of the default error box for an error message: a full stop is appended when the last
// character sorts after ".".
std::string DefaultErrorText(std::string_view message);

// Shows the default error box: the message as DefaultErrorText gives it, the application title
// as caption, error icon, OK, owned by the application.
void ShowDefaultErrorBox(TDialogs& dialogs, std::string_view message);

// Runs one event handler; an error escaping it is shown by the default error box and the
// program goes on. Nothing escapes to the caller.
template <typename Handler> void RunHandler(TDialogs& dialogs, Handler&& handler) noexcept {
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowDefaultErrorBox(dialogs, error.what());
        }
    } catch (...) {
        // Reached when the error box itself failed, or when something that is not a
        // std::exception escaped the handler (nothing of the program throws one); neither may
        // cross the event loop, and there is no message to show.
    }
}

} // namespace geodatum
