#ifndef TAVRIN_UTIL_XMLENUMERATOR_HPP
#define TAVRIN_UTIL_XMLENUMERATOR_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Abstract enumerator over the elements of a collection. Enumerators read
/// their collection live: changing the collection while enumerating leaves
/// the rest of the enumeration undefined.
template <class TElem>
class XMLEnumerator {
public:
    virtual ~XMLEnumerator() {}

    /// True while nextElement() has an element to return.
    virtual bool hasMoreElements() const = 0;
    /// The next element; throws NoSuchElementException past the end.
    virtual TElem& nextElement() = 0;
    /// Starts the enumeration again from the first element.
    virtual void Reset() = 0;
    /// The number of elements of the collection.
    virtual XMLSize_t size() const = 0;

protected:
    XMLEnumerator() {}
    // Each enumerator decides whether it can be copied.
    XMLEnumerator(const XMLEnumerator&) = default;
    XMLEnumerator& operator=(const XMLEnumerator&) = default;
};

}  // namespace tavrinc_3_3

#endif
