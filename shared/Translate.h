#pragma once
// The game's texts in the player's language. Code and data keep their texts in English; a text is
// looked up by its English form where it is shown, in the catalogue of the chosen language (a
// compiled gettext catalogue, `<lang>.mo`, in the program directory's `locale` folder). A text the
// catalogue lacks is shown in English.
//
// Tr("...") looks a text up now; TrMark("...") only marks a text for the catalogue template
// (scripts/update-pot) where the text is kept in English and looked up later, where it is shown
// (captions, message boxes, lists). Texts with numbers or names are looked up as their format,
// before it is filled in, so a translation may move the placeholders. A text with a count and a
// noun is looked up with TrPlural, so that each language picks its own form for the count.
#include "shared/PluralRule.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The texts of one language: English form to translation.
class Catalogue {
public:
    // Reads a compiled gettext catalogue (.mo, either byte order). Only UTF-8 catalogues are read.
    // A text with plural forms is found by its singular, its first form standing for it where it
    // is looked up without a count; a text in a context is left out. Bad bytes give nullopt and
    // say why in `error`. A Plural-Forms header the game cannot read does not refuse the
    // catalogue: English's rule stands in for it and PluralRuleProblem() says why.
    static std::optional<Catalogue> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // The translation, or null when the catalogue lacks the text (or its translation is empty).
    const std::u16string* Find(std::u16string_view english) const;
    size_t Size() const { return texts_.size(); }
    void Add(std::u16string english, std::u16string translation);
    const std::unordered_map<std::u16string, std::u16string>& Texts() const { return texts_; }

    // The forms of a text with plural forms, found by its English singular, or null.
    const std::vector<std::u16string>* FindPlural(std::u16string_view singular) const;
    void AddPlural(std::u16string singular, std::vector<std::u16string> forms);
    const std::unordered_map<std::u16string, std::vector<std::u16string>>& Plurals() const {
        return plurals_;
    }
    // The rule that picks a form for a count, and how many forms the language has.
    const PluralRule& Rule() const { return rule_; }
    unsigned long FormCount() const { return formCount_; }
    void SetRule(PluralRule rule, unsigned long formCount);
    // Why the catalogue's own Plural-Forms header was not used (empty when it was, or when it
    // has none).
    const std::string& PluralRuleProblem() const { return ruleProblem_; }

private:
    std::unordered_map<std::u16string, std::u16string> texts_;
    std::unordered_map<std::u16string, std::vector<std::u16string>> plurals_;
    PluralRule rule_ = PluralRule::English();
    unsigned long formCount_ = 2;
    std::string ruleProblem_;
};

// The translation of `english` in the current language, or `english` itself.
std::u16string Tr(std::u16string_view english);

// The form of a text with a count `n` in the current language (gettext's ngettext): the
// language's rule picks one of the catalogue's forms; in English, or when the catalogue lacks
// the text, `singular` for 1 and `plural` for every other count. The count is not filled in.
std::u16string TrPlural(std::u16string_view singular, std::u16string_view plural, unsigned long n);

// Marks a text for the catalogue template; it is looked up where it is shown.
constexpr const char16_t* TrMark(const char16_t* english) {
    return english;
}
constexpr const char* TrMark(const char* english) {
    return english;
}
// The translation of a UTF-8 text (the launcher's and the terminal's).
std::string TrUtf8(std::string_view english);

// The current language ("en", "de", ...) and its catalogue; an empty catalogue is English.
void SetLanguage(std::string code, std::shared_ptr<const Catalogue> catalogue);

// Where faults found in a catalogue while the game runs are told (a plural rule it cannot use),
// one line each; the game's log. Null tells nobody.
void SetTranslationNoteSink(void (*sink)(std::string_view note));

// A made-up language for finding texts that will not fit a longer language: every looked-up text
// comes back about 40 % longer, each word lengthened and its letters accented; placeholders
// ("%s", "%2$d") and line breaks stay as they are. Its code is "pseudo".
std::u16string PseudoTranslate(std::u16string_view english);
void UsePseudoLanguage();
std::string CurrentLanguage();
// Counts every change of language, so a screen can tell that its texts must be laid out again.
uint32_t LanguageGeneration();

// The languages the game can be played in, English first, each with its name in its own language.
struct LanguageName {
    const char* code;
    const char16_t* name;
};
std::span<const LanguageName> KnownLanguages();

// Picks the language from the environment in gettext's order: the colon-separated list in
// LANGUAGE first (unless the locale is "C" or "POSIX"), then the locale from LC_ALL, LC_MESSAGES or
// LANG, the first that is set. "de_DE.UTF-8@euro" is tried as "de_DE", then "de". The first
// entry among `available` wins ("en" always is); "en" when nothing matches.
struct LocaleEnvironment {
    std::string language, lcAll, lcMessages, lang;
};
std::string PickLanguage(const LocaleEnvironment& env, const std::vector<std::string>& available);
// The four variables as the process has them.
LocaleEnvironment LocaleFromEnvironment();
// The languages with a catalogue in `localeDir` (the names of its `*.mo` files), sorted.
std::vector<std::string> AvailableLanguages(const std::u16string& localeDir);
// The language of the environment among those installed, made current. Returns its code.
std::string UseEnvironmentLanguage(std::string* error = nullptr);

// Loads `<dir>/<code>.mo` and makes it the current language; "en", or a missing or bad file, makes
// English current. Returns whether the language asked for is current, else says why in `error`.
bool LoadLanguage(const std::u16string& localeDir, const std::string& code, std::string* error = nullptr);

// The folder of the compiled catalogues: `locale` in the program directory.
std::u16string LocaleDirectory();
