#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Services.h"

namespace mulan::platform {

// The outside services of the phone (push, payment apps, maps…) have no counterpart on Linux. Each is an interface
// registered in Services under the interface's type, with one simulated implementation that records what the
// client asked and answers what a test or the shell sets.
//
// The installed implementation of `Interface`, made as `Simulated` on first use.
template <class Interface, class Simulated>
Interface& sharedFacility() {
    return Services::current().get<Interface>([] { return std::static_pointer_cast<Interface>(std::make_shared<Simulated>()); });
}

// The installed simulation of `Interface` (made and installed when none is installed yet). Aborts when another
// implementation is installed: a test that asks for the simulation must not run against anything else.
template <class Interface, class Simulated>
Simulated& installedSimulation() {
    auto* simulated = dynamic_cast<Simulated*>(&sharedFacility<Interface, Simulated>());
    if (!simulated) {
        std::fprintf(stderr, "mulan: the installed %s is not the simulated one\n", typeid(Interface).name());
        std::abort();
    }
    return *simulated;
}

}  // namespace mulan::platform
