#pragma once
// Holds the manifests to the IDs the game's code names (Core/ResourceIds.h): every named ID must
// be declared by some manifest, with the kind and the name the code gives it. The compiler runs
// this before it compiles anything, so a mismatch stops the build.
#include "SourceText.h"

#include "Core/ResourceIds.h"

#include <span>
#include <string>
#include <vector>

namespace assetc {

// One message per mismatch ("<file:line>: ..." where a manifest line is at fault); empty when
// the manifests agree with the named IDs. Lines of an unknown kind or shape are left to the
// compiler, which rejects them with its own message.
std::vector<std::string> CheckNamedIds(std::span<const ResourceId> named,
                                       const std::vector<SourceLine>& manifests);

// The same for every manifest of a data folder against the game's own list.
std::vector<std::string> CheckNamedIds(const std::string& dataDir);

} // namespace assetc
