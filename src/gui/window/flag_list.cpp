/*
 * Stacks flag rows in a scroll area and moves through them in steps of kUnitPixels.
 */
#include "window/flag_list.hpp"

#include <QScrollBar>
#include <QVBoxLayout>

#include "window/gui_flag.hpp"

namespace pebble::gui {

FlagList::FlagList(QWidget* parent) : QScrollArea(parent), rows_(new QWidget), layout_(new QVBoxLayout(rows_)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // This stretch must stay the last item: add_row inserts just before it, so a short list sits
    // at the top.
    layout_->addStretch(1);
    setWidget(rows_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // Tab goes to the rows' boxes, never to the invisible list itself
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(kUnitPixels);
}

void FlagList::add_row(GUIFlag* row) { layout_->insertWidget(layout_->count() - 1, row); }

void FlagList::set_list_width(int width) { setFixedWidth(width + verticalScrollBar()->sizeHint().width()); }

void FlagList::scroll_units(int units) {
    QScrollBar* bar = verticalScrollBar();
    // The scroll bar clamps the value to its range, so overshooting stops at the end.
    bar->setValue(bar->value() + units * kUnitPixels);
}

}  // namespace pebble::gui
