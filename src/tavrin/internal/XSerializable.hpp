#ifndef TAVRIN_INTERNAL_XSERIALIZABLE_HPP
#define TAVRIN_INTERNAL_XSERIALIZABLE_HPP

#include <tavrin/internal/XProtoType.hpp>

namespace tavrinc_3_3 {

class XSerializeEngine;
class MemoryManager;

/// An object that can be written to and read back from a grammar stream.
/// serialize does both directions; XSerializeEngine::isStoring tells which.
class XSerializable {
public:
    virtual ~XSerializable() {}
    virtual bool isSerializable() const = 0;
    virtual void serialize(XSerializeEngine& serEng) = 0;
    virtual XProtoType* getProtoType() const = 0;

protected:
    XSerializable() {}
    XSerializable(const XSerializable&) {}
    XSerializable& operator=(const XSerializable&) { return *this; }
};

}  // namespace tavrinc_3_3

/// Declares the serialization members of a class: the three virtual
/// operations, the class identity `class<Name>` and createObject.
#define TAVRIN_DECLARE_SERIALIZABLE(class_name)                               \
public:                                                                       \
    bool isSerializable() const override;                                     \
    XProtoType* getProtoType() const override;                                \
    void serialize(XSerializeEngine& serEng) override;                        \
    static XProtoType class##class_name;                                      \
    static XSerializable* createObject(MemoryManager* manager);

/// Defines the class identity, isSerializable, getProtoType and a
/// createObject that makes a default-constructed object. The class needs a
/// constructor taking only a MemoryManager*.
#define TAVRIN_IMPLEMENT_SERIALIZABLE(class_name)                                          \
    XProtoType class_name::class##class_name = {                                           \
        reinterpret_cast<const XMLByte*>(#class_name), class_name::createObject};          \
    bool class_name::isSerializable() const { return true; }                               \
    XProtoType* class_name::getProtoType() const { return &class_name::class##class_name; } \
    XSerializable* class_name::createObject(MemoryManager* manager) {                      \
        return new (manager) class_name(manager);                                          \
    }

/// The same for an abstract class: createObject gives null.
#define TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(class_name)                                 \
    XProtoType class_name::class##class_name = {                                           \
        reinterpret_cast<const XMLByte*>(#class_name), class_name::createObject};          \
    bool class_name::isSerializable() const { return true; }                               \
    XProtoType* class_name::getProtoType() const { return &class_name::class##class_name; } \
    XSerializable* class_name::createObject(MemoryManager*) { return nullptr; }

#endif
