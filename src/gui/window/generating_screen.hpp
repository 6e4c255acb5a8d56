#pragma once

#include <QWidget>

#include "run/run_progress.hpp"

class QLabel;
class QProgressBar;
class QPushButton;

namespace pebble::gui {

// The screen while a run goes on: what it is doing, how far it is, and a way to stop it.
class GeneratingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarSteps = 1000;

    explicit GeneratingScreen(QWidget* parent = nullptr);

    // A new run: the bar empty, the button ready.
    void reset();
    void show_progress(const ProgressReport& report);
    // The image is written; only the online seed service's answer is awaited.
    void show_waiting_for_service();

    QString stage_text() const;
    QProgressBar* progress_bar() const { return bar_; }
    QPushButton* cancel_button() const { return cancel_; }

signals:
    void cancel_requested();

private:
    QLabel* stage_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace pebble::gui
