#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

/// Intrusive reference count. An object starts with one reference owned by its creator;
/// `autorelease` hands that reference to the release pool, which drops it at the end of the frame.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Queues one release for the end of the current frame. Returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

private:
    uint32_t refCount_ = 1;
};

/// Objects autoreleased since the last drain; the director drains it at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    /// Releases every queued object (objects queued during the drain are released too).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Strong reference to a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT: implicit by design
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

/// Allocates T, runs init(args...) and autoreleases it; nullptr when init fails.
/// This is the `create` pattern every node type uses.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

/// Retaining vector, for lists that own their elements.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : items_(o.items_) { for (T* t : items_) t->retain(); }
    RefVector& operator=(const RefVector& o) { RefVector c(o); std::swap(items_, c.items_); return *this; }
    ~RefVector() { clear(); }
    void pushBack(T* t) { t->retain(); items_.push_back(t); }
    void insert(size_t i, T* t) { t->retain(); items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), t); }
    void eraseAt(size_t i) { T* t = items_[i]; items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i)); t->release(); }
    bool eraseObject(T* t) {
        for (size_t i = 0; i < items_.size(); ++i) if (items_[i] == t) { eraseAt(i); return true; }
        return false;
    }
    void clear() { auto old = std::move(items_); items_.clear(); for (T* t : old) t->release(); }
    bool contains(const T* t) const { for (T* x : items_) if (x == t) return true; return false; }
    T* at(size_t i) const { return items_[i]; }
    T* front() const { return items_.front(); }
    T* back() const { return items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T*>& data() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace eng
