#pragma once
// The base of every loadable asset: pictures, sounds, music, fonts and sprites.
#include "Core/ResourceIds.h"

#include <cstdint>
#include <string>
#include <vector>

// A use count. It only records how many handles point here; it never frees anything.
class RefCountBase {
public:
    int32_t RefCount() const { return count_; }
    void AddRef() { ++count_; }
    void ReleaseRef() { --count_; }

private:
    int32_t count_ = 0;
};

// Every resource is created by the factory of its type code and owned by the ResourceMgr until
// the manager terminates; everybody else holds it through a ResourceHandle.
class Resource : public RefCountBase {
public:
    explicit Resource(uint32_t id) : id_(id) {}
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    virtual uint32_t TypeCode() const = 0;
    // Lets go of the handles this resource holds to other resources, so that the manager can
    // destroy them all in any order afterwards.
    virtual void DropReferences() {}

    uint32_t ID() const { return id_; }
    const std::u16string& Name() const { return name_; }
    void SetName(std::u16string name) { name_ = std::move(name); }

    // For factories registered with keepData: the payload buffer becomes the resource's own.
    // Moving a vector keeps its heap block in place, so a MemoryInBuffer the factory built over
    // the payload stays valid for as long as the resource lives.
    void KeepData(std::vector<uint8_t>&& data) { keptData_ = std::move(data); }
    const std::vector<uint8_t>& KeptData() const { return keptData_; }

private:
    uint32_t id_;
    std::u16string name_;
    std::vector<uint8_t> keptData_;
};
