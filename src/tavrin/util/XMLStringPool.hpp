#ifndef TAVRIN_UTIL_XMLSTRINGPOOL_HPP
#define TAVRIN_UTIL_XMLSTRINGPOOL_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Maps strings to small unsigned ids and back. Ids start at 1 and are
/// issued in order; 0 means "not in the pool". The pool keeps its own copy
/// of every string.
class XMLStringPool : public XSerializable, public XMemory {
public:
    explicit XMLStringPool(const unsigned int modulus = 109,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Modulus 109.
    explicit XMLStringPool(MemoryManager* const manager);
    virtual ~XMLStringPool();

    /// Written as the next id to issue (unsigned int), then the strings
    /// with ids 1 up to it. Loading replaces the pool's strings.
    TAVRIN_DECLARE_SERIALIZABLE(XMLStringPool)

    /// The id of the string, adding a copy when it is not yet in the pool.
    virtual unsigned int addOrFind(const XMLCh* const newString);
    /// True for 0 < id < the next id to issue.
    virtual bool exists(const unsigned int id) const;
    virtual bool exists(const XMLCh* const newString) const;
    /// Frees every string; the next string added gets id 1 again.
    virtual void flushAll();
    /// The id of the string, or 0.
    virtual unsigned int getId(const XMLCh* const toFind) const;
    /// The pool's copy of the string with that id. Throws
    /// IllegalArgumentException for 0 or an id not issued.
    virtual const XMLCh* getValueForId(const unsigned int id) const;
    virtual unsigned int getStringCount() const;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    struct PoolElem {
        unsigned int fId;
        XMLCh* fString;
    };

    unsigned int addNewEntry(const XMLCh* const newString);

    MemoryManager* fMemoryManager;
    // Entries by id; slot 0 stays empty.
    PoolElem** fIdMap;
    RefHashTableOf<PoolElem, StringHasher>* fHashTable;
    unsigned int fIdMapCapacity;
    // Next id to issue.
    unsigned int fCurId;

private:
    XMLStringPool(const XMLStringPool&) = delete;
    XMLStringPool& operator=(const XMLStringPool&) = delete;

    void freeEntries();
};

}  // namespace tavrinc_3_3

#endif
