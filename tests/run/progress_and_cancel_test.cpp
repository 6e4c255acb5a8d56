// The command line's progress line, Ctrl-C while the image is written, and the seed hash it
// prints and logs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run/folder_snapshot.hpp"
#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

constexpr std::uint64_t kFullDiscSize = 1459978240;
constexpr std::string_view kWritingStage = "writing the image";

// The command line with `arguments`, its standard error on a pseudo-terminal (`script` makes
// one); script's own output is what the terminal showed.
ProgramResult cli_on_terminal(const SampleRun& sample, const std::vector<std::string>& arguments) {
    std::string command = "'" PEBBLE_CLI_PATH "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    return sample.run({"script", "-q", "-e", "-c", command, "/dev/null"});
}

TEST(ProgressLine, ShownOnATerminalOrWhenAskedAndNowhereElse) {
    const SampleRun sample;
    struct Case {
        const char* name;
        bool terminal;
        const char* flag;  // nullptr: none
        bool shown;
    };
    const Case cases[] = {
        {"terminal", true, nullptr, true},
        {"terminal, --quiet", true, "--quiet", false},
        {"file", false, nullptr, false},
        {"file, --progress", false, "--progress", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments;
        if (c.flag) arguments.push_back(c.flag);
        for (const char* argument : {"melee.iso", "out.iso", "abc", ""}) arguments.push_back(argument);
        const ProgramResult result = c.terminal ? cli_on_terminal(sample, arguments) : sample.cli(arguments);
        ASSERT_EQ(result.exit_code, 0) << result;
        // On the terminal both streams arrive as one; from a file run, the line is on stderr.
        const std::string& shown = c.terminal ? result.out : result.err;
        if (c.shown) {
            for (const char* stage : {"opening the image", "reading the fighters", "writing the image"}) {
                EXPECT_NE(shown.find(stage), std::string::npos) << stage << '\n' << result;
            }
            EXPECT_NE(shown.find("\r"), std::string::npos);
            EXPECT_NE(shown.find("] 100%"), std::string::npos) << result;
            EXPECT_NE(shown.find("[#####"), std::string::npos) << result;
        } else {
            EXPECT_EQ(shown.find("\r" + std::string(kWritingStage)), std::string::npos) << result;
            if (!c.terminal) EXPECT_EQ(result.err, "");
        }
        EXPECT_NE(result.out.find("Wrote out.iso"), std::string::npos) << result;
    }
}

TEST(SeedHash, PrintedAfterTheRunAndLoggedAsTheLastMember) {
    const SampleRun sample;
    const std::string commands = "/shuffle hitboxes/";
    const ProgramResult result = sample.cli({"--log", "melee.iso", "out.iso", "abc", commands});
    ASSERT_EQ(result.exit_code, 0) << result;
    const std::string hash = printed_seed_hash(result);
    EXPECT_NE(result.out.find("Wrote out.iso\nSeed hash: " + hash + "\n"), std::string::npos) << result;

    const auto log = nlohmann::ordered_json::parse(sample.read("out.json"));
    ASSERT_GT(log.size(), 1u);
    EXPECT_EQ((--log.end()).key(), "Seed Hash");
    EXPECT_EQ(log["Seed Hash"], hash);
    // Every member before it is a fighter, as before the hash was added.
    for (auto member = log.begin(); member != --log.end(); ++member) EXPECT_TRUE(member->contains("Attributes")) << member.key();
}

// A running command line whose standard error the test reads as it comes.
class RunningCli {
public:
    RunningCli(const SampleRun& sample, const std::vector<std::string>& arguments) {
        int pipe_ends[2];
        if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        std::vector<std::string> command{PEBBLE_CLI_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : command) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(sample.folder().c_str()) != 0 || ::dup2(pipe_ends[1], STDERR_FILENO) < 0) ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipe_ends[1]);
        err_ = pipe_ends[0];
    }
    ~RunningCli() {
        if (err_ >= 0) ::close(err_);
    }

    // Reads standard error until `text` shows; false when the program ended first.
    bool wait_for(std::string_view text) {
        while (seen_.find(text) == std::string::npos) {
            if (!read_some()) return false;
        }
        return true;
    }
    void interrupt() const { ::kill(pid_, SIGINT); }
    // Reads to the end and waits for the exit status.
    int finish() {
        while (read_some()) {
        }
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& seen() const { return seen_; }

private:
    bool read_some() {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(err_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
        }
        if (got <= 0) return false;
        seen_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int err_ = -1;
    std::string seen_;
};

// A full-size disc takes seconds to write and the run looks for the flag after every piece, so
// Ctrl-C sent as soon as the writing stage shows always lands before the image is finished.
TEST(Cancel, CtrlCWhileWritingLeavesNothingAndExits130) {
    sample::SampleOptions options;
    options.pad_to = kFullDiscSize;
    const SampleRun sample(options);
    const std::string earlier = "an earlier output";
    for (const char* name : {"out.iso", "out.json"}) {
        std::FILE* file = std::fopen((sample / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(earlier.c_str(), file);
        std::fclose(file);
    }
    const FolderSnapshot before = snapshot(sample.folder());

    RunningCli cli(sample, {"--progress", "--log", "melee.iso", "out.iso", "abc", ""});
    ASSERT_TRUE(cli.wait_for(kWritingStage)) << cli.seen();
    cli.interrupt();
    EXPECT_EQ(cli.finish(), 130) << cli.seen();
    EXPECT_NE(cli.seen().find("cancelled; nothing was written"), std::string::npos) << cli.seen();
    // No image, log or partial folder; the earlier files as they were. The banner every run
    // makes in the program's own Data folder on its way is no output.
    FolderSnapshot after = snapshot(sample.folder());
    after.erase("Data/opening.bnr");
    expect_unchanged(before, after);
    EXPECT_EQ(sample.read("out.iso"), earlier);
}

}  // namespace
}  // namespace pebble::test
