/*
 * Sets up the HTTPS server and answers its requests. A request first passes limited(), then goes
 * by its path to generate(), which files the submitted seed and replies with a link, or to show(),
 * which looks up the id in such a link. bind() has to come before serve(), as it opens the port
 * and fills in the public address when the settings leave it empty. serving_ and stopped_ let
 * stop() and serve() run on different threads, in either order.
 */
#include "seed_service.hpp"

#include <httplib.h>

#include <ctime>
#include <iostream>
#include <thread>

#include "seed_ids.hpp"
#include "seed_submission.hpp"
#include "share_page.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble::service {

namespace {

constexpr int kNotFound = 404;
constexpr int kTooMany = 429;
constexpr int kUnavailable = 503;
constexpr std::time_t kKeepAliveSeconds = 2;  // also how long a stop waits for an idle connection
// Has to admit every id seed_id() can make, so it changes together with the alphabet and the
// lengths there. The group is what show() reads as the id.
constexpr const char* kIdPattern = "([a-z2-7]{10,52})";

// One line for each status the library answers by itself.
struct StatusReason {
    int status;
    const char* reason;
};
constexpr StatusReason kStatusReasons[] = {
    {400, "the request is not HTTP the service reads"},
    {404, "no such page: share links look like /s/ID"},
    {405, "this method is not served here"},
    {408, "the request was not sent in time"},
    {413, "the body is over 64 KiB"},
    {414, "the address is too long"},
    {500, "the service failed; try again later"},
};

void reply_text(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text + "\n", "text/plain; charset=utf-8");
}

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    // gmtime_r writes to this local value, where gmtime would share one buffer between the threads
    // that handle requests.
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The sample gives the size: 20 characters and the closing zero, which strftime needs room for
    // too.
    char text[sizeof "2027-01-01T00:00:00Z"];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

// The limiter reads settings_, not the parameter, which has been moved from by then; this relies
// on settings_ being declared before limiter_. At 120 requests a minute the interval is half a
// second, and the max() keeps a rate of zero from dividing by zero.
SeedService::SeedService(SeedStore& store, ServiceSettings settings, const std::string& certificate,
                         const std::string& key)
    : store_(store),
      settings_(std::move(settings)),
      limiter_(settings_.requests_per_minute,
               std::chrono::nanoseconds(std::chrono::minutes(1)) / std::max(settings_.requests_per_minute, 1)) {
    auto server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    // The library's constructor does not throw on a bad certificate or key; it leaves a server
    // that is not valid, which would fail later without saying why.
    if (!server->is_valid()) throw Error("cannot read the certificate " + certificate + " or its key " + key);
    server_ = std::move(server);

    // A reply is one small write: without this it waits for the client's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    server_->set_read_timeout(settings_.read_timeout);
    server_->set_write_timeout(settings_.read_timeout);
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    server_->set_payload_max_length(kMaxBodySize);
    // Runs before the routes are looked up, so a request for an unknown path uses up a token too.
    // Handled sends the reply limited() has written and skips the routes.
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return limited(request, response) ? httplib::Server::HandlerResponse::Handled
                                          : httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Post("/generate", [this](const httplib::Request& request, httplib::Response& response) {
        generate(request, response);
    });
    // A route has to match the whole path, so the ".json" form does not also match the plain route
    // below.
    server_->Get(
        std::string("/s/") + kIdPattern + "\\.json",
        [this](const httplib::Request& request, httplib::Response& response) { show(request, response, true); });
    server_->Get(std::string("/s/") + kIdPattern, [this](const httplib::Request& request, httplib::Response& response) {
        show(request, response, false);
    });
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // A reply that has its own text, such as the 404 from show() or a refusal from generate(),
        // is kept.
        if (!response.body.empty()) return;
        for (const StatusReason& known : kStatusReasons) {
            if (known.status == response.status) reply_text(response, response.status, known.reason);
        }
    });
}

SeedService::~SeedService() = default;

int SeedService::bind(const std::string& host, int port) {
    // bind_to_any_port() returns the port it took or a negative number, while bind_to_port()
    // returns just success or failure; both become a port or -1.
    const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) throw Error("cannot listen on " + host + ":" + std::to_string(port));
    if (settings_.public_address.empty()) {
        const bool bare = host.find(':') == std::string::npos;  // an IPv6 address goes in brackets
        // Uses the bound port, not the requested one, so links also work when port 0 was asked
        // for. The host ::1 on port 8443 becomes [::1]:8443.
        settings_.public_address = "https://" + (bare ? host : "[" + host + "]") + ":" + std::to_string(bound);
    }
    return bound;
}

void SeedService::serve() {
    // Set before stopped_ is read, while stop() sets stopped_ before it reads serving_. So either
    // this call sees the stop and does not listen, or stop() sees it serving and waits until the
    // server runs.
    serving_ = true;
    if (!stopped_) server_->listen_after_bind();
    serving_ = false;
}

void SeedService::stop() {
    // The server ignores a stop until it listens; one that came too early would be lost.
    stopped_ = true;
    while (serving_ && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

std::string SeedService::link(const std::string& id) const { return settings_.public_address + "/s/" + id; }

// True means that the reply is already written and the request must go no further.
bool SeedService::limited(const httplib::Request& request, httplib::Response& response) {
    const auto wait = limiter_.refuse(request.remote_addr);
    if (!wait) return false;
    response.set_header("Retry-After", std::to_string(*wait));
    reply_text(response, kTooMany, "too many requests from your address; try again in " + std::to_string(*wait) + " s");
    return true;
}

void SeedService::generate(const httplib::Request& request, httplib::Response& response) {
    auto read = read_submission(request.body);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        reply_text(response, refusal->status, printable(refusal->reason));
        return;
    }
    try {
        const std::string id = file_seed(store_, std::get<SeedSubmission>(read), utc_now());
        response.status = 200;
        // Sent without the line end that reply_text() adds, so the body is exactly the link.
        response.set_content(link(id), "text/plain; charset=utf-8");
    } catch (const Error& error) {
        // The Error can name the database, as those of PostgresStore do, so it goes to the
        // service's own output and the client gets a fixed text.
        std::cerr << "error: " << printable(error.what()) << '\n';
        reply_text(response, kUnavailable, "the seed store is not answering; try again later");
    }
}

void SeedService::show(const httplib::Request& request, httplib::Response& response, bool as_json) {
    try {
        // The group leaves out ".json", so both forms look up the same id and show the same link.
        const std::string id = request.matches[1];
        const auto record = store_.find(id);
        if (!record) {
            reply_text(response, kNotFound, "no seed has this link");
            return;
        }
        response.status = 200;
        if (as_json) {
            response.set_content(share_json(*record, link(id)), "application/json");
        } else {
            // Lets the page run its inline script and styles but load nothing else, so an image or
            // a separate script file added to the page would be blocked.
            response.set_header("Content-Security-Policy",
                                "default-src 'none'; script-src 'unsafe-inline'; "
                                "style-src 'unsafe-inline'");
            response.set_content(share_page(*record, link(id)), "text/html; charset=utf-8");
        }
    } catch (const Error& error) {
        std::cerr << "error: " << printable(error.what()) << '\n';
        reply_text(response, kUnavailable, "the seed store is not answering; try again later");
    }
}

}  // namespace pebble::service
