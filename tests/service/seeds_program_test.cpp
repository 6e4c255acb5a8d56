#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "run/running_cli.hpp"
#include "service/local_service.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

constexpr std::string_view kListening = "listening on 127.0.0.1:";

TEST(SeedsProgramTest, ServesOnSqliteAndStopsCleanlyOnSigterm) {
    // The service may close a connection while the client still sends (a refused body): that is
    // an error of the request, not the end of the test.
    ::signal(SIGPIPE, SIG_IGN);
    const TempFolder folder;
    const auto certificate = make_test_certificate(folder.path());
    if (!certificate) GTEST_SKIP() << "openssl cannot make a test certificate";
    RunningCli service(kSeedServicePath, folder.path(),
                       {"--listen", "127.0.0.1:0", "--cert", certificate->certificate.string(), "--key",
                        certificate->key.string(), "--data", "seeds"});
    ASSERT_TRUE(service.wait_for(kListening)) << service.seen();
    ASSERT_TRUE(service.wait_for("\n")) << service.seen();
    const int port = std::stoi(service.seen().substr(service.seen().find(kListening) + kListening.size()));

    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(certificate->certificate.c_str());
    client.enable_server_certificate_verification(true);
    const std::string body = nlohmann::json{{"seed", "pebbles"}, {"flags", "|hitbox_damage [%10] 1:30|"}}.dump();
    const auto first = client.Post("/generate", body, "application/json");
    const auto second = client.Post("/generate", body, "application/json");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, second->body);
    const std::string prefix = "https://127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(first->body.rfind(prefix, 0), 0u) << first->body;

    const auto page = client.Get(first->body.substr(prefix.size()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<pre id=\"seed\">pebbles</pre>"), std::string::npos);

    const auto oversize = client.Post("/generate", std::string(65 << 10, ' '), "application/json");
    ASSERT_TRUE(oversize);
    EXPECT_EQ(oversize->status, 413);
    EXPECT_EQ(oversize->body, "the body is over 64 KiB\n");

    // SIGTERM once the service has begun to read a request (its head and half its body): that
    // request is still answered. One that has not reached the service yet may find it gone.
    const std::string late = nlohmann::json{{"seed", "late"}, {"flags", "|hitbox_damage [%10] 1:30|"}}.dump();
    const auto in_flight = client.Post(
        "/generate", late.size(),
        [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write(late.data(), late.size() / 2);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                service.signal(SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            } else {
                sink.write(late.data() + offset, late.size() - offset);
            }
            return true;
        },
        "application/json");
    ASSERT_TRUE(in_flight) << httplib::to_string(in_flight.error());
    EXPECT_EQ(in_flight->status, 200) << in_flight->body;
    EXPECT_EQ(service.finish(), 0) << service.seen();
    EXPECT_TRUE(std::filesystem::exists(folder / "seeds" / "seeds.sqlite"));
}

}  // namespace
}  // namespace pebble::test
