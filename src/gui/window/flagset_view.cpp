/*
 * Shows a flagset wrapped between items. set_flagset keeps the unbroken text in flagset_, and
 * lay_out fills the lines from it again on a resize, unless the box has been edited.
 */
#include "window/flagset_view.hpp"

#include <QStringList>

namespace pebble::gui {

namespace {

// The text cut after each "/ " that another item follows: each piece is one item and its space.
QStringList items_with_spaces(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    // "/a/ /b/" matches at 2, so the first piece is "/a/ " and the next starts at 4, leaving
    // "/b/".
    for (qsizetype at = text.indexOf("/ /"); at >= 0; at = text.indexOf("/ /", at + 1)) {
        pieces << text.mid(start, at + 2 - start);
        start = at + 2;
    }
    pieces << text.mid(start);
    return pieces;
}

}  // namespace

FlagsetView::FlagsetView(QWidget* parent) : QPlainTextEdit(parent) {}

void FlagsetView::set_flagset(const QString& text) {
    flagset_ = text;
    lay_out();
}

void FlagsetView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (!document()->isModified()) lay_out();  // never under text being typed
}

void FlagsetView::lay_out() {
    const QFontMetrics metrics(font());
    const int width =
        viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - metrics.averageCharWidth();
    QStringList lines{""};
    for (const QString& piece : items_with_spaces(flagset_)) {
        // The trailing space is not measured. An item wider than the box still gets a line to
        // itself, since an empty line takes any piece.
        if (!lines.last().isEmpty() && metrics.horizontalAdvance(lines.last() + piece.trimmed()) > width) lines << "";
        lines.last() += piece;
    }
    setPlainText(lines.join('\n'));
    document()->setModified(false);
}

}  // namespace pebble::gui
