#ifndef TAVRIN_DOM_DOMEXCEPTION_HPP
#define TAVRIN_DOM_DOMEXCEPTION_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Raised by DOM operations; carries a DOM code and its catalog message.
class DOMException : public XMemory {
public:
    enum ExceptionCode {
        INDEX_SIZE_ERR = 1,
        DOMSTRING_SIZE_ERR = 2,
        HIERARCHY_REQUEST_ERR = 3,
        WRONG_DOCUMENT_ERR = 4,
        INVALID_CHARACTER_ERR = 5,
        NO_DATA_ALLOWED_ERR = 6,
        NO_MODIFICATION_ALLOWED_ERR = 7,
        NOT_FOUND_ERR = 8,
        NOT_SUPPORTED_ERR = 9,
        INUSE_ATTRIBUTE_ERR = 10,
        INVALID_STATE_ERR = 11,
        SYNTAX_ERR = 12,
        INVALID_MODIFICATION_ERR = 13,
        NAMESPACE_ERR = 14,
        INVALID_ACCESS_ERR = 15,
        VALIDATION_ERR = 16,
        TYPE_MISMATCH_ERR = 17
    };

    DOMException();
    /// messageCode selects a catalog entry directly; 0 takes the code's own text.
    DOMException(short code, short messageCode = 0,
                 MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager);
    DOMException(const DOMException& other);
    virtual ~DOMException();

    virtual const XMLCh* getMessage() const { return msg; }

    short code;
    const XMLCh* msg;

protected:
    /// Offset from a code to its catalog entry.
    DOMException(short code, short messageCode, MemoryManager* const memoryManager, int catalogOffset);
    MemoryManager* fMemoryManager;
    bool fMsgOwned;

private:
    void loadMessage(short messageCode, int catalogOffset);
    DOMException& operator=(const DOMException&) = delete;
};

}  // namespace tavrinc_3_3

#endif
