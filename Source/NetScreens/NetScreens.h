#pragma once
// Hands the multiplayer screens to the screen factory. Called once at start-up, before the first
// screen is made (and by tests that walk these screens).
void RegisterNetScreens();
