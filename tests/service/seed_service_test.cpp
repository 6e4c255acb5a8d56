#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "seed_ids.hpp"
#include "service/local_service.hpp"
#include "util/version.hpp"

namespace pebble::test {
namespace {

constexpr const char* kCommands = "|hitbox_damage [%10] 1:30|";

std::string body_of(std::string_view seed, std::string_view commands) {
    return nlohmann::json{{"seed", seed}, {"flags", commands}}.dump();
}

class SeedServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        certificate_ = make_test_certificate(folder_.path());
        if (!certificate_) GTEST_SKIP() << "openssl cannot make a test certificate";
    }

    LocalService& start(service::ServiceSettings settings = {}) {
        service_.emplace(*certificate_, folder_.path(), std::move(settings));
        return *service_;
    }

    // The share link the service answers, checked to be a 200.
    std::string post(httplib::SSLClient& client, const std::string& body) {
        const auto reply = client.Post("/generate", body, "application/json");
        EXPECT_TRUE(reply) << httplib::to_string(reply.error());
        if (!reply) return "";
        EXPECT_EQ(reply->status, 200) << reply->body;
        return reply->body;
    }

    std::string path_of(const std::string& link) {
        const std::string prefix = "https://127.0.0.1:" + std::to_string(service_->port());
        EXPECT_EQ(link.rfind(prefix, 0), 0u) << link;
        return link.substr(prefix.size());
    }

    TempFolder folder_;
    std::optional<TestCertificate> certificate_;
    std::optional<LocalService> service_;
};

TEST_F(SeedServiceTest, TheSameSeedAndCommandsGiveOneLinkWhosePageAndJsonNameThem) {
    auto client = start().client();
    const std::string link = post(*client, body_of("pebbles", kCommands));
    EXPECT_EQ(post(*client, body_of("pebbles", kCommands)), link);
    EXPECT_NE(post(*client, body_of("pebbles2", kCommands)), link);
    EXPECT_NE(post(*client, body_of("pebbles", "|hitbox_damage [%10] 1:31|")), link);

    const auto page = client->Get(path_of(link));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<pre id=\"seed\">pebbles</pre>"), std::string::npos);
    EXPECT_NE(page->body.find("|hitbox_damage [%10] 1:30|"), std::string::npos);
    EXPECT_NE(page->body.find("pebblestorm SOURCE.iso OUTPUT.iso &#39;pebbles&#39;"), std::string::npos);

    const auto json = client->Get(path_of(link) + ".json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 200);
    const auto read = nlohmann::json::parse(json->body);
    EXPECT_EQ(read["seed"], "pebbles");
    EXPECT_EQ(read["flags"], kCommands);
    EXPECT_EQ(read["version"], PEBBLE_VERSION);
    EXPECT_EQ(read["link"], link);
}

TEST_F(SeedServiceTest, StoredTextIsShownAsTextAndKeptVerbatim) {
    auto client = start().client();
    struct Case {
        const char* seed;
        const char* commands;
        const char* markup_absent;  // what must not reach the page unescaped
        const char* escaped;        // how it reads there instead
    };
    const Case cases[] = {
        {"a&b", "<svg onload=alert(1)>|hitbox_damage [%10] 1:30|", "<svg", "&lt;svg onload=alert(1)&gt;"},
        {"it's", "<img src=x onerror=alert(1)>|hitbox_damage [%10] 1:30|", "<img", "&lt;img src=x"},
        {"x'); DROP TABLE seeds;--", kCommands, "x');", "x&#39;); DROP TABLE seeds;--"},
        {"pébble ☃", kCommands, "", "pébble ☃"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const std::string link = post(*client, body_of(c.seed, c.commands));
        const auto page = client->Get(path_of(link));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        if (*c.markup_absent) {
            EXPECT_EQ(page->body.find(c.markup_absent), std::string::npos);
        }
        EXPECT_NE(page->body.find(c.escaped), std::string::npos);
        const auto json = client->Get(path_of(link) + ".json");
        ASSERT_TRUE(json);
        const auto read = nlohmann::json::parse(json->body);
        EXPECT_EQ(read["seed"], c.seed);
        EXPECT_EQ(read["flags"], c.commands);
    }
    // The SQL in a seed was stored as text: the table still takes seeds.
    EXPECT_FALSE(post(*client, body_of("after", kCommands)).empty());
}

TEST_F(SeedServiceTest, BadRequestsAreRefusedWithOneLineThatNamesTheProblem) {
    auto client = start().client();
    struct Case {
        std::string body;
        int status;
        std::string reason;
    };
    const Case cases[] = {
        {std::string(65 << 10, 'a'), 413, "the body is over 64 KiB\n"},
        {"not json", 400, "the body is not JSON"},
        {"{\"seed\": \"a\", \"flags\": ", 400, "the body is not JSON"},
        {"{\"seed\": \"\xff\", \"flags\": \"\"}", 400, "the body is not JSON: found invalid string: ill-formed UTF-8"},
        {"[\"a\", \"b\"]", 400, "the body must be a JSON object of exactly two members, \"seed\" and \"flags\""},
        {"{\"seed\": \"a\"}", 400, "exactly two members"},
        {"{\"seed\": \"a\", \"flags\": \"\", \"hash\": \"\"}", 400, "exactly two members"},
        {"{\"seed\": \"a\", \"commands\": \"\"}", 400, "exactly two members"},
        {"{\"seed\": 5, \"flags\": \"\"}", 400, "must both be text"},
        {body_of("", kCommands), 400, "seed refused: the seed is empty"},
        {body_of("a/b", kCommands), 400, "seed refused: the seed cannot name the image file: it holds the character /"},
        {body_of("<script>", kCommands), 400,
         "seed refused: the seed cannot name the image file: it holds the character <"},
        {body_of("a\nb", kCommands), 400,
         "seed refused: the seed cannot name the image file: it holds control characters"},
        {body_of(std::string(300, 's'), kCommands), 400, "seed refused: the seed is 300 bytes long"},
        {body_of("a", "|hitbox_damage lots|"), 400, "commands refused: command |hitbox_damage lots|"},
        {body_of("a", "/no_such_item/"), 400, "commands refused:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        const auto reply = client->Post("/generate", c.body, "application/json");
        ASSERT_TRUE(reply) << httplib::to_string(reply.error());
        EXPECT_EQ(reply->status, c.status);
        EXPECT_NE(reply->body.find(c.reason), std::string::npos) << reply->body;
        EXPECT_EQ(std::count(reply->body.begin(), reply->body.end(), '\n'), 1) << reply->body;
    }
    for (const char* path : {"/s/aaaaaaaaaa", "/s/aaaaaaaaaa.json", "/s/<script>", "/generate"}) {
        SCOPED_TRACE(path);
        const auto reply = client->Get(path);
        ASSERT_TRUE(reply);
        EXPECT_GE(reply->status, 400);
        EXPECT_LT(reply->status, 500);
        EXPECT_EQ(reply->body.find('<'), std::string::npos) << reply->body;
    }
}

TEST_F(SeedServiceTest, AFloodFromOneAddressIsSlowedWithRetryAfter) {
    service::ServiceSettings settings;
    settings.requests_per_minute = 30;
    auto client = start(settings).client();
    client->set_keep_alive(true);
    int served = 0;
    int limited = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10000; ++i) {
        const auto reply = client->Get("/s/aaaaaaaaaa");
        ASSERT_TRUE(reply);
        if (reply->status == 429) {
            ++limited;
            EXPECT_GE(std::stoi(reply->get_header_value("Retry-After")), 1);
        } else {
            ++served;
        }
    }
    // The burst, and one more for each two seconds the flood took.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(served, 30);
    EXPECT_LE(served, 30 + elapsed.count() / 2 + 1);
    EXPECT_EQ(served + limited, 10000);
}

// A client that connects and then sends nothing holds a worker only until the read time limit;
// others are answered meanwhile.
TEST_F(SeedServiceTest, ASilentConnectionIsDroppedAndOthersAreServed) {
    service::ServiceSettings settings;
    settings.read_timeout = std::chrono::seconds(1);
    LocalService& service = start(settings);
    std::vector<int> silent;
    for (int i = 0; i < 4; ++i) {
        const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(service.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(sock, "\x16\x03", 2, 0), 2);  // the start of a TLS hello, never finished
        silent.push_back(sock);
    }
    auto client = service.client();
    EXPECT_FALSE(post(*client, body_of("pebbles", kCommands)).empty());
    for (const int sock : silent) {
        pollfd wait{sock, POLLIN, 0};
        EXPECT_EQ(::poll(&wait, 1, 10000), 1) << "the service still holds a silent connection";
        char byte;
        EXPECT_LE(::recv(sock, &byte, 1, 0), 0);
        ::close(sock);
    }
}

TEST_F(SeedServiceTest, AnIdAnotherGameHoldsIsLengthened) {
    LocalService& service = start();
    const service::SeedSubmission submission{"pebbles", kCommands, "[]"};
    const std::string short_id = service::seed_id(submission);
    ASSERT_TRUE(service.store().add({short_id, "other", "|other|", "[]", "0.9", "2026-01-01T00:00:00Z"}));
    const std::string id = service::file_seed(service.store(), submission, "2027-01-01T00:00:00Z");
    EXPECT_EQ(id, service::seed_id(submission, service::kIdLength + 2));
    EXPECT_EQ(service::file_seed(service.store(), submission, "later"), id);
    EXPECT_EQ(service.store().find(short_id)->seed, "other");
    EXPECT_EQ(service.store().find(id)->created, "2027-01-01T00:00:00Z");
}

}  // namespace
}  // namespace pebble::test
