// The unit datum: the program's only window, TForm1, with its menu, the list of transformations
// and the help panel. Its handlers keep the working mode, show the help and About boxes, end the
// program and hand a picked transformation to the mode in force.
#pragma once

#include "platform/cp1252.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QMenu;

namespace geodatum {

class TLabel;
class TOwnerDrawComboBox;
class TPanel;

// The texts of the window, Windows-1252.
inline constexpr std::string_view FormCaption = "Transformação entre Sistemas Geodésicos"_cp1252;
inline constexpr std::string_view Label1Caption = "Menu Principal"_cp1252;
inline constexpr std::string_view ComboBox1Tip = "Escolha uma opção"_cp1252;
inline constexpr std::string_view Opes1Caption = "Opções"_cp1252;
inline constexpr std::string_view Arquivo1Caption = "Arquivo"_cp1252;
inline constexpr std::string_view Manual1Caption = "Manual"_cp1252;
inline constexpr std::string_view Sair1Caption = "Sair"_cp1252;
inline constexpr std::string_view Sobre1Caption = "Ajuda"_cp1252;
inline constexpr std::string_view Sobre2Caption = "Sobre"_cp1252;
inline constexpr std::string_view HelpText = "Escolha antes uma opção de trabalho em Opções"_cp1252;
inline constexpr std::string_view HelpCaption = "Ajuda"_cp1252;
inline constexpr std::string_view AboutCaption = "Sobre"_cp1252;

// The lines of the About text, Windows-1252.
inline constexpr std::string_view AboutTitleLine =
    "Transformação entre Sistemas Geodésicos de Referência"_cp1252;
inline constexpr std::string_view AboutCourseLine =
    "Trabalho de Conclusão do Curso Eng. Cart. - ZOLVEK"_cp1252;
inline constexpr std::string_view AboutAuthorLine = "Por: Brenquil"_cp1252;
inline constexpr std::string_view AboutDegreeLine =
    "Acadêmico de Engenharia Cartográfica - ZOLVEK"_cp1252;
inline constexpr std::string_view AboutContactLine = "E-mail: suporte@example.org"_cp1252;

// Number of blanks before the line a menu item's hint holds.
inline constexpr std::size_t HintIndent = 49;

// The hints of the menu items, Windows-1252: HintIndent blanks followed by a line of the About
// text. Sobre2's hint holds no line of its own; it is the working buffer of the About text.
struct TMenuHints {
    std::string Opes1;
    std::string Arquivo1;
    std::string Manual1;
    std::string Sair1;
    std::string Sobre1;
    std::string Sobre2;
};

// The line a hint holds: the hint from its 50th character on (empty for a shorter hint).
std::string_view HintLine(std::string_view hint) noexcept;

class TForm1 : public QMainWindow {
public:
    // dialogs shows every box of the handlers; quit tells the application to end (Sair1Click).
    explicit TForm1(TDialogs& dialogs, std::function<void()> quit = &QCoreApplication::quit);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The handlers. Each runs inside the handler boundary: an error escaping it is shown by the
    // default error box and the window goes on.
    void FormActivate();
    void Arquivo1Click();
    void Manual1Click();
    void Sair1Click();
    void Panel1Click();
    void Sobre2Click();
    void ComboBox1Change();

    const TMenuHints& Hints() const noexcept { return m_hints; }
    // Whether FormActivate has run (it runs at the first activation only).
    bool Activated() const noexcept { return m_activated; }

    // The components, under the names the window gives them. ClientArea is the area below the
    // menu bar, 313 x 153; Panel1 and ComboBox1 are its children.
    QWidget* ClientArea;
    TPanel* Panel1;
    TLabel* Label1;
    TOwnerDrawComboBox* ComboBox1;
    QMenu* Opes1;
    QAction* Arquivo1;
    QAction* Manual1;
    QAction* Sair1;
    QMenu* Sobre1;
    QAction* Sobre2;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildClientArea();
    void BuildMenu();

    TDialogs& m_dialogs;
    std::function<void()> m_quit;
    TMenuHints m_hints;
    bool m_activated = false;
    bool m_shown = false;
};

} // namespace geodatum
