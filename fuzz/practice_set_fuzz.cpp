// The practice-set reader on arbitrary bytes: a refusal always says why, and a set it accepts
// is written back as text that reads to the very same choice.
#include "Learning/PracticeSetFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<PracticeParameters> params = ParsePracticeSet(text, error);
    if (!params) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    if (params->minProduct > params->maxProduct || params->minFactors < kPracticeSetFewestFactors ||
        params->minFactors > kPracticeSetMostFactors || (params->requiredPrimes & ~params->allowedPrimes))
        __builtin_trap();
    std::string again;
    const std::optional<PracticeParameters> reread = ParsePracticeSet(PracticeSetText(*params), again);
    if (!reread || !(*reread == *params))
        __builtin_trap();
    return 0;
}
