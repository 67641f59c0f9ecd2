#include "Learning/PracticeSetFile.h"

#include "Core/DurableFile.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace {

constexpr std::string_view kVersionKey = "kelvado practice set";
constexpr std::string_view kSmallestKey = "smallest product";
constexpr std::string_view kLargestKey = "largest product";
constexpr std::string_view kFactorsKey = "fewest factors";
constexpr std::string_view kLeftOutKey = "left out";
constexpr std::string_view kRequiredKey = "required";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// What a line quotes back in a message: printable ASCII only, and not too much of it.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text.substr(0, 40))
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > 40)
        out += "...";
    return out + "\"";
}

std::optional<int32_t> WholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// A list of primes as a bit per slot.
std::optional<uint32_t> PrimeBits(std::string_view text) {
    if (text == "none")
        return 0u;
    uint32_t bits = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(" \t,", at);
        const std::string_view word = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (word.empty())
            continue;
        const std::optional<int32_t> number = WholeNumber(word);
        const int slot = number ? PrimeSlot(*number) : -1;
        if (slot < 0)
            return std::nullopt;
        bits |= 1u << slot;
    }
    return bits;
}

std::string PrimeList(uint32_t bits) {
    std::string list;
    for (int slot = 0; slot < kPrimeSlotCount; ++slot) {
        if (!(bits & (1u << slot)))
            continue;
        if (!list.empty())
            list += ' ';
        list += std::to_string(kPrimes[slot]);
    }
    return list.empty() ? "none" : list;
}

constexpr uint32_t kAllPrimeBits = (1u << kPrimeSlotCount) - 1;

} // namespace

std::optional<PracticeParameters> ParsePracticeSet(std::string_view text, std::string& error) {
    if (text.size() > kMostPracticeSetBytes) {
        error = "the file is too large to be a practice set";
        return std::nullopt;
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    bool versionSeen = false;
    std::optional<int32_t> smallest;
    std::optional<int32_t> largest;
    std::optional<int32_t> factors;
    std::optional<uint32_t> leftOut;
    std::optional<uint32_t> required;
    int lineNumber = 0;
    const auto fail = [&](std::string what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return fail("expected \"setting = value\", found " + Quoted(line));
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (!versionSeen) {
            if (key != kVersionKey)
                return fail(
                    "this is not a Kelvado practice set (it must begin with \"kelvado practice set = 1\")");
            const std::optional<int32_t> version = WholeNumber(value);
            if (!version || *version < 1)
                return fail("the version " + Quoted(value) + " is not a number");
            if (*version > kPracticeSetVersion)
                return fail("this practice set was made by a newer version of Kelvado");
            versionSeen = true;
            continue;
        }
        const auto number = [&](std::optional<int32_t>& slot) -> bool {
            if (slot)
                return false;
            slot = WholeNumber(value);
            return slot.has_value();
        };
        const auto primes = [&](std::optional<uint32_t>& slot) -> bool {
            if (slot)
                return false;
            slot = PrimeBits(value);
            return slot.has_value();
        };
        bool good = false;
        bool repeated = false;
        if (key == kSmallestKey) {
            repeated = smallest.has_value();
            good = number(smallest);
        } else if (key == kLargestKey) {
            repeated = largest.has_value();
            good = number(largest);
        } else if (key == kFactorsKey) {
            repeated = factors.has_value();
            good = number(factors) && *factors >= kPracticeSetFewestFactors &&
                   *factors <= kPracticeSetMostFactors;
        } else if (key == kLeftOutKey) {
            repeated = leftOut.has_value();
            good = primes(leftOut);
        } else if (key == kRequiredKey) {
            repeated = required.has_value();
            good = primes(required);
        } else {
            return fail("unknown setting " + Quoted(key));
        }
        if (repeated)
            return fail(Quoted(key) + " is given twice");
        if (!good) {
            if (key == kFactorsKey)
                return fail("the fewest factors must be a whole number from 2 to 12, not " + Quoted(value));
            if (key == kLeftOutKey || key == kRequiredKey)
                return fail(Quoted(key) + " takes primes from 2, 3, 5, 7, 11, 13, 17, 19 or \"none\", not " +
                            Quoted(value));
            return fail(Quoted(key) + " takes a whole number, not " + Quoted(value));
        }
    }
    if (!versionSeen) {
        error = "the file is empty: it is not a Kelvado practice set";
        return std::nullopt;
    }
    if (!smallest || !largest) {
        error = std::string("the ") + (!smallest ? "smallest" : "largest") + " product is missing";
        return std::nullopt;
    }
    if (*smallest > *largest) {
        error = "the smallest product is larger than the largest";
        return std::nullopt;
    }
    const uint32_t out = leftOut.value_or(0);
    const uint32_t must = required.value_or(0);
    if (out & must) {
        error = "a prime cannot be left out and required at once";
        return std::nullopt;
    }
    PracticeParameters params;
    params.allowedPrimes = static_cast<int32_t>(kAllPrimeBits & ~out);
    params.requiredPrimes = static_cast<int32_t>(must);
    params.minProduct = *smallest;
    params.maxProduct = *largest;
    params.minFactors = factors.value_or(kPracticeSetFewestFactors);
    params.maxFactors = kPracticeSetMostFactors;
    return params;
}

std::string PracticeSetText(const PracticeParameters& params) {
    const uint32_t allowed = static_cast<uint32_t>(params.allowedPrimes) & kAllPrimeBits;
    const uint32_t required = static_cast<uint32_t>(params.requiredPrimes) & allowed;
    std::string text = "kelvado practice set = " + std::to_string(kPracticeSetVersion) + "\n";
    text += "smallest product = " + std::to_string(std::max(params.minProduct, 0)) + "\n";
    text += "largest product = " + std::to_string(std::max(params.maxProduct, 0)) + "\n";
    text +=
        "fewest factors = " +
        std::to_string(std::clamp(params.minFactors, kPracticeSetFewestFactors, kPracticeSetMostFactors)) +
        "\n";
    text += "left out = " + PrimeList(kAllPrimeBits & ~allowed) + "\n";
    text += "required = " + PrimeList(required) + "\n";
    return text;
}

std::optional<PracticeParameters> LoadPracticeSet(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "the file " + path.string() + " cannot be opened";
        return std::nullopt;
    }
    std::string text(kMostPracticeSetBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "the file " + path.string() + " cannot be read";
        return std::nullopt;
    }
    return ParsePracticeSet(text, error);
}

bool SavePracticeSet(const std::filesystem::path& path, const PracticeParameters& params,
                     std::string& error) {
    return WriteWholeFileAtomically(path, PracticeSetText(params), error);
}
