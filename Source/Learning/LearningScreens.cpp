#include "Learning/LearningScreens.h"

#include "Learning/GUILayoutPracticeSetup.h"
#include "Learning/GUILayoutViewStats.h"

#include "Screens/GUILayoutSimpleMenu.h"
#include "Screens/GUILayoutTitleScreen.h"
#include "Screens/ScreenFactory.h"

#include <vector>

namespace {
constexpr uint32_t kTitle = GUILayoutTitleScreen::kLayoutId;
constexpr uint32_t kLearningAssistance = 3;
constexpr uint32_t kTutorials = 5;
constexpr uint32_t kStatistics = 10;
constexpr uint32_t kHelpMeLearn = 13;
constexpr uint32_t kPracticeSetup = 14;
} // namespace

void RegisterLearningScreens() {
    RegisterScreenMaker(kStatistics, [] { return std::make_unique<GUILayoutViewStats>(); });
    RegisterScreenMaker(kHelpMeLearn, [] {
        return std::make_unique<GUILayoutSimpleMenu>(
            kHelpMeLearn, kTitle, std::vector<uint32_t>{kTutorials, kLearningAssistance, kPracticeSetup});
    });
    RegisterScreenMaker(kLearningAssistance, [] {
        return std::make_unique<GUILayoutSimpleMenu>(kLearningAssistance, kHelpMeLearn);
    });
    RegisterScreenMaker(kPracticeSetup, [] { return std::make_unique<GUILayoutPracticeSetup>(); });
}
