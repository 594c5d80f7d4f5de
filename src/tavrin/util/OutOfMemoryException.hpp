#ifndef TAVRIN_UTIL_OUTOFMEMORYEXCEPTION_HPP
#define TAVRIN_UTIL_OUTOFMEMORYEXCEPTION_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLExcepts.hpp>

namespace tavrinc_3_3 {

/// Thrown by value when a memory manager cannot supply a block. It holds no
/// state and needs no memory, so it can be raised when none is left. It is
/// not an XMLException.
class OutOfMemoryException : public XMemory {
public:
    OutOfMemoryException() {}
    OutOfMemoryException(const OutOfMemoryException&) : XMemory() {}
    OutOfMemoryException& operator=(const OutOfMemoryException&) { return *this; }
    ~OutOfMemoryException() {}

    /// "OutOfMemory".
    const XMLCh* getType() const;
    /// XMLExcepts::OutOfMemory (267).
    XMLExcepts::Codes getCode() const { return XMLExcepts::OutOfMemory; }
    /// "OutOfMemory".
    const XMLCh* getMessage() const;
    /// An empty string: the raising file is not recorded.
    const char* getSrcFile() const { return ""; }
    XMLSize_t getSrcLine() const { return 0; }
};

}  // namespace tavrinc_3_3

#endif
