#include "window/pebblestorm_window.hpp"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QDir>
#include <filesystem>
#include <iterator>

#include "model/failure_text.hpp"
#include "model/output_name.hpp"
#include "model/random_seed.hpp"
#include "report/seed_hash.hpp"
#include "util/error.hpp"
#include "window/fonts.hpp"
#include "window/generating_screen.hpp"
#include "window/main_screen.hpp"
#include "window/prompts.hpp"
#include "window/result_screen.hpp"
#include "window/texts.hpp"

namespace pebble::gui {

namespace {

template <std::size_t N>
QString choose(const char* const (&words)[N], Random& random) {
    return words[random.choose_index(N)];
}

}  // namespace

PebblestormWindow::PebblestormWindow(WindowFiles files, Prompts& prompts, Random random, QWidget* parent)
    : QWidget(parent),
      options_(std::move(files.options)),
      prompts_(prompts),
      random_(std::move(random)),
      online_service_(QString::fromStdString(options_.online_service())) {
    setWindowTitle(texts::kWindowTitle);
    setWindowIcon(QIcon(kLogoIcon));
    setFixedSize(800, 600);

    const MainScreenStart start{options_.iso_path(), options_.output_path(), options_.show_commands(),
                                options_.online_seed(), options_.log(), options_.report()};
    main_screen_ = new MainScreen(std::move(files.catalogues), start, online_service_, kCustomCatalogueFile, prompts_, this);
    generating_screen_ = new GeneratingScreen(this);
    const QString affirmation = choose(texts::kAffirmations, random_);
    const QString treat = choose(texts::kTreats, random_);
    result_screen_ = new ResultScreen(affirmation, treat, options_, this);

    screens_ = new QStackedLayout(this);
    screens_->addWidget(main_screen_);
    screens_->addWidget(generating_screen_);
    screens_->addWidget(result_screen_);
    show_screen(main_screen_);

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &PebblestormWindow::check_thread_status);
    connect(main_screen_, &MainScreen::randomize_requested, this, &PebblestormWindow::start_randomizer);
    connect(result_screen_, &ResultScreen::generate_again, this, &PebblestormWindow::generate_again);
    connect(result_screen_, &ResultScreen::folder_not_opened, this, [this](const QString& folder) {
        prompts_.show_error(this, "Open Folder",
                            "No file manager could open the folder. Your seed is in:\n" + QDir(folder).absolutePath());
    });
    connect(generating_screen_, &GeneratingScreen::cancel_requested, this, &PebblestormWindow::cancel_run);
}

QWidget* PebblestormWindow::generating_screen() const { return generating_screen_; }

QWidget* PebblestormWindow::current_screen() const { return screens_->currentWidget(); }

void PebblestormWindow::show_screen(QWidget* screen) { screens_->setCurrentWidget(screen); }

std::optional<QString> PebblestormWindow::refusal(const QString& seed) const {
    if (main_screen_->iso_path().isEmpty()) return "Choose the ISO to randomize first.";
    if (main_screen_->output_folder().isEmpty()) return "Choose an output folder first.";
    if (const auto problem = seed_file_name_problem(seed.toStdString())) return QString::fromStdString(*problem);
    if (const auto problem = seed_length_problem(main_screen_->output_folder().toStdString(), seed.toStdString(),
                                                 main_screen_->log(), main_screen_->report())) {
        return QString::fromStdString(*problem);
    }
    return std::nullopt;
}

void PebblestormWindow::start_randomizer() {
    if (job_) return;  // one run at a time
    const std::string commands = main_screen_->command_string();
    seed_ = main_screen_->seed();
    if (const auto problem = refusal(seed_)) {
        prompts_.show_error(this, "Invalid", *problem);
        return;
    }
    const bool drawn = seed_.isEmpty();
    if (drawn) seed_ = QString::fromStdString(generate_random_alphanumeric(kRandomSeedLength, random_));
    const std::string output = output_image_path(main_screen_->output_folder().toStdString(), seed_.toStdString());
    std::error_code unreadable;
    if (std::filesystem::exists(output, unreadable) &&
        !prompts_.confirm(this, "Replace", "\"" + QString::fromStdString(output) + "\" already exists. Replace it?",
                          "Replace")) {
        return;
    }

    options_.set_iso_path(main_screen_->iso_path().toStdString());
    options_.set_output_path(main_screen_->output_folder().toStdString());
    options_.set_online_seed(main_screen_->online_seed());
    options_.set_show_commands(main_screen_->show_commands());
    options_.set_log(main_screen_->log());
    options_.set_report(main_screen_->report());
    try {
        options_.write(kOptionsFile);
    } catch (const Error& error) {
        prompts_.show_error(this, "Error", error.what());
        return;
    }

    if (drawn) show_drawn_seed();

    GenerationRequest request;
    request.commands = commands;
    request.source = main_screen_->iso_path().toStdString();
    request.output = output;
    request.seed = seed_.toStdString();
    request.log = main_screen_->log();
    request.report = main_screen_->report();
    request.flagset = main_screen_->flagset_text().toStdString();
    job_ = std::make_unique<GenerationJob>(std::move(request));

    generating_screen_->reset();
    show_screen(generating_screen_);
    const bool online = main_screen_->online_seed();
    result_screen_->prepare(main_screen_->output_folder(), main_screen_->flagset_text(), online);
    result_screen_->set_seed(seed_);
    ticked_ = main_screen_->ticked_flags();
    result_screen_->set_seed_hash(QString::fromStdString(seed_hash(seed_.toStdString(), commands)));
    if (online) {
        online_request_ = new OnlineSeedRequest(online_service_, seed_, QString::fromStdString(commands), this);
        connect(online_request_, &OnlineSeedRequest::finished, this, &PebblestormWindow::on_online_finished);
    }
    poll_.start();
}

void PebblestormWindow::on_online_finished() {
    if (online_request_->outcome() == OnlineSeedRequest::Outcome::link) {
        result_screen_->set_share_link(online_request_->link());
    } else if (online_request_->outcome() == OnlineSeedRequest::Outcome::failure) {
        prompts_.show_error(this, "Network Error", texts::kNetworkError);
    }
}

void PebblestormWindow::cancel_run() {
    if (job_) job_->cancel();
}

void PebblestormWindow::check_thread_status() {
    generating_screen_->show_progress(job_->progress());
    if (!job_->finished()) return;
    if (online_request_ && online_request_->outcome() == OnlineSeedRequest::Outcome::running) return;
    poll_.stop();
    const std::optional<std::string> failure = job_->failure();
    const bool cancelled = job_->cancelled();
    job_.reset();
    if (online_request_) online_request_->deleteLater();
    online_request_ = nullptr;
    if (cancelled) {  // the user's own choice: no message, back to where they started
        back_to_main_screen();
        return;
    }
    if (failure) {
        back_to_main_screen();
        prompts_.show_error(this, "Generation failed", QString::fromStdString(failure_text(*failure, ticked_)));
        return;
    }
    show_screen(result_screen_);
}

void PebblestormWindow::generate_again() { back_to_main_screen(); }

// A drawn seed is part of the flagset text shown, copied, sent and put on the spoiler page, so
// every text the window hands out repeats this game.
void PebblestormWindow::show_drawn_seed() {
    main_screen_->seed_field()->setText(seed_);
    main_screen_->update_flagset();
    seed_drawn_ = true;
}

// A blank seed field asked for a new seed each run: it is blank again for the next one.
void PebblestormWindow::back_to_main_screen() {
    if (seed_drawn_) {
        main_screen_->seed_field()->clear();
        main_screen_->update_flagset();
        seed_drawn_ = false;
    }
    show_screen(main_screen_);
}

}  // namespace pebble::gui
