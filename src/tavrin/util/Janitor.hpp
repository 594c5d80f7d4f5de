#ifndef TAVRIN_UTIL_JANITOR_HPP
#define TAVRIN_UTIL_JANITOR_HPP

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// Scoped owner of one object, deleted on destruction or reset.
template <class T>
class Janitor : public XMemory {
public:
    explicit Janitor(T* const toDelete) : fData(toDelete) {}
    ~Janitor() { reset(); }
    T* get() const { return fData; }
    T* release() { T* p = fData; fData = nullptr; return p; }
    /// Gives up ownership and returns the object (same as release).
    T* orphan() { return release(); }
    void reset(T* p = nullptr) {
        if (fData) delete fData;
        fData = p;
    }
    bool isDataNull() const { return fData == nullptr; }
    T& operator*() const { return *fData; }
    T* operator->() const { return fData; }

private:
    Janitor(const Janitor&) = delete;
    Janitor& operator=(const Janitor&) = delete;
    T* fData;
};

/// Scoped owner of an array: returned to its manager, or deleted as an
/// array when it has none.
template <class T>
class ArrayJanitor : public XMemory {
public:
    explicit ArrayJanitor(T* const toDelete) : fData(toDelete), fMemoryManager(nullptr) {}
    ArrayJanitor(T* const toDelete, MemoryManager* const manager)
        : fData(toDelete), fMemoryManager(manager) {}
    ~ArrayJanitor() { reset(); }
    T* get() const { return fData; }
    T* release() { T* p = fData; fData = nullptr; return p; }
    T* orphan() { return release(); }
    void reset(T* p = nullptr) {
        if (fData) {
            if (fMemoryManager) fMemoryManager->deallocate((void*)fData);
            else delete[] fData;
        }
        fData = p;
        fMemoryManager = nullptr;
    }
    void reset(T* p, MemoryManager* const manager) {
        reset(p);
        fMemoryManager = manager;
    }
    T& operator[](XMLSize_t index) const { return fData[index]; }

private:
    ArrayJanitor(const ArrayJanitor&) = delete;
    ArrayJanitor& operator=(const ArrayJanitor&) = delete;
    T* fData;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
