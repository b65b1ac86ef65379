/*
 * Returns the address of the view that the current Services holds.
 */
#include "engine/core/View.h"

#include "engine/core/Services.h"

namespace engine {

View* View::getShared() { return &Services::current().view; }

}  // namespace engine
