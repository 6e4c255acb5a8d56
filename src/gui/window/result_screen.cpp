/*
 * Builds the page shown after a finished run and fills it in piece by piece. The constructor lays
 * out the rows once and wires the buttons; the later setters only change texts and hide or show
 * rows, apart from the file list, which is rebuilt for each run. The text getters read back what
 * the widgets hold, and those for optional rows give an empty string while the row is hidden.
 * Local paths go through a replaceable opener that can report failure, web links through a
 * separate check on their scheme.
 */
#include "window/result_screen.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "model/options.hpp"
#include "window/copied_note.hpp"
#include "window/flagset_view.hpp"
#include "window/fonts.hpp"
#include "window/link_label.hpp"
#include "window/maker_pages.hpp"
#include "window/widget_sizes.hpp"

namespace pebble::gui {

namespace {

// This is the name the donation address is looked up by in the options, not the address itself.
constexpr const char* kDonationLink = "Ko-fi";

// Wrapping is on by default, which suits sentences with the full width to themselves; labels that
// share a row with buttons turn it off again so they stay on one line. The parent owns the label.
QLabel* text_label(const QString& text, int point_size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(open_sans(point_size));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Adds only the left stretch. The caller must add a matching one after its last widget, or the
// contents are pushed against the right edge.
QHBoxLayout* centred_row() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    return row;
}

// "a Coffee", "an Ice Cream Cone": the treats all sound as they are spelled.
QString with_article(const QString& noun) {
    // The noun must not be empty, since its first character is read unchecked.
    return (QString("AEIOUaeiou").contains(noun.front()) ? "an " : "a ") + noun;
}

// The run names a file in a sentence ("the spoiler page"); the list heads its line with it.
QString heading_of(const std::string& what) {
    // "the spoiler page" becomes "Spoiler page". The emptiness check matters because "the " on its
    // own leaves nothing to capitalise.
    QString heading = QString::fromStdString(what);
    if (heading.startsWith("the ")) heading.remove(0, 4);
    if (!heading.isEmpty()) heading[0] = heading[0].toUpper();
    return heading;
}

}  // namespace

// The default opener gets this screen as owner, so what it starts cannot outlive the screen. The
// options are read only while constructing and no reference to them is kept, so they need not live
// as long as the screen.
ResultScreen::ResultScreen(const QString& affirmation, const QString& treat, const Options& options, QWidget* parent)
    : QWidget(parent), open_local_(system_opener(this)) {
    auto* layout = new QVBoxLayout(this);
    // Every row at once (warnings, three files, messages, the online rows) still fits the 600
    // pixels: the boxes stay short and scroll.
    layout->setContentsMargins(30, 8, 30, 8);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(text_label(
        "Your " + affirmation + " seed generated successfully! It can be found at the path below.", 14, this));

    auto* path_row = centred_row();
    path_label_ = text_label("", 12, this);
    // Kept on one line: the row's two stretches centre the label and its button together.
    path_label_->setWordWrap(false);
    auto* open_folder = new QPushButton("Open Folder", this);
    path_row->addWidget(path_label_);
    path_row->addWidget(open_folder);
    path_row->addStretch(1);
    layout->addLayout(path_row);
    warnings_label_ = text_label("", 12, this);
    warnings_label_->setStyleSheet("color: #b00020;");
    // Hidden until a run has warnings; set_warnings decides from then on.
    warnings_label_->hide();
    layout->addWidget(warnings_label_);
    files_layout_ = new QVBoxLayout;
    files_layout_->setSpacing(2);
    layout->addLayout(files_layout_);
    // What the command line would have printed (text ignored in the commands, songs placed, ...).
    messages_title_ = text_label("Also printed by the run (songs placed, text it skipped)", 12, this);
    messages_box_ = new QPlainTextEdit(this);
    messages_box_->setReadOnly(true);
    messages_box_->setFixedHeight(height_of_lines(messages_box_, 3));
    messages_title_->hide();
    messages_box_->hide();
    layout->addWidget(messages_title_);
    layout->addWidget(messages_box_);

    auto* seed_row = centred_row();
    seed_label_ = text_label("", 12, this);
    seed_label_->setWordWrap(false);
    seed_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy_seed = new QPushButton("Copy &Seed", this);
    auto* seed_copied = new CopiedNote(this);
    seed_row->addWidget(seed_label_);
    seed_row->addWidget(copy_seed);
    seed_row->addWidget(seed_copied);
    seed_row->addStretch(1);
    layout->addLayout(seed_row);

    online_text_ = text_label("", 14, this);
    online_text_->setTextFormat(Qt::PlainText);  // a refusal's reason is the service's own text
    layout->addWidget(online_text_);
    // A widget rather than a bare layout, so that the label, the button and the note can be hidden
    // and shown with one call.
    link_row_ = new QWidget(this);
    auto* link_layout = centred_row();
    link_layout->setContentsMargins(0, 0, 0, 0);
    link_row_->setLayout(link_layout);
    link_label_ = new LinkLabel(link_row_);
    link_label_->setFont(open_sans(12));
    copy_link_ = new QPushButton("Copy Link", link_row_);
    auto* link_copied = new CopiedNote(link_row_);
    link_layout->addWidget(link_label_);
    link_layout->addWidget(copy_link_);
    link_layout->addWidget(link_copied);
    link_layout->addStretch(1);
    layout->addWidget(link_row_);

    auto* flagset_row = centred_row();
    flagset_title_ = text_label("Flagset", 14, this);
    auto* copy_flags = new QPushButton("Copy &Flags", this);
    auto* flags_copied = new CopiedNote(this);
    flagset_row->addWidget(flagset_title_);
    flagset_row->addWidget(copy_flags);
    flagset_row->addWidget(flags_copied);
    seed_hash_label_ = text_label("", 12, this);
    seed_hash_label_->setWordWrap(false);
    seed_hash_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    flagset_row->addWidget(seed_hash_label_);
    flagset_row->addStretch(1);
    layout->addLayout(flagset_row);
    no_flagset_label_ = text_label("", 10, this);
    no_flagset_label_->hide();
    layout->addWidget(no_flagset_label_);
    flagset_box_ = new FlagsetView(this);
    flagset_box_->setReadOnly(true);
    flagset_box_->setFixedHeight(height_of_lines(flagset_box_, 3));
    layout->addWidget(flagset_box_);

    auto* again = new QPushButton("&Generate Another Seed", this);
    QFont again_font = again->font();
    again_font.setPointSize(14);
    again->setFont(again_font);
    set_width_in_characters(again, 20);
    again->setFixedHeight(height_of_lines(again, 1) + 8);
    // The alignment keeps the button at its own width; without it the layout would stretch it
    // across the window.
    layout->addWidget(again, 0, Qt::AlignHCenter);

    auto* follow_row = centred_row();
    follow_row->addWidget(text_label("Follow me!", 12, this));
    for (const MakerPage& page : kMakerPages) {
        auto* icon = new LinkLabel(this);
        icon->setPixmap(QPixmap(page.icon));
        // Looked up once and captured by value below, because this local is gone by the time the
        // icon is clicked.
        const QString address = QString::fromStdString(options.link(page.link_name));
        icon->setToolTip(address);
        follow_row->addWidget(icon);
        connect(icon, &LinkLabel::clicked, this, [address] { open_link(address); });
    }
    follow_row->addStretch(1);
    layout->addLayout(follow_row);

    auto* donation = new LinkLabel(this);
    donation->setFont(open_sans(12));
    donation->setText("Buy me " + with_article(treat) + "! (Ko-fi)");
    donation->setAlignment(Qt::AlignCenter);
    const QString donation_address = QString::fromStdString(options.link(kDonationLink));
    layout->addWidget(donation, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(open_folder, &QPushButton::clicked, this, &ResultScreen::open_specific_folder);
    // The lambdas for the link, the flagset and the seed read their value at the click, so one
    // connection serves each new run. The maker's and donation addresses are fixed here instead.
    connect(link_label_, &LinkLabel::clicked, this, [this] { open_link(share_link_); });
    connect(copy_link_, &QPushButton::clicked, this, [this, link_copied] { link_copied->copy(share_link_); });
    connect(copy_flags, &QPushButton::clicked, this,
            [this, flags_copied] { flags_copied->copy(flagset_box_->flagset()); });
    connect(copy_seed, &QPushButton::clicked, this, [this, seed_copied] { seed_copied->copy(seed_); });
    connect(again, &QPushButton::clicked, this, &ResultScreen::generate_again);
    connect(donation, &LinkLabel::clicked, this, [donation_address] { open_link(donation_address); });
}

// Call this before the run's link or refusal is set, since it blanks the link. It also undoes the
// text an earlier refusal left in the online row. Seed, hash, flagset, warnings, messages and file
// list are untouched and keep the previous run's values until their own setters are called.
void ResultScreen::prepare(const QString& output_folder, bool online) {
    output_folder_ = output_folder;
    path_label_->setText("Path: " + output_folder);
    set_share_link("");
    online_text_->setVisible(online);
    link_row_->setVisible(online);
}

// An empty link hides the label and turns Copy Link off. The standard sentence is put back each
// time, so any other wording has to be set after this call.
void ResultScreen::set_share_link(const QString& link) {
    share_link_ = link;
    link_label_->setText(link);
    link_label_->setVisible(!link.isEmpty());
    copy_link_->setEnabled(!link.isEmpty());
    online_text_->setText("Your seed is accessible online at the following link:");
}

// The order matters: set_share_link writes its own sentence, which the reason then replaces. The
// full stop is added here, so "the service is busy" gives "No share link: the service is busy."
void ResultScreen::set_no_share_link(const QString& reason) {
    set_share_link("");
    online_text_->setText("No share link: " + reason + ".");
}

// isHidden tells whether the row itself was hidden. isVisible would also be false while the whole
// screen is off display, and the text would then seem missing.
QString ResultScreen::online_text() const { return online_text_->isHidden() ? QString() : online_text_->text(); }

void ResultScreen::set_seed(const QString& seed) {
    // The bare seed is kept apart from the label so that Copy Seed leaves out the "Seed: " prefix.
    seed_ = seed;
    seed_label_->setText("Seed: " + seed);
}

void ResultScreen::set_seed_hash(const QString& hash) { seed_hash_label_->setText("Seed hash: " + hash); }

QString ResultScreen::seed_hash_text() const { return seed_hash_label_->text(); }

void ResultScreen::set_warnings(const QStringList& warnings) {
    warnings_label_->setText(warnings.join('\n'));
    warnings_label_->setVisible(!warnings.isEmpty());
}

void ResultScreen::set_messages(const QStringList& messages) {
    messages_box_->setPlainText(messages.join('\n'));
    messages_title_->setVisible(!messages.isEmpty());
    messages_box_->setVisible(!messages.isEmpty());
}

QString ResultScreen::messages_text() const {
    return messages_box_->isHidden() ? QString() : messages_box_->toPlainText();
}

QString ResultScreen::warnings_text() const {
    return warnings_label_->isHidden() ? QString() : warnings_label_->text();
}

QString ResultScreen::path_text() const { return path_label_->text(); }
QString ResultScreen::seed_text() const { return seed_label_->text(); }
QString ResultScreen::flagset_text() const { return flagset_box_->flagset(); }

QString ResultScreen::no_flagset_text() const {
    return no_flagset_label_->isHidden() ? QString() : no_flagset_label_->text();
}

// With a flagset, the title is "Flagset", the box holds it and the explanation is hidden. Without
// one, the title is "Commands", the box holds the command string, and the explanation appears if a
// reason was given. The reason lands in mid-sentence, so it should come without a closing full
// stop.
void ResultScreen::set_share(const GameShare& share) {
    flagset_title_->setText(share.flagset ? "Flagset" : "Commands");
    no_flagset_label_->setText("No flagset repeats this game: " + QString::fromStdString(share.no_flagset) +
                               ". Share these commands and the seed instead.");
    no_flagset_label_->setVisible(!share.flagset && !share.no_flagset.empty());
    flagset_box_->set_flagset(QString::fromStdString(share.flagset.value_or(share.commands)));
}
bool ResultScreen::online_rows_shown() const { return !link_row_->isHidden(); }

void ResultScreen::show_written_files(const std::vector<WrittenOutput>& files) {
    // takeAt hands the item over, so it must be deleted here. Deleting a layout does not delete
    // the widgets it arranged, hence each row's label and button go first; a stretch has no
    // widget, and deleting null does nothing. The row is its own layout item, so the last delete
    // removes it.
    while (QLayoutItem* item = files_layout_->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* part = row->takeAt(0)) {
                delete part->widget();
                delete part;
            }
        }
        delete item;
    }
    files_text_.clear();
    for (const WrittenOutput& file : files) {
        const QString path = QString::fromStdString(file.path.string());
        // For "the spoiler page", game.html and 2048 bytes, an English locale gives "Spoiler page:
        // game.html (2.00 KiB)". The tooltip carries the full path, as the line shows only the
        // name.
        const QString line = heading_of(file.what) + ": " + QString::fromStdString(file.path.filename().string()) +
                             " (" + QLocale().formattedDataSize(static_cast<qint64>(file.size)) + ")";
        files_text_ << line;
        auto* row = centred_row();
        auto* label = text_label(line, 10, this);
        label->setWordWrap(false);
        label->setToolTip(path);
        row->addWidget(label);
        // The comparison is exact and case-sensitive, so a file ending in ".HTML" gets no button.
        if (file.path.extension() == ".html") {
            auto* open = new QPushButton("&Open", this);
            open->setAccessibleName("Open the spoiler page");
            connect(open, &QPushButton::clicked, this, [this, path] { open_local("Open", path); });
            row->addWidget(open);
        }
        row->addStretch(1);
        files_layout_->addLayout(row);
    }
}

QStringList ResultScreen::written_files_text() const { return files_text_; }

void ResultScreen::open_specific_folder() { open_local("Open Folder", output_folder_); }

// The system opens it (its file browser or browser, through xdg-open, Explorer or open); no shell
// is involved. Where nothing is set up the user learns where it is instead.
void ResultScreen::open_local(const QString& button, const QString& path) {
    // The failure callback may run after this function has returned, so it holds copies of the
    // button name and path rather than the references passed in.
    open_local_(QUrl::fromLocalFile(path), [this, button, path] { emit not_opened(button, path); });
}

// Only web addresses are handed to the browser, whatever the options or the service say.
void ResultScreen::open_link(const QString& url) {
    const QUrl address(url, QUrl::StrictMode);
    if (address.isValid() && (address.scheme() == "https" || address.scheme() == "http")) {
        QDesktopServices::openUrl(address);
    }
}

}  // namespace pebble::gui
