#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "rate_limiter.hpp"
#include "seed_store.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace pebble::service {

struct ServiceSettings {
    // What share links start with ("https://seeds.example.org"): fixed by whoever runs the
    // service, never taken from a request's Host header, which the client chooses.
    std::string public_address;
    int requests_per_minute = 120;  // per client address, also the burst allowed at once
    std::chrono::seconds read_timeout{5};
};

// The HTTPS front of the seed service: POST /generate stores a seed and answers its share link,
// GET /s/ID and /s/ID.json show it. It keeps nothing but the rate limits between requests, so
// several processes can serve one shared store.
class SeedService {
public:
    // Error when the certificate or key cannot be read.
    SeedService(SeedStore& store, ServiceSettings settings, const std::string& certificate, const std::string& key);
    ~SeedService();
    SeedService(const SeedService&) = delete;
    SeedService& operator=(const SeedService&) = delete;

    // Binds to the address; port 0 takes a free port. Returns the port, or an Error. Without a
    // public address, links name this one.
    int bind(const std::string& host, int port);
    // Serves until stop(); requests in flight are answered before it returns.
    void serve();
    // Safe from any thread, also before serve() has started to listen.
    void stop();

private:
    void generate(const httplib::Request& request, httplib::Response& response);
    void show(const httplib::Request& request, httplib::Response& response, bool as_json);
    bool limited(const httplib::Request& request, httplib::Response& response);
    std::string link(const std::string& id) const;

    SeedStore& store_;
    ServiceSettings settings_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<bool> serving_{false};  // from the start of serve() until it returns
    std::atomic<bool> stopped_{false};
};

}  // namespace pebble::service
