#ifndef TAVRIN_INTERNAL_ENTITYEXPANSIONCOUNTER_HPP
#define TAVRIN_INTERNAL_ENTITYEXPANSIONCOUNTER_HPP

#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

/// The count of entity expansions a scanner keeps against the limit of its
/// security manager. Without a security manager nothing is limited.
///
///   fExpansions.reset(fSecurityManager);       // when the manager is set, and at each parse
///   if (fExpansions.countExpansion()) {         // for each counted expansion
///       XMLCh text[32];
///       fExpansions.limitText(text, 31);
///       emitError(XMLErrs::ParserEncounteredMoreThanEntityExpansions, text);
///   }
class EntityExpansionCounter {
public:
    EntityExpansionCounter() : fLimit(0), fCount(0), fLimited(false) {}

    /// Copies the manager's limit (none without a manager) and starts at 0.
    void reset(const SecurityManager* const securityManager) {
        fLimited = securityManager != nullptr;
        fLimit = securityManager ? securityManager->getEntityExpansionLimit() : 0;
        fCount = 0;
    }
    /// Counts one expansion; true when the count now exceeds the limit.
    bool countExpansion() { return fLimited && ++fCount > fLimit; }
    /// Starts counting again from 0, keeping the limit.
    void restart() { fCount = 0; }

    bool isLimited() const { return fLimited; }
    XMLSize_t getLimit() const { return fLimit; }
    XMLSize_t getCount() const { return fCount; }
    /// The limit in decimal, the parameter of the error message.
    void limitText(XMLCh* const toFill, const XMLSize_t maxChars) const {
        XMLString::sizeToText(fLimit, toFill, maxChars, 10);
    }

private:
    XMLSize_t fLimit;
    XMLSize_t fCount;
    bool fLimited;
};

}  // namespace tavrinc_3_3

#endif
