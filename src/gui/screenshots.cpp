// pebblestorm-gui-screenshots OUTDIR: renders every screen and editor window of the desktop
// window to PNG files, running a real generation for the generating and result screens. Run it
// in a working folder (such as the sample's) on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <iostream>

#include "application.hpp"
#include "util/error.hpp"
#include "util/random_seed.hpp"
#include "window/add_flag_window.hpp"
#include "window/custom_flag_editor.hpp"
#include "window/gui_flag.hpp"
#include "window/main_screen.hpp"
#include "window/pebblestorm_window.hpp"
#include "window/recorded_prompts.hpp"
#include "window/remove_flags_window.hpp"
#include "window/result_screen.hpp"

namespace {

using namespace pebble::gui;

void save(QWidget* widget, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(name + ".png");
    if (!widget->grab().save(path)) throw pebble::Error("cannot write " + path.toStdString());
    std::cout << path.toStdString() << '\n';
}

void wait_for(PebblestormWindow& window, QWidget* screen) {
    QElapsedTimer clock;
    clock.start();
    while (window.current_screen() != screen) {
        if (window.current_screen() == &window.main_screen()) throw pebble::Error("the generation failed");
        if (clock.elapsed() > 600000) throw pebble::Error("the generation did not finish");
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    set_up_application(application);
    if (argc != 2) {
        std::cerr << "usage: pebblestorm-gui-screenshots OUTDIR\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    RecordedPrompts prompts;
    try {
        if (!folder.exists() && !QDir().mkpath(folder.path()))
            throw pebble::Error("cannot create " + folder.path().toStdString());
        PebblestormWindow window(WindowFiles::read(), prompts, pebble::entropy_random());
        window.show();
        MainScreen& main = window.main_screen();
        main.iso_field()->setText("melee.iso");
        main.output_field()->setText(QDir::currentPath());
        main.seed_field()->setText("pebbles");
        main.custom_editor().add_flag({"Heavy Smashes", "|hitbox_smash_damage 120%:140%|",
                                       "Smash attacks hit a fifth to two fifths harder.", "Pebblestorm developers"});
        main.custom_editor().add_flag(
            {"Floaty Fighters", "|attribute_jump 110%:130%|", "Everyone jumps higher.", "Pebblestorm developers"});
        main.update_flagset();
        for (int tab = 0; tab < main.tabs()->count(); ++tab) {
            main.tabs()->setCurrentIndex(tab);
            save(&window, folder,
                 QString("main-%1-%2").arg(tab + 1).arg(main.tabs()->tabText(tab).toLower().replace(' ', '-')));
        }
        main.tabs()->setCurrentIndex(0);
        // A row as it looks under the pointer, with its text in the info box.
        GUIFlag* pointed = main.all_flags().front();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), pointed->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(pointed, &enter);
        save(&window, folder, "main-1-standard-flags-pointed");

        // The run only has to finish: with nothing ticked and no shuffle its command string is empty,
        // so the shots do not hang on which commands the engine applies.
        for (GUIFlag* row : main.all_flags()) row->set_ticked(false);
        main.shuffle_scale()->setValue(0);
        window.start_randomizer();
        save(&window, folder, "generating");
        wait_for(window, &window.result_screen());
        save(&window, folder, "result");
        window.result_screen().prepare(main.output_folder(), true);
        window.result_screen().set_share_link("https://seeds.example.org/s/pebbles");
        save(&window, folder, "result-online");
        window.generate_again();

        main.custom_editor().open_add_flag_window();
        save(main.custom_editor().add_window(), folder, "add-flag-window");
        // The editor refusing a flag whose commands cannot run: the add window stays, and the
        // message it gave is drawn as the dialog the user sees.
        main.custom_editor().add_window()->name_field()->setText("Fiery Hits");
        main.custom_editor().add_window()->commands_box()->setPlainText("|hitbox_damage fire|");
        main.custom_editor().add_window()->add_flag();
        if (prompts.errors.isEmpty()) throw pebble::Error("the editor accepted a flag that cannot run");
        const QString refusal = prompts.errors.takeLast();
        const qsizetype colon = refusal.indexOf(": ");
        QMessageBox box(QMessageBox::Critical, refusal.left(colon), refusal.mid(colon + 2));
        box.show();
        save(&box, folder, "add-flag-refused");
        main.custom_editor().add_window()->close();
        main.custom_editor().open_remove_flags_window();
        save(main.custom_editor().remove_window(), folder, "remove-flags-window");
        main.custom_editor().remove_window()->close();
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        for (const QString& message : prompts.errors) std::cerr << message.toStdString() << '\n';
        return 1;
    }
    for (const QString& message : prompts.errors) std::cerr << "message box: " << message.toStdString() << '\n';
    return prompts.errors.isEmpty() ? 0 : 1;
}
