#pragma once

#include <QLabel>

namespace pebble::gui {

// A label that acts as a link: a hand pointer, and a click signal.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace pebble::gui
