#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "model/failure_text.hpp"
#include "model/generation_job.hpp"
#include "online/online_service.hpp"
#include "util/random.hpp"
#include "window/window_files.hpp"

class QLabel;
class QStackedLayout;

namespace pebble::gui {

class GeneratingScreen;
class MainScreen;
class Prompts;
class ResultScreen;

// The program's window: the main screen, the generating screen and the result screen, one at a
// time. A run goes on a worker thread; the window polls it and never waits.
class PebblestormWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    // `random` draws the result screen's words now and the random seeds later.
    PebblestormWindow(WindowFiles files, Prompts& prompts, Random random, QWidget* parent = nullptr);
    // Taken down without being closed, the screens' last signals (a field losing focus) must not
    // reach the options, which are gone by then.
    ~PebblestormWindow() override { disconnect(main_screen_, nullptr, this, nullptr); }

    // The Randomize button.
    void start_randomizer();
    void generate_again();
    // The button of the main screen's kit line: makes the missing kit files from the ISO Path.
    void make_kit();

    MainScreen& main_screen() const { return *main_screen_; }
    ResultScreen& result_screen() const { return *result_screen_; }
    QWidget* generating_screen() const;
    GeneratingScreen& generating() const { return *generating_screen_; }
    QWidget* current_screen() const;
    // The seed of the last run started, as used in the file name.
    const QString& last_seed() const { return seed_; }
    // How long a run waits for the online seed service before it gives up on the share link.
    void set_online_time_limit(int milliseconds) { online_time_limit_ms_ = milliseconds; }

private:
    void check_thread_status();
    void kit_made(const std::optional<Refusal>& failure, const std::vector<std::string>& lines);
    // Tells the main screen which kit files are missing and what the kit cannot do.
    void refresh_kit();
    // The first ticked flag the game kit cannot run, named with the reason, or nothing.
    std::optional<QString> kit_refusal_of(const std::string& commands) const;
    void on_online_finished();
    // Drops the online request still waiting, with the reason the result screen gives.
    void give_up_online(const QString& reason);
    void cancel_run();
    void show_screen(QWidget* screen);
    void show_drawn_seed();
    void back_to_main_screen();
    // Why the run cannot start, or nothing.
    std::optional<QString> refusal(const QString& seed) const;
    // Why the run may not write `output` (the source itself, a folder, a link), or nothing.
    std::optional<QString> output_refusal(const std::filesystem::path& output) const;
    // The output folder exists, or the user had it made.
    bool output_folder_ready();
    // Saves the remembered choices to the options file; false, after saying why, when it cannot.
    bool remember_choices(bool starting);

    Options options_;
    Prompts& prompts_;
    Random random_;
    OnlineService online_service_;
    MainScreen* main_screen_;
    GeneratingScreen* generating_screen_;
    ResultScreen* result_screen_;
    QStackedLayout* screens_;
    QTimer poll_;
    QString seed_;
    bool seed_drawn_ = false;         // the seed field shows a seed the window drew
    std::vector<TickedFlag> ticked_;  // the running seed's flags, to name the one that fails
    bool save_failure_shown_ = false;
    std::unique_ptr<GenerationJob> job_;
    bool making_kit_ = false;                     // the job makes the game kit rather than an image
    QPointer<OnlineSeedRequest> online_request_;  // set while the share link is awaited
    int online_time_limit_ms_ = OnlineSeedRequest::kTimeLimitMs;
};

}  // namespace pebble::gui
