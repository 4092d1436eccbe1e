#pragma once

// The one way tests read the message of the program's own error.
#include "base/Error.h"

#include <string>
#include <utility>

namespace TestSupport {

/// What Call's THueloftError says; "(no error)" when Call returns normally, so that an
/// expected message compared with it names the missing error.
template <class TCall>
std::string ErrorMessage(TCall &&Call)
{
    try {
        std::forward<TCall>(Call)();
    } catch (const THueloftError &Error) {
        return Error.what();
    }
    return "(no error)";
}

} // namespace TestSupport
