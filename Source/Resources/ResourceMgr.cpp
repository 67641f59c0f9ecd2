#include "Resources/ResourceMgr.h"

#include "Core/LittleEndian.h"
#include "Core/Logger.h"
#include "shared/ProgramDirectory.h"
#include "shared/TextConv.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace {
constexpr const char16_t* kLogSource = u"Source/ResourceMgr";

std::u16string Quoted(const std::u16string& path) {
    return u"\"" + path + u"\"";
}

std::u16string Decimal(uint32_t value) {
    return FormatText(u"%u", value);
}
} // namespace

ResourceMgr& ResourceMgr::Get() {
    static ResourceMgr instance;
    return instance;
}

ResourceMgr::~ResourceMgr() {
    Terminate();
}

void ResourceMgr::Init() {
    const std::u16string directory = ProgramDirectory();
    std::error_code error;
    std::filesystem::directory_iterator it(ProgramFilePath(u""), error);
    if (error)
        return;
    for (const auto& item : it) {
        const std::filesystem::path& path = item.path();
        if (path.extension() != ".rdb" || !item.is_regular_file(error))
            continue;
        ReadResourceFile(directory + FromUtf8(path.filename().string()));
    }
}

void ResourceMgr::ReadResourceFile(const std::u16string& path) {
    std::ifstream file(ToUtf8(path), std::ios::binary);
    if (!file)
        return;
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    file.seekg(0, std::ios::beg);

    BinaryStream stream(file);
    ResourceFileHeader header;
    TransferResourceFileHeader(stream, header);
    if (!header.HasIdentifier()) {
        Logger::Get().WriteLine(u"The file " + Quoted(path) +
                                u" does not contain the resource data FourCC indentifier.");
        return;
    }
    if (stream.Failed())
        return;
    const uint32_t count = header.count;
    if (count > kMaxEntries) {
        Logger::Get().LogPlain(
            kLogNote, u"This resource data file contains too many resources.  It supposedly contains %d.",
            static_cast<int32_t>(count));
        return;
    }
    if (count == 0)
        return;
    if (fileSize < static_cast<std::streamoff>(kHeaderSize + ResourceEntry::kSize * count))
        return;
    std::vector<ResourceEntry> entries(count);
    for (ResourceEntry& entry : entries)
        TransferResourceEntry(stream, entry);
    if (stream.Failed())
        return;
    file.close();

    if (static_cast<std::streamoff>(entries.back().offset) > fileSize) {
        Logger::Get().WriteLine(u"The file " + Quoted(path) + u" is not a valid resource data file.");
        return;
    }

    files_.push_back(path);
    const int32_t fileIndex = static_cast<int32_t>(files_.size() - 1);
    for (const ResourceEntry& entry : entries) {
        if (entry.id >= kFirstId)
            tableSize_ = std::max(tableSize_, entry.id - kFirstId + 1);
    }
    for (const ResourceEntry& entry : entries) {
        if (entry.id < kFirstId)
            continue;
        auto [slot, added] = table_.try_emplace(entry.id, ResourceRecord{entry, fileIndex});
        if (!added) {
            Logger::Get().WriteLine(
                u"The file " + Quoted(path) + u" is trying to add a resource with the ID " +
                Decimal(entry.id) + u" named " + entry.Name() +
                u", but that resource ID is already in the known resource list with the name " +
                slot->second.entry.Name() + u" so it will be skipped.");
        }
    }
}

void ResourceMgr::RegisterFactory(uint32_t typeCode, ResourceFactory factory, bool keepData) {
    factories_[typeCode] = FactoryEntry{factory, keepData};
}

ResourceRecord ResourceMgr::Record(uint32_t id) const {
    const ResourceRecord* record = FindRecord(id);
    return record ? *record : ResourceRecord{};
}

const ResourceRecord* ResourceMgr::FindRecord(uint32_t id) const {
    auto it = table_.find(id);
    return it == table_.end() ? nullptr : &it->second;
}

bool ResourceMgr::ReadPayload(const ResourceRecord& record, std::vector<uint8_t>& payload,
                              bool& memoryFailed) const {
    memoryFailed = false;
    if (record.fileIndex < 0 || static_cast<size_t>(record.fileIndex) >= files_.size())
        return false;
    std::ifstream file(ToUtf8(files_[record.fileIndex]), std::ios::binary);
    if (!file)
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    uint8_t sizeBytes[4];
    file.seekg(record.entry.offset);
    if (!file.read(reinterpret_cast<char*>(sizeBytes), 4))
        return false;
    const uint32_t size = LittleEndian::ReadU32(sizeBytes);
    // A block that claims more bytes than the file holds is damaged; reading it would hand the
    // factory a payload padded with whatever the buffer held.
    if (static_cast<std::streamoff>(size) > fileSize - static_cast<std::streamoff>(record.entry.offset) - 4)
        return false;
    try {
        payload.assign(size, 0);
    } catch (const std::bad_alloc&) {
        memoryFailed = true;
        return false;
    }
    return size == 0 || static_cast<bool>(file.read(reinterpret_cast<char*>(payload.data()), size));
}

Resource* ResourceMgr::GetResource(uint32_t id) {
    if (tableSize_ == 0 || id < kFirstId || id - kFirstId >= tableSize_) {
        if (id != 0)
            Logger::Get().LogPlain(kLogNote, u"Invalid resource ID: %u (It is out of the valid range).", id);
        return nullptr;
    }
    const ResourceRecord* record = FindRecord(id);
    if (!record || record->fileIndex < 0 || static_cast<size_t>(record->fileIndex) >= files_.size()) {
        Logger::Get().LogPlain(kLogNote, u"Unknown resource ID: %u", id);
        return nullptr;
    }
    if (auto it = loaded_.find(id); it != loaded_.end())
        return it->second.get();
    // A font or sprite that names itself (or a chain that comes back) as its image would
    // otherwise load itself forever.
    if (std::find(loading_.begin(), loading_.end(), id) != loading_.end())
        return nullptr;

    std::vector<uint8_t> payload;
    bool memoryFailed = false;
    if (!ReadPayload(*record, payload, memoryFailed)) {
        if (memoryFailed)
            Logger::Get().WriteLine(u"Failed to load resource with ID " + Decimal(id) +
                                    u" due to insufficient memory.");
        return nullptr;
    }

    auto factory = factories_.find(static_cast<uint32_t>(record->entry.typeCode));
    if (factory == factories_.end() || factory->second.factory == nullptr)
        return nullptr;
    const bool keepData = factory->second.keepData;
    const std::u16string name = record->entry.Name();

    MemoryInBuffer reader(payload.data(), payload.size());
    loading_.push_back(id);
    std::unique_ptr<Resource> resource = factory->second.factory(id, reader);
    loading_.pop_back();
    if (!resource) {
        Logger::Get().WriteLine(u"Failed to create resource with ID " + Decimal(id) +
                                u" due to unhandled type.");
        return nullptr;
    }
    if (keepData)
        resource->KeepData(std::move(payload));
    resource->SetName(name);
    Resource* result = resource.get();
    loaded_[id] = std::move(resource);
    return result;
}

template <typename T> ResourceHandle<T> ResourceMgr::GetTyped(uint32_t id, uint32_t typeCode) {
    Resource* resource = GetResource(id);
    if (!resource || resource->TypeCode() != typeCode)
        return {};
    return ResourceHandle<T>::FromCheckedResource(resource);
}

ImageHandle ResourceMgr::GetImage(uint32_t id) {
    return GetTyped<TCImage>(id, kResourceImage);
}
SampleHandle ResourceMgr::GetSample(uint32_t id) {
    return GetTyped<AudioSample>(id, kResourceSample);
}
MusicHandle ResourceMgr::GetMusic(uint32_t id) {
    return GetTyped<MusicStream>(id, kResourceMusic);
}
FontHandle ResourceMgr::GetFont(uint32_t id) {
    return GetTyped<TCFont>(id, kResourceFont);
}
SpriteHandle ResourceMgr::GetSprite(uint32_t id) {
    return GetTyped<RefSprite>(id, kResourceSprite);
}

void ResourceMgr::RegisterReloader(uint32_t typeCode, ResourceReloader reloader) {
    reloaders_[typeCode] = reloader;
}

std::vector<Resource*> ResourceMgr::ListLoaded(uint32_t typeCode) const {
    std::vector<Resource*> found;
    for (const auto& [id, resource] : loaded_) {
        if (resource->TypeCode() == typeCode)
            found.push_back(resource.get());
    }
    return found;
}

void ResourceMgr::ReloadResource(Resource* resource, bool recreate) {
    if (!resource)
        return;
    const auto reloader = reloaders_.find(resource->TypeCode());
    const ResourceRecord* record = FindRecord(resource->ID());
    if (reloader == reloaders_.end() || !reloader->second || !record)
        return;
    std::vector<uint8_t> payload;
    bool memoryFailed = false;
    if (!ReadPayload(*record, payload, memoryFailed)) {
        if (memoryFailed)
            LOG_ERROR(u"Failed to allocate memory for reloading image with res ID %u", resource->ID());
        return;
    }
    MemoryInBuffer reader(payload.data(), payload.size());
    reloader->second(resource, reader, recreate);
}

void ResourceMgr::ReloadAll(uint32_t typeCode, bool recreate) {
    for (Resource* resource : ListLoaded(typeCode))
        ReloadResource(resource, recreate);
}

void ResourceMgr::Terminate() {
    for (auto& [id, resource] : loaded_)
        resource->DropReferences();
    loaded_.clear();
}

void ResourceMgr::ResetForTesting() {
    Terminate();
    table_.clear();
    tableSize_ = 0;
    files_.clear();
    factories_.clear();
    reloaders_.clear();
    loading_.clear();
}
