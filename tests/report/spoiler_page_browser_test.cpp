// The spoiler page in a real browser: headless chromium loads a sample run's page with the bar's
// settings preset in its address, and the test reads the page as its script left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "run/sample_run.hpp"

namespace pebble {
namespace {

bool have_chromium() { return test::run_program({"sh", "-c", "command -v chromium"}, ".").exit_code == 0; }

std::vector<std::string> chromium(const test::SampleRun& sample, std::vector<std::string> arguments) {
    std::filesystem::remove_all(sample / "profile");
    std::vector<std::string> command{"chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + (sample / "profile").string(),
                                     // the page draws its fighters in steps after it loads
                                     "--virtual-time-budget=20000"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::string address(const test::SampleRun& sample, const std::string& page, const std::string& fragment) {
    return "file://" + (sample / page).string() + "#" + fragment;
}

// The page's fighters after its script ran on the address `fragment`.
std::string rendered(const test::SampleRun& sample, const std::string& page, const std::string& fragment) {
    const test::ProgramResult result = sample.run(chromium(sample, {"--dump-dom", address(sample, page, fragment)}));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const auto start = result.out.find("<div id=\"fighters\">");
    return start == std::string::npos ? "" : result.out.substr(start, result.out.find("<script", start) - start);
}

std::size_t count(const std::string& text, const std::regex& pattern) {
    return static_cast<std::size_t>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

const std::regex kSection(R"re(<section class="fighter" id="[^"]*" data-name="([^"]*)">)re");
const std::regex kChanged(R"re(<td class="v c">)re");
const std::regex kUnchanged(R"re(<td class="v">)re");
const std::regex kRow(R"re(<tr><td>)re");

std::vector<std::string> section_names(const std::string& fighters) {
    std::vector<std::string> names;
    for (auto at = std::sregex_iterator(fighters.begin(), fighters.end(), kSection); at != std::sregex_iterator();
         ++at) {
        names.push_back((*at)[1].str());
    }
    return names;
}

TEST(SpoilerPageBrowser, ChangesOnlyPresetsAndSearchInTheRenderedPage) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    const test::SampleRun sample(0, true);
    ASSERT_EQ(sample.cli({"--report", "melee.iso", "empty.iso", "seed", ""}).exit_code, 0);
    // Attributes only: a page a loaded machine still opens in a test's time.
    const test::ProgramResult run = sample.cli({"--report", "melee.iso", "a.iso", "seed", "/random_attributes/"});
    ASSERT_EQ(run.exit_code, 0) << run;

    // An empty command string: every fighter is there, and nothing is listed under any.
    const std::string empty = rendered(sample, "empty.html", "");
    EXPECT_EQ(section_names(empty).size(), 32u);
    EXPECT_EQ(count(empty, kRow), 0u);
    EXPECT_EQ(count(empty, std::regex("No value differs from the source.")), 32u);

    // An unknown fighter says so and hides no one; the default view lists changed values only.
    const test::ProgramResult unknown =
        sample.run(chromium(sample, {"--dump-dom", address(sample, "a.html", "fighter=nobody")}));
    EXPECT_NE(unknown.out.find("No fighter is named \u201cnobody\u201d: showing every fighter."), std::string::npos);
    const auto fighters_at = unknown.out.find("<div id=\"fighters\">");
    const std::string changes = unknown.out.substr(fighters_at, unknown.out.find("<script", fighters_at) - fighters_at);
    EXPECT_EQ(section_names(changes).size(), 32u);
    EXPECT_GT(count(changes, kChanged), 100u);
    EXPECT_EQ(count(changes, kUnchanged), 0u) << "an unchanged value in the changes-only view";

    // Presets in any case; every value on request, the same ones marked.
    for (const char* preset : {"fighter=fox", "fighter=FOX", "fighter=Fox"}) {
        EXPECT_EQ(section_names(rendered(sample, "a.html", preset)), std::vector<std::string>{"Fox"}) << preset;
    }
    const std::string fox = rendered(sample, "a.html", "fighter=fox");
    const std::string fox_all = rendered(sample, "a.html", "fighter=fox&view=ALL");
    EXPECT_EQ(section_names(fox_all), std::vector<std::string>{"Fox"});
    EXPECT_EQ(count(fox_all, kChanged), count(fox, kChanged));
    EXPECT_GT(count(fox_all, kUnchanged), 100u) << "hitboxes and unchanged attributes";
    EXPECT_GT(count(fox_all, kRow), count(fox, kRow));

    // The search reads tags and leaves no table with only its heading.
    const std::string smashes = rendered(sample, "a.html", "search=FSMASH&view=all");
    EXPECT_GT(count(smashes, std::regex("<div class=\"move\">")), 0u);
    EXPECT_EQ(count(smashes, std::regex("<div class=\"move\"><h4>[^<]*</h4><div class=\"t\">[^<]*fsmash")),
              count(smashes, std::regex("<div class=\"move\">")))
        << "every move shown is tagged fsmash";
    EXPECT_EQ(count(smashes, std::regex("<table><tr class=\"h\">(<th>[^<]*</th>)*</tr></table>")), 0u);
    EXPECT_EQ(count(smashes, std::regex("<th>Attribute</th>")), 0u) << "no attribute holds fsmash";

    // For a person to look at, beside the test binary: the top of the page and one fighter.
    const std::pair<const char*, const char*> shots[] = {{"spoiler_page_top.png", ""},
                                                         {"spoiler_page_fighter.png", "fighter=mario&view=all"}};
    for (const auto& [name, fragment] : shots) {
        const std::filesystem::path screenshot = std::filesystem::absolute(name);
        std::filesystem::remove(screenshot);
        const test::ProgramResult shot =
            sample.run(chromium(sample, {"--window-size=1280,1000", "--screenshot=" + screenshot.string(),
                                         address(sample, "a.html", fragment)}));
        EXPECT_EQ(shot.exit_code, 0) << shot.err;
        EXPECT_TRUE(std::filesystem::exists(screenshot)) << name;
    }
}

// The summary at the top counts, by section and by fighter, exactly the values the page marks as
// changed below it; its fighters link to their sections.
TEST(SpoilerPageBrowser, TheSummaryCountsTheChangesListedBelowIt) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    const test::SampleRun sample;
    const test::ProgramResult run =
        sample.cli({"--report", "melee.iso", "a.iso", "seed", "/random_attributes/ /random_global/ |mario_damage 5|"});
    ASSERT_EQ(run.exit_code, 0) << run;
    const test::ProgramResult page = sample.run(chromium(sample, {"--dump-dom", address(sample, "a.html", "")}));
    ASSERT_EQ(page.exit_code, 0) << page.err;
    const std::string& dom = page.out;
    const auto part = [&](const std::string& from, const std::string& to) {
        const auto start = dom.find(from);
        return start == std::string::npos ? std::string() : dom.substr(start, dom.find(to, start) - start);
    };
    const std::string summary = part("<section id=\"summary\">", "</section>");
    const std::string fighters = part("<div id=\"fighters\">", "<script");
    const std::string global = part("<section id=\"global\">", "</section>");
    ASSERT_FALSE(summary.empty());

    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        summary, match, std::regex(R"re(href="#global">Global rules</a></td><td class="n">(\d+) rules? changed)re")));
    EXPECT_EQ(std::stoul(match[1]), count(global, kChanged));
    EXPECT_GT(count(global, kChanged), 0u);
    ASSERT_TRUE(std::regex_search(
        summary, match, std::regex(R"re(href="#fighters">Fighters</a></td><td class="n">(\d+) values? changed)re")));
    EXPECT_EQ(std::stoul(match[1]), count(fighters, kChanged));

    // Each fighter's count against its own section.
    std::map<std::string, std::size_t> listed;
    const std::vector<std::string> names = section_names(fighters);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string opening = "data-name=\"" + names[i] + "\"><h2>";
        const auto start = fighters.find(opening);
        const auto end =
            i + 1 < names.size() ? fighters.find("data-name=\"" + names[i + 1] + "\"><h2>") : fighters.size();
        listed[names[i]] = count(fighters.substr(start, end - start), kChanged);
    }
    const std::regex row(R"re(<a href="#f-([^"]*)" data-name="[^"]*">[^<]*</a> <span class="n">(\d+)</span>)re");
    std::size_t rows = 0;
    for (auto at = std::sregex_iterator(summary.begin(), summary.end(), row); at != std::sregex_iterator(); ++at) {
        ++rows;
        const std::string name = (*at)[1].str();
        SCOPED_TRACE(name);
        ASSERT_TRUE(listed.contains(name));
        EXPECT_EQ(std::stoul((*at)[2].str()), listed[name]);
    }
    EXPECT_EQ(rows, 32u);
    EXPECT_GT(listed["Dr. Mario"], listed["Mario"]) << "the damage command is Dr. Mario's";

    // Reals read alike in every section: four places at most.
    const std::regex long_real(R"re(<td class="v[ c]*">-?\d+\.\d{5,})re");
    EXPECT_EQ(count(global, long_real), 0u);
    EXPECT_EQ(count(fighters, long_real), 0u);
}

// A fighter's link scrolls to that fighter even right after another was chosen in the menu (the
// page then draws every fighter again, in steps). The page's own script runs; a few lines added
// at its end choose a fighter, click a link at once and note where the page stands.
TEST(SpoilerPageBrowser, AFightersLinkScrollsToItEvenRightAfterAnotherWasChosen) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
    const test::SampleRun sample;
    ASSERT_EQ(sample.cli({"--report", "melee.iso", "a.iso", "seed", "/random_attributes/"}).exit_code, 0);
    const std::string clicks = R"js(<script>
setTimeout(function(){var menu=document.getElementById('fighter');menu.value='Bowser';
menu.dispatchEvent(new Event('change'));
document.querySelector(LINK).click();
var s=document.getElementById('f-Zelda');
document.body.setAttribute('data-jump',(s?'found ':'missing ')+Math.round(s?s.getBoundingClientRect().top:-1)+' '+
Math.round(window.scrollY));},500);
</script></body>)js";
    for (const std::string link : {"#jump a[data-name=\"Zelda\"]", "#summary a[data-name=\"Zelda\"]"}) {
        SCOPED_TRACE(link);
        std::string page = sample.read("a.html");
        std::string script = clicks;
        script.replace(script.find("LINK"), 4, "'" + link + "'");
        page.replace(page.rfind("</body>"), 7, script);
        std::ofstream(sample / "click.html") << page;
        const test::ProgramResult result =
            sample.run(chromium(sample, {"--window-size=1280,1000", "--dump-dom", address(sample, "click.html", "")}));
        std::smatch jump;
        ASSERT_TRUE(std::regex_search(result.out, jump, std::regex(R"re(data-jump="(\w+) (-?\d+) (\d+)")re")))
            << result.err;
        EXPECT_EQ(jump[1].str(), "found");
        EXPECT_GT(std::stol(jump[3].str()), 1000) << "the page scrolled down to the last fighter";
        // Just below the bar that stays at the top.
        EXPECT_GE(std::stol(jump[2].str()), 0);
        EXPECT_LT(std::stol(jump[2].str()), 200);
    }
}

}  // namespace
}  // namespace pebble
