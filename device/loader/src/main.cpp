// LytLoader: runs on the (simulated) CE panel. "lytloader [/b] [/c] [<file>]" downloads the file
// into the panel's keyboard controller; without a file it opens the main dialog.
#include "loaderapp.h"

int main(int argc, char** argv) {
    return tav::loader::loaderMain(argc, argv);
}
