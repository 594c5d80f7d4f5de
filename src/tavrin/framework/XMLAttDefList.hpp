/*
 * Declares the abstract interface to an element's attribute definitions; derived classes provide
 * the storage. A definition is reached by name together with a namespace, or by position. The base
 * itself holds just the memory manager.
 */
#ifndef TAVRIN_FRAMEWORK_XMLATTDEFLIST_HPP
#define TAVRIN_FRAMEWORK_XMLATTDEFLIST_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

// A forward declaration is enough, as the interface handles definitions only by pointer and
// reference.
class XMLAttDef;

/// The attribute definitions of one element, by name and by index.
class XMLAttDefList : public XSerializable, public XMemory {
public:
    virtual ~XMLAttDefList();

    TAVRIN_DECLARE_SERIALIZABLE(XMLAttDefList)

    virtual bool isEmpty() const = 0;
    // The lookups come in const and non-const pairs, and the namespace is given either as URI text
    // or as a numeric id.
    virtual const XMLAttDef* findAttDef(const XMLCh* const uriStr, const XMLCh* const attName) const = 0;
    virtual XMLAttDef* findAttDef(const XMLCh* const uriStr, const XMLCh* const attName) = 0;
    virtual const XMLAttDef* findAttDef(const unsigned int uriID, const XMLCh* const attName) const = 0;
    virtual XMLAttDef* findAttDef(const unsigned int uriID, const XMLCh* const attName) = 0;
    virtual XMLSize_t getAttDefCount() const = 0;
    virtual const XMLAttDef& getAttDef(const XMLSize_t index) const = 0;
    virtual XMLAttDef& getAttDef(const XMLSize_t index) = 0;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    explicit XMLAttDefList(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager) {}

private:
    XMLAttDefList(const XMLAttDefList&) = delete;
    XMLAttDefList& operator=(const XMLAttDefList&) = delete;

    // Borrowed: the destructor does not release it, so the manager must outlive the list.
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
