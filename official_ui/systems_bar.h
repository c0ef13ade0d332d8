// The official window's pair of systems: two pickers, their statuses, the swap and the decimals,
// and the operations between the pair made off the GUI thread once typing stops.
#pragma once

#include "official/point_answer.h"
#include "official/proj_context.h"

#include <QFuture>
#include <QGroupBox>
#include <QList>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QSettings;
class QSpinBox;
class QToolButton;

namespace geodatum {

// The answerer made off the GUI thread for a pair of systems, or why none could be made.
struct TAnswererResult {
    std::shared_ptr<TPointAnswerer> Answerer;
    QString Problem;
};

class TSystemsBar final : public QGroupBox {
    Q_OBJECT

public:
    // settings keeps the last pair and the decimals; paths are where PROJ finds its database.
    TSystemsBar(QSettings& settings, TProjPaths paths, QWidget* parent = nullptr);
    // Waits for the operations being made: PROJ's work never outlives the bar.
    ~TSystemsBar() override;

    // Sets up the last pair, or SAD69 to SIRGAS 2000 on a first run, at once (no wait for typing
    // to stop); called once the bar's signals are connected.
    void Start();

    // The operations between the pair, or none while they are prepared or when refused.
    const std::shared_ptr<TPointAnswerer>& Answerer() const noexcept { return m_answerer; }
    // Why there is no answerer: the pair is being prepared, or was refused and why.
    const QString& Problem() const noexcept { return m_problem; }
    // Whether the pair is ready or refused, nothing left to wait for.
    bool Settled() const noexcept { return m_settled; }
    int Decimals() const;
    // The systems as typed, trimmed; a line of the list as its name ("Córrego Alegre 1961").
    QString From() const;
    QString To() const;
    // The bar's widgets in their tab order.
    QList<QWidget*> TabOrder() const;

signals:
    // The pair changed: its answerer is ready, being prepared or refused (Problem says which).
    void PairChanged();
    void DecimalsChanged(int decimals);

private:
    void Build();
    void OnTextChanged();
    void OnSwap();
    // Checks both systems in PROJ's database and asks for the operations between them.
    void Settle();
    void OnAnswererMade(std::uint64_t generation, const TAnswererResult& result);
    void SetRefused(const QString& problem);
    // Checks the text of a picker: the system's name, or why it is refused; false when refused.
    // lookUp looks a code up in PROJ's database; without, a code is only said to be prepared.
    bool CheckSystem(QComboBox* picker, QLabel* status, bool lookUp);

    QSettings& m_settings;
    TProjPaths m_paths;

    QComboBox* m_fromPicker = nullptr;
    QComboBox* m_toPicker = nullptr;
    QLabel* m_fromStatus = nullptr;
    QLabel* m_toStatus = nullptr;
    QToolButton* m_swapButton = nullptr;
    QSpinBox* m_decimalsSpin = nullptr;

    // Typing restarts it; the pair is looked up and made once it runs out.
    QTimer m_typingPause;
    // Counts the changes of the pair: an answerer made for an older pair is dropped.
    std::uint64_t m_generation = 0;
    QFuture<TAnswererResult> m_making;
    std::shared_ptr<TPointAnswerer> m_answerer;
    QString m_problem;
    bool m_settled = false;
    std::optional<TProjContext> m_checkContext; // for systems typed as EPSG codes
};

} // namespace geodatum
