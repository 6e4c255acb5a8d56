/*
 * Shows a modal form for one custom flag and, on Add Flag, checks the fields, builds a
 * CatalogueFlag and hands it to the editor. Every refusal on that path returns with the window
 * open and the typed text in place, so the user can correct it and try again; a successful add
 * closes the window.
 */
#include "window/add_flag_window.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "window/custom_flag_editor.hpp"
#include "window/prompts.hpp"
#include "window/widget_sizes.hpp"

namespace pebble::gui {

namespace {

// Flags are one line of command-string text; line breaks typed for readability join up directly.
std::string without_line_breaks(const QString& text) {
    // The breaks are removed, not turned into spaces: "|x 1|", a break and "|y 2|" become "|x 1||y
    // 2|". Words parted only by a break therefore run together.
    QString joined = text;
    joined.remove('\n');
    joined.remove('\r');
    return joined.toStdString();
}

// Up to `lines` high; a little less when the window's fixed height needs it for the buttons.
QPlainTextEdit* text_box(QWidget* parent, int lines) {
    auto* box = new QPlainTextEdit(parent);
    box->setTabChangesFocus(true);  // flags are one line of text: a tab character has no use here
    // lines must be above 2 for a useful minimum; 7 gives a box of 5 to 7 lines.
    box->setMinimumHeight(height_of_lines(box, lines - 2));
    box->setMaximumHeight(height_of_lines(box, lines));
    return box;
}

}  // namespace

AddFlagWindow::AddFlagWindow(CustomFlagEditor& editor, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), editor_(editor), prompts_(prompts) {
    // Closing deletes the dialog, so it has to be created with new, and a pointer to it is stale
    // once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Add new Flag");
    setFixedSize(600, 450);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(2);
    name_ = new QLineEdit(this);
    credit_ = new QLineEdit(this);
    description_ = text_box(this, 7);
    commands_ = text_box(this, 8);
    layout->addWidget(new QLabel("Enter Flag Name", this));
    layout->addWidget(name_);
    layout->addWidget(new QLabel("Enter Your Name or Gamer Tag (Optional)", this));
    layout->addWidget(credit_);
    layout->addWidget(new QLabel("Enter Flag Description", this));
    layout->addWidget(description_);
    layout->addWidget(new QLabel("Enter Flag Commands (CTRL + V works to paste)", this));
    layout->addWidget(commands_);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("Add Flag", this);
    auto* close = new QPushButton("Close", this);
    set_width_in_characters(add, 10);
    set_width_in_characters(close, 8);
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addSpacing(20);
    buttons->addWidget(close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The window's height is fixed, so this stretch takes up what the text boxes leave once they
    // reach their maximum height.
    layout->addStretch(1);

    connect(add, &QPushButton::clicked, this, &AddFlagWindow::add_flag);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    name_->setFocus();
}

void AddFlagWindow::add_flag() {
    if (name_->text().isEmpty()) {
        prompts_.show_error(this, "Invalid", "Flag name field cannot be empty.");
        return;
    }
    const std::string commands = without_line_breaks(commands_->toPlainText());
    // Tested after the line breaks are gone, so a box holding nothing but breaks counts as empty.
    if (commands.empty()) {
        prompts_.show_error(this, "Invalid", "Flag commands field cannot be empty.");
        return;
    }
    const CatalogueFlag flag{name_->text().toStdString(), commands, without_line_breaks(description_->toPlainText()),
                             credit_->text().toStdString()};
    // The question is asked only when find has a hit for the name. Declining goes back to the form
    // with nothing changed; on agreement the replacing itself is left to the editor's add_flag.
    if (editor_.catalogue().find(flag.name) &&
        !prompts_.confirm(this, "Replace",
                          "A custom flag named \"" + name_->text() +
                              "\" already exists. Replace its commands, description and credit?",
                          "Replace")) {
        return;
    }
    // The editor can still refuse the flag, for instance when its commands cannot run, and then
    // the window stays open.
    if (editor_.add_flag(flag, this)) close();
}

}  // namespace pebble::gui
