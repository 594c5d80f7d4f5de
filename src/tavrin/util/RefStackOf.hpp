#ifndef TAVRIN_UTIL_REFSTACKOF_HPP
#define TAVRIN_UTIL_REFSTACKOF_HPP

#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/EmptyStackException.hpp>

namespace tavrinc_3_3 {

/// Stack of object pointers over a RefVectorOf. Depth indexes count from
/// the bottom (0 is the first element pushed). With adopt true the stack
/// owns its elements; pop hands the top element to the caller.
template <class TElem>
class RefStackOf : public XMemory {
public:
    RefStackOf(const XMLSize_t initElems, const bool adoptElems = true,
               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fVector(initElems, adoptElems, manager) {}

    ~RefStackOf() {}

    const TElem* elementAt(const XMLSize_t index) const {
        checkIndex(index);
        return fVector.elementAt(index);
    }

    TElem* elementAt(const XMLSize_t index) {
        checkIndex(index);
        return fVector.elementAt(index);
    }

    /// Removes the element at the depth, deleting it when adopting.
    void removeElementAt(const XMLSize_t index) {
        checkIndex(index);
        fVector.removeElementAt(index);
    }

    /// Removes the element at the depth and hands it to the caller.
    TElem* popAt(const XMLSize_t index) {
        checkIndex(index);
        return fVector.orphanElementAt(index);
    }

    void push(TElem* const toPush) { fVector.addElement(toPush); }

    const TElem* peek() const {
        checkEmpty();
        return fVector.elementAt(fVector.size() - 1);
    }

    TElem* peek() {
        checkEmpty();
        return fVector.elementAt(fVector.size() - 1);
    }

    /// Removes the top element and hands it to the caller.
    TElem* pop() {
        checkEmpty();
        return fVector.orphanElementAt(fVector.size() - 1);
    }

    void removeAllElements() { fVector.removeAllElements(); }

    bool empty() const { return fVector.size() == 0; }
    bool isEmpty() const { return fVector.size() == 0; }
    XMLSize_t curCapacity() const { return fVector.curCapacity(); }
    XMLSize_t size() const { return fVector.size(); }

private:
    RefStackOf(const RefStackOf&) = delete;
    RefStackOf& operator=(const RefStackOf&) = delete;

    void checkIndex(const XMLSize_t index) const {
        if (index >= fVector.size())
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexPastTopStack,
                               fVector.getMemoryManager());
    }

    void checkEmpty() const {
        if (fVector.size() == 0)
            ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::EmptyStack, fVector.getMemoryManager());
    }

    RefVectorOf<TElem> fVector;
};

}  // namespace tavrinc_3_3

#endif
