// The spoiler page in a real browser: headless chromium loads the sample run's page with a filter
// preset in its address, and the test reads the page as the script left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "run/sample_run.hpp"

namespace pebble {
namespace {

bool have_chromium() { return test::run_program({"sh", "-c", "command -v chromium"}, ".").exit_code == 0; }

std::vector<std::string> chromium(const test::SampleRun& sample, std::vector<std::string> arguments) {
    std::vector<std::string> command{"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + (sample / "profile").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// The page after its script ran on the address `fragment`.
std::string rendered(const test::SampleRun& sample, const std::string& fragment) {
    std::filesystem::remove_all(sample / "profile");
    const test::ProgramResult result =
        sample.run(chromium(sample, {"--dump-dom", "file://" + (sample / "a.html").string() + "#" + fragment}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
}

// Each fighter section's name, marked when the page hides it.
std::vector<std::pair<std::string, bool>> sections(const std::string& dom) {
    static const std::regex section(R"re(<section class="fighter" data-name="([^"]*)"( hidden="")?>)re");
    std::vector<std::pair<std::string, bool>> found;
    for (auto at = std::sregex_iterator(dom.begin(), dom.end(), section); at != std::sregex_iterator(); ++at) {
        found.emplace_back((*at)[1].str(), (*at)[2].matched);
    }
    return found;
}

// The markup of the section of `name`.
std::string section_of(const std::string& dom, const std::string& name) {
    const auto start = dom.find("data-name=\"" + name + "\"");
    if (start == std::string::npos) return {};
    return dom.substr(start, dom.find("</section>", start) - start);
}

TEST(SpoilerPageBrowser, FiltersWorkInTheRenderedPage) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    const test::SampleRun sample;
    const test::ProgramResult run =
        sample.cli({"--report", "melee.iso", "a.iso", "seed", "/random_attributes/ /random_hitboxes/ "});
    ASSERT_EQ(run.exit_code, 0) << run;

    const std::string all = rendered(sample, "");
    const auto every = sections(all);
    ASSERT_EQ(every.size(), 32u);
    for (const auto& [name, hidden] : every) EXPECT_FALSE(hidden) << name << " is hidden without a filter";
    static const std::regex picture(R"re(<img class="texture")re");
    EXPECT_GE(std::distance(std::sregex_iterator(all.begin(), all.end(), picture), std::sregex_iterator()), 2)
        << "texture pictures before and after";
    EXPECT_NE(all.find("src=\"data:image/png;base64,iVBORw0KGgo"), std::string::npos);

    const std::string fox_only = rendered(sample, "fighter=Fox");
    for (const auto& [name, hidden] : sections(fox_only)) EXPECT_EQ(hidden, name != "Fox") << name;
    const std::string fox = section_of(fox_only, "Fox");
    EXPECT_NE(fox.find("class=\"v c\""), std::string::npos) << "a changed value is marked";

    // The search hides every attribute row that does not mention it.
    const std::string searched = section_of(rendered(sample, "fighter=Fox&search=weight"), "Fox");
    const std::string attributes = searched.substr(0, searched.find("</table>"));
    static const std::regex row(R"re(<tr( hidden="")?><td>([^<]*)</td>)re");
    int shown = 0;
    for (auto at = std::sregex_iterator(attributes.begin(), attributes.end(), row); at != std::sregex_iterator(); ++at) {
        const bool hidden = (*at)[1].matched;
        const bool mentions = (*at)[2].str().find("Weight") != std::string::npos;
        EXPECT_EQ(hidden, !mentions) << (*at)[2].str();
        shown += !hidden;
    }
    EXPECT_GE(shown, 1);

    // For a person to look at: the top of the page, beside the test binary.
    std::filesystem::remove_all(sample / "profile");
    const std::filesystem::path screenshot = std::filesystem::absolute("spoiler_page.png");
    const test::ProgramResult shot = sample.run(chromium(
        sample, {"--window-size=1280,1600", "--screenshot=" + screenshot.string(), "file://" + (sample / "a.html").string()}));
    EXPECT_EQ(shot.exit_code, 0) << shot.err;
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

}  // namespace
}  // namespace pebble
