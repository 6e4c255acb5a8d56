// The preflight of a run: what it refuses is a value a front end reads by its fields, and nothing
// is written before it has passed.
#include <gtest/gtest.h>

#include <fstream>

#include "run/folder_snapshot.hpp"
#include "run/generation_run.hpp"
#include "run/run_plan.hpp"
#include "run/sample_run.hpp"
#include "support/in_folder.hpp"

namespace pebble::test {
namespace {

GenerationRequest request_for(const std::string& commands) {
    GenerationRequest request;
    request.source = "melee.iso";
    request.output = "out.iso";
    request.seed = "plan";
    request.commands = commands;
    return request;
}

Refusal refusal_of(const std::function<void()>& work) {
    try {
        work();
    } catch (const Error& error) {
        return error.refusal();
    }
    ADD_FAILURE() << "nothing was refused";
    return {};
}

TEST(RunPlan, RefusalsCarryTheirKindAndTheCommandTheyAreAbout) {
    const SampleRun sample;
    const InFolder in_sample(sample.folder());
    const FolderSnapshot before = snapshot(sample.folder());
    const GameKit made_from_disc{"your disc", {KitAbility::frame_speed_events}};
    const MessageSink quiet = [](const std::string&) {};
    const struct {
        const char* commands;
        GameKit kit;
        RefusalKind kind;
        const char* subject;
    } cases[] = {
        {"|hitbox_damage 5| |frobnicate 10|", {}, RefusalKind::command, "|frobnicate 10|"},
        {"|hitbox_damage 1x|", {}, RefusalKind::command, "|hitbox_damage 1x|"},
        {"|animation_normal 1.2| |hitbox_damage 5|", made_from_disc, RefusalKind::kit_ability,
         "|animation_normal 1.2|"},
        // The command's own fault is said before what the kit lacks, whatever their order.
        {"|animation_normal 1.2| |frobnicate 10|", made_from_disc, RefusalKind::command, "|frobnicate 10|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const Refusal refusal = refusal_of([&] { plan_run(request_for(c.commands), c.kit, quiet); });
        EXPECT_EQ(refusal.kind, c.kind);
        EXPECT_EQ(refusal.subject, (Subject{SubjectKind::command, c.subject}));
        EXPECT_TRUE(refusal.message.starts_with("command " + std::string(c.subject) + ": ")) << refusal.message;
        // The window's check before a run says the same; what cannot be parsed is thrown, as in a run.
        Refusal vetted;
        try {
            vetted = vet_command_string(c.commands, c.kit).refusal.value_or(Refusal{});
        } catch (const Error& error) {
            vetted = error.refusal();
        }
        EXPECT_EQ(vetted.message, refusal.message);
        EXPECT_EQ(vetted.subject, refusal.subject);
    }
    expect_unchanged(before, snapshot(sample.folder()));

    const RunPlan plan = plan_run(request_for("|hitbox_damage 5| /random_throws/"), {}, quiet);
    EXPECT_EQ(plan.output, "out.iso");
    EXPECT_TRUE(plan.patch.empty());
    EXPECT_GT(plan.commands.list().commands.size(), 1u);
    EXPECT_EQ(plan.share.commands.find("|hitbox_damage 5|"), 0u) << plan.share.commands;
}

// A source that is no disc is told as such by its kind, and one that cannot be read as a source
// the player has to choose again, whatever the messages read.
TEST(RunPlan, TheRunTellsASourceThatIsNoDiscByItsKind) {
    const SampleRun sample;
    const InFolder in_sample(sample.folder());
    std::ofstream("notes.iso") << std::string(4096, 'x');
    const MessageSink quiet = [](const std::string&) {};
    const struct {
        const char* source;
        RefusalKind kind;
    } cases[] = {{"notes.iso", RefusalKind::not_a_disc}, {"no such disc.iso", RefusalKind::source_image}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        GenerationRequest request = request_for("");
        request.source = c.source;
        const Refusal refusal = refusal_of([&] { GenerationRun(plan_run(request, {}, quiet), quiet).run(); });
        EXPECT_EQ(refusal.kind, c.kind) << refusal.message;
        EXPECT_EQ(refusal.subject, (Subject{SubjectKind::path, c.source}));
        EXPECT_FALSE(std::filesystem::exists("out.iso"));
    }
}

}  // namespace
}  // namespace pebble::test
