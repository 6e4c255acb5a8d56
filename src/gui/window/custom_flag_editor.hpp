#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>

#include "flagset/catalogue.hpp"

namespace pebble::gui {

class AddFlagWindow;
class Prompts;
class RemoveFlagsWindow;

// The Custom tab's four buttons and the custom catalogue behind them. Every change is written to
// the catalogue file at once, then announced so the tab's rows are rebuilt.
class CustomFlagEditor : public QWidget {
    Q_OBJECT
public:
    CustomFlagEditor(Catalogue custom_dict, std::filesystem::path file, Prompts& prompts, QWidget* parent = nullptr);

    const Catalogue& catalogue() const { return custom_dict_; }

    void import_custom_json();
    void export_custom_json();
    void open_add_flag_window();
    void open_remove_flags_window();

    // Both return false, after saying why, when the catalogue file cannot be written; the
    // catalogue then stays as it was. Messages belong to `asker`, the window the user acted in
    // (the editor's own when none is given).
    bool add_flag(const CatalogueFlag& flag, QWidget* asker = nullptr);
    bool remove_flag(const std::string& name, QWidget* asker = nullptr);

    Prompts& prompts() const { return prompts_; }

    // The open editor windows, if any.
    AddFlagWindow* add_window() const;
    RemoveFlagsWindow* remove_window() const;

signals:
    void catalogue_changed();

private:
    bool replace_catalogue(Catalogue custom_dict, const QString& action, QWidget* asker);

    Catalogue custom_dict_;
    std::filesystem::path file_;
    Prompts& prompts_;
    QPointer<AddFlagWindow> add_window_;
    QPointer<RemoveFlagsWindow> remove_window_;
};

}  // namespace pebble::gui
