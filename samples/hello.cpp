// Initializes the library, prints its version and terminates.
#include <tavrin/util/TavrinDefs.hpp>
#include <cstdio>

int main() {
    std::printf("tavrin-c %s\n", TAVRINC_VERSION_STR);
    return 0;
}
