/*
 * Builds a delay whose whole effect is the duration passed to ActionInterval.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

Ptr<DelayTime> DelayTime::create(float duration) { return make<DelayTime>(duration); }

}  // namespace engine
