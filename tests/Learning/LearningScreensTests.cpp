#include "Screens/ScreenTestSupport.h"

#include "Learning/GUILayoutHelpMeLearn.h"
#include "Learning/GUILayoutLearningAssistance.h"
#include "Learning/GUILayoutPracticeSetup.h"
#include "Learning/GUILayoutViewStats.h"
#include "Learning/LearningScreens.h"
#include "Screens/ScreenFactory.h"

namespace {

TEST(LearningScreens, EachLayoutGetsItsOwnScreenOnceRegistered) {
    RegisterLearningScreens();
    EXPECT_NE(dynamic_cast<GUILayoutLearningAssistance*>(CreateScreen(3, true).get()), nullptr);
    EXPECT_NE(dynamic_cast<GUILayoutViewStats*>(CreateScreen(10, true).get()), nullptr);
    EXPECT_NE(dynamic_cast<GUILayoutHelpMeLearn*>(CreateScreen(13, true).get()), nullptr);
    EXPECT_NE(dynamic_cast<GUILayoutPracticeSetup*>(CreateScreen(14, true).get()), nullptr);
}

} // namespace
