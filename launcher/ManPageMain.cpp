// kelvado_manpage: prints the manual page made from the launcher's option table.
#include "Options.h"

#include <cstdio>

int main() {
    std::fputs(ManPage().c_str(), stdout);
    return 0;
}
