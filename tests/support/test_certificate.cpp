/*
 * Runs openssl to write a key and certificate into the folder, and returns their paths when it
 * exits with zero.
 */
#include "support/test_certificate.hpp"

#include "run/program.hpp"

namespace pebble::test {

std::optional<TestCertificate> make_test_certificate(const std::filesystem::path& folder) {
    TestCertificate made{folder / "cert.pem", folder / "key.pem"};
    // -nodes leaves the key without a passphrase; clients match an IP address against
    // subjectAltName.
    const ProgramResult result = run_program(
        {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", made.key.string(), "-out",
         made.certificate.string(), "-subj", "/CN=127.0.0.1", "-days", "1", "-addext", "subjectAltName=IP:127.0.0.1"},
        folder);
    if (result.exit_code != 0) return std::nullopt;
    return made;
}

}  // namespace pebble::test
