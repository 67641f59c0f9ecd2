// Sprite payloads, then animating the parsed sprite.
#include "Graphics/RefSprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryInBuffer in(data, size);
    std::unique_ptr<RefSpriteImpl> sprite = ParseSprite(400, in);
    if (!sprite)
        return 0;
    AnimSprite anim{SpriteHandle(sprite.get())};
    anim.Restart();
    for (float step : {0.0f, 0.01f, 0.5f, 1.0f, 0.001f})
        anim.Update(step);
    anim.CurrentFrameRect();
    sprite->FrameRect(anim.Frame());
    return 0;
}
