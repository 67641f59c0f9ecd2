#pragma once
// Holds the field of product games where it stands: no rise and so no new rows, while input
// still selects and clears. Process-wide and off unless asked for: it serves measuring how fast
// the screen answers input with nothing else moving on it.
void HoldFieldRise(bool hold);
bool FieldRiseHeld();
