#ifndef TAVRIN_UTIL_SECURITYMANAGER_HPP
#define TAVRIN_UTIL_SECURITYMANAGER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// Limits an application imposes on a parse. A scanner given a security
/// manager copies its entity expansion limit at the start of each parse and
/// reports a fatal error once more entities than that have been expanded.
class SecurityManager : public XMemory {
public:
    enum { ENTITY_EXPANSION_LIMIT = 50000 };

    SecurityManager() : fEntityExpansionLimit(ENTITY_EXPANSION_LIMIT) {}
    virtual ~SecurityManager() {}

    virtual void setEntityExpansionLimit(XMLSize_t newLimit) { fEntityExpansionLimit = newLimit; }
    virtual XMLSize_t getEntityExpansionLimit() const { return fEntityExpansionLimit; }

protected:
    XMLSize_t fEntityExpansionLimit;

private:
    SecurityManager(const SecurityManager&) = delete;
    SecurityManager& operator=(const SecurityManager&) = delete;
};

}  // namespace tavrinc_3_3

#endif
