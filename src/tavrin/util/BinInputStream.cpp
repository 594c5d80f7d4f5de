/*
 * Supplies the empty constructor and destructor of the input stream base and a default encoding of
 * null.
 */
#include <tavrin/util/BinInputStream.hpp>

namespace tavrinc_3_3 {

BinInputStream::BinInputStream() {}

BinInputStream::~BinInputStream() {}

const XMLCh* BinInputStream::getEncoding() const { return nullptr; }

}  // namespace tavrinc_3_3
