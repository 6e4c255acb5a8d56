#pragma once

#include <QLabel>
#include <QString>

class QPushButton;

namespace pebble::gui {

// The brief "Copied" beside a copy button: the clipboard itself gives no sign that it changed.
class CopiedNote : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 2000;

    explicit CopiedNote(QWidget* parent = nullptr);

    // Puts the text on the clipboard and shows the note for a moment.
    void copy(const QString& text);
};

}  // namespace pebble::gui
