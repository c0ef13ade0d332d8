// The file choice of file mode, driven through scripted dialogs: every box with its owner,
// texts, icon and buttons, every answer, and what ends up on disk.
#include "fileconv/choose_file.h"

#include "fileconv/test_files.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace geodatum {
namespace {

using testing::ReadBytes;
using testing::ScriptedDialogs;

// IMPOSSÍVEL ABRIR ARQUIVO! / IMPOSSÍVEL ACESSAR ARQUIVO!
const std::string CannotOpen = "IMPOSS\xCD"
                               "VEL ABRIR ARQUIVO!";
const std::string CannotAccess = "IMPOSS\xCD"
                                 "VEL ACESSAR ARQUIVO!";
constexpr unsigned OverwriteFlags = MB_YESNOCANCEL | MB_ICONQUESTION;

constexpr std::string_view Record = "-30.5 -51.25 100\r\n";
constexpr std::string_view Converted = "-30.5005 -51.2505 103.397\r\n";
constexpr std::string_view OldContent = "old content\r\n";

class ChooseFileFlow : public testing::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        m_input = Write("in.txt", Record);
    }

    void ExpectCannotOpen() {
        m_dialogs.ExpectBox(TBoxOwner::None, CannotOpen, "Erro abrindo arquivo",
                            MB_OK | MB_ICONERROR);
    }
    void ExpectCannotAccess() {
        m_dialogs.ExpectBox(TBoxOwner::None, CannotAccess, "Erro acessando arquivo",
                            MB_OK | MB_ICONERROR);
    }
    void ExpectOverwrite(int answer) {
        m_dialogs.ExpectBox(TBoxOwner::None, "Sobreescrever?", "Arquivo existente", OverwriteFlags,
                            answer);
    }
    void Run() {
        ConvertChosenFiles(m_dialogs, [] { return 2; });
    }
    // The input is not held: a cooperating opener can create it for writing.
    void ExpectInputReleased() {
        TTextFile file;
        file.AssignFile(m_input);
        EXPECT_NO_THROW(file.Rewrite());
    }

    ScriptedDialogs m_dialogs;
    std::string m_input;
};

TEST_F(ChooseFileFlow, ConvertsIntoANewFile) {
    const std::string output = Path("out.txt");
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input)
        .ExpectFileDialog(TFileDialogKind::Save, output);
    Run();
    EXPECT_EQ(ReadBytes(output), Converted);
    EXPECT_EQ(ReadBytes(m_input), Record);
}

TEST_F(ChooseFileFlow, CancellingTheOpenDialogShowsNothingElse) {
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, std::nullopt);
    Run();
}

TEST_F(ChooseFileFlow, AnInputThatCannotBeOpenedIsAskedAgain) {
    const std::string output = Path("out.txt");
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, Path("missing.txt"));
    ExpectCannotOpen();
    // A folder is not a file.
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, Path(""));
    ExpectCannotOpen();
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input)
        .ExpectFileDialog(TFileDialogKind::Save, output);
    Run();
    EXPECT_EQ(ReadBytes(output), Converted);
}

TEST_F(ChooseFileFlow, CancellingTheSaveDialogReleasesTheInput) {
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input)
        .ExpectFileDialog(TFileDialogKind::Save, std::nullopt);
    Run();
    ExpectInputReleased();
}

TEST_F(ChooseFileFlow, OverwriteQuestionAnswers) {
    struct Case {
        int Answer;
        bool Replaced;
    };
    for (const Case& answer : {Case{IDYES, true}, Case{IDCANCEL, false}}) {
        SCOPED_TRACE(answer.Answer);
        const std::string output = Write("existing.txt", OldContent);
        m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input)
            .ExpectFileDialog(TFileDialogKind::Save, output);
        ExpectOverwrite(answer.Answer);
        Run();
        EXPECT_EQ(ReadBytes(output), answer.Replaced ? Converted : OldContent);
        EXPECT_TRUE(m_dialogs.Done());
        ExpectInputReleased();
    }
}

TEST_F(ChooseFileFlow, NoThenANewName) {
    const std::string existing = Write("existing.txt", OldContent);
    const std::string output = Path("out.txt");
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input)
        .ExpectFileDialog(TFileDialogKind::Save, existing);
    ExpectOverwrite(IDNO);
    m_dialogs.ExpectFileDialog(TFileDialogKind::Save, output);
    Run();
    EXPECT_EQ(ReadBytes(existing), OldContent);
    EXPECT_EQ(ReadBytes(output), Converted);
}

TEST_F(ChooseFileFlow, AnOutputThatCannotBeCreatedIsAskedAgain) {
    const std::string output = Path("out.txt");
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input);
    // A folder counts as no file: no overwrite question, creating it fails.
    std::filesystem::create_directory(Path("folder"));
    m_dialogs.ExpectFileDialog(TFileDialogKind::Save, Path("folder"));
    ExpectCannotAccess();
    m_dialogs.ExpectFileDialog(TFileDialogKind::Save, Path("no-such-folder/out.txt"));
    ExpectCannotAccess();
    // The input itself: shared for reading only, so creating it fails and it stays intact.
    m_dialogs.ExpectFileDialog(TFileDialogKind::Save, m_input);
    ExpectOverwrite(IDYES);
    ExpectCannotAccess();
    m_dialogs.ExpectFileDialog(TFileDialogKind::Save, output);
    Run();
    EXPECT_EQ(ReadBytes(m_input), Record);
    EXPECT_EQ(ReadBytes(output), Converted);
}

// In the window the error of a failed conversion reaches the default error box; the lines
// converted before it stay, and both files are free again.
TEST_F(ChooseFileFlow, AFailedConversionKeepsTheLinesBefore) {
    Write("in.txt", std::string(Record) + "-30 -51,5 0\r\n");
    const std::string output = Path("out.txt");
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input)
        .ExpectFileDialog(TFileDialogKind::Save, output)
        .ExpectErrorBox("Invalid numeric input");
    RunHandler(m_dialogs, [this] { Run(); });
    EXPECT_EQ(ReadBytes(output), Converted);
    ExpectInputReleased();
}

// ChooseFile alone: true with the file open, false with nothing opened.
TEST_F(ChooseFileFlow, ChooseFileReportsWhetherAFileWasOpened) {
    TTextFile file;
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, m_input);
    EXPECT_TRUE(ChooseFile(m_dialogs, file, true));
    EXPECT_TRUE(file.IsOpen());
    file.Close();
    m_dialogs.ExpectFileDialog(TFileDialogKind::Save, std::nullopt);
    EXPECT_FALSE(ChooseFile(m_dialogs, file, false));
    EXPECT_FALSE(file.IsOpen());
}

} // namespace
} // namespace geodatum
