#ifndef TAVRIN_UTIL_PANICHANDLER_HPP
#define TAVRIN_UTIL_PANICHANDLER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// Receives unrecoverable start-up failures. Callers do not expect panic()
/// to return.
class PanicHandler {
public:
    enum PanicReasons {
        TransServiceMissing = 0,
        LocalTranscoderMissing = 1,
        LibraryMissing = 2,
        ForeignMessageDomain = 3,
        MessageDomainNotLoaded = 4,
        SyncError = 5,
        SystemInitError = 6,
        StaticInitError = 7,
        MutexError = 8,
        PanicReasons_Count
    };

    virtual ~PanicHandler() {}
    virtual void panic(const PanicReasons reason) = 0;

    /// English text of a reason; "Unknown reason" for 7 and out-of-range values.
    static const char* getPanicReasonString(const PanicReasons reason);

protected:
    PanicHandler() {}

private:
    PanicHandler(const PanicHandler&) = delete;
    PanicHandler& operator=(const PanicHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
