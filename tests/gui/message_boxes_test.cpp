// Message boxes with the system's real dialogs: each belongs to the window whose action caused
// it and opens in front of it, also in front of the editor windows that stay above the others.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "model/failure_text.hpp"
#include "model/options.hpp"
#include "support/working_folder.hpp"
#include "util/version.hpp"
#include "window/add_flag_window.hpp"
#include "window/custom_flag_editor.hpp"
#include "window/main_screen.hpp"
#include "window/pebblestorm_window.hpp"
#include "window/prompts.hpp"
#include "window/remove_flags_window.hpp"
#include "window/result_screen.hpp"
#include "window/window_files.hpp"

using namespace pebble;
using namespace pebble::gui;

namespace {

// What the next message box was like when it came up; it is then answered with Enter on its
// focused button, as a user would.
struct SeenBox {
    // If the action raises no box, the fields keep these defaults, and the comparisons of title or
    // parent that follow in the tests then fail.
    QString title;
    QString text;
    // Kept only to compare its address with the window that acted; nothing is owned here.
    QWidget* parent = nullptr;
    bool active = false;      // it has the keyboard: in front of everything
    bool kept_above = false;  // it stays above as its window does
    // The window system stacks a dialog over its transient parent, which is a property of the
    // native window and separate from the widget parent above.
    QWindow* transient_parent = nullptr;
};

// The action is expected to block in the box's own event loop. The timer fires inside that nested
// loop, notes the box and closes it, and only then does action() return, with seen filled in.
SeenBox while_next_box(const std::function<void()>& action) {
    SeenBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A modal box is known to Qt before the system has given it the keyboard. Until both hold,
        // this tick does nothing and the next one looks again, so what gets recorded is a box that
        // has become active.
        if (!box || QApplication::activeWindow() != box) return;
        poll.stop();
        // Everything is copied out before the key press below, since the press closes the box and
        // its pointers may not be used afterwards. The timer is stopped first, so only one box for
        // each call is noted and answered.
        seen = {box->windowTitle(),
                box->text(),
                box->parentWidget(),
                true,
                box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                box->windowHandle()->transientParent()};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Must start before the action, which does not return while its box is open.
    poll.start(10);
    action();
    return seen;
}

// Members are built in the order they are declared, whatever the initializer says: the folder
// comes first because WindowFiles::read() reads files, then the prompts that the window is given.
// Destruction runs the other way, so the window goes before both.
struct Opened {
    Opened() : window(WindowFiles::read(), prompts, Random()) {
        // Only a visible window can be activated, so showing comes first.
        window.show();
        window.activateWindow();
    }
    CustomFlagEditor& editor() { return window.main_screen().custom_editor(); }

    test::WorkingFolder folder;
    DialogPrompts prompts;
    PebblestormWindow window;
};

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table of
// rows for the slot named without that ending.
class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void a_box_from_the_add_window_is_its_own_and_in_front_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty name") << ""
                                    << "|hitbox_size 110%:110%|"
                                    << "Invalid";
        QTest::newRow("commands that cannot run") << "Fiery"
                                                  << "|hitbox_damage fire|"
                                                  << "Invalid";
        QTest::newRow("commands that select nothing") << "Words"
                                                      << "hitbox_damage 120%"
                                                      << "Add Flag";
        // "Mine" collides with the flag that the test adds before it opens the window.
        QTest::newRow("a name already in use") << "Mine"
                                               << "|hitbox_size 90%:90%|"
                                               << "Replace";
    }
    void a_box_from_the_add_window_is_its_own_and_in_front() {
        QFETCH(QString, name);
        QFETCH(QString, commands);
        QFETCH(QString, title);
        Opened opened;
        QVERIFY(opened.editor().add_flag({"Mine", "|hitbox_size 110%:110%|", "", ""}));
        opened.editor().open_add_flag_window();
        QPointer<AddFlagWindow> add = opened.editor().add_window();
        // The box has to take the keyboard from this window, so the window must have it first.
        QVERIFY(QTest::qWaitForWindowActive(add));
        // The box is later required to stay above as its window does, which means something only
        // if the window itself has this flag.
        QVERIFY(add->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        add->name_field()->setText(name);
        add->commands_box()->setPlainText(commands);

        const SeenBox seen = while_next_box([&] { add->add_flag(); });
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.parent, add.data());
        // Checks the stacking relation as the window system sees it, in addition to the widget
        // parent.
        QCOMPARE(seen.transient_parent, add->windowHandle());
        QVERIFY(seen.active);
        QVERIFY(seen.kept_above);
    }

    void the_remove_question_belongs_to_the_remove_window() {
        Opened opened;
        QVERIFY(opened.editor().add_flag({"Mine", "|hitbox_size 110%:110%|", "", ""}));
        opened.editor().open_remove_flags_window();
        RemoveFlagsWindow* remove = opened.editor().remove_window();
        QVERIFY(QTest::qWaitForWindowActive(remove));
        // Row 0 is the flag added above, the only one in the catalogue.
        const SeenBox seen = while_next_box([&] { remove->rows()[0]->remove_flag(); });
        QCOMPARE(seen.title, QString("Remove Flag"));
        QCOMPARE(seen.parent, remove);
        QVERIFY(seen.active && seen.kept_above);
        QCOMPARE(opened.editor().catalogue().flags().size(), std::size_t(1));  // Enter chose Cancel
    }

    // A failed run's headline says what to do; its detail keeps no file offsets nor lock files.
    void failures_are_told_in_a_players_words_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");  // what the box's text ends with; empty: no detail
        // The words "at offset 0x3A40" are cut from the middle of the sentence and the rest is
        // kept.
        QTest::newRow("offsets") << "PlCa.dat: the hitbox table at offset 0x3A40 runs past its file"
                                 << "The seed was not made"
                                 << "Details: PlCa.dat: the hitbox table runs past its file";
        QTest::newRow("lock file") << "the output image: cannot lock its lock file: Resource temporarily unavailable"
                                   << "Choose another output folder"
                                   << "";
        QTest::newRow("not a disc") << "the source image melee.iso is not a GameCube image"
                                    << "Choose another ISO"
                                    << "Details: the source image melee.iso is not a GameCube image";
    }
    void failures_are_told_in_a_players_words() {
        QFETCH(QString, failure);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        const FailureText told = failure_text(failure.toStdString(), {});
        QCOMPARE(QString::fromStdString(told.title), title);
        const QString text = QString::fromStdString(told.text);
        // Any text ends with an empty string, so a row without a detail needs its own check:
        // neither "Details" nor "lock file" may appear.
        QVERIFY2(detail.isEmpty() ? !text.contains("Details") && !text.contains("lock file") : text.endsWith(detail),
                 qPrintable(text));
    }

    void the_treat_takes_a_or_an_by_its_first_letter_data() {
        QTest::addColumn<QString>("treat");
        QTest::addColumn<QString>("text");
        QTest::newRow("a") << "Coffee"
                           << "Buy me a Coffee! (Ko-fi)";
        QTest::newRow("an") << "Ice Cream Cone"
                            << "Buy me an Ice Cream Cone! (Ko-fi)";
    }
    void the_treat_takes_a_or_an_by_its_first_letter() {
        QFETCH(QString, treat);
        QFETCH(QString, text);
        // Made before the screen, because the options are read from a file.
        test::WorkingFolder folder;
        const ResultScreen screen("amazing", treat, Options::read(kOptionsFile));
        QStringList donations;
        for (const QLabel* label : screen.findChildren<QLabel*>()) {
            if (label->text().startsWith("Buy me")) donations << label->text();
        }
        // Comparing whole lists also proves that only one such label exists.
        QCOMPARE(donations, QStringList{text});
    }

    void about_names_the_version_and_the_licences() {
        Opened opened;
        QVERIFY(QTest::qWaitForWindowActive(&opened.window));
        QAction* about = nullptr;
        for (QAction* menu : opened.window.findChild<QMenuBar*>()->actions()) {
            // Each entry of the menu bar must have a submenu, as menu() gives null for a plain
            // action.
            for (QAction* action : menu->menu()->actions()) {
                if (action->text() == "&About Pebblestorm") about = action;
            }
        }
        QVERIFY(about);
        const SeenBox seen = while_next_box([&] { about->trigger(); });
        QCOMPARE(seen.parent, &opened.window);
        const QString& text = seen.text;
        QVERIFY2(text.startsWith("Pebblestorm " PEBBLE_VERSION "\n"), qPrintable(text));
        // qVersion() is the Qt loaded at run time, not the one compiled against. The library names
        // stop before the full version number, so a minor update does not break the test.
        for (const QString& part :
             {"Qt " + QString(qVersion()) + ": the window, the online request, LGPL-3.0", QString("nlohmann/json "),
              QString(", MIT"), QString("OpenSSL 3"), QString("libpng 1."), QString("xdelta3: delta patches"),
              "custom flags, game kit, music) are in " + QDir::currentPath()}) {
            QVERIFY2(text.contains(part), qPrintable(part));
        }
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
