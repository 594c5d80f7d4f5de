/*
 * Defines the base of all steps in a compiled expression: a type tag, a link to the next step and
 * a set of virtual accessors. Code that walks the chain reads the type first, then calls only the
 * accessors that the type supports.
 */
#ifndef TAVRIN_UTIL_REGX_OP_HPP
#define TAVRIN_UTIL_REGX_OP_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class Token;

/// One step of a compiled expression; steps are chained through next.
class Op : public XMemory {
public:
    enum opType {
        O_DOT = 0,
        O_CHAR = 1,
        O_RANGE = 3,
        O_NRANGE = 4,
        O_ANCHOR = 5,
        O_STRING = 6,
        O_CLOSURE = 7,
        O_NONGREEDYCLOSURE = 8,
        O_FINITE_CLOSURE = 9,
        O_FINITE_NONGREEDYCLOSURE = 10,
        O_QUESTION = 11,
        O_NONGREEDYQUESTION = 12,
        O_UNION = 13,
        O_CAPTURE = 15,
        O_BACKREFERENCE = 16
    };

    Op(const opType type, MemoryManager* const manager)
        : fOpType(type), fNextOp(nullptr), fMemoryManager(manager) {}
    // Virtual because OpFactory deletes every op through an Op pointer.
    virtual ~Op() {}

    opType getOpType() const { return fOpType; }
    void setOpType(const opType type) { fOpType = type; }
    const Op* getNextOp() const { return fNextOp; }
    void setNextOp(const Op* const next) { fNextOp = next; }

    virtual XMLInt32 getData() const;
    virtual XMLInt32 getData2() const;
    virtual XMLSize_t getSize() const;
    virtual const Op* elementAt(const XMLSize_t index) const;
    virtual const Op* getChild() const;
    virtual const Token* getToken() const;
    virtual const XMLCh* getLiteral() const;

protected:
    opType fOpType;
    // Not owned, so deleting an op leaves the rest of its chain intact.
    const Op* fNextOp;
    MemoryManager* fMemoryManager;

private:
    // A memberwise copy of a derived op such as StringOp would free the same buffer twice.
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;
};

}  // namespace tavrinc_3_3

#endif
