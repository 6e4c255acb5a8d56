// An error keeps what it is while layers add where it happened.
#include <gtest/gtest.h>

#include "engine/parser.hpp"
#include "run/run_progress.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// A cancel thrown under two context layers is still caught as a cancel, of its own kind.
TEST(Error, ContextKeepsACancelACancel) {
    const auto cancelled_inside = [] {
        with_context("PlCo.dat", [] { with_context("subaction 12", []() -> int { throw Cancelled(); }); });
    };
    try {
        cancelled_inside();
        FAIL() << "nothing was thrown";
    } catch (const Cancelled& cancel) {
        EXPECT_EQ(cancel.kind(), RefusalKind::cancelled);
        EXPECT_STREQ(cancel.what(), "PlCo.dat: subaction 12: cancelled");
    } catch (const Error& error) {
        FAIL() << "the cancel became a failure: " << error.what();
    }
}

// Context adds text; only a layer that names a subject changes it, and a kind given where the
// error arose outlives a plainer one given above.
TEST(Error, KindAndSubjectOutliveTheContext) {
    const Subject source{SubjectKind::path, "melee.iso"};
    try {
        with_subject(RefusalKind::source_image, source, "opening", [&] {
            with_context("header", [] { throw Error(RefusalKind::not_a_disc, {}, "no magic word"); });
        });
        FAIL() << "nothing was thrown";
    } catch (const Error& error) {
        EXPECT_EQ(error.kind(), RefusalKind::not_a_disc);
        EXPECT_EQ(error.refusal().subject, source);
        EXPECT_EQ(error.refusal().message, "opening: header: no magic word");
        EXPECT_STREQ(error.what(), "opening: header: no magic word");
    }
}

// A command the parser cannot read is refused as a command, about the command as written.
TEST(Error, AnUnreadableNumberIsAboutItsCommand) {
    try {
        parse_flags("|hitbox_damage 5| |hitbox_size 1x|");
        FAIL() << "nothing was thrown";
    } catch (const Error& error) {
        EXPECT_EQ(error.kind(), RefusalKind::command);
        EXPECT_EQ(error.refusal().subject, (Subject{SubjectKind::command, "|hitbox_size 1x|"}));
        EXPECT_STREQ(error.what(), "command |hitbox_size 1x|: the parameter \"1x\" is not a number");
    }
}

}  // namespace
}  // namespace pebble
