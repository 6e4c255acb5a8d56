/*
 * Draws one flag as a row and passes on what happens to it. The checkbox holds the tick; the mouse
 * and the keyboard focus both light the row and emit pointed_at, and a tick changed by the user
 * goes out as toggled. The row keeps its own copy of the catalogue flag, so it does not need the
 * catalogue once built.
 */
#include "window/gui_flag.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "flagset/flagset_text.hpp"

namespace pebble::gui {

namespace {

constexpr const char* kHighlight = "gold";
constexpr const char* kResting = "#f2f2f2";  // gray95
constexpr const char* kGreyedText = "#5c5c5c";

}  // namespace

GUIFlag::GUIFlag(const CatalogueFlag& flag, bool ticked, QWidget* parent)
    : QFrame(parent), flag_(flag), item_name_(pebble::item_name(flag.name)) {
    // The style sheet selects the frame by this name. QLabel is a QFrame too, so a bare QFrame
    // rule would draw a border round the flag's name as well.
    setObjectName("GUIFlag");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 6, 1);
    layout->setSpacing(4);
    checkbox_ = new QCheckBox(this);
    checkbox_->setChecked(ticked);
    label_ = new QLabel(QString::fromStdString(flag.name), this);
    layout->addWidget(checkbox_);
    layout->addWidget(label_, 1, Qt::AlignLeft);
    set_highlight(false);
    connect(checkbox_, &QCheckBox::toggled, this, &GUIFlag::toggled);
    // Keyboard focus goes to the checkbox, not to the frame, so the row watches for it there.
    checkbox_->installEventFilter(this);
}

bool GUIFlag::ticked() const { return checkbox_->isChecked(); }

void GUIFlag::set_ticked(bool ticked) {
    // A tick set from code stays silent, so a caller can set many rows and refresh once.
    const QSignalBlocker quiet(checkbox_);
    checkbox_->setChecked(ticked);
}

QString GUIFlag::info_text(bool show_commands) const {
    QString text = QString::fromStdString(flag_.description) + "\n\nCredit: " + QString::fromStdString(flag_.credit);
    if (show_commands) text += "\n\nCommands: " + QString::fromStdString(flag_.commands);
    return text;
}

void GUIFlag::enterEvent(QEnterEvent* event) {
    set_highlight(true);
    emit pointed_at(this);
    QFrame::enterEvent(event);
}

void GUIFlag::leaveEvent(QEvent* event) {
    set_highlight(false);
    QFrame::leaveEvent(event);
}

void GUIFlag::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the row before the release changes nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) checkbox_->toggle();
    QFrame::mouseReleaseEvent(event);
}

// A row reached by Tab lights up and shows its text as if pointed at, so focus is plain to see.
bool GUIFlag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == checkbox_ && event->type() == QEvent::FocusIn) {
        set_highlight(true);
        emit pointed_at(this);
        emit focused(this);
    } else if (watched == checkbox_ && event->type() == QEvent::FocusOut) {
        set_highlight(false);
    }
    return QFrame::eventFilter(watched, event);
}

// A row the kit cannot run is never lit: its greyed text stays on the resting colour, dark enough
// to read.
void GUIFlag::set_highlight(bool on) {
    setStyleSheet(QString("QFrame#GUIFlag { background-color: %1; border: 1px solid #9a9a9a; } "
                          "QLabel:disabled { color: %2; }")
                      .arg(on && isEnabled() ? kHighlight : kResting, kGreyedText));
}

}  // namespace pebble::gui
