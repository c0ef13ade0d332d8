// Shared by the tests of the official window: a window over the build tree's grids with its
// settings in a scratch file, a scripted file chooser, and the batch command run on a file.
#pragma once

#include "official/official_test_support.h"
#include "official_ui/file_chooser.h"
#include "official_ui/official_translation.h"
#include "official_ui/official_window.h"
#include "official_window/window_test_files.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace geodatum::testing {

// Answers the window's questions from a script; a question not scripted fails the test, and so
// does a script not used up.
class ScriptedChooser final : public TFileChooser {
public:
    ~ScriptedChooser() override {
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted answers not used";
    }
    void Expect(std::string kind, QString answer) {
        m_answers.push_back({std::move(kind), std::move(answer)});
    }
    QString ChooseInput(QWidget*, const QString&) override { return Next("input"); }
    QString ChooseOutput(QWidget*, const QString&) override { return Next("output"); }
    bool ConfirmReplace(QWidget*, const QString& file) override {
        m_replaceAsked = file;
        return Next("replace") == QStringLiteral("yes");
    }
    const QString& ReplaceAsked() const { return m_replaceAsked; }

private:
    QString Next(const std::string& kind) {
        if (m_answers.empty() || m_answers.front().first != kind) {
            ADD_FAILURE() << "unexpected question: " << kind;
            return {};
        }
        QString answer = m_answers.front().second;
        m_answers.pop_front();
        return answer;
    }
    std::deque<std::pair<std::string, QString>> m_answers;
    QString m_replaceAsked;
};

class OfficialWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_settingsFolder.isValid());
        m_settings = std::make_unique<QSettings>(m_settingsFolder.filePath("settings.ini"),
                                                 QSettings::IniFormat);
    }

    // A window as the program makes it, once its operations are ready; layers gives the module of
    // GIS layers (the program's loader finds none beside a test).
    std::unique_ptr<TOfficialWindow> OpenWindow(TLayersModuleSource layers = LayersModule) {
        auto window = std::make_unique<TOfficialWindow>(*m_settings, m_chooser, BuildTreePaths(),
                                                        std::move(layers));
        WaitForSystems(*window);
        return window;
    }

    static void WaitForSystems(TOfficialWindow& window) {
        QSignalSpy settled(&window, &TOfficialWindow::SystemsSettled);
        if (!window.SystemsReady()) {
            EXPECT_TRUE(settled.wait(20'000)) << "the operations were never made";
        }
    }

    template <class T> static T* Child(TOfficialWindow& window, const char* name) {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The window's words as the program installs them (English's plural forms included).
    TOfficialTranslation m_translation{QLocale::system()};
    QTemporaryDir m_settingsFolder;
    std::unique_ptr<QSettings> m_settings;
    ScriptedChooser m_chooser;
};

// Clicks Convert and waits for the end of the conversion it started. One that started keeps the
// button disabled until its end is handled; one refused at once may be over already with its end
// still to be delivered, so the wait is on the end's signal, never on the conversion running.
inline void Convert(TOfficialWindow& window) {
    QSignalSpy finished(&window, &TOfficialWindow::ConversionFinished);
    auto* button = window.findChild<QPushButton*>(QStringLiteral("convert"));
    const bool couldStart = button->isEnabled();
    QTest::mouseClick(button, Qt::LeftButton);
    if (couldStart && !button->isEnabled() && finished.isEmpty()) {
        EXPECT_TRUE(finished.wait(40'000)) << "the conversion never ended";
    }
}

// A summary with its seconds, which vary from run to run, as "_".
inline QString WithoutSeconds(QString summary) {
    return summary.replace(QRegularExpression(QStringLiteral(" in [0-9.,]+ s\\.")),
                           QStringLiteral(" in _ s."));
}

inline QString Summary(TOfficialWindow& window) {
    return window.findChild<QPlainTextEdit*>(QStringLiteral("summary"))->toPlainText();
}

// geodatum-convert ARGUMENTS on a file holding `input`; what it wrote.
inline std::string CommandOutput(const std::string& arguments, const std::string& input) {
    QTemporaryDir folder;
    const std::filesystem::path path(folder.path().toStdString());
    WriteFile(path / "in.txt", input);
    RunConvert(arguments + " " + (path / "in.txt").string() + " " + (path / "out.txt").string());
    return ReadFile(path / "out.txt");
}

} // namespace geodatum::testing
