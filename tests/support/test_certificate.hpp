#pragma once

#include <filesystem>
#include <optional>

namespace pebble::test {

// A self-signed certificate for 127.0.0.1 made by `openssl req` in `folder` (never one kept in
// the repository); nothing when openssl cannot make one. It is its own authority: a client that
// trusts it verifies the service as it would any other.
struct TestCertificate {
    std::filesystem::path certificate;
    std::filesystem::path key;
};
std::optional<TestCertificate> make_test_certificate(const std::filesystem::path& folder);

}  // namespace pebble::test
