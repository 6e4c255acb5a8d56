#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace pebble {

// What a refusal is, so that a front end can say it in its own words without reading its text.
enum class RefusalKind {
    failure,       // anything else: the message says it
    cancelled,     // the run was asked to stop
    command,       // a command cannot be read, checked or applied
    kit_ability,   // the game kit cannot run a command
    not_a_disc,    // the source is no GameCube image at all
    source_image,  // the source image cannot be used
    output_busy,   // the output cannot be locked: another run, or a folder that refuses
};

// What a refusal is about: the command as written between its bars, a file, a flag or a path.
enum class SubjectKind { none, command, file, flag, path };

struct Subject {
    SubjectKind kind = SubjectKind::none;
    std::string name;  // "|hitbox_damage fire|", a file's name or a path

    bool operator==(const Subject&) const = default;
};

// A failure as a value: what it is, what it is about, and the whole message.
struct Refusal {
    RefusalKind kind = RefusalKind::failure;
    Subject subject;
    std::string message;
};

// The one error type of a hard failure. Layers that know more (the file, the fighter, the
// subaction, the command) prepend it as the error travels up, keeping its kind and, unless they
// name a subject of their own, its subject; only the front ends report it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : Error(RefusalKind::failure, {}, message) {}
    Error(RefusalKind kind, Subject subject, const std::string& message)
        : std::runtime_error(message), refusal_{kind, std::move(subject), message} {}

    const char* what() const noexcept override { return refusal_.message.c_str(); }
    const Refusal& refusal() const { return refusal_; }
    RefusalKind kind() const { return refusal_.kind; }

    // The message becomes "<context>: <message>", in place, so that an error rethrown with
    // `throw;` keeps its own type (a cancel stays one).
    void add_context(const std::string& context) { refusal_.message = context + ": " + refusal_.message; }
    // A layer that knows better what the failure is about (the command being applied) says so.
    void set_subject(Subject subject) { refusal_.subject = std::move(subject); }
    // A layer that knows what a plain failure means (opening the source) says so; a more
    // specific kind given where the error arose stays.
    void refine_kind(RefusalKind kind) {
        if (refusal_.kind == RefusalKind::failure) refusal_.kind = kind;
    }
    // All three at once, for a layer that owns what failed (a command being applied).
    void claim(RefusalKind kind, Subject subject, const std::string& context) {
        add_context(context);
        set_subject(std::move(subject));
        refine_kind(kind);
    }

private:
    Refusal refusal_;
};

// Runs `body`; an Error escaping it gains `context` in front of its message and is rethrown as
// the same object, so its type, kind and subject survive.
template <typename Body>
decltype(auto) with_context(const std::string& context, Body&& body) {
    try {
        return body();
    } catch (Error& error) {
        error.add_context(context);
        throw;
    }
}

// As with_context, and the error is now about `subject`; a plain failure becomes one of `kind`.
template <typename Body>
decltype(auto) with_subject(RefusalKind kind, const Subject& subject, const std::string& context, Body&& body) {
    try {
        return body();
    } catch (Error& error) {
        error.claim(kind, subject, context);
        throw;
    }
}

}  // namespace pebble
