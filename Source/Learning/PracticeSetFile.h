#pragma once
// Practice sets as small text files (*.kvset) that a teacher or parent hands round: the choice of
// the practice set-up in "key = value" lines under a version line.
//
//   kelvado practice set = 1
//   smallest product = 10
//   largest product = 500
//   fewest factors = 3
//   left out = 13 17 19
//   required = 7
//
// Blank lines and lines starting with "#" are skipped; keys are as above, each at most once.
// The two products are whole numbers with the smallest not above the largest; the fewest factors
// 2 to 12; the primes lists of 2, 3, 5, 7, 11, 13, 17, 19 split by spaces or commas, or "none",
// and no prime both left out and required. Left out, required and fewest factors may be missing
// (none, none, 2). Anything else is refused with the line and what is wrong with it.
#include "Rules/GameDefines.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kPracticeSetVersion = 1;
inline constexpr size_t kMostPracticeSetBytes = 64 * 1024;
inline constexpr int32_t kPracticeSetFewestFactors = 2;
inline constexpr int32_t kPracticeSetMostFactors = 12;
inline constexpr char kPracticeSetExtension[] = ".kvset";

// The choice a file holds (its maxFactors is always the most factors), or none with the reason
// in `error` ("line 3: ...").
std::optional<PracticeParameters> ParsePracticeSet(std::string_view text, std::string& error);
// The file's text for a choice; primes outside the allowed ones are written as left out.
std::string PracticeSetText(const PracticeParameters& params);

// Reads and parses a file (refusing one larger than kMostPracticeSetBytes).
std::optional<PracticeParameters> LoadPracticeSet(const std::filesystem::path& path, std::string& error);
// Writes a file whole or not at all. False with the reason in `error`.
bool SavePracticeSet(const std::filesystem::path& path, const PracticeParameters& params, std::string& error);
