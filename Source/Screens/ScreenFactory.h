#pragma once
// Makes the screen object for a layout id from one table of makers: this layer's screen classes
// are in it from the start, the layers above (the learning screens) register theirs, and layouts
// whose screens are data alone get the plain TV screen base.
#include <cstdint>
#include <functional>
#include <memory>

class GUILayout;

// Subsystems above the screens (the learning screens) add their screens here. Registering an id
// again, this layer's own included, replaces its maker.
using ScreenMaker = std::function<std::unique_ptr<GUILayout>()>;
void RegisterScreenMaker(uint32_t id, ScreenMaker maker);

// withData: the layout data holds this layout. Without data only screens that build their own
// controls are made; null otherwise.
std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData);
