#ifndef TAVRIN_DOM_DOMUSERDATAHANDLER_HPP
#define TAVRIN_DOM_DOMUSERDATAHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// Told when a node carrying user data is cloned, imported, deleted,
/// renamed or adopted.
class DOMUserDataHandler {
public:
    enum DOMOperationType {
        NODE_CLONED = 1,
        NODE_IMPORTED = 2,
        NODE_DELETED = 3,
        NODE_RENAMED = 4,
        NODE_ADOPTED = 5
    };

    virtual ~DOMUserDataHandler() {}
    virtual void handle(DOMOperationType operation, const XMLCh* key, void* data,
                        const DOMNode* src, DOMNode* dst) = 0;

protected:
    DOMUserDataHandler() {}
};

}  // namespace tavrinc_3_3

#endif
