#include "Rules/GameLogicTutorBase.h"

#include "Rules/GameField.h"
#include "Rules/GameMgr.h"
#include "Rules/GameMgrCtrl.h"

template <class Logic> GameLogicTutorBase<Logic>::~GameLogicTutorBase() {
    if (stepBox)
        CloseStepBox();
    if (quitBox) {
        this->mgr_.Boxes().CloseMsgBox(quitBox);
        quitBox = 0;
    }
}

template <class Logic> TutorialStep* GameLogicTutorBase<Logic>::CurrentStep() {
    return stepIndex < steps.size() ? &steps[stepIndex] : nullptr;
}

template <class Logic> void GameLogicTutorBase<Logic>::BeginScript(std::vector<TutorialStep> script) {
    // A restart begins the script again; a box left from the last attempt goes.
    if (stepBox)
        CloseStepBox();
    if (quitBox) {
        this->mgr_.Boxes().CloseMsgBox(quitBox);
        quitBox = 0;
    }
    steps = std::move(script);
    stepIndex = 0;
}

template <class Logic> void GameLogicTutorBase<Logic>::ShowStep() {
    TutorialStep* step = CurrentStep();
    if (!step)
        return;
    bool opened = false;
    if (!step->message.empty()) {
        if (stepBox)
            CloseStepBox();
        // Escape on a lesson's message asks whether to leave, as it does during play.
        stepBox = this->mgr_.Boxes().CreateMsgBox(step->message, MsgBoxButtons::kOkEscapeCancels);
        if (stepBox) {
            this->mgr_.Boxes().ShowMsgBox(stepBox);
            this->mgr_.SetPaused(true);
            opened = true;
        } else if (step->kind == TutorialStep::kRead) {
            step->done = true; // nowhere to show it: nothing to wait for
        }
    }
    if (this->screen) {
        this->screen->ShowTutorialNote(step->caption);
        if (!opened)
            this->screen->FlashTutorialNote();
    }
}

template <class Logic> void GameLogicTutorBase<Logic>::CloseStepBox() {
    this->mgr_.SetPaused(false);
    this->mgr_.Boxes().CloseMsgBox(stepBox);
    stepBox = 0;
}

template <class Logic> void GameLogicTutorBase<Logic>::UpdatePlay(float seconds) {
    TutorialStep* step = CurrentStep();
    if (!step) {
        this->mgr_.RequestEnd();
        return;
    }
    if (quitBox) {
        const int answer = this->mgr_.Boxes().MsgBoxResultOf(quitBox);
        if (answer == MsgBoxResult::kNone)
            return;
        this->mgr_.Boxes().CloseMsgBox(quitBox);
        quitBox = 0;
        this->mgr_.SetPaused(false);
        if (answer == MsgBoxResult::kYes)
            this->mgr_.RequestEnd();
        else
            ShowStep(); // the message the player left comes back
        return;
    }
    if (stepBox) {
        const int answer = this->mgr_.Boxes().MsgBoxResultOf(stepBox);
        if (answer == MsgBoxResult::kNone)
            return;
        CloseStepBox();
        if (answer == MsgBoxResult::kCancel) {
            quitBox = this->mgr_.Boxes().CreateMsgBox(GameMgrCtrl::kQuitQuestion, MsgBoxButtons::kYesNo);
            if (quitBox) {
                this->mgr_.Boxes().ShowMsgBox(quitBox);
                this->mgr_.SetPaused(true);
                return;
            }
        }
        if (step->kind == TutorialStep::kRead)
            step->done = true;
        else if (this->screen)
            this->screen->FlashTutorialNote();
    } else if (this->mgr_.IsPaused()) {
        // Another box stands over the game (the quit question, "Game Over"): the next step's
        // message waits until it is answered, so the two never compete for the screen.
        return;
    }
    if (step->done) {
        ++stepIndex;
        ShowStep();
        return;
    }
    Logic::UpdatePlay(seconds);
}

template <class Logic> int GameLogicTutorBase<Logic>::OnBlockSelected(GameFieldBlock* block) {
    if (TutorialStep* step = CurrentStep()) {
        switch (step->kind) {
        case TutorialStep::kSelect:
            if (!block || block->value != step->value)
                return SelectAction::kRefuse;
            step->done = true;
            break;
        case TutorialStep::kClearProduct:
            break; // the product tutorials judge the clear themselves
        default:
            return SelectAction::kRefuse;
        }
    }
    return Logic::OnBlockSelected(block);
}

template <class Logic> int GameLogicTutorBase<Logic>::OnBlockDeselected(GameFieldBlock* block) {
    if (const TutorialStep* step = CurrentStep(); step && step->kind == TutorialStep::kSelect)
        return SelectAction::kNothing; // what was asked for stays selected
    return Logic::OnBlockDeselected(block);
}

template class GameLogicTutorBase<GameLogicProduct>;
template class GameLogicTutorBase<GameLogicAdd>;
