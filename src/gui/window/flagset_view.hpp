#pragma once

#include <QPlainTextEdit>

namespace pebble::gui {

// A box showing a flagset text broken into lines only between its items, never inside one (an
// item such as "/random_sounds/" would otherwise break after its first slash). The breaks are the
// box's own: `flagset` is the text as printed, without them, and a copy leaves them out.
class FlagsetView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FlagsetView(QWidget* parent = nullptr);

    void set_flagset(const QString& text);
    const QString& flagset() const { return flagset_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void lay_out();

    QString flagset_;
};

}  // namespace pebble::gui
