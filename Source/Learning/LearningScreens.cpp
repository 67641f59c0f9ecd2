#include "Learning/LearningScreens.h"

#include "Learning/GUILayoutHelpMeLearn.h"
#include "Learning/GUILayoutLearningAssistance.h"
#include "Learning/GUILayoutPracticeSetup.h"
#include "Learning/GUILayoutViewStats.h"
#include "Screens/ScreenFactory.h"

namespace {
constexpr uint32_t kLearningAssistance = 3;
constexpr uint32_t kStatistics = 10;
constexpr uint32_t kHelpMeLearn = 13;
constexpr uint32_t kPracticeSetup = 14;
} // namespace

void RegisterLearningScreens() {
    RegisterScreenMaker(kStatistics, [] { return std::make_unique<GUILayoutViewStats>(); });
    RegisterScreenMaker(kHelpMeLearn, [] { return std::make_unique<GUILayoutHelpMeLearn>(); });
    RegisterScreenMaker(kLearningAssistance, [] { return std::make_unique<GUILayoutLearningAssistance>(); });
    RegisterScreenMaker(kPracticeSetup, [] { return std::make_unique<GUILayoutPracticeSetup>(); });
}
