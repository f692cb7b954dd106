// The failure of a prediction and the fatal error of the checked arithmetic
// name the same three kinds.
#ifndef MODEL_FAILURE_H_
#define MODEL_FAILURE_H_

#include "checked/checked.h"
#include "model/classic.h"

namespace hfpath {

// REQUIRES: `kind` is one an arithmetic step raises (not a file's).
FailureKind ToFailureKind(FatalKind kind);
FatalKind ToFatalKind(FailureKind kind);

}  // namespace hfpath

#endif  // MODEL_FAILURE_H_
