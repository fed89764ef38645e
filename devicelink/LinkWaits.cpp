/*
 * Holds one shared set of waits; references from linkWaits see later replacements.
 */
#include "LinkWaits.h"

namespace lumetor::zentrel {

namespace {
LinkWaits currentWaits;
}  // namespace

const LinkWaits& linkWaits() { return currentWaits; }

void setLinkWaits(const LinkWaits& waits) { currentWaits = waits; }

}  // namespace lumetor::zentrel
