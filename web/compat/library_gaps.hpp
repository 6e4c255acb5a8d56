// The pieces of C++20 and Linux that the core uses and Emscripten 3.1.6's libc++ and libc lack,
// given to every web build source ahead of its own includes. Each is the standard's own meaning,
// built from what the older library has.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

// Both types must have the same size and be trivially copyable, so the bytes of one can stand for
// the other; a call that breaks this does not compile.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    // The builtin also works in constant expressions, where a memcpy would not.
    return __builtin_bit_cast(To, from);
}

namespace ranges {

// Each takes a range or an iterator pair, with the standard's projection.
inline constexpr struct find_if_algorithm {
    // Its own loop rather than std::find_if, because the sentinel may have another type than the
    // iterator. The constraint also keeps this overload apart from the range one, since both can
    // be called with three arguments.
    template <class Iterator, class Sentinel, class Predicate, class Projection = identity>
    requires sentinel_for<Sentinel, Iterator>
    constexpr Iterator operator()(Iterator first, Sentinel last, Predicate pred, Projection proj = {}) const {
        for (; first != last; ++first)
            if (std::invoke(pred, std::invoke(proj, *first))) break;
        // Gives `last` as an iterator when nothing matches, and for an empty range; any_of and
        // all_of rest on that.
        return first;
    }
    template <class Range, class Predicate, class Projection = identity>
    requires range<Range>
    constexpr auto operator()(Range&& r, Predicate pred, Projection proj = {}) const {
        // std::ref passes the predicate and projection on without copying them, so state they keep
        // is the caller's argument's own.
        return (*this)(ranges::begin(r), ranges::end(r), std::ref(pred), std::ref(proj));
    }
} find_if{};

inline constexpr struct find_algorithm {
    template <class Iterator, class Sentinel, class Value, class Projection = identity>
    requires sentinel_for<Sentinel, Iterator>
    constexpr Iterator operator()(Iterator first, Sentinel last, const Value& value, Projection proj = {}) const {
        // The search is find_if with an equality test; the projection is applied before the
        // comparison, so `value` is compared with the projected element, not the element itself.
        return find_if(
            first, last, [&](const auto& x) { return x == value; }, std::ref(proj));
    }
    template <class Range, class Value, class Projection = identity>
    requires range<Range>
    constexpr auto operator()(Range&& r, const Value& value, Projection proj = {}) const {
        return (*this)(ranges::begin(r), ranges::end(r), value, std::ref(proj));
    }
} find{};

inline constexpr struct any_of_algorithm {
    template <class Range, class Predicate, class Projection = identity>
    constexpr bool operator()(Range&& r, Predicate pred, Projection proj = {}) const {
        // False for an empty range, as find_if then gives the end at once.
        return find_if(r, std::ref(pred), std::ref(proj)) != ranges::end(r);
    }
} any_of{};

inline constexpr struct all_of_algorithm {
    template <class Range, class Predicate, class Projection = identity>
    constexpr bool operator()(Range&& r, Predicate pred, Projection proj = {}) const {
        // Looks for the first element that fails the predicate; finding none means all hold, so an
        // empty range gives true.
        return find_if(r, std::not_fn(std::ref(pred)), std::ref(proj)) == ranges::end(r);
    }
} all_of{};

inline constexpr struct none_of_algorithm {
    template <class Range, class Predicate, class Projection = identity>
    constexpr bool operator()(Range&& r, Predicate pred, Projection proj = {}) const {
        return !any_of(r, std::ref(pred), std::ref(proj));
    }
} none_of{};

inline constexpr struct count_if_algorithm {
    template <class Range, class Predicate, class Projection = identity>
    constexpr auto operator()(Range&& r, Predicate pred, Projection proj = {}) const {
        std::ptrdiff_t n = 0;
        // Visits the whole range with no early stop; `auto&&` binds to the elements without
        // copying them.
        for (auto&& x : r)
            if (std::invoke(pred, std::invoke(proj, x))) ++n;
        return n;
    }
} count_if{};

inline constexpr struct count_algorithm {
    template <class Range, class Value, class Projection = identity>
    constexpr auto operator()(Range&& r, const Value& value, Projection proj = {}) const {
        // The lambda sees elements already projected by count_if, so it only compares.
        return count_if(
            r, [&](const auto& x) { return x == value; }, std::ref(proj));
    }
} count{};

inline constexpr struct is_sorted_algorithm {
    template <class Range, class Compare = ranges::less, class Projection = identity>
    constexpr bool operator()(Range&& r, Compare comp = {}, Projection proj = {}) const {
        // The projection is applied to both sides before `comp`, which must be a strict ordering:
        // with `<=` in its place, equal neighbours would count as out of order.
        return std::is_sorted(ranges::begin(r), ranges::end(r), [&](const auto& a, const auto& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        });
    }
} is_sorted{};

inline constexpr struct sort_algorithm {
    template <class Range, class Compare = ranges::less, class Projection = identity>
    constexpr auto operator()(Range&& r, Compare comp = {}, Projection proj = {}) const {
        // Needs random access iterators, and elements that compare equal may change their order,
        // as with std::sort.
        std::sort(ranges::begin(r), ranges::end(r), [&](const auto& a, const auto& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        });
        return ranges::end(r);
    }
    // Both ends share one type here, unlike in find_if, because std::sort takes two iterators of
    // the same type.
    template <class Iterator, class Compare = ranges::less, class Projection = identity>
    constexpr Iterator operator()(Iterator first, Iterator last, Compare comp = {}, Projection proj = {}) const {
        std::sort(first, last, [&](const auto& a, const auto& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        });
        return last;
    }
} sort{};

template <class Iterator>
struct min_max_result {
    Iterator min;
    Iterator max;
};

inline constexpr struct minmax_element_algorithm {
    template <class Range, class Compare = ranges::less, class Projection = identity>
    constexpr auto operator()(Range&& r, Compare comp = {}, Projection proj = {}) const {
        // Among equals this gives the first smallest and the last largest: for 2, 1, 1, 3, 3 the
        // positions are 1 and 4. On an empty range both are the end, so check before
        // dereferencing.
        const auto [low, high] =
            std::minmax_element(ranges::begin(r), ranges::end(r), [&](const auto& a, const auto& b) {
                return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
            });
        return min_max_result<decltype(low)>{low, high};
    }
} minmax_element{};

template <class In, class Out>
struct in_out_result {
    In in;
    Out out;
};

inline constexpr struct copy_algorithm {
    template <class Range, class Out>
    requires range<Range>
    constexpr auto operator()(Range&& r, Out out) const {
        // `out` must have room for the whole range; nothing here checks it. The result holds the
        // ends reached in the source and in the destination.
        auto end = std::copy(ranges::begin(r), ranges::end(r), out);
        return in_out_result<decltype(ranges::end(r)), Out>{ranges::end(r), end};
    }
    template <class Iterator, class Sentinel, class Out>
    requires input_or_output_iterator<Iterator>
    constexpr auto operator()(Iterator first, Sentinel last, Out out) const {
        auto end = std::copy(first, last, out);
        return in_out_result<Sentinel, Out>{last, end};
    }
} copy{};

inline constexpr struct equal_algorithm {
    template <class A, class B>
    requires range<A> && range<B>
    constexpr bool operator()(A&& a, B&& b) const {
        // The form with four iterators makes ranges of different lengths unequal instead of
        // reading past the shorter one.
        return std::equal(ranges::begin(a), ranges::end(a), ranges::begin(b), ranges::end(b));
    }
} equal{};

}  // namespace ranges

// The shortest text that reads back as the same double, in the shorter of plain and exponent
// form (plain on a tie), as the standard's to_chars without a format gives it.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char digits[40];
    int precision = 0;
    // Tries 1 to 17 significant digits and stops at the first text that reads back as the same
    // value; 17 are enough for every finite double. A NaN equals nothing, so its loop runs to the
    // end.
    for (; precision < 17; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*e", precision, value);
        if (std::strtod(digits, nullptr) == value) break;
    }
    std::string exponent_form = digits;
    const std::size_t e = exponent_form.find('e');
    std::string plain_form = exponent_form;
    // Infinity and NaN print without an 'e' and skip the rewriting, so both forms stay the printed
    // word.
    if (e != std::string::npos) {
        const int exponent = std::atoi(exponent_form.c_str() + e + 1);
        const bool negative = exponent_form[0] == '-';
        std::string mantissa = exponent_form.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        // Keeps the bare digits, so the point can be placed anew from the exponent: 1.2345e+03
        // becomes 12345 with exponent 3.
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        if (exponent >= 0) {
            if (mantissa.size() <= static_cast<std::size_t>(exponent)) {
                // Pads whole numbers with zeros: 1e+05 has one digit and gains five, giving
                // 100000.
                mantissa.append(static_cast<std::size_t>(exponent) + 1 - mantissa.size(), '0');
            } else if (static_cast<std::size_t>(exponent) + 1 < mantissa.size()) {
                // The point goes after exponent + 1 digits: 12345 with exponent 3 becomes 1234.5.
                // With exactly that many digits no point is needed.
                mantissa.insert(static_cast<std::size_t>(exponent) + 1, ".");
            }
            plain_form = mantissa;
        } else {
            // For 1e-03 two zeros follow the point, giving 0.001.
            plain_form = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        }
        if (negative) plain_form.insert(0, "-");
        // "1e+05" as the standard writes it: at least two exponent digits.
        char exponent_text[8];
        std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        exponent_form = exponent_form.substr(0, e) + exponent_text;
    }
    // 100000 has six characters against five for 1e+05, so the exponent form wins; 0.001 and 1e-03
    // tie at five, so the plain one does.
    const std::string& chosen = plain_form.size() <= exponent_form.size() ? plain_form : exponent_form;
    // The length is checked before copying, so a buffer too small is left untouched. No
    // terminating zero is written in either case.
    if (chosen.size() > static_cast<std::size_t>(last - first)) return {last, errc::value_too_large};
    return {std::copy(chosen.begin(), chosen.end(), first), errc{}};
}

// Reads a double as from_chars does: no leading space or '+', the longest match, and
// result_out_of_range when it does not fit.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    // strtod would skip the leading space and take the '+', so these are refused before it runs.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n') {
        return {first, errc::invalid_argument};
    }
    // The caller's range need not end in a zero, which strtod needs, so it reads a copy.
    const std::string text(first, last);
    char* end = nullptr;
    // strtod sets errno only on failure; an older ERANGE left standing would be taken for this
    // call's.
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    // Carries the stopping place in the copy over to the caller's text: for "1.5x" it points at
    // the 'x'.
    const char* stop = first + (end - text.c_str());
    // Returns before the assignment, so `value` keeps what it held, while the pointer still passes
    // the number.
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc{}};
}

}  // namespace std

// Renames only where nothing has the new name yet; the web build has one thread and no other
// process, so the check and the rename cannot be raced.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
// The flags are not looked at: every call acts as RENAME_NOREPLACE.
inline int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int) {
    struct stat existing {};
    // A symbolic link counts as taken even when its target is gone, since the link itself is
    // examined. When the lookup fails for another reason, such as a missing folder, renameat runs
    // and reports its own error.
    if (::fstatat(to_folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(from_folder, from, to_folder, to);
}
#endif
