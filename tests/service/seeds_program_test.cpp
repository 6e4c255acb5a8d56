#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "run/running_cli.hpp"
#include "service/local_service.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

constexpr std::string_view kListening = "listening on 127.0.0.1:";

// The service's port once it says it listens; 0 when it ended first.
int listening_port(RunningCli& service) {
    if (!service.wait_for(kListening)) return 0;
    const std::size_t from = service.seen().find(kListening) + kListening.size();
    while (service.seen().find('\n', from) == std::string::npos) {
        if (!service.wait_for(std::string(service.seen().substr(from)) + "\n")) return 0;
    }
    return std::stoi(service.seen().substr(from));
}

std::vector<std::string> service_arguments(const TestCertificate& certificate) {
    return {"--listen", "127.0.0.1:0", "--cert", certificate.certificate.string(), "--key", certificate.key.string(),
            "--data",   "seeds"};
}

std::unique_ptr<httplib::SSLClient> client_of(int port, const TestCertificate& certificate) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(certificate.certificate.c_str());
    client->enable_server_certificate_verification(true);
    return client;
}

TEST(SeedsProgramTest, ServesOnSqliteAndStopsCleanlyOnSigterm) {
    // The service may close a connection while the client still sends (a refused body): that is
    // an error of the request, not the end of the test.
    ::signal(SIGPIPE, SIG_IGN);
    const TempFolder folder;
    const auto certificate = make_test_certificate(folder.path());
    if (!certificate) GTEST_SKIP() << "openssl cannot make a test certificate";
    RunningCli service(kSeedServicePath, folder.path(), service_arguments(*certificate));
    const int port = listening_port(service);
    ASSERT_NE(port, 0) << service.seen();
    const auto client_owner = client_of(port, *certificate);
    httplib::SSLClient& client = *client_owner;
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

// Every link answered with 200 names its seed after the service is killed without warning.
TEST(SeedsProgramTest, NoAnsweredLinkIsLostToAKill) {
    ::signal(SIGPIPE, SIG_IGN);
    const TempFolder folder;
    const auto certificate = make_test_certificate(folder.path());
    if (!certificate) GTEST_SKIP() << "openssl cannot make a test certificate";
    std::vector<std::pair<std::string, std::string>> answered;  // link path, seed
    {
        RunningCli service(kSeedServicePath, folder.path(), service_arguments(*certificate));
        const int port = listening_port(service);
        ASSERT_NE(port, 0) << service.seen();
        const std::string prefix = "https://127.0.0.1:" + std::to_string(port);
        std::vector<std::thread> clients;
        std::mutex answered_mutex;
        for (int c = 0; c < 4; ++c) {
            clients.emplace_back([&, c] {
                const auto client = client_of(port, *certificate);
                for (int i = 0; i < 200; ++i) {
                    const std::string seed = "kill-" + std::to_string(c) + "-" + std::to_string(i);
                    const auto reply = client->Post(
                        "/generate", nlohmann::json{{"seed", seed}, {"flags", "|hitbox_damage [%10] 1:30|"}}.dump(),
                        "application/json");
                    if (!reply) return;  // the kill came
                    if (reply->status != 200) continue;
                    const std::lock_guard lock(answered_mutex);
                    answered.emplace_back(reply->body.substr(prefix.size()), seed);
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        service.signal(SIGKILL);
        for (std::thread& client : clients) client.join();
        service.finish();
    }
    ASSERT_FALSE(answered.empty());
    RunningCli restarted(kSeedServicePath, folder.path(), service_arguments(*certificate));
    const int port = listening_port(restarted);
    ASSERT_NE(port, 0) << restarted.seen();
    const auto client = client_of(port, *certificate);
    std::size_t resolved = 0;
    for (const auto& [path, seed] : answered) {
        const auto page = client->Get(path + ".json");
        if (page && page->status == 200 && nlohmann::json::parse(page->body)["seed"] == seed) ++resolved;
    }
    EXPECT_EQ(resolved, answered.size());
    restarted.signal(SIGTERM);
    EXPECT_EQ(restarted.finish(), 0);
}

}  // namespace
}  // namespace pebble::test
