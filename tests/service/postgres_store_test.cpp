#include "postgres_store.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "run/program.hpp"
#include "seed_ids.hpp"
#include "support/temp_folder.hpp"
#include "util/error.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// A free loopback port, for the server to take at once.
int free_port() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(sock);
    return ntohs(address.sin_port);
}

fs::path postgres_programs() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (fs::exists(entry.path() / "bin" / "initdb")) return entry.path() / "bin";
    }
    return {};
}

// Debian's PostgreSQL server in a temporary folder, run as the postgres user on a loopback port.
class PostgresServer {
public:
    PostgresServer() {
        const fs::path bin = postgres_programs();
        const passwd* user = ::getpwnam("postgres");
        if (bin.empty() || !user || ::geteuid() != 0) {
            problem_ = "needs root, the postgres user and Debian's postgresql";
            return;
        }
        if (::chown(folder_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
            problem_ = "cannot give the test folder to postgres";
            return;
        }
        const std::string data = (folder_ / "db").string();
        const int port = free_port();
        const auto as_postgres = [&](std::vector<std::string> command) {
            command.insert(command.begin(), {"runuser", "-u", "postgres", "--"});
            return run_program(command, folder_.path());
        };
        const ProgramResult made =
            as_postgres({(bin / "initdb").string(), "-D", data, "-U", "postgres", "--auth=trust", "-E", "UTF8"});
        if (made.exit_code != 0) {
            problem_ = "initdb failed: " + made.err;
            return;
        }
        const ProgramResult started = as_postgres(
            {(bin / "pg_ctl").string(), "-D", data, "-w", "-l", (folder_ / "log").string(), "-o",
             "-p " + std::to_string(port) + " -k " + folder_.path().string() + " -c listen_addresses=127.0.0.1",
             "start"});
        if (started.exit_code != 0) {
            problem_ = "pg_ctl start failed: " + started.err;
            return;
        }
        stop_ = [as_postgres, bin, data] {
            as_postgres({(bin / "pg_ctl").string(), "-D", data, "-m", "fast", "stop"});
        };
        url_ = "postgresql://postgres@127.0.0.1:" + std::to_string(port) + "/postgres";
    }
    ~PostgresServer() {
        if (stop_) stop_();
    }

    const std::string& problem() const { return problem_; }
    const std::string& url() const { return url_; }

private:
    TempFolder folder_;
    std::string problem_;
    std::string url_;
    std::function<void()> stop_;
};

TEST(PostgresStoreTest, SeveralStoresShareOneDatabaseAndTakeEachIdOnce) {
    const PostgresServer server;
    if (!server.problem().empty()) GTEST_SKIP() << "no PostgreSQL server: " << server.problem();
    service::PostgresStore first(server.url());
    service::PostgresStore second(server.url());  // a second process: the migrations are not run again

    const service::SeedSubmission submission{"x'); DROP TABLE seeds;--", "|hitbox_damage [%10] 1:30|", "[]"};
    const std::string id = service::file_seed(first, submission, "2027-01-01T00:00:00Z");
    EXPECT_EQ(service::file_seed(second, submission, "later"), id);
    const auto found = second.find(id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->seed, submission.seed);
    EXPECT_EQ(found->created, "2027-01-01T00:00:00Z");
    EXPECT_FALSE(second.add({id, "other", "|b|", "[]", "1.0", "now"}));
    EXPECT_FALSE(first.find("aaaaaaaaaa"));
}

TEST(PostgresStoreTest, ADatabaseThatIsNotThereIsAnErrorNamingItWithoutItsPassword) {
    try {
        service::PostgresStore store("postgresql://someone:secret@127.0.0.1:" + std::to_string(free_port()) + "/x");
        FAIL() << "connected";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("seed database postgresql://someone:***@127.0.0.1:"), std::string::npos) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace pebble::test
