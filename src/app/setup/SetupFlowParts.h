// The setup area's, the wizard's and the router detection's pieces, taken from the client
// core. The window and the tests assemble the flows through these, so both build the same
// thing.
#pragma once

#include "app/setup/ServerDetection.h"
#include "app/setup/SetupAreaFlow.h"
#include "app/setup/WizardFlow.h"

namespace fv {

class ClientCore;

SetupAreaFlow::Parts setupAreaParts(ClientCore& core);
ServerDetection::Parts detectionParts(ClientCore& core, WizardState& wizard);
WizardFlow::Parts wizardParts(ClientCore& core, WizardState& wizard);

}  // namespace fv
