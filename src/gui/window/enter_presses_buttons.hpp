#pragma once

#include <QObject>

namespace pebble::gui {

// Enter on a focused button presses it, as Space does, in every window of the program: outside
// dialogs Qt's buttons take only Space, and users reach for Enter first.
class EnterPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace pebble::gui
