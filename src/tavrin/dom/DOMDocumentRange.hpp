#ifndef TAVRIN_DOM_DOMDOCUMENTRANGE_HPP
#define TAVRIN_DOM_DOMDOCUMENTRANGE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMRange;

/// Documents that can make ranges.
class DOMDocumentRange {
public:
    virtual ~DOMDocumentRange() {}
    virtual DOMRange* createRange() = 0;

protected:
    DOMDocumentRange() {}
};

}  // namespace tavrinc_3_3

#endif
