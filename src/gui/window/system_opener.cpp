/*
 * Makes the function that opens a local path: a child process running xdg-open, judged by its exit
 * status, on Unix other than macOS, and Qt's desktop services elsewhere.
 */
#include "window/system_opener.hpp"

#include <QDesktopServices>
#include <QProcess>

namespace pebble::gui {

LocalOpener system_opener(QObject* owner) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return [owner](const QUrl& url, const std::function<void()>& failed) {
        auto* opener = new QProcess(owner);
        QObject::connect(opener, &QProcess::finished, owner, [opener, failed](int code, QProcess::ExitStatus status) {
            if (status != QProcess::NormalExit || code != 0) failed();
            opener->deleteLater();
        });
        QObject::connect(opener, &QProcess::errorOccurred, owner, [opener, failed](QProcess::ProcessError error) {
            // A crash also brings finished, which reports it; a failed start does not, so just
            // that case is handled here.
            if (error != QProcess::FailedToStart) return;
            failed();
            opener->deleteLater();
        });
        opener->start("xdg-open", {url.toLocalFile()});
    };
#else
    (void)owner;
    return [](const QUrl& url, const std::function<void()>& failed) {
        if (!QDesktopServices::openUrl(url)) failed();
    };
#endif
}

}  // namespace pebble::gui
