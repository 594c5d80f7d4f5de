/*
 * Provides last-in, first-out access by treating the end of a vector as the top of the stack.
 * Pushing appends, while peeking and popping work on index size() - 1. Storage, growth and
 * destructor calls are left to the vector; this class adds its own checks, so that misuse is
 * reported as a stack error.
 */
#ifndef TAVRIN_UTIL_VALUESTACKOF_HPP
#define TAVRIN_UTIL_VALUESTACKOF_HPP

#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/EmptyStackException.hpp>

namespace tavrinc_3_3 {

/// Stack of values over a ValueVectorOf. Depth indexes count from the
/// bottom (0 is the first value pushed).
template <class TElem>
class ValueStackOf : public XMemory {
public:
    ValueStackOf(const XMLSize_t fInitCapacity,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                 const bool toCallDestructor = false)
        : fVector(fInitCapacity, manager, toCallDestructor) {}

    ~ValueStackOf() {}

    // The vector copies the value before it grows, so pushing a reference obtained from peek()
    // works even when the storage moves.
    void push(const TElem& toPush) { fVector.addElement(toPush); }

    const TElem& peek() const {
        checkEmpty();
        return fVector.elementAt(fVector.size() - 1);
    }

    // The reference is good only until the value is removed or a push makes the vector reallocate.
    TElem& peek() {
        checkEmpty();
        return fVector.elementAt(fVector.size() - 1);
    }

    TElem pop() {
        // Runs first so that an empty stack throws EmptyStackException before size() - 1 is used
        // as an index.
        checkEmpty();
        return fVector.orphanElementAt(fVector.size() - 1);
    }

    const TElem& elementAt(const XMLSize_t index) const {
        checkIndex(index);
        return fVector.elementAt(index);
    }

    TElem& elementAt(const XMLSize_t index) {
        checkIndex(index);
        return fVector.elementAt(index);
    }

    // Values above the index move down by one: with four values, removing depth 1 turns depths 2
    // and 3 into 1 and 2.
    void removeElementAt(const XMLSize_t index) {
        checkIndex(index);
        fVector.removeElementAt(index);
    }

    void removeAllElements() { fVector.removeAllElements(); }

    bool empty() const { return fVector.size() == 0; }
    bool isEmpty() const { return fVector.size() == 0; }
    XMLSize_t curCapacity() const { return fVector.curCapacity(); }
    XMLSize_t size() const { return fVector.size(); }

private:
    ValueStackOf(const ValueStackOf&) = delete;
    ValueStackOf& operator=(const ValueStackOf&) = delete;

    void checkIndex(const XMLSize_t index) const {
        if (index >= fVector.size())
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexPastTopStack,
                               fVector.getMemoryManager());
    }

    void checkEmpty() const {
        if (fVector.size() == 0)
            ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::EmptyStack, fVector.getMemoryManager());
    }

    ValueVectorOf<TElem> fVector;
};

}  // namespace tavrinc_3_3

#endif
