/*
 * Writes each fuzz input as a named file in one temporary folder per process, so readers that open
 * by path can take it; any failed step aborts through fail.
 */
#include "fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzzinput {

namespace {

const std::string& inputFolder()
{
    // The static initializer runs mkdtemp once, so every input of the run shares this folder.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "orsana-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fail("a folder for the input files can be made under TMPDIR");
        return pattern;
    }();
    return folder;
}

}  // namespace

std::string writeInputFile(const uint8_t* data, size_t size, const std::string& name)
{
    const std::string path = inputFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing here ensures the bytes are in the file before a reader opens the path.
    if (!out.flush())
        fail("the input file can be written");
    return path;
}

void fail(const char* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace fuzzinput
