#include "App/SubsystemStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps that write what they do into one journal; the step named in failAt refuses to start.
std::vector<SubsystemStack::Step> Steps(std::vector<std::string>& journal, const std::string& failAt) {
    std::vector<SubsystemStack::Step> steps;
    for (std::string name : {"video", "window", "graphics", "gui"}) {
        steps.push_back({[&journal, name, failAt] {
                             journal.push_back("start " + name);
                             return name != failAt;
                         },
                         [&journal, name] { journal.push_back("stop " + name); }});
    }
    return steps;
}

TEST(SubsystemStack, StopsInReverseOrderOfStart) {
    std::vector<std::string> journal;
    SubsystemStack stack;
    ASSERT_TRUE(stack.StartAll(Steps(journal, "")));
    stack.StopAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"start video", "start window", "start graphics", "start gui",
                                                 "stop gui", "stop graphics", "stop window", "stop video"}));
    journal.clear();
    stack.StopAll();
    EXPECT_TRUE(journal.empty()) << "stopping twice stops nothing twice";
}

TEST(SubsystemStack, AFailedStepStopsOnlyWhatStartedBeforeIt) {
    std::vector<std::string> journal;
    SubsystemStack stack;
    EXPECT_FALSE(stack.StartAll(Steps(journal, "graphics")));
    EXPECT_EQ(journal, (std::vector<std::string>{"start video", "start window", "start graphics",
                                                 "stop window", "stop video"}));
    EXPECT_EQ(stack.Size(), 0u);
}

} // namespace
