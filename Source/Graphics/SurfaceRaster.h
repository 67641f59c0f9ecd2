#pragma once
// The pixel work of the display: clipping rules, colour-keyed copies, stretched copies with
// mirroring and rotation, fills and recolouring, for 16- and 32-bit surfaces.
#include "Core/Geometry.h"
#include "Graphics/GraphicsTypes.h"
#include "Graphics/MemorySurface.h"

namespace SurfaceRaster {

// True when `source` lies inside a surface of the given size.
bool SourceInside(const Rect& source, const MemorySurface& surface);

// Clips an unscaled blit to `bounds`: whatever is cut off the left or top moves the source's
// origin and narrows it by the same amount; what passes the right or bottom edge narrows it.
// False when less than one pixel remains either way.
bool ClipBlit(const Rect& bounds, int32_t& x, int32_t& y, Rect& source);

// Copies `source` of `from` to (x, y) of `to`, skipping pixels equal to `colourKey`. The
// rectangles must already be clipped to both surfaces.
void CopyKeyed(MemorySurface& to, int32_t x, int32_t y, const MemorySurface& from, const Rect& source,
               uint32_t colourKey);

// Stretched, colour-keyed blit of `source` of `from` into `dest` with the effect flags, clipped to
// `bounds` by the stretch rule: a cut of c destination pixels moves or shrinks the picture by
// c / scale pixels (truncated). Cuts are measured in the picture as drawn (after rotation and
// mirroring), so a mirrored sprite half off screen shows the half that belongs there.
// Returns false when nothing is left to draw. With a scissor, only the pixels inside it are
// written, exactly as the unscissored stretch would write them.
bool StretchKeyed(MemorySurface& to, const Rect& bounds, const Rect& dest, const MemorySurface& from,
                  const Rect& source, uint32_t effects, uint32_t colourKey, const Rect* scissor = nullptr);

// Fills the part of `rect` that lies on the surface.
void Fill(MemorySurface& to, const Rect& rect, uint32_t colour);

// Replaces every pixel of `rect` (clipped to the surface) that is not magenta by the function's
// result. Channels travel as 8-bit values: red in the low byte, green, then blue.
void Recolour(MemorySurface& surface, const Rect& rect, const RecolourFunction& function);

// Intersection of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

} // namespace SurfaceRaster
