// pebblestorm-seeds --listen HOST:PORT --cert FILE --key FILE [--data DIR] [--database URL]:
// the seed service that turns the window's "Generate online" requests into share links.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <thread>

#include "postgres_store.hpp"
#include "seed_service.hpp"
#include "sqlite_store.hpp"
#include "util/error.hpp"
#include "util/version.hpp"

namespace {

// Parses the command line, blocks the stop signals, opens the store, binds the service and serves
// until a signal ends it. The store is created before the service, which keeps a reference to it,
// and so is destroyed after it. The main thread stays in serve() while a second one waits for the
// signal and calls stop(). A bad command line exits with 2, an exception while starting or serving
// with 1, and an ordinary stop with 0.
constexpr int kUsageExit = 2;
constexpr std::string_view kSqliteFile = "seeds.sqlite";

struct ListenAddress {
    std::string host;
    int port;
};

// Splits at the last colon, so "::1:8443" gives the host "::1" and the port 8443. The port stays
// -1, and is refused, unless a host precedes the colon and digits fill the rest: "host:",
// "host:80x" and ":80" all end in the Error.
ListenAddress listen_address(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    int port = -1;
    if (colon != std::string::npos && colon > 0) {
        const char* end = text.data() + text.size();
        const auto [stop, failed] = std::from_chars(text.data() + colon + 1, end, port);
        if (failed != std::errc() || stop != end) port = -1;
    }
    if (port < 0 || port > 65535) throw pebble::Error("--listen takes HOST:PORT, such as 127.0.0.1:8443, not " + text);
    return {text.substr(0, colon), port};
}

std::unique_ptr<pebble::service::SeedStore> open_store(const std::string& database, const std::filesystem::path& data) {
    if (!database.empty()) {
        if (!database.starts_with("postgresql://") && !database.starts_with("postgres://"))
            throw pebble::Error("--database takes a postgresql:// address");
        return std::make_unique<pebble::service::PostgresStore>(database);
    }
    // SQLite creates a missing database file but not the folders above it. A folder that already
    // exists is no error here.
    std::filesystem::create_directories(data);
    return std::make_unique<pebble::service::SqliteStore>(data / kSqliteFile);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves share links for seeds over HTTPS.", "pebblestorm-seeds"};
    std::string listen;
    std::string certificate;
    std::string key;
    std::string data = ".";
    std::string database;
    pebble::service::ServiceSettings settings;
    app.add_option("--listen", listen, "address and port to serve on, such as 127.0.0.1:8443 (port 0: any free one)")
        ->required();
    app.add_option("--cert", certificate, "the TLS certificate chain (PEM)")->required();
    app.add_option("--key", key, "the certificate's private key (PEM)")->required();
    app.add_option("--data", data, "the folder of the SQLite database (default: the working folder)");
    app.add_option("--database", database, "a PostgreSQL database to share between several service processes");
    app.add_option("--public-address", settings.public_address,
                   "what share links start with, such as https://seeds.example.org (default: https://HOST:PORT)");
    app.add_option("--rate", settings.requests_per_minute, "requests a client address may make per minute")
        ->check(CLI::PositiveNumber);
    app.set_version_flag("--version", "pebblestorm-seeds " PEBBLE_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        // --help and --version arrive here. Success derives from ParseError, so this handler has
        // to come before the next one.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::cerr << "error: " << error.what() << '\n';
        return kUsageExit;
    }

    // Every thread the service starts inherits this mask, so only the waiting thread below
    // takes the stop signals, and it may call into the server, which a handler may not.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop_signals, signal);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    try {
        const ListenAddress address = listen_address(listen);
        const auto store = open_store(database, data);
        pebble::service::SeedService service(*store, settings, certificate, key);
        const int port = service.bind(address.host, address.port);
        // Printed after bind(), so with port 0 it shows the port really taken; endl flushes it at
        // once for a program reading the output through a pipe.
        std::cout << "listening on " << address.host << ":" << port << std::endl;

        std::thread waiter([&service, &stop_signals] {
            int signal = 0;
            // A stop signal that came before this thread started is still pending, because it is
            // blocked, and is taken here at once.
            sigwait(&stop_signals, &signal);
            service.stop();
        });
        service.serve();
        // serve() ends only through stop(); should it end on its own, the waiter still needs a
        // signal to end.
        if (waiter.joinable()) {
            // SIGTERM is blocked in the waiter too, so it wakes sigwait() there instead of ending
            // the process.
            pthread_kill(waiter.native_handle(), SIGTERM);
            waiter.join();
        }
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
