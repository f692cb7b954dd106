// Chooses the backend once, at start-up, from what standard input and
// output are.  The environment (TERM included) is never read.
#ifndef CONSOLE_MAKE_BACKEND_H_
#define CONSOLE_MAKE_BACKEND_H_

#include <memory>
#include <string>

#include "console/backend.h"

namespace hfpath {

// Standard output a terminal: the terminal backend, editing answers in raw
// mode when standard input is a terminal too, reading whole lines from it
// otherwise.  Standard output anything else: the plain-text transcript.
// Returns nullptr, with the reason in *error, for a terminal smaller than
// 80 columns or 25 rows: a whole message that names the program ("hfpath
// needs a terminal of at least 80 columns and 25 rows; ...").
std::unique_ptr<Backend> MakeBackend(std::string* error);

}  // namespace hfpath

#endif  // CONSOLE_MAKE_BACKEND_H_
