#ifndef TAVRIN_VALIDATORS_COMMON_CONTENTLEAFNAMETYPEVECTOR_HPP
#define TAVRIN_VALIDATORS_COMMON_CONTENTLEAFNAMETYPEVECTOR_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>

namespace tavrinc_3_3 {

/// The leaves of a content model: names (not owned) with their node types.
class ContentLeafNameTypeVector : public XMemory {
public:
    explicit ContentLeafNameTypeVector(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ContentLeafNameTypeVector(QName** const names, ContentSpecNode::NodeTypes* const types,
                              const XMLSize_t count,
                              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Copies the arrays; the names are shared.
    ContentLeafNameTypeVector(const ContentLeafNameTypeVector& toCopy);
    ~ContentLeafNameTypeVector();

    /// Throw ArrayIndexOutOfBoundsException for pos >= getLeafCount().
    QName* getLeafNameAt(const XMLSize_t pos) const;
    ContentSpecNode::NodeTypes getLeafTypeAt(const XMLSize_t pos) const;
    XMLSize_t getLeafCount() const { return fLeafCount; }

    /// Replaces the contents with copies of the two arrays.
    void setValues(QName** const names, ContentSpecNode::NodeTypes* const types, const XMLSize_t count);

private:
    ContentLeafNameTypeVector& operator=(const ContentLeafNameTypeVector&) = delete;
    void init(const XMLSize_t count);
    void cleanUp();

    MemoryManager* fMemoryManager;
    QName** fLeafNames;
    ContentSpecNode::NodeTypes* fLeafTypes;
    XMLSize_t fLeafCount;
};

}  // namespace tavrinc_3_3

#endif
