#ifndef TAVRIN_INTERNAL_XPROTOTYPE_HPP
#define TAVRIN_INTERNAL_XPROTOTYPE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class XSerializable;
class XSerializeEngine;
class MemoryManager;

/// A class identity in the grammar stream: the class name (narrow,
/// null-terminated) and the function that makes an empty object of it.
struct XProtoType {
    /// Writes the name: its length as a 32-bit unsigned value, then its
    /// bytes without terminator.
    void store(XSerializeEngine& serEng) const;
    /// Reads a stored name and checks it against the expected class name:
    /// first the length, then the text.
    static void load(XSerializeEngine& serEng, const XMLByte* const expectedName,
                     MemoryManager* const manager);

    const XMLByte* fClassName;
    XSerializable* (*fCreateObject)(MemoryManager* manager);
};

}  // namespace tavrinc_3_3

#endif
