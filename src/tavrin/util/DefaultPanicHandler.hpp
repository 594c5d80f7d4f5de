#ifndef TAVRIN_UTIL_DEFAULTPANICHANDLER_HPP
#define TAVRIN_UTIL_DEFAULTPANICHANDLER_HPP

#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// Used when the application installs no panic handler: writes the
/// reason's text and a newline to standard error and ends the process
/// with exit status -1.
class DefaultPanicHandler : public XMemory, public PanicHandler {
public:
    DefaultPanicHandler() {}
    ~DefaultPanicHandler() override {}
    [[noreturn]] void panic(const PanicHandler::PanicReasons reason) override;
};

}  // namespace tavrinc_3_3

#endif
