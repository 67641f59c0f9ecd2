#pragma once
// The factories that start-up registers with the ResourceMgr, one per type code, and the image
// reloading the display needs after its surfaces were lost.
#include "Resources/ResourceMgr.h"

#include <vector>

class TCImage;

// Type code 0: an image made by the graphics manager from the payload.
std::unique_ptr<Resource> CreateImageResource(uint32_t id, MemoryInBuffer& data);
// Type code 3: a font; its glyph image is fetched (and loaded if needed) and attached.
std::unique_ptr<Resource> CreateFontResource(uint32_t id, MemoryInBuffer& data);
// Type code 4: a sprite; its frame image is fetched (and loaded if needed) and attached.
std::unique_ptr<Resource> CreateSpriteResource(uint32_t id, MemoryInBuffer& data);

// Registers the five factories in start-up order: image, sample, music (keeping its data),
// font, sprite. The sound factories come from the audio subsystem; a null one is not registered,
// so resources of that type load as nothing.
void RegisterResourceFactories(ResourceFactory sampleFactory, ResourceFactory musicFactory);

// Images give their payload to the graphics manager again: a new surface with recreate,
// otherwise the existing one rewritten.
void ReloadImageResource(Resource* image, MemoryInBuffer& data, bool recreate);

// Loaded images in ascending ID order.
std::vector<TCImage*> LoadedImages();
void ReloadImage(TCImage* image, bool recreate);
void ReloadAllImages(bool recreate);
