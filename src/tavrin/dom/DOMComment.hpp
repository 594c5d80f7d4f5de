/*
 * Gives comments a type of their own, with all data access inherited from the character data
 * interface.
 */
#ifndef TAVRIN_DOM_DOMCOMMENT_HPP
#define TAVRIN_DOM_DOMCOMMENT_HPP

#include <tavrin/dom/DOMCharacterData.hpp>

namespace tavrinc_3_3 {

/// A comment.
class DOMComment : public DOMCharacterData {
public:
    ~DOMComment() override {}

protected:
    DOMComment() {}
};

}  // namespace tavrinc_3_3

#endif
