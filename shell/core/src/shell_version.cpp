/*
 * Reports the shell's version, the CASEMENT_VERSION value fixed at compile time.
 */
#include "velmora/shell/shell_version.hpp"

namespace velmora::shell {

std::string_view casement_version() { return CASEMENT_VERSION; }

}  // namespace velmora::shell
