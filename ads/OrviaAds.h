#pragma once

#include "platform/scene/PersistentSingleton.h"

namespace plinkora {

// Stands for the secondary ad network, from which no advert is ever requested.
class OrviaAds : public platform::PersistentSingleton<OrviaAds> {};

}  // namespace plinkora
