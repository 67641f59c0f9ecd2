#include "Art.h"

#include <map>

namespace assetc {

namespace {
using Generator = Sheet (*)(const Options&);
const std::map<std::string, Generator>& Registry() {
    static const std::map<std::string, Generator> registry = {
        {"blocks", DrawBlockSheet},      {"effects", DrawEffectSheet},       {"controls", DrawControlSheet},
        {"msgbox", DrawMessageBoxSheet}, {"tvframe", DrawTvFrame},           {"menubg", DrawMenuBackground},
        {"gamebg", DrawGameBackground},  {"versusbg", DrawVersusBackground},
    };
    return registry;
}
} // namespace

Sheet DrawArt(const std::string& generator, const Options& options) {
    auto it = Registry().find(generator);
    if (it == Registry().end())
        options.Fail("unknown art generator '" + generator + "'");
    return it->second(options);
}

} // namespace assetc
