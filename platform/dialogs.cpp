// The dialog helpers that need no toolkit: the application title and the default error box.
#include "platform/dialogs.h"

namespace geodatum {

namespace {

// The program file's name, set once at start-up; the title is derived from it.
std::string& ProgramFileName() {
    static std::string name = "geodatum";
    return name;
}

} // namespace

void SetProgramFileName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    ProgramFileName() =
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ApplicationTitle() {
    const std::string& fileName = ProgramFileName();
    std::string title = fileName.substr(0, fileName.find('.'));
    // Only A to Z change: the title is Windows-1252 text, whatever the process locale.
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

std::string DefaultErrorText(std::string_view message) {
    std::string text(message);
    if (!text.empty() &&
        static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

void ShowDefaultErrorBox(TDialogs& dialogs, std::string_view message) {
    dialogs.MessageBoxA(TBoxOwner::Application, DefaultErrorText(message), ApplicationTitle(),
                        MB_OK | MB_ICONERROR);
}

} // namespace geodatum
