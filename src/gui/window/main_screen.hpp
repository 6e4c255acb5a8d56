#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "flagset/catalogue.hpp"
#include "flagset/flagset_commands.hpp"
#include "flagset/flagset_text.hpp"
#include "model/failure_text.hpp"
#include "run/data_files.hpp"
#include "run/game_kit.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QTabWidget;

namespace pebble::gui {

class CopiedNote;
class CustomFlagEditor;
class FlagList;
class FlagsetView;
class GUIFlag;
class OnlineService;
class Prompts;

// What the header fields, the rows, the tabs and the bottom boxes start from.
struct MainScreenStart {
    std::string iso_path;
    std::string output_path;
    bool show_commands = false;
    bool online_seed = false;
    bool log = false;
    bool report = false;
    // The item names of the rows to tick; nothing leaves the Standard rows ticked.
    std::optional<std::vector<std::string>> ticked_flags;
    std::string open_tab;  // a tab's name; anything else opens the first
    ShuffleSetting shuffle;
};

// The main screen: paths and seed, the five tabs of flags and shuffle settings, the flagset text
// that mirrors the choices both ways, and the Randomize button.
class MainScreen : public QWidget {
    Q_OBJECT
public:
    MainScreen(FlagCatalogues catalogues, const MainScreenStart& start, const OnlineService& online,
               std::filesystem::path custom_file, Prompts& prompts, QWidget* parent = nullptr);

    void update_infobox(const QString& text);
    void update_flagset();
    void update_gui();
    void copy_to_clipboard();
    void paste_from_clipboard();
    // Applies a flagset text as the box reads it; `source` names where it came from in the message
    // when it holds no flagset at all.
    void take_flagset_text(const QString& text, const QString& source);
    void browse_file();
    void browse_folder();
    void load_custom_flags();
    // Shows the line about missing kit files (with its button) while any is missing, and greys out
    // the rows whose commands the kit cannot run, with the reason as their tooltip.
    void show_kit(const std::vector<DataFile>& missing, const GameKit& kit);

    // The state a generation starts from.
    std::string command_string() const;
    // The ticked rows and the shuffle, each with its tab, to name the one a failed run blames.
    std::vector<TickedFlag> ticked_flags() const;
    QString flagset_text() const;
    QString seed() const;
    // The paths as typed, without surrounding spaces and quotes.
    QString iso_path() const;
    QString output_folder() const;
    // The item names of the ticked rows, in row order.
    std::vector<std::string> ticked_items() const;
    QString open_tab() const;
    ShuffleSetting shuffle() const;
    bool show_commands() const;
    bool online_seed() const;
    bool log() const;
    bool report() const;

    // Every row in row order: Standard, Special, Gecko, then Custom.
    const std::vector<GUIFlag*>& all_flags() const { return all_flags_; }
    CustomFlagEditor& custom_editor() const { return *custom_editor_; }
    QTabWidget* tabs() const { return tabs_; }
    FlagsetView* flagset_box() const { return flagset_box_; }
    QLineEdit* iso_field() const { return iso_field_; }
    QLineEdit* output_field() const { return output_field_; }
    QLineEdit* seed_field() const { return seed_field_; }
    QComboBox* shuffle_menu() const { return shuffle_menu_; }
    QSlider* shuffle_scale() const { return shuffle_scale_; }
    FlagList* gecko_list() const { return gecko_list_; }
    FlagList* custom_list() const { return custom_list_; }
    QLabel* kit_line() const { return kit_line_; }
    QPushButton* make_kit_button() const { return make_kit_button_; }
    QPushButton* randomize_button() const { return randomize_button_; }

signals:
    void randomize_requested();
    void make_kit_requested();
    // Something the window remembers between starts changed: a tick, a path, a box, the tab.
    void choices_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* build_header(const MainScreenStart& start);
    QWidget* build_shuffle_tab();
    QWidget* build_custom_tab();
    QWidget* list_tab(FlagList* list);
    QPlainTextEdit* new_infobox(int lines);
    void add_rows(FlagList* list, const Catalogue& catalogue, bool ticked, std::vector<GUIFlag*>* kept);
    void restore(const MainScreenStart& start);
    void finish_path(QLineEdit* field);
    void scroll_lists(int units);
    // Tab goes through the screen as it reads: header, tabs and their rows, flagset, buttons, boxes.
    std::vector<QWidget*> tab_order() const;
    void request_randomize();
    void take_edited_flagset();
    void grey_out_refused(GUIFlag* row) const;

    FlagCatalogues catalogues_;
    GameKit kit_;
    Prompts& prompts_;
    std::vector<GUIFlag*> all_flags_;
    std::vector<GUIFlag*> custom_flags_;
    int max_width_ = 0;
    int builtin_width_ = 0;  // the widest row of the Standard, Special and Gecko lists

    QLineEdit* iso_field_;
    QLineEdit* output_field_;
    QLineEdit* seed_field_;
    QTabWidget* tabs_;
    std::vector<QPlainTextEdit*> infoboxes_;
    FlagList* standard_list_;
    FlagList* special_list_;
    FlagList* gecko_list_;
    FlagList* custom_list_;
    QComboBox* shuffle_menu_;
    QSlider* shuffle_scale_;
    CustomFlagEditor* custom_editor_;
    FlagsetView* flagset_box_;
    QCheckBox* show_commands_box_;
    QCheckBox* online_box_;
    QCheckBox* log_box_;
    std::vector<QWidget*> header_order_;
    std::vector<QWidget*> bottom_order_;
    CopiedNote* copied_;
    QCheckBox* report_box_;
    QLabel* kit_line_;
    QPushButton* make_kit_button_;
    QPushButton* randomize_button_;
};

}  // namespace pebble::gui
