/*
 * Drives a program frame by frame and owns its services. Step runs the phases in a fixed order,
 * mixing the world's hooks and the scheduler's routines with the actions registered through Every.
 * Each action runs inside Guard, so one that throws a std::exception is reported and the others
 * still run.
 */
#include "engine/scene/runtime.h"

#include <cstdlib>

#include <cxxabi.h>

#include "engine/scene/assets.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"

namespace craterwind::inline engine {

// The members are built in the order the header declares them, which puts the world last, when the
// rest of the runtime it refers to exists.
Runtime::Runtime(RuntimeOptions options)
    : role(options.role),
      framesPerSecond(options.framesPerSecond),
      log(std::move(options.log)),
      random(options.seed),
      assets(std::move(options.assets)),
      scheduler(std::make_unique<Scheduler>()),
      world(std::make_unique<World>(*this)) {}

Runtime::~Runtime() {
  world->Clear();
  while (!services.empty()) {
    // Out of the list first, so that its destructor sees only services that still exist.
    const std::shared_ptr<void> newest = std::move(services.back().second);
    services.pop_back();
  }
  // Once more, for anything the services' destructors left in the world.
  world->Clear();
}

void Runtime::Step() {
  // Counted up first, so the first frame is number 1 and routines compare their wake frame with
  // the current one.
  ++frame;
  Run(Phase::Receive);
  world->RunStarts();
  Run(Phase::Tick);
  world->RunFrame();
  scheduler->ResumeDue(frame);
  world->RunLateFrame();
  world->RunPhysicsHooks();
  Run(Phase::Physics);
  world->RunDestruction();
  world->RunLoads();
  Run(Phase::Send);
  std::erase_if(phaseActions, [](const auto& entry) { return !entry->owner; });
}

void Runtime::Every(Phase phase, const Tracked* owner, std::function<void()> action) {
  // Each entry has its own allocation, so the reference held in Run stays valid when an action
  // registers another and the vector grows.
  phaseActions.push_back(
      std::make_unique<PhaseAction>(PhaseAction{phase, owner, std::move(action)}));
}

void Runtime::Run(Phase phase) {
  // By index, since an action may add others.
  for (std::size_t i = 0; i < phaseActions.size(); ++i) {
    const PhaseAction& entry = *phaseActions[i];
    if (entry.phase == phase && entry.owner) Guard("a service", entry.action);
  }
}

void Runtime::ReportFault(std::string_view where, std::string_view what) {
  const std::string fault = fmt::format("{} failed: {}", where, what);
  log.Error("{}", fault);
  if (onFault) onFault(fault);
}

void Runtime::AddService(const std::type_info& type, std::shared_ptr<void> service) {
  if (LookUp(type) != nullptr) Fail("the service {} is provided twice", TypeName(type));
  // Share has already converted the pointer to the registered type, so FindService can cast the
  // void pointer straight back, even for an interface.
  services.emplace_back(&type, std::move(service));
}

void* Runtime::LookUp(const std::type_info& type) const {
  // The programs are linked statically, so one type has one address.
  for (const auto& [serviceType, service] : services) {
    if (serviceType == &type) return service.get();
  }
  return nullptr;
}

void Runtime::FailMissing(const std::type_info& type) {
  Fail("there is no service {}", TypeName(type));
}

std::string TypeName(const std::type_info& type) {
  // __cxa_demangle allocates with malloc, hence std::free, and returns null on failure, when the
  // raw name is used.
  const std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
  std::string_view name = readable ? readable.get() : type.name();
  if (constexpr std::string_view prefix = "craterwind::"; name.starts_with(prefix)) {
    name.remove_prefix(prefix.size());
  }
  return std::string(name);
}

}  // namespace craterwind::inline engine
