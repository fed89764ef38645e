/*
 * Overwrites a secret string's characters before emptying it.
 */
#include "FieldCollect.h"

#include "TabControls.h"

namespace lumetor::settings {

void wipeSecret(std::string& text) {
    // Through volatile, the compiler may not drop the zeroing as dead writes.
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

}  // namespace lumetor::settings
