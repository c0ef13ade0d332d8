// The dialog helpers that need no toolkit: the application title and the default error box.
#include "platform/dialogs.h"

#include <cctype>

namespace geodatum {

namespace {

// The program file's name; the title is derived from it as the class library derives it.
constexpr std::string_view ProgramFileName = "geodatum";

} // namespace

std::string ApplicationTitle() {
    std::string title(ProgramFileName.substr(0, ProgramFileName.find('.')));
    for (std::size_t i = 1; i < title.size(); ++i) {
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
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
