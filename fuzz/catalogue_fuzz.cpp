// The reader of compiled translations on arbitrary bytes: a refusal always says why, every text
// of a catalogue it accepts is found again by its English form, and the catalogue's plural rule,
// however it is written, picks a form for any count without crashing or dividing by zero.
#include "shared/Translate.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<Catalogue> catalogue = Catalogue::Parse(std::span<const uint8_t>(data, size), &error);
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
    if (catalogue->FormCount() == 0)
        __builtin_trap();
    static constexpr unsigned long kCounts[] = {
        0, 1, 2, 3, 5, 11, 21, 101, 1000000, std::numeric_limits<unsigned long>::max()};
    for (unsigned long n : kCounts)
        (void)catalogue->Rule().FormFor(n);
    auto shared = std::make_shared<const Catalogue>(std::move(*catalogue));
    SetLanguage("fuzz", shared);
    for (const auto& [singular, forms] : shared->Plurals())
        for (unsigned long n : kCounts) {
            const std::u16string shown = TrPlural(singular, u"plural", n);
            if (shown.empty())
                __builtin_trap();
        }
    SetLanguage("en", nullptr);
    return 0;
}
