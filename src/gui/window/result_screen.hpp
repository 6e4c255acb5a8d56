#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

#include "run/generation_run.hpp"
#include "window/system_opener.hpp"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace pebble::gui {

class FlagsetView;
class LinkLabel;
class Options;

// The screen after a finished run: where the image went, the share link, the flagset text, and
// the way back to the main screen.
class ResultScreen : public QWidget {
    Q_OBJECT
public:
    // The affirmation and treat are chosen once for the window's life; the maker's pages come
    // from the options.
    ResultScreen(const QString& affirmation, const QString& treat, const Options& options, QWidget* parent = nullptr);

    // Shows a new run: its output folder, the online rows when it went online.
    void prepare(const QString& output_folder, bool online);
    // What the player shares: the run's flagset, or, when none repeats the game, why not and the
    // command string with its seed in the box instead.
    void set_share(const GameShare& share);
    void set_share_link(const QString& link);
    // The online rows say why the run has no share link; Copy Link is off.
    void set_no_share_link(const QString& reason);
    // The seed the run used, typed or drawn, so a player can share it.
    void set_seed(const QString& seed);
    // Lists each file the run wrote with its size; the spoiler page gets a button that opens it.
    void show_written_files(const std::vector<WrittenOutput>& files);
    // How Open Folder and the page's Open button open a local folder or file.
    void set_opener(LocalOpener opener) { open_local_ = std::move(opener); }
    // The code players compare to know they made the same seed, shown beside the flagset.
    void set_seed_hash(const QString& hash);
    // The run's warnings (an image too large for a disc), one a line; hidden when there are none.
    void set_warnings(const QStringList& warnings);
    // Every line the run printed, one a line, in the Messages box; hidden when there are none.
    void set_messages(const QStringList& messages);

    QString path_text() const;
    // One line per listed file: "Image: NAME (kSize)".
    QStringList written_files_text() const;
    QString share_link() const { return share_link_; }
    // The box's text, which Copy Flags copies: the flagset, or the command string.
    QString flagset_text() const;
    // Why no flagset repeats the game; empty when the box holds one.
    QString no_flagset_text() const;
    QString seed_text() const;
    QString seed_hash_text() const;
    QString warnings_text() const;
    QString messages_text() const;
    bool online_rows_shown() const;
    QString online_text() const;
    QPushButton* copy_link_button() const { return copy_link_; }

    void open_specific_folder();
    void open_local(const QString& button, const QString& path);
    static void open_link(const QString& url);

signals:
    void generate_again();
    // Nothing could open the output folder or the page; `button` is the button pressed.
    void not_opened(const QString& button, const QString& path);

private:
    QString output_folder_;
    QString share_link_;
    QString seed_;
    QLabel* path_label_;
    QLabel* seed_label_;
    LocalOpener open_local_;
    QVBoxLayout* files_layout_;
    QStringList files_text_;
    QLabel* online_text_;
    QWidget* link_row_;
    LinkLabel* link_label_;
    QPushButton* copy_link_;
    QLabel* flagset_title_;
    QLabel* no_flagset_label_;
    FlagsetView* flagset_box_;
    QLabel* seed_hash_label_;
    QLabel* warnings_label_;
    QLabel* messages_title_;
    QPlainTextEdit* messages_box_;
};

}  // namespace pebble::gui
