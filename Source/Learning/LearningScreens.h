#pragma once
// Hands the learning and statistics screens to the screen factory. Called once at start-up, before
// the first screen is made (and by tests that walk these screens).
void RegisterLearningScreens();
