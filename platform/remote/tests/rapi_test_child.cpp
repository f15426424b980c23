// Started on a simulated CE device by the remote API tests: writes what it was started with
// (its arguments, its working folder and the device variable) into started.txt of its working
// folder, one per line.
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    const char* device = std::getenv("TAVORA_CE_DEVICE");
    std::ofstream out("started.tmp", std::ios::trunc);
    out << "argc=" << argc << "\n";
    for (int i = 1; i < argc; ++i) {
        out << "arg=" << argv[i] << "\n";
    }
    out << "cwd=" << std::filesystem::current_path().string() << "\n";
    out << "device=" << (device != nullptr ? device : "") << "\n";
    out.close();
    std::filesystem::rename("started.tmp", "started.txt");
    return 0;
}
