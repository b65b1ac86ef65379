#include "engine/core/View.h"

namespace engine {

View* View::getShared() {
  static View view;
  return &view;
}

}  // namespace engine
