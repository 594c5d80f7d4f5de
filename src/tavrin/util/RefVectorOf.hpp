/*
 * Adds destruction of owned elements to the pointer vector that the base template stores and
 * counts.
 */
#ifndef TAVRIN_UTIL_REFVECTOROF_HPP
#define TAVRIN_UTIL_REFVECTOROF_HPP

#include <tavrin/util/BaseRefVectorOf.hpp>

namespace tavrinc_3_3 {

/// Vector of object pointers; owned elements are deleted with delete.
template <class TElem>
class RefVectorOf : public BaseRefVectorOf<TElem> {
public:
    RefVectorOf(const XMLSize_t maxElems, const bool adoptElems = true,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : BaseRefVectorOf<TElem>(maxElems, adoptElems, manager) {}

    ~RefVectorOf() override {
        // The this-> prefix is needed because the fields sit in a dependent base class. Without
        // adoption the pointed-to objects outlive the vector.
        if (this->fAdoptedElems) {
            for (XMLSize_t index = 0; index < this->fCurCount; ++index) delete this->fElemList[index];
        }
    }

private:
    RefVectorOf(const RefVectorOf&) = delete;
    RefVectorOf& operator=(const RefVectorOf&) = delete;
};

}  // namespace tavrinc_3_3

#endif
