// The reader of compiled translations on arbitrary bytes: a refusal always says why, and every
// text of a catalogue it accepts is found again by its English form.
#include "shared/Translate.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<Catalogue> catalogue = Catalogue::Parse(std::span<const uint8_t>(data, size), &error);
    if (!catalogue) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    for (const auto& [english, translation] : catalogue->Texts()) {
        const std::u16string* found = catalogue->Find(english);
        if (english.empty() || translation.empty() || !found || *found != translation)
            __builtin_trap();
    }
    return 0;
}
