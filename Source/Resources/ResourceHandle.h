#pragma once
// A counted reference to a resource of kind T. Copying raises the resource's count, resetting or
// destroying lowers it; a handle never destroys the resource (the ResourceMgr owns it).
//
// The handle keeps a Resource pointer, so this header and the manager's typed getters work with
// T merely declared; T must be complete only where the pointer is used (Get, ->, *).
#include "Resources/Resource.h"

#include <type_traits>
#include <utility>

class ResourceMgr;

template <typename T> class ResourceHandle {
public:
    ResourceHandle() = default;
    // Takes a counted reference to a resource (nothing for null).
    explicit ResourceHandle(T* resource) : resource_(resource) { Acquire(); }

    ResourceHandle(const ResourceHandle& other) : resource_(other.resource_) { Acquire(); }
    ResourceHandle(ResourceHandle&& other) noexcept : resource_(std::exchange(other.resource_, nullptr)) {}
    ResourceHandle& operator=(const ResourceHandle& other) {
        if (this != &other) {
            Reset();
            resource_ = other.resource_;
            Acquire();
        }
        return *this;
    }
    ResourceHandle& operator=(ResourceHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            resource_ = std::exchange(other.resource_, nullptr);
        }
        return *this;
    }
    ~ResourceHandle() { Reset(); }

    void Reset() {
        if (resource_)
            resource_->ReleaseRef();
        resource_ = nullptr;
    }

    T* Get() const { return static_cast<T*>(resource_); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return resource_ != nullptr; }
    bool IsEmpty() const { return resource_ == nullptr; }
    Resource* AsResource() const { return resource_; }

private:
    friend class ResourceMgr;
    // The manager checks the type code before it wraps a resource in a handle of its kind.
    static ResourceHandle FromCheckedResource(Resource* resource) {
        ResourceHandle handle;
        handle.resource_ = resource;
        handle.Acquire();
        return handle;
    }
    void Acquire() {
        if (resource_)
            resource_->AddRef();
    }

    Resource* resource_ = nullptr;
};

class TCImage;
class TCFont;
class RefSprite;
class AudioSample;
class MusicStream;

using ImageHandle = ResourceHandle<TCImage>;
using FontHandle = ResourceHandle<TCFont>;
using SpriteHandle = ResourceHandle<RefSprite>;
using SampleHandle = ResourceHandle<AudioSample>;
using MusicHandle = ResourceHandle<MusicStream>;
