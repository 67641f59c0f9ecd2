#pragma once
// What every scripted tutorial adds to the logic of its game: a list of steps, each showing a
// message and a short instruction and asking for one action at a time, and selections refused
// unless they are the action asked for. Instantiated over the product logic (the Kelvado-mode,
// combo and Ceiling tutorials) and over the addition logic.
#include "Rules/GameLogicAdd.h"
#include "Rules/GameLogicProduct.h"
#include "Rules/GameServices.h"

#include <string>
#include <vector>

struct TutorialStep {
    enum Kind : int32_t {
        kSelect = 0,       // select a block of `value`
        kWaitForRows = 1,  // until `value` rows have been made
        kRead = 2,         // read the message
        kClearProduct = 3, // clear the product `value` from exactly its factors
    };

    std::u16string message; // shown in a box with an OK button when the step begins; empty: none
    std::u16string caption; // the instruction beside the field while the step lasts; empty: none
    int32_t kind = kRead;
    int32_t value = 0;
    bool done = false;
};

template <class Logic> class GameLogicTutorBase : public Logic {
public:
    explicit GameLogicTutorBase(GameMgr& mgr) : Logic(mgr) {}
    ~GameLogicTutorBase() override;

    // The step engine: waits for the step's message to be answered, moves on when the step is
    // done, ends the game after the last step, and otherwise plays.
    void UpdatePlay(float seconds) override;
    // A lesson waits for answers to its boxes and flashes its note: it is looked at every frame.
    float SecondsUnchanged() override { return 0.0f; }
    int OnBlockSelected(GameFieldBlock* block) override;
    int OnBlockDeselected(GameFieldBlock* block) override;

    // The step in progress; none once the script is done.
    TutorialStep* CurrentStep();

    MsgBoxHandle stepBox = 0;
    // The question whether to leave, asked when Escape answers a step's message.
    MsgBoxHandle quitBox = 0;
    uint32_t stepIndex = 0;
    std::vector<TutorialStep> steps;

protected:
    // Puts the script in place at its first step (before the game's own start).
    void BeginScript(std::vector<TutorialStep> script);
    // Opens the current step's message (pausing the game) and shows its instruction.
    void ShowStep();
    void CloseStepBox();
};

extern template class GameLogicTutorBase<GameLogicProduct>;
extern template class GameLogicTutorBase<GameLogicAdd>;
