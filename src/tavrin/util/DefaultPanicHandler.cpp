/*
 * Prints the reason, flushes it and leaves through std::exit, so registered exit handlers still
 * run.
 */
#include <tavrin/util/DefaultPanicHandler.hpp>

#include <cstdio>
#include <cstdlib>

namespace tavrinc_3_3 {

void DefaultPanicHandler::panic(const PanicHandler::PanicReasons reason) {
    std::fprintf(stderr, "%s\n", PanicHandler::getPanicReasonString(reason));
    std::fflush(stderr);
    std::exit(-1);
}

}  // namespace tavrinc_3_3
