/*
 * Keeps the identifiers of an entity as private copies, made and freed with one memory manager
 * that is fixed at construction. The constructors and setters share two helpers that keep each
 * field either null or owning its string.
 */
#include <tavrin/framework/InputSource.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

namespace {

void replaceCopy(XMLCh*& field, const XMLCh* const value, MemoryManager* const mm) {
    // The copy is made before the old string is freed. So value may point at the field's own
    // string, and a failed allocation leaves the field unchanged.
    XMLCh* copy = value ? XMLString::replicate(value, mm) : nullptr;
    if (field) mm->deallocate(field);
    field = copy;
}

void freeField(XMLCh*& field, MemoryManager* const mm) {
    if (field) mm->deallocate(field);
    // Resetting to null makes a second call on the same field harmless.
    field = nullptr;
}

}  // namespace

// The other constructors delegate to this one, so the fields are null before replaceCopy() looks
// at them.
InputSource::InputSource(MemoryManager* const manager)
    : fMemoryManager(manager), fEncoding(nullptr), fPublicId(nullptr), fSystemId(nullptr),
      fFatalErrorIfNotFound(true) {}

InputSource::InputSource(const XMLCh* const systemId, MemoryManager* const manager) : InputSource(manager) {
    replaceCopy(fSystemId, systemId, fMemoryManager);
}

InputSource::InputSource(const XMLCh* const systemId, const XMLCh* const publicId, MemoryManager* const manager)
    : InputSource(manager) {
    replaceCopy(fSystemId, systemId, fMemoryManager);
    try {
        replaceCopy(fPublicId, publicId, fMemoryManager);
    } catch (...) {
        // The destructor also runs when a delegating constructor throws; it then finds null here
        // and does not free the string twice.
        freeField(fSystemId, fMemoryManager);
        throw;
    }
}

InputSource::InputSource(const char* const systemId, MemoryManager* const manager) : InputSource(manager) {
    // The transcoded string is stored directly, since it already comes from this source's manager.
    fSystemId = systemId ? XMLString::transcode(systemId, fMemoryManager) : nullptr;
}

InputSource::InputSource(const char* const systemId, const char* const publicId, MemoryManager* const manager)
    : InputSource(manager) {
    fSystemId = systemId ? XMLString::transcode(systemId, fMemoryManager) : nullptr;
    try {
        fPublicId = publicId ? XMLString::transcode(publicId, fMemoryManager) : nullptr;
    } catch (...) {
        freeField(fSystemId, fMemoryManager);
        throw;
    }
}

InputSource::~InputSource() {
    freeField(fEncoding, fMemoryManager);
    freeField(fPublicId, fMemoryManager);
    freeField(fSystemId, fMemoryManager);
}

const XMLCh* InputSource::getEncoding() const { return fEncoding; }
const XMLCh* InputSource::getPublicId() const { return fPublicId; }
const XMLCh* InputSource::getSystemId() const { return fSystemId; }
bool InputSource::getIssueFatalErrorIfNotFound() const { return fFatalErrorIfNotFound; }

void InputSource::setEncoding(const XMLCh* const encodingStr) { replaceCopy(fEncoding, encodingStr, fMemoryManager); }
void InputSource::setPublicId(const XMLCh* const publicId) { replaceCopy(fPublicId, publicId, fMemoryManager); }
void InputSource::setSystemId(const XMLCh* const systemId) { replaceCopy(fSystemId, systemId, fMemoryManager); }
void InputSource::setIssueFatalErrorIfNotFound(const bool flag) { fFatalErrorIfNotFound = flag; }

}  // namespace tavrinc_3_3
