/*
 * Builds the service bundle for metadata lookups from the batch services, pacing TMDB requests
 * through the gate in the batch state.
 */
#include "core/batch/title_lookup_services.h"

namespace reelnest::batch {

metadata::LookupServices title_lookup_services(const BatchServices& services) {
  metadata::LookupServices lookup{services.context, services.settings, services.state.lookup_memo,
                                  services.lookup_limits};
  services.state.tmdb_gate.set_rate(services.settings.tmdb_requests_per_second);
  // Only a pointer is stored, so the batch state must outlive the bundle.
  lookup.limits.tmdb.gate = &services.state.tmdb_gate;
  return lookup;
}

}  // namespace reelnest::batch
