/*
 * Shows a run's stage and progress and lets the user cancel it. A run starts with reset, followed
 * by show_progress and show_waiting_for_service as it goes on. The Cancel button's enabled state
 * doubles as the record that no cancel is pending: both progress methods check it, so late reports
 * cannot overwrite the cancelling text.
 */
#include "window/generating_screen.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "window/fonts.hpp"
#include "window/texts.hpp"

namespace pebble::gui {

GeneratingScreen::GeneratingScreen(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(80, 12, 80, 12);
    layout->addStretch(1);
    auto* title = new QLabel(texts::kGenerating, this);
    title->setFont(open_sans(16));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    stage_ = new QLabel(this);
    stage_->setFont(open_sans(12));
    stage_->setAlignment(Qt::AlignCenter);
    layout->addWidget(stage_);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, kBarSteps);
    layout->addWidget(bar_);
    cancel_ = new QPushButton("Cancel", this);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // One press is enough: the run stops at its next step, which may take a moment.
    // Escape anywhere on the screen is the button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);  // only while the screen is shown
    // Goes through click() so that Escape and the button share one handler. Once a cancel is
    // pending the button is disabled, and further presses do nothing.
    connect(escape, &QShortcut::activated, this, [this] {
        if (cancel_->isEnabled()) cancel_->click();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false);
        stage_->setText("Cancelling...");
        emit cancel_requested();
    });
    reset();
}

// Enabling the button is also what lets progress show again after a cancelled run.
void GeneratingScreen::reset() {
    stage_->setText("");
    bar_->setValue(0);
    cancel_->setEnabled(true);
}

void GeneratingScreen::show_progress(const ProgressReport& report) {
    if (!cancel_->isEnabled()) return;  // "Cancelling..." stays until the run ends
    QString stage =
        QString::fromUtf8(stage_name(report.stage).data(), static_cast<qsizetype>(stage_name(report.stage).size()));
    stage[0] = stage[0].toUpper();
    stage_->setText(stage);
    // A fraction of 0.25 puts the bar at 250 of 1000; a value outside 0 to 1 is held at the nearer
    // end.
    bar_->setValue(static_cast<int>(std::clamp(report.fraction, 0.0, 1.0) * kBarSteps));
}

void GeneratingScreen::show_waiting_for_service() {
    if (!cancel_->isEnabled()) return;
    stage_->setText("Image written; waiting for the online seed service");
    bar_->setValue(kBarSteps);
}

QString GeneratingScreen::stage_text() const { return stage_->text(); }

}  // namespace pebble::gui
