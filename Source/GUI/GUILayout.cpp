#include "GUI/GUILayout.h"

#include "Core/Logger.h"
#include "GUI/GUICtrlButton.h"
#include "GUI/GUICtrlCheckBox.h"
#include "GUI/GUICtrlLabel.h"
#include "GUI/GUICtrlList.h"
#include "GUI/GUICtrlScrollList.h"
#include "GUI/GUICtrlSprite.h"
#include "GUI/GUICtrlTextBox.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUIMgr.h"

#include <algorithm>

namespace {
constexpr const char16_t* kLogSource = u"Source/GUILayout";
} // namespace

GUILayout::~GUILayout() = default;

void GUILayout::Update(float elapsedSeconds) {
    for (GUIControl* control : drawList)
        control->Update(elapsedSeconds);
}

void GUILayout::Draw() {
    for (GUIControl* control : drawList)
        if (control->visible)
            control->Draw();
    DrawKeyMark();
}

void GUILayout::HookUpControls() {
    for (const HookUpEntry& entry : hookUps) {
        if (!entry.assign)
            continue;
        GUIControl* found = FindControl(entry.name);
        if (found && found->GetType() != entry.type) {
            LOG_ERROR(u"Hooking up control %s as wrong type.", entry.name);
            found = nullptr;
        }
        entry.assign(found);
    }
}

bool GUILayout::HandleMessage(const GUIMessage* message) {
    if (!message)
        return false;
    bool handled = false;
    uint32_t type = message->GetType();

    if (type == kMsgKeyDown) {
        uint32_t key = static_cast<const GUIMessageKeyDown*>(message)->key;
        if (key == vk::kEscape || key == vk::kBack) {
            if (GUIControl* back = FindControl(u"back_button")) {
                if (back->GetType() == kCtrlButton) {
                    auto* button = static_cast<GUICtrlButton*>(back);
                    if (button->clickAction)
                        button->clickAction(button);
                }
                handled = true;
            }
        }
    }

    if (!handled && focus) {
        // What the focused control leaves alone may still walk the screen; a text box keeps the
        // keys that move its caret and the space it types.
        if (type == kMsgKeyDown) {
            const uint32_t key = static_cast<const GUIMessageKeyDown*>(message)->key;
            if (focus->OnKeyDown(key))
                return true;
            const bool caretKey = focus->GetType() == kCtrlTextBox &&
                                  (key == vk::kLeft || key == vk::kRight || key == vk::kSpace);
            return !caretKey && HandleWalkKey(key);
        }
        if (type == kMsgKeyUp)
            return focus->OnKeyUp(static_cast<const GUIMessageKeyUp*>(message)->key);
        if (type == kMsgKeyChar)
            return focus->OnChar(
                static_cast<char16_t>(static_cast<const GUIMessageKeyChar*>(message)->character));
    }
    if (handled)
        return true;
    if (type == kMsgKeyDown)
        return HandleWalkKey(static_cast<const GUIMessageKeyDown*>(message)->key);

    if (type == kMsgMouseDown) {
        const auto* mouse = static_cast<const GUIMessageMouseDown*>(message);
        GUIControl* hit = HitTest({mouse->x, mouse->y});
        if (mouse->button < pressed.size())
            pressed[mouse->button] = hit;
        if (!hit)
            return false;
        if (mouse->button == kGUIMouseLeft && hit->AcceptsFocus())
            focus = hit; // clicking elsewhere never takes the focus away
        return hit->OnMouseDown(mouse->button, mouse->x, mouse->y);
    }
    if (type == kMsgMouseUp) {
        const auto* mouse = static_cast<const GUIMessageMouseUp*>(message);
        GUIControl* hit = HitTest({mouse->x, mouse->y});
        GUIControl* wasPressed = GetPressed(mouse->button);
        if (wasPressed && wasPressed != hit)
            wasPressed->OnMouseUpElsewhere(mouse->button, mouse->x, mouse->y);
        if (mouse->button < pressed.size())
            pressed[mouse->button] = nullptr;
        return hit ? hit->OnMouseUp(mouse->button, mouse->x, mouse->y) : false;
    }
    return false;
}

void GUILayout::Enter() {
    ClearKeyStop();
    drawList.clear();
    for (const auto& control : controls) {
        drawList.push_back(control.get());
        if (control->GetType() == kCtrlSprite)
            static_cast<GUICtrlSprite*>(control.get())->RestartAnimation();
    }
}

void GUILayout::DestroyControls() {
    hover = nullptr;
    pressed = {};
    focus = nullptr;
    ClearKeyStop();
    background = nullptr;
    drawList.clear();
    controls.clear();
}

std::unique_ptr<GUIControl> GUILayout::CreateControl(uint32_t type) {
    switch (type) {
    case kCtrlButton:
        return std::make_unique<GUICtrlButton>();
    case kCtrlLabel:
        return std::make_unique<GUICtrlLabel>();
    case kCtrlList:
        return std::make_unique<GUICtrlList>();
    case kCtrlSprite:
        return std::make_unique<GUICtrlSprite>();
    case kCtrlTextBox:
        return std::make_unique<GUICtrlTextBox>();
    case kCtrlScrollList:
        return std::make_unique<GUICtrlScrollList>();
    case kCtrlCheckBox:
        return std::make_unique<GUICtrlCheckBox>();
    default:
        return nullptr;
    }
}

void GUILayout::BuildFromBlock(const LayoutBlock& block) {
    DestroyControls();
    id = block.id;
    for (const ControlRecord& record : block.controls) {
        std::unique_ptr<GUIControl> control = CreateControl(record.TypeCode());
        if (!control)
            continue; // made by code only; never in data that was read
        control->owner = this;
        control->LoadCommon(record.common);
        control->LoadData(record.data);
        controls.push_back(std::move(control));
    }
    for (const auto& control : controls)
        control->AfterLoad();
    drawList.clear();
    for (const auto& control : controls)
        drawList.push_back(control.get());
}

LayoutBlock GUILayout::SaveBlock() const {
    LayoutBlock block;
    block.id = id;
    for (const auto& control : controls)
        block.controls.push_back({control->SaveCommon(), control->SaveData()});
    return block;
}

bool GUILayout::LoadFromData(BinaryStream& stream) {
    LayoutBlock block = stream.IsWriting() ? SaveBlock() : LayoutBlock{id, {}};
    bool ok = true;
    try {
        TransferLayoutBlock(stream, block);
    } catch (const BufferOverflowError& error) {
        LOG_ERROR(u"Layout data of layout %u is malformed (%s); %u controls kept.", id, error.what(),
                  static_cast<uint32_t>(block.controls.size()));
        ok = false;
    } catch (const StreamError& error) {
        LOG_ERROR(u"Layout data of layout %u cannot be transferred: %s", id, error.text());
        ok = false;
    }
    if (stream.IsReading())
        BuildFromBlock(block);
    return ok;
}

GUIControl* GUILayout::FindControl(std::u16string_view name) const {
    for (GUIControl* control : drawList)
        if (control->name == name)
            return control;
    return nullptr;
}

GUIControl* GUILayout::HitTest(Point point) const {
    for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
        GUIControl* control = *it;
        if (!control->visible)
            continue;
        Rect r = control->GetHitRect();
        if (point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height)
            return control;
    }
    return nullptr;
}

void GUILayout::TrackHover() {
    GUIControl* now = HitTest(GUIMgr::Get().GetMousePos());
    if (now == hover)
        return;
    if (hover)
        hover->OnMouseLeave();
    hover = now;
    if (hover)
        hover->OnMouseEnter();
}

GUIControl* GUILayout::AddControl(std::unique_ptr<GUIControl> control) {
    if (!control)
        return nullptr;
    control->owner = this;
    GUIControl* added = control.get();
    controls.push_back(std::move(control));
    drawList.push_back(added);
    return added;
}

std::unique_ptr<GUIControl> GUILayout::RemoveControl(GUIControl* control) {
    auto it = std::find_if(controls.begin(), controls.end(),
                           [control](const auto& c) { return c.get() == control; });
    if (!control || it == controls.end())
        return nullptr;
    std::unique_ptr<GUIControl> removed = std::move(*it);
    controls.erase(it);
    std::erase(drawList, control);
    if (hover == control)
        hover = nullptr;
    if (focus == control)
        focus = nullptr;
    if (keyControl == control)
        ClearKeyStop();
    for (auto& p : pressed)
        if (p == control)
            p = nullptr;
    if (background == control)
        background = nullptr;
    removed->owner = nullptr;
    return removed;
}

GUICtrlSprite* GUILayout::FindBackground() const {
    if (drawList.empty())
        return nullptr;
    GUIControl* first = drawList.front();
    if (first->name != u"background" || first->GetType() != kCtrlSprite || !first->isStatic)
        return nullptr;
    auto* sprite = static_cast<GUICtrlSprite*>(first);
    return sprite->HasImage() ? sprite : nullptr;
}

void GUILayout::CacheStaticControls() {
    GUICtrlSprite* found = FindBackground();
    if (!found)
        return;
    GUIGraphics& gfx = GetGUIGraphics();
    // Without a surface to paint on, the static controls keep being drawn every frame.
    if (!gfx.SetRenderTargetToSpriteImage(found->GetSprite()))
        return;
    background = found;
    drawList.clear();
    drawList.push_back(background);
    for (const auto& control : controls) {
        if (control.get() == background)
            continue;
        if (!control->isStatic)
            drawList.push_back(control.get());
        else if (control->visible)
            control->Draw();
    }
    gfx.ResetRenderTarget();
}

int32_t GUILayout::RoomRightOf(const GUIControl* self, Point at, int32_t height) const {
    constexpr int32_t kGap = 8;
    const Rect area = TextArea();
    int32_t right = area.x + area.width;
    for (const auto& control : controls) {
        if (control.get() == self || !control->visible)
            continue;
        const Rect r = control->GetRect();
        if (r.width <= 0 || r.height <= 0 || r.x <= at.x || r.y >= at.y + height || r.y + r.height <= at.y)
            continue;
        right = std::min(right, r.x - kGap);
    }
    return right - at.x;
}

void GUILayout::OnLanguageChanged() {
    for (const auto& control : controls)
        control->OnLanguageChanged();
    if (background) {
        ReleaseBackground();
        CacheStaticControls();
    }
}

void GUILayout::ReleaseBackground() {
    if (!background)
        return;
    GetGUIGraphics().ReloadSpriteImage(background->GetSprite());
    background = nullptr;
    drawList.clear();
    for (const auto& control : controls)
        drawList.push_back(control.get());
}

void GUILayout::CenterHorizontally(GUIControl* control) {
    if (!control)
        return;
    if (control->GetType() == kCtrlLabel) {
        static_cast<GUICtrlLabel*>(control)->CentreAcrossScreen();
        return;
    }
    Rect r = control->GetHitRect();
    control->SetPosition((kScreenWidth - r.width) / 2, control->y);
}
