/*
 * Turns Enter on a focused, enabled push button into a click and consumes that event.
 */
#include "window/enter_presses_buttons.hpp"

#include <QKeyEvent>
#include <QPushButton>

namespace pebble::gui {

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Keypad Enter carries KeypadModifier, so that one is allowed; a held key must not click
    // repeatedly.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace pebble::gui
