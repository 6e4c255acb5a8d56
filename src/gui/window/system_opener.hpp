#pragma once

#include <QUrl>
#include <functional>

class QObject;

namespace pebble::gui {

// How the result screen opens a local folder or file; `failed` is called (perhaps later, from the
// event loop) when nothing on the system opened it.
using LocalOpener = std::function<void(const QUrl& url, const std::function<void()>& failed)>;

// The system's own way: on Linux and the BSDs xdg-open, whose exit status says whether anything
// opened it (Qt's opener only says whether xdg-open started); elsewhere the desktop services.
// The opener runs no shell; the process belongs to `owner`.
LocalOpener system_opener(QObject* owner);

}  // namespace pebble::gui
