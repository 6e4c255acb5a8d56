#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "seed_service.hpp"
#include "sqlite_store.hpp"
#include "support/temp_folder.hpp"
#include "support/test_certificate.hpp"

namespace pebble::test {

// The seed service on a free loopback port in this process, over SQLite in a temporary folder.
class LocalService {
public:
    LocalService(const TestCertificate& certificate, const std::filesystem::path& data,
                 service::ServiceSettings settings = {});
    ~LocalService();

    int port() const { return port_; }
    // A client that checks the service's certificate against the test one.
    std::unique_ptr<httplib::SSLClient> client() const;
    service::SqliteStore& store() { return store_; }

private:
    std::filesystem::path ca_;
    service::SqliteStore store_;
    service::SeedService service_;
    int port_;
    std::thread thread_;
};

}  // namespace pebble::test
