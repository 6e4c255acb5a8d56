// screen_grab FILE.png: saves the whole screen of $DISPLAY, for scripts that drive the window
// under a virtual display and need to see it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <iostream>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: screen_grab FILE.png\n";
        return 2;
    }
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(argv[1])) {
        std::cerr << "error: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
