/*
 * Builds the main screen and keeps two views of the same choices in step: the widgets (rows,
 * shuffle controls, seed field) and the flagset text. A change in the widgets runs update_flagset,
 * which prints the box anew. Text edited in the box or pasted goes the other way, through
 * take_flagset_text and update_gui, which ends in update_flagset again. all_flags_ lists the rows
 * of all four flag lists and is what the flagset, the commands and the tab order are gathered
 * from. The owner listens to choices_changed and randomize_requested and reads the state through
 * the getters.
 */
#include "window/main_screen.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "flagset/command_string.hpp"
#include "flagset/game_share.hpp"
#include "model/kit_check.hpp"
#include "model/typed_path.hpp"
#include "online/online_service.hpp"
#include "util/text.hpp"
#include "window/copied_note.hpp"
#include "window/custom_flag_editor.hpp"
#include "window/flag_list.hpp"
#include "window/flagset_view.hpp"
#include "window/gui_flag.hpp"
#include "window/prompts.hpp"
#include "window/texts.hpp"
#include "window/widget_sizes.hpp"

namespace pebble::gui {

namespace {

// The band of the tab control, measured from its top, where leaving it keeps the info text:
// the pointer is then most likely on its way between a row and the info box.
constexpr int kKeepInfoTop = 50;
constexpr int kKeepInfoBottom = 150;
constexpr int kScaleLength = 200;
constexpr int kWheelNotch = 120;

QPushButton* button(const QString& text, int characters, QWidget* parent) {
    auto* pushbutton = new QPushButton(text, parent);
    set_width_in_characters(pushbutton, characters);
    return pushbutton;
}

}  // namespace

MainScreen::MainScreen(FlagCatalogues catalogues, const MainScreenStart& start, const OnlineService& online,
                       std::filesystem::path custom_file, Prompts& prompts, QWidget* parent)
    : QWidget(parent), catalogues_(std::move(catalogues)), prompts_(prompts) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 6);
    // The header comes first because update_flagset reads the seed field it makes.
    layout->addWidget(build_header(start), 0, 0, 1, 2);

    // The editor and the four lists must exist before the tabs are built, since list_tab and
    // build_custom_tab only place them. From here on the editor's catalogue is the one that
    // changes; catalogues_.custom is just its starting value.
    custom_editor_ = new CustomFlagEditor(catalogues_.custom, std::move(custom_file), prompts_, this);
    standard_list_ = new FlagList(this);
    special_list_ = new FlagList(this);
    gecko_list_ = new FlagList(this);
    custom_list_ = new FlagList(this);
    for (FlagList* list : {standard_list_, special_list_}) list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    tabs_ = new QTabWidget(this);
    const int tab_width = QFontMetrics(tabs_->font()).horizontalAdvance('0') * 15;
    tabs_->setStyleSheet(QString("QTabWidget::tab-bar { alignment: center; } "
                                 "QTabBar::tab { min-width: %1px; padding: 5px 20px; }")
                             .arg(tab_width));
    tabs_->addTab(list_tab(standard_list_), "Standard Flags");
    tabs_->addTab(build_shuffle_tab(), "Shuffle");
    tabs_->addTab(list_tab(special_list_), "Special Flags");
    tabs_->addTab(list_tab(gecko_list_), "Gecko Codes");
    tabs_->addTab(build_custom_tab(), "Custom Flags");
    // Needed for the Leave event, which decides whether the info text is kept.
    tabs_->installEventFilter(this);
    layout->addWidget(tabs_, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);

    // Both widgets stay hidden until show_kit is given at least one missing file.
    kit_line_ = new QLabel(this);
    make_kit_button_ = new QPushButton("Make game kit from this disc", this);
    auto* kit_row = new QHBoxLayout;
    kit_row->addWidget(kit_line_, 1);
    kit_row->addWidget(make_kit_button_);
    layout->addLayout(kit_row, 2, 0, 1, 2);
    kit_line_->hide();
    make_kit_button_->hide();
    connect(make_kit_button_, &QPushButton::clicked, this, &MainScreen::make_kit_requested);

    flagset_box_ = new FlagsetView(this);
    flagset_box_->setFixedHeight(height_of_lines(flagset_box_, 4));
    flagset_box_->setTabChangesFocus(true);  // a flagset never holds a tab character
    flagset_box_->installEventFilter(this);
    flagset_box_->viewport()->installEventFilter(this);  // text dropped in lands on the viewport
    layout->addWidget(flagset_box_, 4, 0, 1, 2);

    auto* copy = button("&Copy Flagset", 12, this);
    auto* paste = button("&Paste Flagset", 12, this);
    randomize_button_ = button("&Randomize!", 10, this);
    auto* randomize = randomize_button_;
    copied_ = new CopiedNote(this);
    auto* left = new QHBoxLayout;
    left->addWidget(copy);
    left->addWidget(paste);
    left->addWidget(copied_);
    left->addStretch(1);
    layout->addLayout(left, 5, 0);
    layout->addWidget(randomize, 5, 1, Qt::AlignRight);
    connect(copy, &QPushButton::clicked, this, &MainScreen::copy_to_clipboard);
    connect(paste, &QPushButton::clicked, this, &MainScreen::paste_from_clipboard);
    connect(randomize, &QPushButton::clicked, this, &MainScreen::request_randomize);

    show_commands_box_ = new QCheckBox("Show Commands", this);
    show_commands_box_->setChecked(start.show_commands);
    online_box_ = new QCheckBox(online.usable() ? "Generate on " + online.host() : online.problem(), this);
    // With an unusable service the box is unticked whatever was saved, so online_seed() is false,
    // and its label shows the problem instead of the host.
    online_box_->setChecked(online.usable() && start.online_seed);
    online_box_->setEnabled(online.usable());
    if (!online.usable())
        online_box_->setToolTip(
            "Set \"Online Service\" in Data/options.json to an https:// address, and "
            "\"Online Service CA\" to the PEM file of its own certificate authority if it has one.");
    log_box_ = new QCheckBox("Generate JSON log", this);
    log_box_->setChecked(start.log);
    report_box_ = new QCheckBox("Generate spoiler page", this);
    report_box_->setChecked(start.report);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* box : {show_commands_box_, online_box_, log_box_, report_box_}) boxes->addWidget(box);
    boxes->addStretch(1);
    layout->addLayout(boxes, 6, 0, 1, 2);
    // The Tab stops below the tabs. Randomize comes last, after the option boxes, although it
    // stands in the row above them.
    bottom_order_ = {make_kit_button_, flagset_box_, copy,        paste,    show_commands_box_,
                     online_box_,      log_box_,     report_box_, randomize};

    // Standard flags start ticked and the others unticked. This is what a start without saved
    // ticks keeps; restore overrides it when there are some.
    add_rows(standard_list_, catalogues_.standard, true, nullptr);
    add_rows(special_list_, catalogues_.special, false, nullptr);
    add_rows(gecko_list_, catalogues_.gecko, false, nullptr);
    for (FlagList* list : {standard_list_, special_list_, gecko_list_}) list->set_list_width(max_width_);
    // Taken before any custom row exists, so it is the widest built-in row. load_custom_flags
    // starts from it each time; otherwise one long custom name would keep the list wide after its
    // flag was removed.
    builtin_width_ = max_width_;
    connect(custom_editor_, &CustomFlagEditor::catalogue_changed, this, &MainScreen::load_custom_flags);
    // The custom rows have to be there before restore runs, or their saved ticks would find no
    // row.
    load_custom_flags();
    restore(start);
    update_infobox(texts::kWelcome);
    // Wheel events arrive at whichever child is under the pointer, so the lists' common scrolling
    // has to watch the whole application. Widgets with a filter of their own are then seen twice
    // for one event, and the handlers must bear being repeated.
    qApp->installEventFilter(this);

    // Connected once the saved state is restored, so a start writes nothing.
    for (QCheckBox* box : {show_commands_box_, online_box_, log_box_, report_box_}) {
        connect(box, &QCheckBox::toggled, this, &MainScreen::choices_changed);
    }
    // A description belongs to its own tab's rows: another tab starts from the welcome text.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        update_infobox(texts::kWelcome);
        emit choices_changed();
    });
}

void MainScreen::restore(const MainScreenStart& start) {
    // No saved list leaves the ticks as the rows were built; an empty one unticks every row.
    if (start.ticked_flags) {
        for (GUIFlag* row : all_flags_) {
            row->set_ticked(std::ranges::find(*start.ticked_flags, row->item_name()) != start.ticked_flags->end());
        }
    }
    // The tab is found by its title. A title that matches none leaves the current tab open.
    for (int tab = 0; tab < tabs_->count(); ++tab) {
        if (tabs_->tabText(tab).toStdString() == start.open_tab) tabs_->setCurrentIndex(tab);
    }
    shuffle_menu_->setCurrentIndex(start.shuffle.balanced ? 0 : 1);
    shuffle_scale_->setValue(start.shuffle.percent);
    // Ticks set by set_ticked send no signal, and neither does a slider already at the saved
    // value, so the text has to be printed here.
    update_flagset();
}

// Spaces and quotes around a pasted path go as soon as the field is left, so what is saved and
// shown is the path itself.
void MainScreen::finish_path(QLineEdit* field) {
    // The field is rewritten only when cleaning changed something.
    const QString path = QString::fromStdString(typed_path(field->text().toStdString()));
    if (path != field->text()) field->setText(path);
    emit choices_changed();
}

QWidget* MainScreen::build_header(const MainScreenStart& start) {
    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    // Field widths are counted in zeros of the field's own font, so 64 means room for 64 digits.
    const auto field = [&](const std::string& text, int characters) {
        auto* line = new QLineEdit(QString::fromStdString(text), header);
        line->setFixedWidth(QFontMetrics(line->font()).horizontalAdvance('0') * characters);
        return line;
    };
    iso_field_ = field(start.iso_path, 64);
    output_field_ = field(start.output_path, 64);
    // The seed starts empty at each start, unlike the two paths.
    seed_field_ = field("", 32);
    auto* browse_iso = new QPushButton("Browse", header);
    auto* browse_output = new QPushButton("Browse", header);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"ISO Path", iso_field_}, {"Output Path", output_field_}, {"Seed", seed_field_}};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(rows[row].first, header), row, 0, Qt::AlignRight);
        grid->addWidget(rows[row].second, row, 1, Qt::AlignLeft);
    }
    grid->addWidget(browse_iso, 0, 2, Qt::AlignLeft);
    grid->addWidget(browse_output, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    connect(browse_iso, &QPushButton::clicked, this, &MainScreen::browse_file);
    connect(browse_output, &QPushButton::clicked, this, &MainScreen::browse_folder);
    // The flagset follows the seed when the field is left or Enter is pressed, not at each key.
    connect(seed_field_, &QLineEdit::editingFinished, this, &MainScreen::update_flagset);
    for (QLineEdit* path : {iso_field_, output_field_}) {
        connect(path, &QLineEdit::editingFinished, this, [this, path] { finish_path(path); });
    }
    // Enter in a path field confirms the path (editingFinished cleans it); only in the seed field
    // does it start the run.
    connect(seed_field_, &QLineEdit::returnPressed, this, &MainScreen::request_randomize);
    // The Tab stops of the header in reading order, each path followed by its Browse button.
    header_order_ = {iso_field_, browse_iso, output_field_, browse_output, seed_field_};
    return header;
}

QPlainTextEdit* MainScreen::new_infobox(int lines) {
    auto* box = new QPlainTextEdit(this);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setFocusPolicy(Qt::NoFocus);  // only read: a Tab stop here would show no focus
    // The box may shrink to 8 lines when the window is low: one made for 18 lines takes between 8
    // and 18.
    box->setMinimumHeight(height_of_lines(box, std::min(lines, 8)));
    box->setMaximumHeight(height_of_lines(box, lines));
    // update_infobox writes to each box in this list, so the tabs show the same text.
    infoboxes_.push_back(box);
    return box;
}

QWidget* MainScreen::list_tab(FlagList* list) {
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    // Adding the list to the layout makes it a child of the tab. ticked_flags depends on that when
    // it looks for the tab a row is in.
    layout->addWidget(list);
    layout->addWidget(new_infobox(18), 1, Qt::AlignTop);
    return tab;
}

QWidget* MainScreen::build_shuffle_tab() {
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout;
    shuffle_menu_ = new QComboBox(tab);
    // The order matters: index 0 means balanced in shuffle(), restore and update_gui.
    shuffle_menu_->addItems({"Balanced", "Unbalanced"});
    shuffle_scale_ = new QSlider(Qt::Horizontal, tab);
    shuffle_scale_->setRange(0, kShufflePercentMax);
    shuffle_scale_->setFixedWidth(kScaleLength);
    auto* value = new QLabel(QString::number(shuffle_scale_->value()), tab);
    value->setAlignment(Qt::AlignHCenter);
    left->addWidget(shuffle_menu_, 0, Qt::AlignLeft);
    left->addWidget(new QLabel("\n\nShuffle Percent", tab));
    left->addWidget(value, 0, Qt::AlignLeft);
    value->setFixedWidth(kScaleLength);
    left->addWidget(shuffle_scale_);
    left->addStretch(1);
    layout->addLayout(left);
    layout->addSpacing(20);
    layout->addWidget(new_infobox(18), 1, Qt::AlignTop);
    // Connected only after the menu is filled and the range set. Filling the menu changes its
    // index, and update_flagset would then write to the flagset box, which the constructor makes
    // later.
    connect(shuffle_menu_, &QComboBox::currentIndexChanged, this, &MainScreen::update_flagset);
    connect(shuffle_scale_, &QSlider::valueChanged, this, [this, value](int percent) {
        value->setNum(percent);
        update_flagset();
    });
    shuffle_menu_->installEventFilter(this);
    shuffle_scale_->installEventFilter(this);
    return tab;
}

QWidget* MainScreen::build_custom_tab() {
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    auto* right = new QVBoxLayout;
    right->addWidget(custom_editor_);
    right->addWidget(new_infobox(16), 1, Qt::AlignTop);
    layout->addWidget(custom_list_);
    layout->addLayout(right, 1);
    return tab;
}

// Makes a row for each flag of the catalogue and enters it in all_flags_. Rows that may have to be
// deleted later are also noted in kept, which is null for the built-in lists. max_width_ only
// grows here, so a caller who wants a fresh measure resets it first.
void MainScreen::add_rows(FlagList* list, const Catalogue& catalogue, bool ticked, std::vector<GUIFlag*>* kept) {
    for (const CatalogueFlag& flag : catalogue.flags()) {
        auto* row = new GUIFlag(flag, ticked, list);
        list->add_row(row);
        max_width_ = std::max(max_width_, row->sizeHint().width());
        all_flags_.push_back(row);
        if (kept) kept->push_back(row);
        // A row added after show_kit is checked against the kit given there, so a new custom flag
        // is greyed like the rest.
        grey_out_refused(row);
        connect(row, &GUIFlag::toggled, this, &MainScreen::update_flagset);
        // The text is put together when the row is pointed at, so it follows the Show Commands box
        // as it stands then.
        connect(row, &GUIFlag::pointed_at, this,
                [this](GUIFlag* pointed) { update_infobox(pointed->info_text(show_commands())); });
        // Moving through the rows with Tab can reach one that is scrolled out of sight.
        connect(row, &GUIFlag::focused, list, [list](GUIFlag* focused) { list->ensureWidgetVisible(focused); });
    }
}

// Replaces the custom rows with new ones from the editor's catalogue, at the start and after each
// change to it. The new rows start unticked; at the start restore then sets the saved ticks.
void MainScreen::load_custom_flags() {
    for (GUIFlag* row : custom_flags_) {
        // The row leaves all_flags_ before it is deleted, as nearly everything on this screen
        // walks that list and would meet a dangling pointer.
        std::erase(all_flags_, row);
        delete row;
    }
    custom_flags_.clear();
    // As wide as the other lists, wider only for a name that needs it, so the editor's buttons
    // beside it stay put as flags come and go.
    max_width_ = builtin_width_;
    // Custom rows are appended after the built-in ones, so they also come last in the flagset and
    // in the commands.
    add_rows(custom_list_, custom_editor_->catalogue(), false, &custom_flags_);
    custom_list_->set_list_width(max_width_);
    update_flagset();
}

// Takes the missing kit files and the kit itself. With one file missing the singular text is used,
// with several the plural, and the tooltip names each file with its purpose. With none, the line
// and its button are hidden and Randomize is switched on.
void MainScreen::show_kit(const std::vector<DataFile>& missing, const GameKit& kit) {
    QStringList files;
    for (const DataFile& file : missing) {
        files << QString::fromUtf8(file.path.data(), static_cast<qsizetype>(file.path.size())) + ": " +
                     QString::fromUtf8(file.purpose.data(), static_cast<qsizetype>(file.purpose.size()));
    }
    kit_line_->setText(
        QString(missing.size() == 1 ? texts::kKitFileMissing : texts::kKitFilesMissing).arg(missing.size()));
    kit_line_->setToolTip(files.join("\n"));
    kit_line_->setVisible(!missing.empty());
    make_kit_button_->setVisible(!missing.empty());
    randomize_button_->setEnabled(missing.empty());
    // Kept for rows that add_rows makes later.
    kit_ = kit;
    for (GUIFlag* row : all_flags_) grey_out_refused(row);
}

// A refusal switches the row off and becomes its tooltip; without one the row is switched on again
// and the tooltip cleared, so this can be repeated when the kit changes. The tick is left alone.
void MainScreen::grey_out_refused(GUIFlag* row) const {
    const std::optional<std::string> refusal = readable_kit_refusal(kit_, row->flag().commands);
    row->setEnabled(!refusal);
    row->setToolTip(refusal ? QString::fromStdString(*refusal) : QString());
}

// Put together on each call because custom rows come and go. The rows are picked from all_flags_
// list by list, which keeps their catalogue order within each tab.
std::vector<QWidget*> MainScreen::tab_order() const {
    std::vector<QWidget*> order = header_order_;
    order.push_back(tabs_->tabBar());
    const auto add_rows_of = [&](const FlagList* list) {
        for (GUIFlag* row : all_flags_) {
            if (list->isAncestorOf(row)) order.push_back(row->checkbox());
        }
    };
    add_rows_of(standard_list_);
    order.insert(order.end(), {shuffle_menu_, shuffle_scale_});
    add_rows_of(special_list_);
    add_rows_of(gecko_list_);
    add_rows_of(custom_list_);
    for (QPushButton* editor_button : custom_editor_->findChildren<QPushButton*>()) order.push_back(editor_button);
    order.insert(order.end(), bottom_order_.begin(), bottom_order_.end());
    return order;
}

// Tab from anything on the screen walks tab_order(), round from the last stop to the first, past
// what the current tab hides or what is switched off.
bool MainScreen::focusNextPrevChild(bool next) {
    const std::vector<QWidget*> order = tab_order();
    const auto at = std::find(order.begin(), order.end(), QApplication::focusWidget());
    // Focus on a widget that is not a stop in the order is left to Qt.
    if (at == order.end()) return QWidget::focusNextPrevChild(next);
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t index = at - order.begin();
    // Tries each other stop once. If none can take the focus, it stays where it is and the key
    // still counts as handled.
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        // Going back adds count - 1 rather than subtracting 1, so the index never turns negative:
        // with 5 stops, back from 0 is (0 + 4) % 5 = 4, the last.
        index = (index + (next ? 1 : count - 1)) % count;
        QWidget* candidate = order[static_cast<std::size_t>(index)];
        if (candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void MainScreen::request_randomize() {
    if (!randomize_button_->isEnabled()) return;  // Enter in a field while the kit is incomplete
    // Edited text is taken first, because update_flagset overwrites the box. The update that
    // follows picks up a seed just typed, so Enter in the seed field does not depend on
    // editingFinished having run before.
    take_edited_flagset();
    update_flagset();
    emit randomize_requested();
}

void MainScreen::update_infobox(const QString& text) {
    for (QPlainTextEdit* box : infoboxes_) box->setPlainText(text);
}

ShuffleSetting MainScreen::shuffle() const { return {shuffle_menu_->currentIndex() == 0, shuffle_scale_->value()}; }

// Prints the seed, the ticked rows and the shuffle setting into the box, replacing whatever it
// holds.
void MainScreen::update_flagset() {
    FlagsetChoices choices{seed_field_->text().toStdString(), {}, shuffle()};
    for (const GUIFlag* row : all_flags_) {
        if (row->ticked()) choices.ticked_items.push_back(row->item_name());
    }
    // The last item's space is no part of it: --flagset reads the text the same without it.
    flagset_box_->set_flagset(QString::fromStdString(std::string(trimmed(print_flagset(choices)))));
    emit choices_changed();  // every change of ticks ends here
}

// Sets the widgets from the text in the box. A row the text does not name is unticked, while a
// text without a seed or a balance setting leaves that control as it was.
void MainScreen::update_gui() {
    // Read once, before anything is set: moving the slider below can run update_flagset, which
    // overwrites the box while the seed is still the old one.
    const FlagsetReading reading = read_flagset(flagset_box_->toPlainText().toStdString());
    for (GUIFlag* row : all_flags_) row->set_ticked(reading.names(row->item_name()));
    {
        const QSignalBlocker quiet_menu(shuffle_menu_);
        if (reading.balanced) shuffle_menu_->setCurrentIndex(*reading.balanced ? 0 : 1);
        // The slider is not silenced, because its signal also updates the number shown above it.
        shuffle_scale_->setValue(reading.shuffle_percent);
    }
    if (reading.seed) seed_field_->setText(QString::fromStdString(*reading.seed));
    // Prints the box from the widgets, so it ends up in the program's own form rather than as it
    // was typed.
    update_flagset();
}

void MainScreen::copy_to_clipboard() {
    take_edited_flagset();  // only a text the window has read is handed out
    // Its /seed …/ item would end early: the text would give another game.
    if (const auto refusal = flagset_seed_refusal(seed().toStdString())) {
        prompts_.show_error(
            this, "Copy Flagset",
            "The flagset cannot be copied: " + QString::fromStdString(*refusal) + ". Choose a seed without '/'.");
        return;
    }
    copied_->copy(flagset_box_->flagset());
}

// The second argument opens the message when nothing can be used: "The clipboard holds no
// flagset".
void MainScreen::paste_from_clipboard() { take_flagset_text(QApplication::clipboard()->text(), "The clipboard"); }

// Text with no flagset item in it (a link, a stray sentence) would untick every row; it changes
// nothing instead. What the window does not take (text outside items, items no row knows) is
// named once the rest is applied, in the words the command line refuses it with. Pasted with the
// button or typed, pasted or dropped into the box, a text is read the same way.
void MainScreen::take_flagset_text(const QString& text, const QString& source) {
    const FlagsetReading reading = read_flagset(text.toStdString());
    std::vector<std::string> known;
    for (const GUIFlag* row : all_flags_) known.push_back(row->item_name());
    // Worked out before anything is applied, since both messages below quote it.
    const std::optional<std::string> untaken = untaken_text(text.toStdString(), known);
    QString not_here;
    if (untaken) {
        not_here = " " + QString::fromStdString(*untaken) + ".";
        // Position 0 is the blank that joins this to the sentence before it, so the first letter
        // is at 1.
        not_here[1] = not_here[1].toUpper();
    }
    // True when no item is known here, also when there is none at all (0 of 0). With 3 items of
    // which 2 are unknown, the text is applied.
    if (unknown_items(reading, known).size() == reading.items.size()) {
        // Comes before the message on purpose: it marks the box as unedited, so a loss of focus to
        // the message does not read the same text again.
        update_flagset();  // the box shows the choices again
        prompts_.show_information(this, "Flagset",
                                  source +
                                      " holds no flagset (items such as /random_hitboxes/ between slashes), so "
                                      "nothing was changed." +
                                      not_here);
        return;
    }
    // update_gui reads the box, so pasted text has to be put there first.
    flagset_box_->setPlainText(text);
    update_gui();
    if (untaken) {
        prompts_.show_information(this, "Flagset",
                                  "The flagset was applied, except for what no flag here takes." + not_here +
                                      " A custom flag must be added on the Custom Flags tab first.");
    }
}

// What was typed, pasted or dropped into the box since the window last wrote it.
void MainScreen::take_edited_flagset() {
    // lay_out clears the modified mark whenever the window writes the box, so a set mark means the
    // user's text has not been read yet.
    if (flagset_box_->document()->isModified()) take_flagset_text(flagset_box_->toPlainText(), "The flagset box");
}

void MainScreen::browse_file() {
    if (const auto path = prompts_.choose_file(this, "Select Melee v1.02 NTSC ISO", "Gamecube ISOs (*.iso)")) {
        // Setting the text from code does not fire editingFinished, so the change is announced by
        // hand. No path chosen leaves the field as it was.
        iso_field_->setText(*path);
        emit choices_changed();
    }
}

void MainScreen::browse_folder() {
    if (const auto path = prompts_.choose_folder(this)) {
        output_field_->setText(*path);
        emit choices_changed();
    }
}

// Joins the commands of the ticked rows, in the order of all_flags_, with the current shuffle
// setting.
std::string MainScreen::command_string() const {
    std::vector<std::string> ticked;
    for (const GUIFlag* row : all_flags_) {
        if (row->ticked()) ticked.push_back(row->flag().commands);
    }
    return build_command_string(ticked, shuffle());
}

// Lists each ticked flag with its name, the title of its tab and its commands. The tab is found by
// asking which page the row is inside, so renaming or moving a tab needs no change in this loop.
std::vector<TickedFlag> MainScreen::ticked_flags() const {
    std::vector<TickedFlag> ticked;
    for (const GUIFlag* row : all_flags_) {
        if (!row->ticked()) continue;
        for (int tab = 0; tab < tabs_->count(); ++tab) {
            if (tabs_->widget(tab)->isAncestorOf(row)) {
                ticked.push_back({row->flag().name, tabs_->tabText(tab).toStdString(), row->flag().commands});
            }
        }
    }
    // The shuffle is no row, so it is added by hand, even at 0 percent. Index 1 relies on the
    // Shuffle tab being the second one added in the constructor; the empty list gives the
    // shuffle's commands alone.
    ticked.push_back({"Shuffle Percent", tabs_->tabText(1).toStdString(), build_command_string({}, shuffle())});
    return ticked;
}

QString MainScreen::flagset_text() const { return flagset_box_->flagset(); }
QString MainScreen::seed() const { return seed_field_->text(); }
// Cleaned here too, as the field may be read before it has been left.
QString MainScreen::iso_path() const { return QString::fromStdString(typed_path(iso_field_->text().toStdString())); }
QString MainScreen::output_folder() const {
    return QString::fromStdString(typed_path(output_field_->text().toStdString()));
}
QString MainScreen::open_tab() const { return tabs_->tabText(tabs_->currentIndex()); }

// These are the names restore compares saved ticks with.
std::vector<std::string> MainScreen::ticked_items() const {
    std::vector<std::string> items;
    for (const GUIFlag* row : all_flags_) {
        if (row->ticked()) items.push_back(row->item_name());
    }
    return items;
}
bool MainScreen::show_commands() const { return show_commands_box_->isChecked(); }
bool MainScreen::online_seed() const { return online_box_->isChecked(); }
bool MainScreen::log() const { return log_box_->isChecked(); }
bool MainScreen::report() const { return report_box_->isChecked(); }

// Both lists get the same number of units, including the one whose tab is not open.
void MainScreen::scroll_lists(int units) {
    gecko_list_->scroll_units(units);
    custom_list_->scroll_units(units);
}

bool MainScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            // The Gecko and Custom lists scroll together, whichever of them the pointer is over.
            auto* widget = qobject_cast<QWidget*>(watched);
            // A wheel turn over anything else goes on to its own widget.
            if (!widget || !(gecko_list_->isAncestorOf(widget) || custom_list_->isAncestorOf(widget))) break;
            // A positive delta means up in Qt but negative units mean up here, hence the sign: one
            // notch towards the user is -120 and gives 1, a row down.
            const int units = -static_cast<QWheelEvent*>(event)->angleDelta().y() / kWheelNotch;
            scroll_lists(units);
            // The event ends here, or the list under the pointer would scroll a second time by
            // itself.
            return true;
        }
        case QEvent::Enter:
            if (watched == shuffle_menu_ || watched == shuffle_scale_) update_infobox(texts::kShuffleHelp);
            break;
        case QEvent::Leave:
            if (watched == tabs_) {
                const int y = tabs_->mapFromGlobal(QCursor::pos()).y();
                // Leaving at y = 100 keeps the description on show; leaving at 20 or 200 brings
                // the welcome text back.
                if (y < kKeepInfoTop || y > kKeepInfoBottom) update_infobox(texts::kWelcome);
            }
            break;
        case QEvent::FocusOut:
            // Typed text is read when the box loses focus. A repeat for the same event finds the
            // box unedited and does nothing.
            if (watched == flagset_box_) take_edited_flagset();
            break;
        case QEvent::Drop:
            // Read once the box has taken the dropped text.
            if (watched == flagset_box_->viewport()) QTimer::singleShot(0, this, &MainScreen::take_edited_flagset);
            break;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pebble::gui
