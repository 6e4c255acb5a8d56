/*
 * Keeps the custom flag catalogue in step with its file. Import, add and remove each prepare a
 * changed catalogue apart from the live one and pass it to replace_catalogue, which writes it,
 * then adopts it and announces the change. Imported and added flags must first get past
 * check_flag_commands. Export only writes the current catalogue to a chosen folder.
 */
#include "window/custom_flag_editor.hpp"

#include <QHBoxLayout>
#include <QPushButton>

#include "model/flag_check.hpp"
#include "util/error.hpp"
#include "window/add_flag_window.hpp"
#include "window/prompts.hpp"
#include "window/remove_flags_window.hpp"
#include "window/texts.hpp"
#include "window/widget_sizes.hpp"

namespace pebble::gui {

CustomFlagEditor::CustomFlagEditor(Catalogue custom_dict, std::filesystem::path file, Prompts& prompts, QWidget* parent)
    : QWidget(parent), custom_dict_(std::move(custom_dict)), file_(std::move(file)), prompts_(prompts) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, void (CustomFlagEditor::*)()> buttons[] = {
        {"Import Flags", &CustomFlagEditor::import_custom_json},
        {"Export Flags", &CustomFlagEditor::export_custom_json},
        {"Add New Flag", &CustomFlagEditor::open_add_flag_window},
        {"Remove Flag", &CustomFlagEditor::open_remove_flags_window},
    };
    for (const auto& [text, action] : buttons) {
        auto* button = new QPushButton(text, this);
        set_width_in_characters(button, 12);
        // The signal's bool argument is dropped by Qt, since the actions take none.
        connect(button, &QPushButton::clicked, this, action);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

AddFlagWindow* CustomFlagEditor::add_window() const { return add_window_; }
RemoveFlagsWindow* CustomFlagEditor::remove_window() const { return remove_window_; }

void CustomFlagEditor::import_custom_json() {
    const auto chosen = prompts_.choose_file(this, "Select custom.json", "JSON (*.json)");
    // The question comes only once a file is chosen, and giving up at either step leaves the
    // catalogue alone.
    if (!chosen || !prompts_.ask_yes_no(this, "Overwriting", texts::kImportQuestion)) return;
    // Read into a local, so a file that cannot be read leaves custom_dict_ as it is.
    Catalogue imported;
    try {
        imported = Catalogue::read(chosen->toStdString());
    } catch (const Error& error) {
        prompts_.show_error(this, "Import Flags", QString("Nothing was imported: ") + error.what());
        return;
    }
    QStringList empty_flags;
    // Every flag is checked before anything is replaced, so an import is all or nothing: the first
    // flag that cannot run ends it.
    for (const CatalogueFlag& flag : imported.flags()) {
        const FlagCheck check = check_flag_commands(flag.commands);
        if (check.problem) {
            prompts_.show_error(this, "Invalid",
                                "Nothing was imported: the commands of the flag \"" +
                                    QString::fromStdString(flag.name) +
                                    "\" cannot run: " + QString::fromStdString(*check.problem));
            return;
        }
        // A flag that selects nothing is still imported; its name is kept for one message after
        // the save.
        if (check.selects_nothing) empty_flags << "\"" + QString::fromStdString(flag.name) + "\"";
    }
    // When the save fails, replace_catalogue has already shown the error, so no second message
    // follows.
    if (replace_catalogue(std::move(imported), "Import Flags", this) && !empty_flags.isEmpty()) {
        prompts_.show_information(
            this, "Import Flags",
            "Imported. These flags select no command, so ticking them changes nothing: " + empty_flags.join(", "));
    }
}

void CustomFlagEditor::export_custom_json() {
    const auto folder = prompts_.choose_folder(this);
    if (!folder) return;
    const QString path = *folder + "/export.json";
    try {
        custom_dict_.write(path.toStdString());
        prompts_.show_information(this, "Export Flags", "Exported successfully to: " + path);
    } catch (const Error& error) {
        prompts_.show_error(this, "Export Flags", error.what());
    }
}

void CustomFlagEditor::open_add_flag_window() {
    // The QPointer turns null when its window is destroyed, so this test never meets a dangling
    // pointer.
    if (add_window_) add_window_->close();
    // Its parent is the top-level window, not this small row of buttons.
    add_window_ = new AddFlagWindow(*this, prompts_, window());
    add_window_->show();
    add_window_->activateWindow();
}

void CustomFlagEditor::open_remove_flags_window() {
    if (remove_window_) remove_window_->close();
    remove_window_ = new RemoveFlagsWindow(*this, window());
    remove_window_->show();
}

// The flag is checked as a run would check it, so one that cannot run is refused here and not
// at Randomize.
bool CustomFlagEditor::add_flag(const CatalogueFlag& flag, QWidget* asker) {
    if (!asker) asker = this;
    const FlagCheck check = check_flag_commands(flag.commands);
    if (check.problem) {
        prompts_.show_error(asker, "Invalid",
                            "The flag's commands cannot run: " + QString::fromStdString(*check.problem));
        return false;
    }
    // The change is made on a copy, so a failed write needs no undoing.
    Catalogue changed = custom_dict_;
    changed.add_or_replace(flag);
    if (!replace_catalogue(std::move(changed), "Add Flag", asker)) return false;
    if (check.selects_nothing) {
        prompts_.show_information(asker, "Add Flag",
                                  "The flag was saved, but its commands select nothing, so ticking it changes "
                                  "nothing. Write each command between bars, such as |hitbox_damage 120%|.");
    }
    return true;
}

bool CustomFlagEditor::remove_flag(const std::string& name, QWidget* asker) {
    Catalogue changed = custom_dict_;
    changed.remove(name);
    return replace_catalogue(std::move(changed), "Remove Flag", asker ? asker : this);
}

// The one place where the live catalogue changes: the write comes first, so memory never holds a
// change that the file refused.
bool CustomFlagEditor::replace_catalogue(Catalogue custom_dict, const QString& action, QWidget* asker) {
    try {
        custom_dict.write(file_);
    } catch (const Error& error) {
        prompts_.show_error(asker, action, error.what());
        return false;
    }
    custom_dict_ = std::move(custom_dict);
    // Emitted after the assignment because MainScreen::load_custom_flags answers it by reading
    // catalogue().
    emit catalogue_changed();
    return true;
}

}  // namespace pebble::gui
