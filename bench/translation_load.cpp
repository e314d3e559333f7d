// Loading Quarvel's message table from "Translator.ini": a file of the normal size and one of 5 MB
// whose values have the translation editor's maximum length, each against the time of reading the
// file's bytes alone. Every load reads and indexes the file afresh, as the start-up does. The
// 222 lookups cost the same in any file (the normal file's load is nearly all theirs), so the last
// line sets what the 5 MB file adds against what its extra bytes take to read.
#include "src/quarvel/lang/ini_file_work.h"
#include "src/quarvel/lang/translation_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quarvel::lang::captionKey;
using quarvel::lang::encodeUnicodeHex;

constexpr int kMaxEditorChars = 32767;
constexpr size_t kLargeBytes = 5u << 20;

// Both languages' sections; the first `longValues` captions of each get values of the editor's
// maximum length, the others a short text.
std::string translatorFile(int longValues)
{
    const std::string shortText = encodeUnicodeHex(QString::fromUtf8("Открыть порт"));
    const std::string longText = encodeUnicodeHex(QString(kMaxEditorChars, QChar(u'Ж')));
    std::string file;
    for (const char* section : {"Language1", "Language2"}) {
        file += std::string("[") + section + "]\r\n";
        for (int n = 0; n < quarvel::lang::kCaptionCount; ++n)
            file += captionKey(n).toStdString() + "=" + (n < longValues ? longText : shortText) + "\r\n";
    }
    return file;
}

std::string readBytes(const std::string& path)
{
    std::string bytes(std::filesystem::file_size(path), '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

// The median of a number of runs, in microseconds.
double medianMicros(const std::function<void()>& run)
{
    constexpr int kRuns = 41;
    run();  // warms the page cache and the allocator
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

}  // namespace

int main()
{
    const auto folder = std::filesystem::temp_directory_path() / ("translation_load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string normal = (folder / "normal.ini").string();
    const std::string large = (folder / "large.ini").string();
    std::ofstream(normal, std::ios::binary) << translatorFile(0);
    // As many values of the maximum length as fill 5 MB.
    const int longValues = static_cast<int>(kLargeBytes / (2 * 4 * static_cast<size_t>(kMaxEditorChars)));
    std::ofstream(large, std::ios::binary) << translatorFile(longValues);

    std::printf("%-8s %10s %12s %12s %8s\n", "file", "bytes", "read (us)", "load (us)", "ratio");
    double reads[2] = {};
    double loads[2] = {};
    size_t sink = 0;
    int i = 0;
    for (const auto& [name, path] : {std::pair {"normal", normal}, std::pair {"5 MB", large}}) {
        reads[i] = medianMicros([&] { sink += readBytes(path).size(); });
        loads[i] = medianMicros([&] {
            sink += static_cast<size_t>(
                quarvel::lang::readCaptionTexts(quarvel::lang::Language::Russian, path)[0].size());
        });
        std::printf("%-8s %10ju %12.1f %12.1f %8.2f\n", name, static_cast<uintmax_t>(std::filesystem::file_size(path)),
                    reads[i], loads[i], loads[i] / reads[i]);
        ++i;
    }
    std::printf("%-8s %10s %12.1f %12.1f %8.2f\n", "added", "", reads[1] - reads[0], loads[1] - loads[0],
                (loads[1] - loads[0]) / (reads[1] - reads[0]));
    if (sink == 0)
        std::printf("nothing was read\n");
    std::filesystem::remove_all(folder);
    return 0;
}
