/*
 * Supplies the empty constructor and virtual destructor of the output stream base.
 */
#include <tavrin/util/BinOutputStream.hpp>

namespace tavrinc_3_3 {

BinOutputStream::BinOutputStream() {}

BinOutputStream::~BinOutputStream() {}

}  // namespace tavrinc_3_3
