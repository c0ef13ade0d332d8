// The choice of files: the open and save dialogs, the overwrite question and the two error
// boxes, none of them owned by the main window.
#include "fileconv/choose_file.h"

#include "fileconv/convert_file.h"
#include "platform/cp1252.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace geodatum {

namespace {

// The texts of the boxes, Windows-1252.
constexpr std::string_view CannotOpenText = "IMPOSSÍVEL ABRIR ARQUIVO!"_cp1252;
constexpr std::string_view CannotOpenCaption = "Erro abrindo arquivo"_cp1252;
constexpr std::string_view CannotAccessText = "IMPOSSÍVEL ACESSAR ARQUIVO!"_cp1252;
constexpr std::string_view CannotAccessCaption = "Erro acessando arquivo"_cp1252;
constexpr std::string_view OverwriteText = "Sobreescrever?"_cp1252;
constexpr std::string_view OverwriteCaption = "Arquivo existente"_cp1252;

// Whether the overwrite question applies: something of that name exists and is not a folder.
bool FileExists(const std::string& fileName) {
    // With the error_code overload, a name whose status cannot be read does not throw; its status
    // then counts as not existing, so no overwrite question is asked for it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool ChooseInput(TDialogs& dialogs, TTextFile& file) {
    // Each failed open shows the error box and then the open dialog again, until a file opens or
    // the dialog is cancelled.
    for (;;) {
        const std::optional<std::string> fileName =
            dialogs.ExecuteFileDialog(TFileDialogKind::Open);
        // A cancelled dialog gives up before file is assigned.
        if (!fileName) {
            return false;
        }
        file.AssignFile(*fileName);
        try {
            file.Reset();
            return true;
        } catch (const EInOutError&) {
            dialogs.MessageBoxA(TBoxOwner::None, CannotOpenText, CannotOpenCaption,
                                MB_OK | MB_ICONERROR);
        }
    }
}

bool ChooseOutput(TDialogs& dialogs, TTextFile& file) {
    for (;;) {
        const std::optional<std::string> fileName =
            dialogs.ExecuteFileDialog(TFileDialogKind::Save);
        if (!fileName) {
            return false;
        }
        if (FileExists(*fileName)) {
            const int answer = dialogs.MessageBoxA(TBoxOwner::None, OverwriteText, OverwriteCaption,
                                                   MB_YESNOCANCEL | MB_ICONQUESTION);
            // No lets the user pick another name; Cancel, or any answer other than Yes, gives up
            // with file unassigned.
            if (answer == IDNO) {
                continue;
            }
            if (answer != IDYES) {
                return false;
            }
        }
        file.AssignFile(*fileName);
        try {
            // Rewrite is reached only after a Yes, or when nothing of that name exists as a file.
            file.Rewrite();
            return true;
        } catch (const EInOutError&) {
            dialogs.MessageBoxA(TBoxOwner::None, CannotAccessText, CannotAccessCaption,
                                MB_OK | MB_ICONERROR);
        }
    }
}

} // namespace

bool ChooseFile(TDialogs& dialogs, TTextFile& file, bool ForReading) {
    return ForReading ? ChooseInput(dialogs, file) : ChooseOutput(dialogs, file);
}

void ConvertChosenFiles(TDialogs& dialogs, const TIndexReader& currentIndex) {
    TTextFile input;
    if (!ChooseFile(dialogs, input, true)) {
        return;
    }
    TTextFile output;
    if (!ChooseFile(dialogs, output, false)) {
        // The input is already open from Reset in ChooseInput, and no output was created, so only
        // the input needs closing.
        input.Close();
        return;
    }
    // Reached only with the input opened by Reset and the output by Rewrite.
    ConvertFile(input, output, currentIndex);
}

} // namespace geodatum
