#pragma once

#include <QFrame>
#include <QString>

#include "flagset/catalogue.hpp"

class QCheckBox;
class QLabel;

namespace pebble::gui {

// One flag row: a box and the flag's name in a bordered frame. Pointing at it lights it up and
// announces it; clicking anywhere on it toggles the tick.
class GUIFlag : public QFrame {
    Q_OBJECT
public:
    GUIFlag(const CatalogueFlag& flag, bool ticked, QWidget* parent = nullptr);

    const CatalogueFlag& flag() const { return flag_; }
    const std::string& item_name() const { return item_name_; }
    bool ticked() const;
    void set_ticked(bool ticked);
    QCheckBox* checkbox() const { return checkbox_; }
    // Description and credit, and the commands when they are asked for, as the info boxes show them.
    QString info_text(bool show_commands) const;

signals:
    void toggled();
    void pointed_at(GUIFlag* row);
    void focused(GUIFlag* row);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_highlight(bool on);

    CatalogueFlag flag_;
    std::string item_name_;
    QCheckBox* checkbox_;
    QLabel* label_;
};

}  // namespace pebble::gui
