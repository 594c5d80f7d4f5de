/*
 * Gives CDATA sections a type of their own while inheriting the whole text interface unchanged.
 */
#ifndef TAVRIN_DOM_DOMCDATASECTION_HPP
#define TAVRIN_DOM_DOMCDATASECTION_HPP

#include <tavrin/dom/DOMText.hpp>

namespace tavrinc_3_3 {

/// A CDATA section.
class DOMCDATASection : public DOMText {
public:
    ~DOMCDATASection() override {}

protected:
    DOMCDATASection() {}
};

}  // namespace tavrinc_3_3

#endif
