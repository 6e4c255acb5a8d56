/*
 * Turns the body of a request into a checked submission or a Refusal with the status and reason to
 * reply with. The checks go from cheap to costly: size, JSON, the two members, the seed as a file
 * name, and last the commands, which the engine itself explains and parses. The first check that
 * fails decides the reply.
 */
#include "seed_submission.hpp"

#include <nlohmann/json.hpp>

#include "engine/canonical_commands.hpp"
#include "engine/explain.hpp"
#include "engine/parser.hpp"
#include "run/output_name.hpp"
#include "util/error.hpp"
#include "util/json_error_text.hpp"

namespace pebble::service {

namespace {

constexpr int kBadRequest = 400;
constexpr int kTooLarge = 413;
// The image's name (seed and suffix) must fit the file-name limit of every common file system.
constexpr std::size_t kMaxFileName = 255;

Refusal bad(std::string reason) { return Refusal{kBadRequest, std::move(reason)}; }

std::optional<std::string> seed_problem(const std::string& seed) {
    if (seed.empty()) return "the seed is empty";
    if (const auto problem = seed_file_name_problem(seed)) return "the seed cannot name the image file: " + *problem;
    // Counts bytes, not characters, so a letter that takes two bytes in UTF-8 counts twice. With a
    // suffix of four bytes, the seed could have 251.
    if (seed.size() + kOutputSuffix.size() > kMaxFileName) {
        return "the seed is " + std::to_string(seed.size()) + " bytes long; the image named after it takes at most " +
               std::to_string(kMaxFileName - kOutputSuffix.size());
    }
    return std::nullopt;
}

}  // namespace

std::variant<SeedSubmission, Refusal> read_submission(std::string_view body) {
    if (body.size() > kMaxBodySize) return Refusal{kTooLarge, "the body is over 64 KiB"};
    nlohmann::json json;
    try {
        // The reader refuses text that is not UTF-8.
        json = nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& error) {
        return bad("the body is not JSON: " + json_error_text(error.what()));
    }
    // Two members with both names present leaves no room for a third. This also has to come before
    // the [] below, which would add a missing member as null.
    if (!json.is_object() || json.size() != 2 || !json.contains("seed") || !json.contains("flags"))
        return bad(R"(the body must be a JSON object of exactly two members, "seed" and "flags")");
    if (!json["seed"].is_string() || !json["flags"].is_string()) return bad(R"("seed" and "flags" must both be text)");

    // The commands stay as they were sent, since the id is made from that text; the canonical form
    // is filled in once they are accepted.
    SeedSubmission submission{json["seed"].get<std::string>(), json["flags"].get<std::string>(), {}};
    if (const auto problem = seed_problem(submission.seed)) return bad("seed refused: " + *problem);
    try {
        const Explanation explanation = explain_commands(submission.commands);
        // Commands can be refused in two ways: by an explanation that is not runnable, or by an
        // Error from the calls in this block. Both become a 400.
        if (!explanation.runnable) return bad("commands refused: " + explanation.refusal);
        submission.canonical_commands = canonical_commands(parse_flags(submission.commands));
    } catch (const Error& error) {
        return bad(std::string("commands refused: ") + error.what());
    }
    return submission;
}

}  // namespace pebble::service
