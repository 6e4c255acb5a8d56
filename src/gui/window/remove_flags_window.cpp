/*
 * Builds a modal list of the editor's custom flags and lets the user remove them one at a time.
 * The window makes one row per flag from the catalogue while it is constructed and does not
 * refresh afterwards. A row's button asks through the editor's prompts, has the editor remove the
 * flag, then closes this window and has the editor open another.
 */
#include "window/remove_flags_window.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "window/custom_flag_editor.hpp"
#include "window/prompts.hpp"
#include "window/widget_sizes.hpp"

namespace pebble::gui {

CustomFlag::CustomFlag(std::string key, RemoveFlagsWindow& main_screen, int row, QWidget* parent)
    : QFrame(parent), key_(std::move(key)), main_screen_(main_screen) {
    setObjectName("CustomFlag");
    // Rows alternate: row 0 is light gray, row 1 is #f2f2f2. The object name in the selector keeps
    // the colour to this frame; a QLabel is a QFrame too and would otherwise match.
    setStyleSheet(QString("QFrame#CustomFlag { background-color: %1; }").arg(row % 2 == 0 ? "lightgray" : "#f2f2f2"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(QString::fromStdString(key_), this);
    set_width_in_characters(label, 40);
    button_ = new QPushButton("Remove", this);
    set_width_in_characters(button_, 10);
    layout->addWidget(label, 1);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, &CustomFlag::remove_flag);
}

// The window is closed and opened afresh, so it always lists the catalogue as it now stands.
void CustomFlag::remove_flag() {
    CustomFlagEditor& editor = main_screen_.editor();
    const QString question = "Remove the custom flag \"" + QString::fromStdString(key_) +
                             "\"? Export your flags first if you may want it back.";
    if (!editor.prompts().confirm(&main_screen_, "Remove Flag", question, "Remove")) return;
    // On false the window stays open with its rows as they were.
    if (!editor.remove_flag(key_, &main_screen_)) return;
    // WA_DeleteOnClose deletes through the event loop, so this row still exists after the call.
    // The editor was fetched beforehand and is used without going through the window.
    main_screen_.close();
    editor.open_remove_flags_window();
}

RemoveFlagsWindow::RemoveFlagsWindow(CustomFlagEditor& editor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), editor_(editor) {
    // close() also destroys the window, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Remove Flags");
    setFixedSize(600, 450);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Remove Flags", this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // Has no parent yet: the scroll area takes ownership in setWidget().
    auto* list = new QWidget;
    auto* list_layout = new QVBoxLayout(list);
    list_layout->setContentsMargins(0, 0, 0, 0);
    list_layout->setSpacing(0);
    const auto& flags = editor.catalogue().flags();
    if (flags.empty())
        list_layout->addWidget(new QLabel("But there were not any custom flags...", list), 0, Qt::AlignHCenter);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // rows_ only points at the rows; list owns them as their parent.
        rows_.push_back(new CustomFlag(flags[i].name, *this, static_cast<int>(i), list));
        list_layout->addWidget(rows_.back());
    }
    auto* close = new QPushButton("Close", list);
    set_width_in_characters(close, 8);
    list_layout->addWidget(close, 0, Qt::AlignHCenter);
    list_layout->addStretch(1);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll, 1);
}

}  // namespace pebble::gui
