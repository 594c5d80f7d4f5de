/*
 * Turns the process's standard input into a stream, opening a handle anew for each makeStream
 * call.
 */
#include <tavrin/framework/StdInInputSource.hpp>

#include <tavrin/util/BinFileInputStream.hpp>
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

StdInInputSource::StdInInputSource(MemoryManager* const manager) : InputSource(XMLUni::fgStdInName, manager) {}

StdInInputSource::~StdInInputSource() {}

BinInputStream* StdInInputSource::makeStream() const {
    FileHandle handle = nullptr;
    try {
        handle = XMLPlatformUtils::openStdInHandle(getMemoryManager());
    } catch (const XMLPlatformUtilsException&) {
        // A failed open gives the same null result as a missing handle; exceptions of unrelated
        // types still reach the caller.
        return nullptr;
    }
    if (!handle) return nullptr;
    return new (getMemoryManager()) BinFileInputStream(handle, getMemoryManager());
}

}  // namespace tavrinc_3_3
