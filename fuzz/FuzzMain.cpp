// bin/fuzz_<name> are links to this program: the name it was started under
// picks the target, whose entry points were renamed when it was compiled.

#include "FuzzMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const OrvikFuzz::Entry* chosen = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* self = *argc > 0 ? (*argv)[0] : "";
    const char* slash = std::strrchr(self, '/');
    const char* name = slash ? slash + 1 : self;
    for (std::size_t i = 0; i < OrvikFuzz::entryCount; ++i) {
        if (std::strcmp(OrvikFuzz::entries[i].name, name) == 0)
            chosen = &OrvikFuzz::entries[i];
    }
    if (!chosen) {
        std::fprintf(stderr, "orvik_fuzz: no fuzz target is named \"%s\"; start one of the bin/fuzz_* links\n",
                     name);
        std::exit(2);
    }
    return chosen->init ? chosen->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return chosen->one(data, size);
}
