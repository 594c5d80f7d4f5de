/*
 * Declares a notation record that owns copies of its strings and can be serialized. Callers fill
 * it through the constructor or the setters and read it through getters that return the internal
 * pointers, with the name doubling as the lookup key. All string memory comes from, and goes back
 * to, the one memory manager given at construction.
 */
#ifndef TAVRIN_FRAMEWORK_XMLNOTATIONDECL_HPP
#define TAVRIN_FRAMEWORK_XMLNOTATIONDECL_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// The declaration of a notation: name, public id, system id and the base
/// URI of the entity that declared it. Every setter copies its string.
class XMLNotationDecl : public XSerializable, public XMemory {
public:
    explicit XMLNotationDecl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLNotationDecl(const XMLCh* const notName, const XMLCh* const pubId, const XMLCh* const sysId,
                    const XMLCh* const baseURI = nullptr,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLNotationDecl();

    TAVRIN_DECLARE_SERIALIZABLE(XMLNotationDecl)

    XMLSize_t getId() const { return fId; }
    unsigned int getNameSpaceId() const { return fNameSpaceId; }
    // The string getters lend the internal buffer: it is valid until the matching setter runs or
    // the object is destroyed, and null if nothing was set.
    const XMLCh* getName() const { return fName; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    /// The pool key: the name.
    const XMLCh* getKey() const { return fName; }

    void setId(const XMLSize_t newId) { fId = newId; }
    void setNameSpaceId(const unsigned int newId) { fNameSpaceId = newId; }
    // Frees the string that getKey returned earlier, so a holder of that pointer must not use it
    // after a rename.
    void setName(const XMLCh* const notName);
    void setPublicId(const XMLCh* const newId);
    void setSystemId(const XMLCh* const newId);
    void setBaseURI(const XMLCh* const newId);

private:
    // Copying is ruled out because two objects would hold, and free, the same string buffers.
    XMLNotationDecl(const XMLNotationDecl&) = delete;
    XMLNotationDecl& operator=(const XMLNotationDecl&) = delete;

    void cleanUp();
    void replace(XMLCh*& field, const XMLCh* const value);

    XMLSize_t fId;
    unsigned int fNameSpaceId;
    XMLCh* fName;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
    XMLCh* fBaseURI;
    // Not owned; it has to outlive this object, whose destructor still frees the strings through
    // it.
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
