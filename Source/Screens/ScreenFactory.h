#pragma once
// Makes the screen object for a layout id: the screen classes of this layer, the ones registered
// from above (the learning screens), and the plain TV screen base for layouts whose screens are
// data alone.
#include <cstdint>
#include <functional>
#include <memory>

class GUILayout;

// Subsystems above the screens (the learning screens) add their screens here; a registered maker
// wins over the screens this layer knows. Registering an id again replaces its maker.
using ScreenMaker = std::function<std::unique_ptr<GUILayout>()>;
void RegisterScreenMaker(uint32_t id, ScreenMaker maker);

// withData: the layout data holds this layout. Without data only screens that build their own
// controls are made; null otherwise.
std::unique_ptr<GUILayout> CreateScreen(uint32_t id, bool withData);
