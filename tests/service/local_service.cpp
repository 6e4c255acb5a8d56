#include "service/local_service.hpp"

namespace pebble::test {

LocalService::LocalService(const TestCertificate& certificate, const std::filesystem::path& data,
                           service::ServiceSettings settings)
    : ca_(certificate.certificate),
      store_(data / "seeds.sqlite"),
      service_(store_, std::move(settings), certificate.certificate.string(), certificate.key.string()),
      port_(service_.bind("127.0.0.1", 0)),
      thread_([this] { service_.serve(); }) {}

LocalService::~LocalService() {
    service_.stop();
    thread_.join();
}

std::unique_ptr<httplib::SSLClient> LocalService::client() const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    client->set_ca_cert_path(ca_.c_str());
    client->enable_server_certificate_verification(true);
    client->set_tcp_nodelay(true);
    return client;
}

}  // namespace pebble::test
