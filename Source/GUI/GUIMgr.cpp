#include "GUI/GUIMgr.h"

#include "Core/FrameSchedule.h"
#include "Core/Logger.h"
#include "GUI/GUIGraphics.h"
#include "GUI/GUILayout.h"
#include "GUI/LayoutData.h"
#include "GUI/MsgBox.h"

#include <chrono>
#include <fstream>

namespace {
constexpr const char16_t* kLogSource = u"Source/GUIMgr";
// Logging starts with this many failed waits in a row.
constexpr uint32_t kTimeoutsBeforeWarning = 3;
} // namespace

GUIMgr& GUIMgr::Get() {
    static GUIMgr instance;
    return instance;
}

GUIMgr::~GUIMgr() {
    // At process exit the installed graphics port may already be gone: only drop the screens.
    active = false;
    current = nullptr;
    ClearLayouts();
}

bool GUIMgr::Initialize(void* windowHandle) {
    queueMutex = std::make_unique<std::timed_mutex>();
    window = windowHandle;
    active = true;
    return true;
}

void GUIMgr::Shutdown() {
    active = false;
    if (current)
        current->Leave();
    current = nullptr;
    ClearLayouts();
    pending = nullptr;
    msgBox = nullptr;
    queueMutex.reset();
    GetGUIGraphics().ReleaseResources();
}

void GUIMgr::NoteTimeout(uint32_t& counter) {
    ++counter;
    if (counter >= kTimeoutsBeforeWarning)
        LOG_WARNING(u"Mutex wait has timed out %u times in a row.", counter);
}

void GUIMgr::Update(float elapsedSeconds) {
    frameTime = elapsedSeconds;

    if (pending) {
        if (current) {
            current->Leave();
            current->ReleaseBackground();
        }
        current = pending;
        pending = nullptr;
        current->Enter();
    }
    if (!active)
        return;

    if (msgBox) {
        // The screen under a message box shows no hover effects.
        msgBox->TrackHover();
        msgBox->Update(elapsedSeconds);
        if (current)
            current->Update(elapsedSeconds);
    } else if (current) {
        current->TrackHover();
        current->Update(elapsedSeconds);
    }

    if (!queueMutex)
        return;
    std::deque<std::unique_ptr<GUIMessage>> batch;
    {
        std::unique_lock lock(*queueMutex, std::chrono::milliseconds(kMutexWaitMilliseconds));
        if (!lock.owns_lock()) {
            NoteTimeout(updateTimeouts);
            FrameSchedule::Get().Animating();
            return; // the queue waits for the next frame
        }
        updateTimeouts = 0;
        batch.swap(queue);
    }
    // Handled outside the lock so that a handler may post. The receiver is chosen per message: a
    // message that opens a box sends the rest of the batch to that box.
    for (auto& message : batch) {
        if (msgBox)
            msgBox->HandleMessage(message.get());
        else if (current)
            current->HandleMessage(message.get());
    }
    // Input is answered in this frame, but a screen sees its box's answer, and a new screen
    // comes up, only in the next one.
    if (!batch.empty() || pending)
        FrameSchedule::Get().Animating();
}

void GUIMgr::Draw() {
    if (current)
        current->Draw();
    if (msgBox)
        msgBox->Draw();
}

bool GUIMgr::IsRegistered(uint32_t id) const {
    return loaded.contains(id) || withData.contains(id);
}

void GUIMgr::RegisterLayout(std::unique_ptr<GUILayout> layout) {
    if (!layout || IsRegistered(layout->GetId()))
        return;
    uint32_t id = layout->GetId();
    loaded.emplace(id, std::move(layout));
}

void GUIMgr::RegisterLayoutData(std::unique_ptr<GUILayout> layout, std::vector<uint8_t> block) {
    if (!layout || IsRegistered(layout->GetId()))
        return;
    uint32_t id = layout->GetId();
    withData.emplace(id, LayoutDataRecord{std::move(layout), std::move(block)});
}

GUILayout* GUIMgr::GetLayout(uint32_t id) {
    if (auto it = loaded.find(id); it != loaded.end())
        return it->second.get();
    auto it = withData.find(id);
    if (it == withData.end())
        return nullptr;

    std::unique_ptr<GUILayout> layout = std::move(it->second.layout);
    std::vector<uint8_t> block = std::move(it->second.block);
    withData.erase(it);
    MemoryInBuffer in(block.data(), block.size());
    BinaryStream stream(in);
    // A malformed block keeps the controls read before the fault (logged by the layout), so the
    // screen still exists; its code checks its members for null.
    layout->LoadFromData(stream);
    layout->HookUpControls();
    GUILayout* result = layout.get();
    // The block's first value replaces the layout's id; the screen stays filed under the id it
    // was registered with.
    loaded.emplace(id, std::move(layout));
    return result;
}

GUILayout* GUIMgr::SwitchToLayout(uint32_t id) {
    GUILayout* layout = GetLayout(id);
    if (layout)
        pending = layout;
    return layout;
}

void GUIMgr::ClearLayouts() {
    current = nullptr;
    pending = nullptr; // never left pointing at a destroyed screen
    loaded.clear();
    withData.clear();
    if (queueMutex) {
        std::unique_lock lock(*queueMutex, std::chrono::milliseconds(kMutexWaitMilliseconds));
        queue.clear();
    } else {
        queue.clear();
    }
}

std::unique_ptr<GUILayout> GUIMgr::MakeLayout(uint32_t id, bool fromData) const {
    if (layoutFactory)
        return layoutFactory(id, fromData);
    // Without screen classes, a layout in the data is a screen of data alone.
    return fromData ? std::make_unique<GUILayout>(id) : nullptr;
}

bool GUIMgr::LoadLayoutFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    BinaryStream stream(file);
    return LoadLayoutData(stream);
}

bool GUIMgr::LoadLayoutData(BinaryStream& stream) {
    if (stream.IsWriting())
        return false; // the file is written by the asset tool from layout blocks

    ClearLayouts();
    LayoutFile file;
    if (!TransferLayoutFile(stream, file))
        return false;

    bool present[kLayoutIdCount] = {};
    for (LayoutFileRecord& record : file.records) {
        std::unique_ptr<GUILayout> layout = MakeLayout(record.id, true);
        if (!layout)
            layout = std::make_unique<GUILayout>(record.id);
        present[record.id] = true;
        RegisterLayoutData(std::move(layout), std::move(record.block));
    }
    for (uint32_t id = 0; id < kLayoutIdCount; ++id)
        if (!present[id])
            RegisterLayout(MakeLayout(id, false));
    return true;
}

bool GUIMgr::ShowMsgBox(MsgBox* box) {
    if (!box || msgBox)
        return false;
    msgBox = box;
    return true;
}

void GUIMgr::CloseMsgBox(MsgBox* box) {
    if (box != msgBox) {
        LOG_NOTE(u"Attempting to close message box that is not open.");
        return;
    }
    msgBox = nullptr;
}

void GUIMgr::Post(std::unique_ptr<GUIMessage> message) {
    if (!message || !active || (!current && !msgBox) || !queueMutex)
        return;
    std::unique_lock lock(*queueMutex, std::chrono::milliseconds(kMutexWaitMilliseconds));
    if (!lock.owns_lock()) {
        NoteTimeout(postTimeouts); // the input is lost
        return;
    }
    postTimeouts = 0;
    queue.push_back(std::move(message));
}

void GUIMgr::PostKeyDown(uint32_t key) {
    Post(std::make_unique<GUIMessageKeyDown>(key));
}
void GUIMgr::PostKeyUp(uint32_t key) {
    Post(std::make_unique<GUIMessageKeyUp>(key));
}
void GUIMgr::PostKeyChar(char16_t character) {
    Post(std::make_unique<GUIMessageKeyChar>(character));
}
void GUIMgr::PostMouseDown(uint32_t button) {
    Post(std::make_unique<GUIMessageMouseDown>(button, mouse.x, mouse.y));
}
void GUIMgr::PostMouseUp(uint32_t button) {
    Post(std::make_unique<GUIMessageMouseUp>(button, mouse.x, mouse.y));
}

void GUIMgr::RefreshTexts() {
    for (auto& [id, layout] : loaded)
        if (layout)
            layout->OnLanguageChanged();
}
