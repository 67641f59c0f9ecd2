#include "Profiles/ProfileSubset.h"
#include "Profiles/ProfileSubsetAddition.h"
#include "Profiles/ProfileSubsetLanguage.h"
#include "Profiles/ProfileSubsetMultiplication.h"
#include "Profiles/ProfileSubsetSettings.h"
#include "Profiles/ProfileSubsetVolumes.h"

std::unique_ptr<ProfileSubset> CreateProfileSubset(SubsetCode code) {
    switch (code) {
    case kSubsetAddition:
        return std::make_unique<ProfileSubsetAddition>();
    case kSubsetMultiplication:
        return std::make_unique<ProfileSubsetMultiplication>();
    case kSubsetSettings:
        return std::make_unique<ProfileSubsetSettings>();
    case kSubsetVolumes:
        return std::make_unique<ProfileSubsetVolumes>();
    case kSubsetLanguage:
        return std::make_unique<ProfileSubsetLanguage>();
    default:
        return nullptr;
    }
}
