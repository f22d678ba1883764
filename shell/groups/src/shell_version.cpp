/*
 * Reports the version text the build defines as CASEMENT_VERSION.
 */
#include "velmora/shell/groups/shell_version.hpp"

namespace velmora::shell::groups {

std::string_view casement_version() { return CASEMENT_VERSION; }

}  // namespace velmora::shell::groups
