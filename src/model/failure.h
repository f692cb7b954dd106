// The failure of a prediction and the fatal error of the checked arithmetic
// name the same three kinds.
#ifndef MODEL_FAILURE_H_
#define MODEL_FAILURE_H_

#include "checked/checked.h"
#include "model/classic.h"

namespace hfpath {

FailureKind ToFailureKind(FatalKind kind);

}  // namespace hfpath

#endif  // MODEL_FAILURE_H_
