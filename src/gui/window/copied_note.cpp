#include "window/copied_note.hpp"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

namespace pebble::gui {

CopiedNote::CopiedNote(QWidget* parent) : QLabel("Copied", parent) {
    setStyleSheet("color: #2e7d32;");
    // The note keeps its place in the row while hidden, so the buttons never move.
    QSizePolicy keep_place = sizePolicy();
    keep_place.setRetainSizeWhenHidden(true);
    setSizePolicy(keep_place);
    hide();
}

void CopiedNote::copy(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    show();
    QTimer::singleShot(kShownMs, this, &QWidget::hide);
}

}  // namespace pebble::gui
