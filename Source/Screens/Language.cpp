#include "Screens/Language.h"

#include "Core/Logger.h"
#include "Core/Translate.h"
#include "GUI/GUIMgr.h"
#include "Profiles/PlayerProfile.h"
#include "Profiles/ProfileSubsetLanguage.h"

#include <algorithm>

namespace {
constexpr const char16_t* kLogSource = u"Source/Language";

bool Use(const std::string& code) {
    std::string error;
    const bool loaded = LoadLanguage(LocaleDirectory(), code, &error);
    if (!loaded)
        LOG_WARNING(u"The texts of language %s cannot be read (%s); the game speaks English.", code, error);
    else
        LOG_NOTE(u"The game speaks language %s.", code);
    GUIMgr::Get().RefreshTexts();
    return loaded;
}
} // namespace

namespace Language {

std::vector<std::string> Offered() {
    std::vector<std::string> installed = AvailableLanguages(LocaleDirectory());
    std::vector<std::string> offered{"en"};
    for (const LanguageName& known : KnownLanguages()) {
        auto found = std::find(installed.begin(), installed.end(), known.code);
        if (found == installed.end())
            continue;
        if (known.code != std::string("en"))
            offered.push_back(known.code);
        installed.erase(found);
    }
    for (const std::string& other : installed)
        if (other != "en")
            offered.push_back(other);
    return offered;
}

std::u16string NameOf(const std::string& code) {
    for (const LanguageName& known : KnownLanguages())
        if (code == known.code)
            return known.name;
    return std::u16string(code.begin(), code.end());
}

bool Choose(const std::string& code) {
    const bool loaded = Use(code);
    if (PlayerProfile* profile = LoggedInProfile()) {
        auto* stored = static_cast<ProfileSubsetLanguage*>(profile->GetSubset(kSubsetLanguage));
        stored->code = code;
        profile->Save();
    }
    return loaded;
}

void ApplyPlayer() {
    PlayerProfile* profile = LoggedInProfile();
    if (!profile)
        return;
    const std::vector<SubsetCode> stored = profile->StoredCodes();
    if (std::find(stored.begin(), stored.end(), kSubsetLanguage) == stored.end())
        return;
    const auto* choice = static_cast<ProfileSubsetLanguage*>(profile->GetSubset(kSubsetLanguage));
    if (!choice->code.empty() && choice->code != CurrentLanguage())
        Use(choice->code);
}

} // namespace Language
