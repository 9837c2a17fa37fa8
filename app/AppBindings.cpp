/*
 * Hands the services of a run to the bindings that AppBindings holds.
 */
#include "app/AppBindings.h"

#include <string>

#include "shell_base/AppLinks.h"

namespace plinkora {

// Members are initialised in the order the header declares them, not in the order of this list, so
// startUp_ and storePages_ exist before the bindings that take their addresses.
AppBindings::AppBindings(const Services& services)
    : startUp_(services.startUp),
      storePages_{std::string(AppLinks::StoreWebDetailsPage),
                  std::string(AppLinks::StoreWebSearchPage)},
      folders_(services.folders),
      urls_(services.urls),
      textMetrics_(services.textMetrics),
      pictureCodec_(services.pictureCodec),
      deals_(services.deals),
      video_(services.video),
      livePictures_(services.livePictures),
      work_(services.work),
      fetcher_(services.fetcher),
      remoteConfig_(services.remoteConfig),
      reminders_(services.reminders),
      adNetwork_(services.adNetwork),
      analytics_(services.analytics),
      boardSizes_(services.boardSizes) {}

}  // namespace plinkora
