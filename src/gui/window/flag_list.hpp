#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace pebble::gui {

class GUIFlag;

// A column of flag rows that scrolls when it is taller than its tab.
class FlagList : public QScrollArea {
    Q_OBJECT
public:
    explicit FlagList(QWidget* parent = nullptr);

    void add_row(GUIFlag* row);
    // The width the rows get; the scroll bar comes on top of it.
    void set_list_width(int width);
    // Scrolls by whole rows; negative is up.
    void scroll_units(int units);
    // Height of one scroll unit, in pixels.
    static constexpr int kUnitPixels = 26;

private:
    QWidget* rows_;
    QVBoxLayout* layout_;
};

}  // namespace pebble::gui
