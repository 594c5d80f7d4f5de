#ifndef TAVRIN_SAX_LOCATOR_HPP
#define TAVRIN_SAX_LOCATOR_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Where the parser is: the ids, line and column of the entity being read.
/// Positions refer to the innermost external entity (the document or an
/// external entity), never to an internal entity's replacement text.
class Locator {
public:
    virtual ~Locator() {}

    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    virtual XMLFileLoc getLineNumber() const = 0;
    virtual XMLFileLoc getColumnNumber() const = 0;

protected:
    Locator() {}

private:
    Locator(const Locator&) = delete;
    Locator& operator=(const Locator&) = delete;
};

}  // namespace tavrinc_3_3

#endif
