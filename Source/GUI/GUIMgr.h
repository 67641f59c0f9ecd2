#pragma once
// The owner of everything on screen: the registry of screens, the current screen, the one open
// message box, the queue of input messages and the last known mouse position. Input is posted
// (possibly from another thread) and handled at the next Update on the main thread.
#include "Core/BinaryStream.h"
#include "Core/Geometry.h"
#include "Core/IUpdatable.h"
#include "GUI/GUIMessage.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GUILayout;
class MsgBox;

class GUIMgr : public IUpdatable {
public:
    // Makes the screen object for a layout id: `withData` is true for ids present in the layout
    // file. Returns null for an id that gets no screen.
    using LayoutFactory = std::function<std::unique_ptr<GUILayout>(uint32_t id, bool withData)>;
    // True while the key is held (the application asks the platform).
    using KeyStateSource = bool (*)(uint32_t key);

    static constexpr uint32_t kMutexWaitMilliseconds = 100;

    static GUIMgr& Get();
    ~GUIMgr();

    // Creates the queue's mutex and keeps the window. The manager is active from here on.
    bool Initialize(void* window);
    bool Init(void* window) { return Initialize(window); }
    // Leaves the current screen and destroys every screen; nothing is updated or queued afterwards.
    void Shutdown();
    void Terminate() { Shutdown(); }

    // Makes a pending screen current, updates the message box and the screen, then dispatches the
    // queued input to the open message box or else to the current screen.
    void Update(float elapsedSeconds) override;
    // The current screen, then the open message box on top.
    void Draw() override;

    // A screen made by code (no data block). Ignored when the id is already registered.
    void RegisterLayout(std::unique_ptr<GUILayout> layout);
    // A screen whose controls are parsed from the block at first use.
    void RegisterLayoutData(std::unique_ptr<GUILayout> layout, std::vector<uint8_t> block);
    // The screen, parsed and hooked up now if this is its first use; null for an unknown id.
    GUILayout* GetLayout(uint32_t id);
    // The screen becomes current at the start of the next Update; null (and no change) for an
    // unknown id.
    GUILayout* SwitchToLayout(uint32_t id);
    GUILayout* GetCurrentLayout() const { return current; }
    GUILayout* GetPendingLayout() const { return pending; }
    // Destroys every screen and queued message, and drops a pending switch.
    void ClearLayouts();

    // Reads "gui.rdb" and registers every screen: those in the file with their data, the others
    // (that have a screen class) as code-only screens. False for a missing file or a wrong FourCC,
    // and then nothing is registered.
    bool LoadLayoutFile(const std::string& path);
    bool LoadLayoutData(BinaryStream& stream);
    void SetLayoutFactory(LayoutFactory factory) { layoutFactory = std::move(factory); }

    // The box gets all input until it is closed; false when one is already open. Not owned.
    bool ShowMsgBox(MsgBox* box);
    // Lays the texts of every loaded screen out again in the language now chosen.
    void RefreshTexts();
    void CloseMsgBox(MsgBox* box);
    MsgBox* GetMsgBox() const { return msgBox; }

    void PostKeyDown(uint32_t key);
    void PostKeyUp(uint32_t key);
    void PostKeyChar(char16_t character);
    // Mouse messages carry the last position given to SetMousePos.
    void PostMouseDown(uint32_t button);
    void PostMouseUp(uint32_t button);
    void Post(std::unique_ptr<GUIMessage> message);

    void SetMousePos(int32_t x, int32_t y) { mouse = {x, y}; }
    Point GetMousePos() const { return mouse; }

    bool IsKeyDown(uint32_t key) const { return keyState && keyState(key); }
    void SetKeyStateSource(KeyStateSource source) { keyState = source; }

    // Seconds of the current frame (controls read it while drawing).
    float GetFrameTime() const { return frameTime; }
    bool IsActive() const { return active; }
    void* GetWindow() const { return window; }

    // Consecutive failed waits for the queue's mutex on each side.
    uint32_t GetPostTimeouts() const { return postTimeouts; }
    uint32_t GetUpdateTimeouts() const { return updateTimeouts; }
    std::timed_mutex* QueueMutexForTesting() { return queueMutex.get(); }

private:
    GUIMgr() = default;
    struct LayoutDataRecord {
        std::unique_ptr<GUILayout> layout;
        std::vector<uint8_t> block;
    };

    void NoteTimeout(uint32_t& counter);
    bool IsRegistered(uint32_t id) const;
    std::unique_ptr<GUILayout> MakeLayout(uint32_t id, bool withData) const;

    void* window = nullptr;
    bool active = true;
    GUILayout* current = nullptr;
    MsgBox* msgBox = nullptr;
    GUILayout* pending = nullptr;
    std::unique_ptr<std::timed_mutex> queueMutex;
    Point mouse;
    std::deque<std::unique_ptr<GUIMessage>> queue;
    std::map<uint32_t, std::unique_ptr<GUILayout>> loaded;
    std::map<uint32_t, LayoutDataRecord> withData;

    float frameTime = 0;
    uint32_t postTimeouts = 0;
    uint32_t updateTimeouts = 0;
    LayoutFactory layoutFactory;
    KeyStateSource keyState = nullptr;
};
