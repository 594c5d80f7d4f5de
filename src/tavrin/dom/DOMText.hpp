#ifndef TAVRIN_DOM_DOMTEXT_HPP
#define TAVRIN_DOM_DOMTEXT_HPP

#include <tavrin/dom/DOMCharacterData.hpp>

namespace tavrinc_3_3 {

/// A text node.
class DOMText : public DOMCharacterData {
public:
    ~DOMText() override {}
    virtual DOMText* splitText(XMLSize_t offset) = 0;
    virtual bool getIsElementContentWhitespace() const = 0;
    virtual const XMLCh* getWholeText() const = 0;
    virtual DOMText* replaceWholeText(const XMLCh* content) = 0;
    /// Whitespace in element-only content, as marked by the parser.
    virtual bool isIgnorableWhitespace() const = 0;

protected:
    DOMText() {}
};

}  // namespace tavrinc_3_3

#endif
