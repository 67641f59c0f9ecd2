#include "shared/Translate.h"

#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {
constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

struct Current {
    std::mutex lock;
    std::string code = "en";
    std::shared_ptr<const Catalogue> catalogue;
    bool pseudo = false;
    uint32_t generation = 0;
    void (*noteSink)(std::string_view) = nullptr;
    // The current catalogue's plural rule was found to divide by zero (told once per language).
    bool toldBrokenRule = false;
};

Current& State() {
    static Current current;
    return current;
}

class Reader {
public:
    Reader(std::span<const uint8_t> bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    std::optional<uint32_t> Word(size_t at) const {
        if (at > bytes_.size() || bytes_.size() - at < 4)
            return std::nullopt;
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t b = bytes_[at + (swapped_ ? 3 - i : i)];
            w |= b << (8 * i);
        }
        return w;
    }
    // The string of table entry `index` in the table at `table`: its length and offset.
    std::optional<std::string_view> Entry(uint32_t table, uint32_t index) const {
        const size_t at = size_t(table) + size_t(index) * 8;
        const auto length = Word(at);
        const auto offset = Word(at + 4);
        if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length)
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
    }

private:
    std::span<const uint8_t> bytes_;
    bool swapped_;
};

// The charset named in the catalogue's header entry ("Content-Type: text/plain; charset=UTF-8").
bool HeaderSaysUtf8(std::string_view header) {
    const size_t at = header.find("charset=");
    if (at == std::string_view::npos)
        return true; // a header without a charset is taken as UTF-8, the template's own
    std::string_view charset = header.substr(at + 8);
    charset = charset.substr(0, charset.find_first_of(" ;\n"));
    std::string lower;
    for (char c : charset)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "utf-8" || lower == "utf8";
}

// The value of `field` in a header line such as "Plural-Forms: nplurals=2; plural=(n != 1);".
std::optional<std::string_view> HeaderField(std::string_view header, std::string_view field) {
    size_t at = 0;
    while (at < header.size()) {
        const size_t end = std::min(header.find('\n', at), header.size());
        std::string_view line = header.substr(at, end - at);
        if (line.substr(0, field.size()) == field && line.substr(field.size(), 1) == ":")
            return line.substr(field.size() + 1);
        at = end + 1;
    }
    return std::nullopt;
}

// The value of `name=` in "nplurals=2; plural=(n != 1);", up to its ';' (or the end).
std::optional<std::string_view> Setting(std::string_view settings, std::string_view name) {
    for (size_t at = settings.find(name); at != std::string_view::npos; at = settings.find(name, at + 1)) {
        const bool wordStart =
            at == 0 || settings[at - 1] == ' ' || settings[at - 1] == ';' || settings[at - 1] == '\t';
        size_t value = at + name.size();
        while (value < settings.size() && settings[value] == ' ')
            ++value;
        if (!wordStart || value >= settings.size() || settings[value] != '=')
            continue;
        std::string_view rest = settings.substr(value + 1);
        return rest.substr(0, rest.find(';'));
    }
    return std::nullopt;
}

// Reads the header's Plural-Forms into `catalogue`; says why when it cannot be used.
void ReadPluralForms(std::string_view header, Catalogue& catalogue, std::string& problem) {
    const std::optional<std::string_view> forms = HeaderField(header, "Plural-Forms");
    if (!forms)
        return; // no rule of its own: English's
    const std::optional<std::string_view> count = Setting(*forms, "nplurals");
    const std::optional<std::string_view> expression = Setting(*forms, "plural");
    unsigned long formCount = 0;
    if (count) {
        std::string_view digits = *count;
        while (!digits.empty() && digits.front() == ' ')
            digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ')
            digits.remove_suffix(1);
        for (char c : digits)
            formCount = (c >= '0' && c <= '9' && formCount < 1000)
                            ? formCount * 10 + static_cast<unsigned long>(c - '0')
                            : 0;
        if (digits.empty() || formCount > 100)
            formCount = 0;
    }
    std::string why;
    if (formCount == 0)
        why = "nplurals is not a count of forms";
    else if (!expression)
        why = "it has no plural expression";
    else if (std::optional<PluralRule> rule = PluralRule::Parse(*expression, &why)) {
        catalogue.SetRule(std::move(*rule), formCount);
        return;
    }
    problem = "its Plural-Forms \"" + std::string(forms->substr(0, 200)) + "\" cannot be used (" + why +
              "); the English rule (n != 1) stands in for it";
}

constexpr std::array<LanguageName, 4> kLanguages = {{
    {"en", u"English"},
    {"de", u"Deutsch"},
    {"fr", u"Fran\u00e7ais"},
    {"es", u"Espa\u00f1ol"},
}};
} // namespace

std::optional<Catalogue> Catalogue::Parse(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<Catalogue> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 28)
        return fail("too short for a catalogue header");
    const uint32_t magic = Reader(bytes, false).Word(0).value_or(0);
    if (magic != kMagic && magic != kMagicSwapped)
        return fail("not a compiled gettext catalogue");
    const Reader in(bytes, magic == kMagicSwapped);
    const uint32_t revision = *in.Word(4);
    if ((revision >> 16) > 1)
        return fail("a catalogue revision this game does not know");
    const uint32_t count = *in.Word(8);
    const uint32_t originals = *in.Word(12);
    const uint32_t translations = *in.Word(16);
    if (count > bytes.size() / 16)
        return fail("more texts than the file can hold");

    Catalogue catalogue;
    std::string ruleProblem;
    for (uint32_t i = 0; i < count; ++i) {
        const auto english = in.Entry(originals, i);
        const auto translated = in.Entry(translations, i);
        if (!english || !translated)
            return fail("a text runs past the end of the file");
        if (english->empty()) {
            if (!HeaderSaysUtf8(*translated))
                return fail("the catalogue is not in UTF-8");
            ReadPluralForms(*translated, catalogue, ruleProblem);
            continue;
        }
        if (english->find('\x04') != std::string_view::npos)
            continue; // a text in a context: the game does not use contexts
        // A text with plural forms: "singular\0plural" and "form 0\0form 1...".
        const size_t split = english->find('\0');
        const std::string_view singular = english->substr(0, split);
        const std::string_view first = translated->substr(0, translated->find('\0'));
        if (singular.empty() || first.empty())
            continue;
        catalogue.Add(FromUtf8(singular), FromUtf8(first));
        if (split == std::string_view::npos)
            continue;
        std::vector<std::u16string> forms;
        for (size_t at = 0; at <= translated->size();) {
            const size_t end = std::min(translated->find('\0', at), translated->size());
            forms.push_back(FromUtf8(translated->substr(at, end - at)));
            at = end + 1;
        }
        catalogue.AddPlural(FromUtf8(singular), std::move(forms));
    }
    catalogue.ruleProblem_ = std::move(ruleProblem);
    return catalogue;
}

const std::u16string* Catalogue::Find(std::u16string_view english) const {
    const auto found = texts_.find(std::u16string(english));
    return found == texts_.end() ? nullptr : &found->second;
}

void Catalogue::Add(std::u16string english, std::u16string translation) {
    texts_[std::move(english)] = std::move(translation);
}

const std::vector<std::u16string>* Catalogue::FindPlural(std::u16string_view singular) const {
    const auto found = plurals_.find(std::u16string(singular));
    return found == plurals_.end() ? nullptr : &found->second;
}

void Catalogue::AddPlural(std::u16string singular, std::vector<std::u16string> forms) {
    plurals_[std::move(singular)] = std::move(forms);
}

void Catalogue::SetRule(PluralRule rule, unsigned long formCount) {
    rule_ = std::move(rule);
    formCount_ = formCount;
}

std::u16string Tr(std::u16string_view english) {
    std::shared_ptr<const Catalogue> catalogue;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        if (State().pseudo)
            return PseudoTranslate(english);
        catalogue = State().catalogue;
    }
    if (catalogue && !english.empty())
        if (const std::u16string* text = catalogue->Find(english))
            return *text;
    return std::u16string(english);
}

std::u16string TrPlural(std::u16string_view singular, std::u16string_view plural, unsigned long n) {
    const std::u16string_view english = n == 1 ? singular : plural;
    std::shared_ptr<const Catalogue> catalogue;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        if (State().pseudo)
            return PseudoTranslate(english);
        catalogue = State().catalogue;
    }
    const std::vector<std::u16string>* forms = catalogue ? catalogue->FindPlural(singular) : nullptr;
    if (!forms)
        return std::u16string(english);
    std::optional<unsigned long> form = catalogue->Rule().FormFor(n);
    if (!form) {
        form = n != 1;
        void (*sink)(std::string_view) = nullptr;
        std::string code;
        {
            std::lock_guard<std::mutex> guard(State().lock);
            if (!State().toldBrokenRule && State().catalogue == catalogue) {
                State().toldBrokenRule = true;
                sink = State().noteSink;
                code = State().code;
            }
        }
        if (sink)
            sink("The plural rule of language " + code + " divides by zero for n = " + std::to_string(n) +
                 "; the English rule (n != 1) stands in for it");
    }
    // A form past the language's last, or past the entry's, is the first, as gettext has it.
    if (*form >= catalogue->FormCount() || *form >= forms->size())
        form = 0;
    const std::u16string& text = (*forms)[*form];
    return text.empty() ? std::u16string(english) : text;
}

void SetLanguage(std::string code, std::shared_ptr<const Catalogue> catalogue) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().code = std::move(code);
    State().catalogue = std::move(catalogue);
    State().pseudo = false;
    State().toldBrokenRule = false;
    ++State().generation;
}

void SetTranslationNoteSink(void (*sink)(std::string_view note)) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().noteSink = sink;
}

void UsePseudoLanguage() {
    std::lock_guard<std::mutex> guard(State().lock);
    State().code = "pseudo";
    State().catalogue = nullptr;
    State().pseudo = true;
    ++State().generation;
}

std::u16string PseudoTranslate(std::u16string_view english) {
    static constexpr std::u16string_view kPlain = u"aeiouycnszAEIOUYCNSZ";
    static constexpr std::u16string_view kAccented =
        u"\u00e1\u00e9\u00ed\u00f6\u00fc\u00fd\u00e7\u00f1\u0161\u017e"
        u"\u00c4\u00c9\u00cd\u00d6\u00dc\u00dd\u00c7\u00d1\u0160\u017d";
    static constexpr std::u16string_view kPadding = u"\u00e4\u00f6\u00fc\u00df\u00eb";
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    std::u16string out;
    size_t i = 0;
    size_t pad = 0;
    while (i < english.size()) {
        const char16_t c = english[i];
        if (c == u'%') {
            // A placeholder is kept whole: flags, position, width, precision and conversion.
            const size_t start = i++;
            while (i < english.size() && std::u16string_view(u"0123456789$.-+ #lhzjL").find(english[i]) !=
                                             std::u16string_view::npos)
                ++i;
            if (i < english.size())
                ++i;
            out.append(english.substr(start, i - start));
        } else if (letter(c) || c >= 0x80) {
            // A word with a letter beyond ASCII is left as it is: it was made here already (a
            // text looked up twice, as a wrapped message is) or is a name.
            size_t end = i;
            bool plain = true;
            for (; end < english.size() && (letter(english[end]) || english[end] >= 0x80); ++end)
                plain = plain && english[end] < 0x80;
            if (!plain) {
                out.append(english.substr(i, end - i));
                i = end;
                continue;
            }
            for (size_t extra = ((end - i) * 2 + 4) / 5; i < end; ++i) {
                const size_t at = kPlain.find(english[i]);
                out.push_back(at == std::u16string_view::npos ? english[i] : kAccented[at]);
                if (i + 1 == end)
                    for (; extra > 0; --extra)
                        out.push_back(kPadding[pad++ % kPadding.size()]);
            }
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string CurrentLanguage() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().code;
}

uint32_t LanguageGeneration() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().generation;
}

std::span<const LanguageName> KnownLanguages() {
    return kLanguages;
}

std::string PickLanguage(const LocaleEnvironment& env, const std::vector<std::string>& available) {
    auto match = [&](std::string entry) -> std::optional<std::string> {
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (entry.empty() || entry == "C" || entry == "POSIX")
            return std::nullopt;
        for (const std::string& candidate : {entry, entry.substr(0, entry.find('_'))}) {
            if (candidate == "en")
                return std::string("en");
            for (const std::string& code : available)
                if (code == candidate)
                    return code;
        }
        return std::nullopt;
    };
    std::string locale;
    for (const std::string* set : {&env.lcAll, &env.lcMessages, &env.lang})
        if (!set->empty()) {
            locale = *set;
            break;
        }
    const std::string localeName = locale.substr(0, locale.find_first_of(".@"));
    if (!localeName.empty() && localeName != "C" && localeName != "POSIX") {
        size_t start = 0;
        while (start <= env.language.size()) {
            const size_t end = std::min(env.language.find(':', start), env.language.size());
            if (auto code = match(env.language.substr(start, end - start)))
                return *code;
            start = end + 1;
        }
    }
    return match(locale).value_or("en");
}

bool LoadLanguage(const std::u16string& localeDir, const std::string& code, std::string* error) {
    if (code == "en" || code.empty()) {
        SetLanguage("en", nullptr);
        return true;
    }
    const std::filesystem::path path =
        std::filesystem::path(ToUtf8(localeDir)) / std::filesystem::path(code + ".mo");
    std::ifstream file(path, std::ios::binary);
    std::optional<Catalogue> catalogue;
    std::string why = "there is no file " + path.string();
    if (file) {
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        catalogue = Catalogue::Parse(bytes, &why);
        if (!catalogue)
            why = path.string() + ": " + why;
    }
    if (!catalogue) {
        if (error)
            *error = why;
        SetLanguage("en", nullptr);
        return false;
    }
    if (!catalogue->PluralRuleProblem().empty()) {
        void (*sink)(std::string_view) = nullptr;
        {
            std::lock_guard<std::mutex> guard(State().lock);
            sink = State().noteSink;
        }
        if (sink)
            sink(path.string() + ": " + catalogue->PluralRuleProblem());
    }
    SetLanguage(code, std::make_shared<const Catalogue>(std::move(*catalogue)));
    return true;
}

std::string TrUtf8(std::string_view english) {
    return ToUtf8(Tr(FromUtf8(english)));
}

std::u16string LocaleDirectory() {
    return ProgramDirectory() + u"locale";
}

LocaleEnvironment LocaleFromEnvironment() {
    auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {get("LANGUAGE"), get("LC_ALL"), get("LC_MESSAGES"), get("LANG")};
}

std::vector<std::string> AvailableLanguages(const std::u16string& localeDir) {
    std::vector<std::string> codes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ToUtf8(localeDir), error))
        if (entry.path().extension() == ".mo")
            codes.push_back(entry.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::string UseEnvironmentLanguage(std::string* error) {
    const std::u16string dir = LocaleDirectory();
    const std::string code = PickLanguage(LocaleFromEnvironment(), AvailableLanguages(dir));
    return LoadLanguage(dir, code, error) ? code : std::string("en");
}
