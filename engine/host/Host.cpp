/*
 * Keeps the backend in the current Services and passes each host call on to it. With no backend
 * set, a call gives a default CallResult, whose `found` is false.
 */
#include "engine/host/Host.h"

#include "engine/core/Services.h"

namespace engine::host {
namespace {

std::shared_ptr<Backend>& backendSlot() { return Services::current().host; }

}  // namespace

void setBackend(std::shared_ptr<Backend> backend) { backendSlot() = std::move(backend); }

Backend* backend() { return backendSlot().get(); }

CallResult call(const std::string& classPath, const std::string& method,
                const std::string& signature, const std::vector<Arg>& args) {
  Backend* b = backend();
  if (!b) return {};
  return b->call(classPath, method, signature, args);
}

}  // namespace engine::host
