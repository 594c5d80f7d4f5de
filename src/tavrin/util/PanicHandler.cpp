/*
 * Maps a panic reason to a string literal, with no allocation or message lookup, so the text is
 * available even when start-up has failed.
 */
#include <tavrin/util/PanicHandler.hpp>

namespace tavrinc_3_3 {

const char* PanicHandler::getPanicReasonString(const PanicReasons reason) {
    switch (reason) {
    case TransServiceMissing: return "Could not load a transcoding service";
    case LocalTranscoderMissing: return "Could not load a local code page transcoder";
    case LibraryMissing: return "Could not find the tavrin-c DLL";
    case ForeignMessageDomain: return "Unknown message domain";
    case MessageDomainNotLoaded: return "Cannot load message domain";
    case SyncError: return "Cannot synchronize system or mutex";
    case SystemInitError: return "Cannot initialize the system or mutex";
    case MutexError: return "Cannot create, lock or unlock a mutex";
    default: break;  // StaticInitError has no text of its own
    }
    // Also reached for PanicReasons_Count, so the caller gets printable text and not null.
    return "Unknown reason";
}

}  // namespace tavrinc_3_3
