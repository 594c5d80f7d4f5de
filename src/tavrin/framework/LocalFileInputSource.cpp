/*
 * Turns a file path into a system id at construction and opens that file each time a stream is
 * asked for. Relative paths are resolved once, so a later change of the current directory does not
 * affect a path that was joined to it.
 */
#include <tavrin/framework/LocalFileInputSource.hpp>

#include <tavrin/util/BinFileInputStream.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

LocalFileInputSource::LocalFileInputSource(const XMLCh* const basePath, const XMLCh* const relativePath,
                                           MemoryManager* const manager)
    : InputSource(manager) {
    if (XMLPlatformUtils::isRelative(relativePath, manager)) {
        XMLCh* woven = XMLPlatformUtils::weavePaths(basePath, relativePath, manager);
        // The janitor frees the woven path on every way out; setSystemId() stores its own copy.
        ArrayJanitor<XMLCh> janWoven(woven, manager);
        setSystemId(woven);
    } else {
        // Cleaning up works in place, so it is done on a copy and the caller's string stays
        // untouched.
        XMLCh* copy = XMLString::replicate(relativePath, manager);
        ArrayJanitor<XMLCh> janCopy(copy, manager);
        XMLPlatformUtils::removeDotSlash(copy, manager);
        setSystemId(copy);
    }
}

LocalFileInputSource::LocalFileInputSource(const XMLCh* const filePath, MemoryManager* const manager)
    : InputSource(manager) {
    if (XMLPlatformUtils::isRelative(filePath, manager)) {
        XMLCh* curDir = XMLPlatformUtils::getCurrentDirectory(manager);
        ArrayJanitor<XMLCh> janDir(curDir, manager);
        const XMLSize_t dirLen = curDir ? XMLString::stringLen(curDir) : 0;
        const XMLSize_t pathLen = XMLString::stringLen(filePath);
        // The two extra units are for the slash and the terminator: "/tmp" and "a.xml" need 4 + 5
        // + 2 = 11.
        XMLCh* full = static_cast<XMLCh*>(manager->allocate((dirLen + pathLen + 2) * sizeof(XMLCh)));
        ArrayJanitor<XMLCh> janFull(full, manager);
        XMLSize_t n = 0;
        if (curDir) {
            // without a current directory the path stays relative
            XMLString::copyString(full, curDir);
            n = dirLen;
            full[n++] = u'/';
        }
        // Starts right after the slash, overwriting the terminator left by the first copy; without
        // a directory n is 0.
        XMLString::copyString(full + n, filePath);
        XMLPlatformUtils::removeDotSlash(full, manager);
        XMLPlatformUtils::removeDotDotSlash(full, manager);
        setSystemId(full);
    } else {
        XMLCh* copy = XMLString::replicate(filePath, manager);
        ArrayJanitor<XMLCh> janCopy(copy, manager);
        XMLPlatformUtils::removeDotSlash(copy, manager);
        setSystemId(copy);
    }
}

LocalFileInputSource::~LocalFileInputSource() {}

BinInputStream* LocalFileInputSource::makeStream() const {
    BinFileInputStream* stream = new (getMemoryManager()) BinFileInputStream(getSystemId(), getMemoryManager());
    // A failed open shows only in this flag, so the stream is deleted here and the caller gets
    // null.
    if (!stream->getIsOpen()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

}  // namespace tavrinc_3_3
