#include "platform/ThreadLocale.h"

#ifndef _WIN32
#include <locale.h>
#endif

namespace platform {

#ifdef _WIN32

// The C runtime's locale per thread does not hold against another thread's setlocale in every
// runtime; nothing here needs it.
ThreadCLocale::ThreadCLocale() = default;
ThreadCLocale::~ThreadCLocale() = default;

#else

ThreadCLocale::ThreadCLocale()
{
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!c) return;   // then the process's locale serves, as in any other thread
    own_ = c;
    before_ = uselocale(c);
}

ThreadCLocale::~ThreadCLocale()
{
    if (!own_) return;
    uselocale(static_cast<locale_t>(before_));
    freelocale(static_cast<locale_t>(own_));
}

#endif

}  // namespace platform
