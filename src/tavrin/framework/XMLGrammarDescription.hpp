#ifndef TAVRIN_FRAMEWORK_XMLGRAMMARDESCRIPTION_HPP
#define TAVRIN_FRAMEWORK_XMLGRAMMARDESCRIPTION_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

/// Describes a grammar well enough to find it in a grammar pool: its kind
/// and the key it is stored under.
class XMLGrammarDescription : public XSerializable, public XMemory {
public:
    virtual ~XMLGrammarDescription();

    TAVRIN_DECLARE_SERIALIZABLE(XMLGrammarDescription)

    virtual Grammar::GrammarType getGrammarType() const = 0;
    virtual const XMLCh* getGrammarKey() const = 0;

    MemoryManager* getMemoryManager() const { return fMemMgr; }

protected:
    explicit XMLGrammarDescription(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);

private:
    XMLGrammarDescription(const XMLGrammarDescription&) = delete;
    XMLGrammarDescription& operator=(const XMLGrammarDescription&) = delete;

    MemoryManager* fMemMgr;
};

}  // namespace tavrinc_3_3

#endif
