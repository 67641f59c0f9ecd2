#pragma once
// The one owner of every resource. At start-up it reads the entry tables of all resource data
// files ("*.rdb", identifier "RSDB") in the program directory; afterwards resources are loaded
// by ID on first request through the factory of their type code and cached until Terminate.
#include "Core/BinaryStream.h"
#include "Resources/Resource.h"
#include "Resources/ResourceFile.h"
#include "Resources/ResourceHandle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Makes a resource from its payload (positioned at 0), or returns null when the data is unusable.
using ResourceFactory = std::unique_ptr<Resource> (*)(uint32_t id, MemoryInBuffer& data);
// Gives a loaded resource its payload again (positioned at 0): with recreate it rebuilds what it
// made from the payload (a display surface), otherwise it rewrites it in place.
using ResourceReloader = void (*)(Resource* resource, MemoryInBuffer& data, bool recreate);

struct ResourceRecord {
    ResourceEntry entry;
    int32_t fileIndex = -1; // into ResourceMgr's file list; -1 while no file defines this ID
};

class ResourceMgr {
public:
    static constexpr uint32_t kFirstId = 100;
    static constexpr uint32_t kMaxEntries = 128;
    static constexpr size_t kHeaderSize = ResourceFileHeader::kSize;

    static ResourceMgr& Get();

    // Reads the entry table of every "*.rdb" file in the program directory.
    void Init();
    // Drops every resource's references, then destroys every loaded resource. The table and the
    // file list stay, so a later request loads the resource from its file again.
    void Terminate();

    // Records or replaces the factory for a type code. With keepData the payload buffer is handed
    // to the new resource (Resource::KeepData) instead of being freed after the factory returns.
    void RegisterFactory(uint32_t typeCode, ResourceFactory factory, bool keepData);

    // The loaded or newly loaded resource, or null (with a log line, see the .cpp).
    Resource* GetResource(uint32_t id);

    // Each returns an empty handle unless the resource exists and has the getter's type code.
    // A resource of another type stays loaded.
    ImageHandle GetImage(uint32_t id);
    SampleHandle GetSample(uint32_t id);
    MusicHandle GetMusic(uint32_t id);
    FontHandle GetFont(uint32_t id);
    SpriteHandle GetSprite(uint32_t id);

    // Records or replaces how resources of a type code are reloaded (images after a lost display).
    void RegisterReloader(uint32_t typeCode, ResourceReloader reloader);
    // Loaded resources of a type code in ascending ID order.
    std::vector<Resource*> ListLoaded(uint32_t typeCode) const;
    // Reads a loaded resource's payload again and hands it to the reloader of its type.
    void ReloadResource(Resource* resource, bool recreate);
    void ReloadAll(uint32_t typeCode, bool recreate);

    // Reads one file's table into the resource table (exposed for tests and tools).
    void ReadResourceFile(const std::u16string& path);

    // What is known, for tests and diagnostics. The table covers IDs 100 to 99 + TableSize();
    // Record gives the slot of an ID inside it (an empty slot for an ID no file defines).
    uint32_t TableSize() const { return tableSize_; }
    ResourceRecord Record(uint32_t id) const;
    const std::vector<std::u16string>& Files() const { return files_; }
    bool IsLoaded(uint32_t id) const { return loaded_.count(id) != 0; }
    size_t LoadedCount() const { return loaded_.size(); }

    // Forgets the table, the files and the factories (after Terminate); tests start afresh with it.
    void ResetForTesting();

private:
    ResourceMgr() = default;
    ~ResourceMgr();
    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

    template <typename T> ResourceHandle<T> GetTyped(uint32_t id, uint32_t typeCode);
    const ResourceRecord* FindRecord(uint32_t id) const;
    // Reads the data block of a record: the 4-byte size and the payload. False when the file
    // cannot be opened or the block is not all there; memoryFailed tells an allocation failure.
    bool ReadPayload(const ResourceRecord& record, std::vector<uint8_t>& payload, bool& memoryFailed) const;

    struct FactoryEntry {
        ResourceFactory factory = nullptr;
        bool keepData = false;
    };

    // The table is sparse: only defined slots are stored, tableSize_ says how far it reaches.
    // A file may name any 32-bit ID, and a dense array would follow it to gigabytes.
    std::map<uint32_t, ResourceRecord> table_;
    uint32_t tableSize_ = 0;
    std::vector<uint32_t> loading_; // IDs whose factories are running, innermost last
    std::vector<std::u16string> files_;
    std::map<uint32_t, FactoryEntry> factories_;
    std::map<uint32_t, ResourceReloader> reloaders_;
    std::map<uint32_t, std::unique_ptr<Resource>> loaded_;
};
