// A TDialogs that plays a script: each dialog the code under test shows must be the next one
// expected, with the same texts, and gets the scripted answer. A script not used up fails the
// test when the object is destroyed.
#pragma once

#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace geodatum::testing {

// One scripted message box: the owner, texts and flags the code under test must pass to
// MessageBoxA, and the button code returned to it.
struct ExpectedBox {
    TBoxOwner Owner;
    std::string Text;
    std::string Caption;
    unsigned Flags;
    int Answer;
};

// One scripted input box. DefaultText is compared with the default the caller passes, and Answer
// is returned as the text the user typed.
struct ExpectedInput {
    std::string Caption;
    std::string Prompt;
    std::string DefaultText;
    std::string Answer;
};

// One scripted file dialog. Answer is the chosen path, and std::nullopt stands for a cancelled
// dialog; ExecuteFileDialog returns it as given.
struct ExpectedFileDialog {
    TFileDialogKind Kind;
    std::optional<std::string> Answer;
};

// The script is a first-in first-out queue of steps. Each TDialogs override takes the front step
// through Next, checks the dialog kind and texts with non-fatal gtest expectations, and returns
// the step's answer. The Expect builders return *this, so steps chain in the order the dialogs
// must appear.
class ScriptedDialogs : public TDialogs {
public:
    using Action = std::function<void()>;

    ScriptedDialogs() = default;
    // Not copyable: each object owns one script and checks it once, when it is destroyed.
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
    ~ScriptedDialogs() override {
        // Steps left over are reported as one failure with their count; with two steps unused it
        // reads "2 scripted dialog(s) never shown".
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " scripted dialog(s) never shown";
    }

    // Texts are Windows-1252. onShow runs while the dialog "shows", before it answers.
    ScriptedDialogs& ExpectBox(TBoxOwner owner, std::string text, std::string caption,
                               unsigned flags, int answer = IDOK, Action onShow = {}) {
        // Appended at the back, so the order of the Expect calls is the order in which the dialogs
        // must show.
        m_steps.push_back({ExpectedBox{owner, std::move(text), std::move(caption), flags, answer},
                           std::move(onShow)});
        return *this;
    }

    ScriptedDialogs& ExpectInput(std::string caption, std::string prompt, std::string answer,
                                 Action onShow = {}) {
        // The default text is always expected to be a single blank. A caller that passes any other
        // default fails the comparison in InputBox.
        m_steps.push_back(
            {ExpectedInput{std::move(caption), std::move(prompt), " ", std::move(answer)},
             std::move(onShow)});
        return *this;
    }

    ScriptedDialogs& ExpectFileDialog(TFileDialogKind kind, std::optional<std::string> answer,
                                      Action onShow = {}) {
        m_steps.push_back({ExpectedFileDialog{kind, std::move(answer)}, std::move(onShow)});
        return *this;
    }

    // The default error box for an error message.
    ScriptedDialogs& ExpectErrorBox(std::string_view message) {
        // Fixed owner, caption and flags: the application owns the box, the caption is
        // ApplicationTitle(), and only the text depends on the message.
        return ExpectBox(TBoxOwner::Application, DefaultErrorText(message), ApplicationTitle(),
                         MB_OK | MB_ICONERROR);
    }

    // Also true after a dialog of the wrong kind, because Next clears the script then.
    bool Done() const { return m_steps.empty(); }

    int MessageBoxA(TBoxOwner owner, std::string_view text, std::string_view caption,
                    unsigned flags) override {
        auto step = Next<ExpectedBox>("message box \"" + std::string(text) + "\"");
        if (!step) {
            // With no usable step the box answers IDCANCEL. The code under test takes its cancel
            // path and the test goes on, with the failure already recorded by Next.
            return IDCANCEL;
        }
        EXPECT_EQ(step->Text, text);
        EXPECT_EQ(step->Caption, caption);
        // Each field is checked on its own, so every mismatch is reported. Flags and owner name
        // the box text, since their printed values alone don't say which box failed.
        EXPECT_EQ(step->Flags, flags) << "for the box \"" << text << "\"";
        EXPECT_EQ(step->Owner, owner) << "for the box \"" << text << "\"";
        return step->Answer;
    }

    std::string InputBox(std::string_view caption, std::string_view prompt,
                         std::string_view defaultText) override {
        auto step = Next<ExpectedInput>("input box \"" + std::string(prompt) + "\"");
        if (!step) {
            // With no usable step the input box behaves as if the user accepted the default text.
            return std::string(defaultText);
        }
        EXPECT_EQ(step->Caption, caption);
        EXPECT_EQ(step->Prompt, prompt);
        EXPECT_EQ(step->DefaultText, defaultText);
        return step->Answer;
    }

    std::optional<std::string> ExecuteFileDialog(TFileDialogKind kind) override {
        auto step = Next<ExpectedFileDialog>("file dialog");
        if (!step) {
            // No usable step reads as a cancelled dialog.
            return std::nullopt;
        }
        EXPECT_EQ(step->Kind, kind);
        return step->Answer;
    }

private:
    using StepValue = std::variant<ExpectedBox, ExpectedInput, ExpectedFileDialog>;
    // An expected dialog together with the action that runs while it shows.
    struct Step {
        StepValue Value;
        Action OnShow;
    };

    // Takes the front step for a dialog of kind T. An empty script adds a failure and returns
    // nullopt. A step of another kind adds a failure and clears the rest of the script, so later
    // dialogs fail only as "script used up" and the destructor reports nothing more. OnShow runs
    // after the kind check, before the caller compares texts and answers. An exception thrown by
    // OnShow leaves the override and reaches the code under test.
    template <typename T> std::optional<T> Next(const std::string& shown) {
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected " << shown << ": the script is used up";
            return std::nullopt;
        }
        // The step is removed before OnShow runs, so an action that throws or adds steps sees the
        // script without it.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        if (!std::holds_alternative<T>(step.Value)) {
            ADD_FAILURE() << "unexpected " << shown << ": the script expected another dialog";
            m_steps.clear();
            return std::nullopt;
        }
        if (step.OnShow) {
            step.OnShow();
        }
        return std::get<T>(std::move(step.Value));
    }

    std::deque<Step> m_steps;
};

} // namespace geodatum::testing
