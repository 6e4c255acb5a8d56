#include "window/pebblestorm_window.hpp"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <utility>

#include "flagset/game_share.hpp"
#include "model/failure_text.hpp"
#include "model/kit_check.hpp"
#include "model/seed_length.hpp"
#include "run/game_kit.hpp"
#include "run/output_name.hpp"
#include "run/run_paths.hpp"
#include "run/run_plan.hpp"
#include "util/error.hpp"
#include "util/random_seed.hpp"
#include "window/about_text.hpp"
#include "window/enter_presses_buttons.hpp"
#include "window/fonts.hpp"
#include "window/generating_screen.hpp"
#include "window/main_screen.hpp"
#include "window/prompts.hpp"
#include "window/result_screen.hpp"
#include "window/texts.hpp"

namespace pebble::gui {

namespace {

// N is deduced from the array passed in, so a word list can grow or shrink without a separate
// count to keep in step.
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
      online_service_(QString::fromStdString(options_.online_service()),
                      QString::fromStdString(options_.online_service_authority())) {
    setWindowTitle(texts::kWindowTitle);
    setWindowIcon(QIcon(kLogoIcon));
    qApp->installEventFilter(new EnterPressesButtons(this));

    const MainScreenStart start{options_.iso_path(),     options_.output_path(), options_.show_commands(),
                                options_.online_seed(),  options_.log(),         options_.report(),
                                options_.ticked_flags(), options_.open_tab(),    options_.shuffle()};
    main_screen_ =
        new MainScreen(std::move(files.catalogues), start, online_service_, kCustomCatalogueFile, prompts_, this);
    generating_screen_ = new GeneratingScreen(this);
    const QString affirmation = choose(texts::kAffirmations, random_);
    const QString treat = choose(texts::kTreats, random_);
    result_screen_ = new ResultScreen(affirmation, treat, options_, this);

    // The screens keep their 800 by 600; the menu bar comes on top of them.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    auto* menu_bar = new QMenuBar(this);
    QMenu* help = menu_bar->addMenu("&Help");
    help->addAction("&About Pebblestorm", this,
                    [this] { prompts_.show_information(this, "About Pebblestorm", about_text()); });
    frame->setMenuBar(menu_bar);
    screens_ = new QStackedLayout;
    frame->addLayout(screens_);
    setFixedSize(kScreenWidth, kScreenHeight + menu_bar->sizeHint().height());
    screens_->addWidget(main_screen_);
    screens_->addWidget(generating_screen_);
    screens_->addWidget(result_screen_);
    show_screen(main_screen_);

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &PebblestormWindow::check_thread_status);
    connect(main_screen_, &MainScreen::randomize_requested, this, &PebblestormWindow::start_randomizer);
    connect(result_screen_, &ResultScreen::generate_again, this, &PebblestormWindow::generate_again);
    connect(result_screen_, &ResultScreen::not_opened, this, [this](const QString& button, const QString& path) {
        prompts_.show_error(this, button,
                            "Nothing on this system could open it. It is here:\n" + QDir(path).absolutePath());
    });
    connect(main_screen_, &MainScreen::choices_changed, this, [this] { remember_choices(false); });
    connect(generating_screen_, &GeneratingScreen::cancel_requested, this, &PebblestormWindow::cancel_run);
    connect(main_screen_, &MainScreen::make_kit_requested, this, &PebblestormWindow::make_kit);
    refresh_kit();
}

void PebblestormWindow::refresh_kit() { main_screen_->show_kit(missing_kit_files(), kit_or_full()); }

// The plan's own vetting of the whole command string, before the run: a command the kit cannot
// run is refused by the flag it belongs to. Commands that cannot be read are left to the run,
// which names the fault with the flag and its tab.
std::optional<QString> PebblestormWindow::kit_refusal_of(const std::string& commands) const {
    std::optional<Refusal> refusal;
    try {
        refusal = vet_command_string(commands, kit_or_full()).kit_refusal;
    } catch (const Error&) {
        return std::nullopt;
    }
    if (!refusal) return std::nullopt;
    const std::optional<TickedFlag> flag = flag_of(*refusal, main_screen_->ticked_flags());
    const QString named = flag ? "The flag \"" + QString::fromStdString(flag->name) + "\"" : QString("A command");
    return named + " cannot run with this game kit: " + QString::fromStdString(refusal->message) + ".";
}

void PebblestormWindow::make_kit() {
    if (job_) return;  // one job at a time
    const QString source = main_screen_->iso_path();
    if (source.isEmpty()) {
        prompts_.show_error(this, texts::kCannotMakeKitYet, "Choose the ISO to make the game kit from first.");
        return;
    }
    if (!remember_choices(true)) return;
    making_kit_ = true;
    job_ = GenerationJob::making_kit(source.toStdString());
    generating_screen_->reset();
    show_screen(generating_screen_);
    poll_.start();
}

void PebblestormWindow::kit_made(const std::optional<Refusal>& failure, const std::vector<std::string>& lines) {
    if (failure) {
        prompts_.show_error(this, "Game kit not made", QString::fromStdString(failure->message));
        return;
    }
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    prompts_.show_information(this, "Game kit made", text.join("\n"));
}

QWidget* PebblestormWindow::generating_screen() const { return generating_screen_; }

QWidget* PebblestormWindow::current_screen() const { return screens_->currentWidget(); }

void PebblestormWindow::show_screen(QWidget* screen) { screens_->setCurrentWidget(screen); }

std::optional<QString> PebblestormWindow::refusal(const QString& seed) const {
    if (main_screen_->iso_path().isEmpty()) return "Choose the ISO to randomize first.";
    if (main_screen_->output_folder().isEmpty()) return "Choose an output folder first.";
    // The result screen hands out the run's flagset, and such a seed cannot stand in one.
    if (const auto problem = flagset_seed_refusal(seed.toStdString())) {
        return "The seed cannot be written in a flagset: " + QString::fromStdString(*problem) + ".";
    }
    if (const auto problem = seed_file_name_problem(seed.toStdString())) {
        return "The seed cannot be part of the file name: " + QString::fromStdString(*problem) + ".";
    }
    if (const auto problem = seed_length_problem(main_screen_->output_folder().toStdString(), seed.toStdString(),
                                                 main_screen_->log(), main_screen_->report())) {
        return QString::fromStdString(*problem);
    }
    return std::nullopt;
}

// A file that cannot be written is said once for the window's life, not at every tick; at
// Randomize it is said every time, since the run then does not start.
bool PebblestormWindow::remember_choices(bool starting) {
    options_.set_iso_path(main_screen_->iso_path().toStdString());
    options_.set_output_path(main_screen_->output_folder().toStdString());
    options_.set_online_seed(main_screen_->online_seed());
    options_.set_show_commands(main_screen_->show_commands());
    options_.set_log(main_screen_->log());
    options_.set_report(main_screen_->report());
    options_.set_ticked_flags(main_screen_->ticked_items());
    options_.set_open_tab(main_screen_->open_tab().toStdString());
    options_.set_shuffle(main_screen_->shuffle());
    try {
        options_.write(kOptionsFile);
        return true;
    } catch (const Error& error) {
        if (starting || !save_failure_shown_) {
            prompts_.show_error(this, "Error",
                                QString(error.what()) + "\nYour choices are kept only until the window closes.");
        }
        save_failure_shown_ = true;
        return false;
    }
}

// Everything that would stop the run is said before any question about replacing or creating.
std::optional<QString> PebblestormWindow::output_refusal(const std::filesystem::path& output) const {
    try {
        check_run_paths({{main_screen_->iso_path().toStdString(), "the image chosen as ISO Path"}},
                        {{output, "the output image", true, true}});
    } catch (const Error& error) {
        QString message = error.what();
        // The error text is turned into a sentence to stand alone in a dialog: "the output image
        // ..." becomes "The output image ... .".
        message[0] = message[0].toUpper();
        return message + ".";
    }
    return std::nullopt;
}

bool PebblestormWindow::output_folder_ready() {
    const QString folder = main_screen_->output_folder();
    if (QFileInfo(folder).isDir()) return true;
    if (!prompts_.confirm(this, "Output Folder", "The output folder \"" + folder + "\" does not exist. Create it?",
                          "Create")) {
        return false;
    }
    // mkpath also creates missing parent folders, so a path several levels deep needs one
    // confirmation.
    if (QDir().mkpath(folder)) return true;
    prompts_.show_error(this, "Output Folder", "The folder \"" + folder + "\" could not be created. Choose another.");
    return false;
}

void PebblestormWindow::start_randomizer() {
    if (job_) return;  // one run at a time
    if (!missing_kit_files().empty()) {
        refresh_kit();  // files gone since the start bring the button back
        prompts_.show_error(this, texts::kCannotRandomizeYet, texts::kKitMissing);
        return;
    }
    const std::string commands = main_screen_->command_string();
    seed_ = main_screen_->seed();
    if (const auto problem = refusal(seed_)) {
        prompts_.show_error(this, texts::kCannotRandomizeYet, *problem);
        return;
    }
    if (const auto problem = kit_refusal_of(commands)) {
        prompts_.show_error(this, texts::kCannotRandomizeYet, *problem);
        return;
    }
    const bool drawn = seed_.isEmpty();
    if (drawn) seed_ = QString::fromStdString(generate_random_alphanumeric(kRandomSeedLength, random_));
    const std::filesystem::path output =
        output_image_path(main_screen_->output_folder().toStdString(), seed_.toStdString());
    if (const auto problem = output_refusal(output)) {
        prompts_.show_error(this, texts::kCannotRandomizeYet, *problem);
        return;
    }
    if (!output_folder_ready()) return;
    std::error_code unreadable;
    if (std::filesystem::exists(output, unreadable) &&
        !prompts_.confirm(this, "Replace",
                          "\"" + QString::fromStdString(output.string()) + "\" already exists. Replace it?",
                          "Replace")) {
        return;
    }
    if (!remember_choices(true)) return;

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
    result_screen_->prepare(main_screen_->output_folder(), online);
    result_screen_->set_seed(seed_);
    ticked_ = main_screen_->ticked_flags();
    if (online) {
        online_request_ = new OnlineSeedRequest(online_service_, seed_, QString::fromStdString(commands), this,
                                                online_time_limit_ms_);
        connect(online_request_, &OnlineSeedRequest::finished, this, &PebblestormWindow::on_online_finished,
                Qt::QueuedConnection);
    }
    poll_.start();
}

// Reached from the event loop, never from inside the request, so the request can be dropped and a
// box opened here.
void PebblestormWindow::on_online_finished() {
    if (!online_request_) return;
    const OnlineSeedRequest::Outcome outcome = online_request_->outcome();
    const QString link = online_request_->link();
    const QString reason = online_request_->reason();
    online_request_->deleteLater();
    online_request_ = nullptr;
    if (outcome == OnlineSeedRequest::Outcome::link) {
        result_screen_->set_share_link(link);
        return;
    }
    result_screen_->set_no_share_link(reason);
    if (outcome == OnlineSeedRequest::Outcome::failure) {
        prompts_.show_error(this, "No share link", texts::network_error(reason));
    }
}

void PebblestormWindow::give_up_online(const QString& reason) {
    if (!online_request_) return;
    disconnect(online_request_, nullptr, this, nullptr);
    online_request_->deleteLater();
    online_request_ = nullptr;
    result_screen_->set_no_share_link(reason);
}

// While the run goes on, Cancel stops it; once only the share link is awaited, the image stays
// and the link is given up.
void PebblestormWindow::cancel_run() {
    give_up_online("you stopped waiting for the online seed service");
    if (job_) job_->cancel();
}

void PebblestormWindow::check_thread_status() {
    generating_screen_->show_progress(job_->progress());
    if (!job_->finished()) return;
    // A run that failed or stopped has nothing to share: the link is not awaited.
    if (online_request_ && !job_->failure() && !job_->cancelled()) {
        generating_screen_->show_waiting_for_service();
        return;
    }
    give_up_online("the run did not finish");
    poll_.stop();
    const std::optional<Refusal> failure = job_->failure();
    const std::vector<std::string> warnings = job_->warnings();
    const bool cancelled = job_->cancelled();
    const std::string hash = job_->seed_hash();
    const std::vector<std::string> messages = job_->messages();
    const std::vector<WrittenOutput> written = job_->written_files();
    const GameShare share = job_->share();
    job_.reset();
    if (std::exchange(making_kit_, false)) {
        refresh_kit();
        show_screen(main_screen_);
        if (!cancelled) kit_made(failure, warnings);  // a cancel is the user's own choice: no message
        return;
    }
    if (cancelled) {  // the user's own choice: no message, back to where they started
        back_to_main_screen();
        return;
    }
    if (failure) {
        back_to_main_screen();
        std::cerr << "error: " << failure->message << '\n';  // whole, offsets and all, as the command line says it
        const FailureText told = failure_text(*failure, ticked_);
        prompts_.show_error(this, QString::fromStdString(told.title), QString::fromStdString(told.text));
        return;
    }
    result_screen_->set_seed_hash(QString::fromStdString(hash));
    result_screen_->set_share(share);
    QStringList lines;
    for (const std::string& warning : warnings) lines << QString::fromStdString(warning);
    result_screen_->set_warnings(lines);
    // A warning is said once, in red above; the box keeps the rest (the songs placed, text skipped).
    QStringList message_lines;
    for (const std::string& message : messages) {
        if (std::ranges::find(warnings, message) == warnings.end()) message_lines << QString::fromStdString(message);
    }
    result_screen_->set_messages(message_lines);
    result_screen_->show_written_files(written);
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
