// The loader's module file on any contents: whole records or a refusal that hands nothing on. The
// backup name built from device texts (the input's first bytes, split at a zero) names a file in
// the chosen folder and nowhere else.

#include "fuzz/fuzz_input.h"

#include "src/loader/core/module_file.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

void checkBackupName(const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const size_t cut = std::min<size_t>(std::find(data, data + size, 0) - data, size);
    // Device texts reach the name as the information reply shows them: Windows-1251 made UTF-8.
    const std::string deviceType = platform::cp1251ToUtf8(std::string_view(text, std::min<size_t>(cut, 64)));
    const std::string serial = platform::cp1251ToUtf8(std::string_view(text + cut, std::min<size_t>(size - cut, 64)));
    for (const auto kind : {loader::BackupKind::Calibration, loader::BackupKind::Configuration}) {
        const std::string name = loader::suggestedBackupName(deviceType, serial, kind);
        if (name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            fuzzinput::fail("a backup name names a file in the chosen folder");
        const std::string withExtension = loader::withModuleExtension("/folder/" + name);
        if (!withExtension.ends_with(".q25") || withExtension.rfind('/') != 7)
            fuzzinput::fail("the module extension is added to the name alone");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzinput::writeInputFile(data, size, "module.q25");
    std::vector<uint8_t> records {1, 2, 3};
    const int result = loader::readModuleFile(path, records);
    const bool whole = size > 0 && size % loader::kModuleRecordSize == 0 && size <= loader::kMaxModuleFileSize;
    if (result == 0 && (!whole || records.size() != size || !std::equal(records.begin(), records.end(), data)))
        fuzzinput::fail("a module read is the file's whole records");
    if (result != 0 && (whole || !records.empty()))
        fuzzinput::fail("a refused module hands no records on");
    checkBackupName(data, size);
    return 0;
}
