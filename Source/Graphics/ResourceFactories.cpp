#include "Graphics/ResourceFactories.h"

#include "Graphics/GraphicsMgr.h"
#include "Graphics/RefSprite.h"
#include "Graphics/TCFont.h"
#include "Graphics/TCImage.h"

std::unique_ptr<Resource> CreateImageResource(uint32_t id, MemoryInBuffer& data) {
    return GraphicsMgr::Get().CreateImage(id, data);
}

std::unique_ptr<Resource> CreateFontResource(uint32_t id, MemoryInBuffer& data) {
    std::unique_ptr<TCFont> font = GraphicsMgr::Get().CreateFont(id, data);
    if (font)
        font->SetImage(ResourceMgr::Get().GetImage(font->ImageID()));
    return font;
}

std::unique_ptr<Resource> CreateSpriteResource(uint32_t id, MemoryInBuffer& data) {
    std::unique_ptr<RefSprite> sprite = GraphicsMgr::Get().CreateSprite(id, data);
    if (sprite)
        sprite->SetImage(ResourceMgr::Get().GetImage(sprite->ImageID()));
    return sprite;
}

void RegisterResourceFactories(ResourceFactory sampleFactory, ResourceFactory musicFactory) {
    ResourceMgr& manager = ResourceMgr::Get();
    manager.RegisterFactory(kResourceImage, CreateImageResource, false);
    if (sampleFactory)
        manager.RegisterFactory(kResourceSample, sampleFactory, false);
    if (musicFactory)
        manager.RegisterFactory(kResourceMusic, musicFactory, true);
    manager.RegisterFactory(kResourceFont, CreateFontResource, false);
    manager.RegisterFactory(kResourceSprite, CreateSpriteResource, false);
    manager.RegisterReloader(kResourceImage, ReloadImageResource);
}

void ReloadImageResource(Resource* image, MemoryInBuffer& data, bool recreate) {
    auto* picture = static_cast<TCImage*>(image);
    if (recreate)
        GraphicsMgr::Get().RecreateImage(picture, data);
    else
        GraphicsMgr::Get().ReloadImageData(picture, data);
}

std::vector<TCImage*> LoadedImages() {
    std::vector<TCImage*> images;
    for (Resource* resource : ResourceMgr::Get().ListLoaded(kResourceImage))
        images.push_back(static_cast<TCImage*>(resource));
    return images;
}

void ReloadImage(TCImage* image, bool recreate) {
    ResourceMgr::Get().ReloadResource(image, recreate);
}

void ReloadAllImages(bool recreate) {
    ResourceMgr::Get().ReloadAll(kResourceImage, recreate);
}
