#pragma once
// Makes the screen object for a layout id: the screen classes that exist, and the plain TV screen
// base for layouts whose screens are data alone.
#include <cstdint>
#include <memory>

class GUILayout;

// withData: the layout data holds this layout. Without data only screens that build their own
// controls are made; null otherwise.
std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData);
