/*
 * Simulates a device's boot loader on a serial line. It gathers incoming bytes into framed
 * requests, answers presence, info, record write, record read and application start, and keeps its
 * memory as pages in a map. receive passes each request addressed to this device to handle, which
 * wraps answer with injected faults: refusal, a stale earlier reply, or a broken escape. mutex_
 * guards the state; receive and the public accessors take it, and handle, answer and recordLocked
 * run under it. makeBootModule and bootRecord build modules in the record layout that writeRecord
 * accepts.
 */
#include "sim/boot_device.h"

#include "platform/byte_order.h"
#include "src/protocols/boot/boot_frame.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace sim {

namespace {

// Command codes, found in byte 2 of a request payload.
constexpr uint8_t kPresence = 0x10;
constexpr uint8_t kReadInfo = 0x12;
constexpr uint8_t kWriteRecord = 0x13;
constexpr uint8_t kStartApplication = 0x14;
constexpr uint8_t kReadBlock = 0x15;

// Error bytes sent as the data of a NAK reply.
constexpr uint8_t kErrorBadBlock = 255;
constexpr uint8_t kErrorBadCommand = 254;
constexpr uint8_t kErrorModuleDamaged = 252;
constexpr uint8_t kErrorNotForThisDevice = 251;
constexpr uint8_t kErrorOtherSerial = 249;

// Sequence, address and command, followed by one record.
constexpr size_t kLargestRequest = 3 + BootDevice::kRecordSize;
constexpr int kStaleGapMs = 30;
// Replies with this bit are the extra frames of a fault: generic faults by code leave them alone.
constexpr int kExtraReplyCode = 0x100;

// A 16-bit sum that wraps around; for example, FF and 02 give 0x0101.
uint16_t pageSum(std::span<const uint8_t> page)
{
    uint16_t sum = 0;
    for (uint8_t b : page)
        sum = static_cast<uint16_t>(sum + b);
    return sum;
}

bool decodeAnyway(const std::vector<uint8_t>& frame, std::vector<uint8_t>& payload)
{
    payload.assign(kLargestRequest + 1, 0);
    size_t length = 0;
    if (boot::decodeFrame(frame, payload, length) != boot::DecodeResult::Ok)
        return false;
    payload.resize(length);
    return true;
}

}  // namespace

std::vector<uint8_t> bootRecord(uint32_t address, std::span<const uint8_t> page)
{
    // Address in bytes 0–3, sum in 4–5, page from 6. A short page leaves 0xFF padding, and the sum
    // covers that padding too.
    std::vector<uint8_t> record(BootDevice::kRecordSize, 0xFF);
    platform::putU32(record.data(), address);
    std::copy(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(std::min(page.size(), BootDevice::kPageSize)),
              record.begin() + 6);
    platform::putU16(record.data() + 4, pageSum(std::span(record).subspan(6)));
    return record;
}

std::vector<uint8_t> makeBootModule(const BootModuleOptions& options)
{
    std::vector<uint8_t> module;
    // A fixed generator seeded from the options, so the same seed gives the same module.
    uint32_t state = options.seed;
    for (size_t i = 0; i < options.records; ++i) {
        std::array<uint8_t, BootDevice::kPageSize> page {};
        for (uint8_t& b : page) {
            state = state * 1103515245u + 12345u;
            b = static_cast<uint8_t>(state >> 16);
        }
        // The first page is the application header that writeRecord and applicationValid check:
        // the type in bytes 0–3 (zero-padded when shorter), the version at 4, the date at 6, the
        // required boot version at 10 and a 24-bit serial at 12.
        if (i == 0) {
            std::fill(page.begin(), page.begin() + 4, 0);
            std::copy_n(options.deviceType.begin(), std::min<size_t>(4, options.deviceType.size()), page.begin());
            platform::putU16(page.data() + 4, options.version);
            platform::putU32(page.data() + 6, options.date);
            platform::putU16(page.data() + 10, options.requiredBootVersion);
            platform::putU24(page.data() + 12, options.serialNumber);
        }
        const auto record = bootRecord(BootDevice::kApplicationStart + static_cast<uint32_t>(i * BootDevice::kPageSize), page);
        module.insert(module.end(), record.begin(), record.end());
    }
    return module;
}

BootDevice::BootDevice(Config config) : config_(std::move(config))
{
    // Calibration and configuration hold every byte value, the framing's control bytes among them.
    for (uint32_t address = kCalibrationPage; address < kApplicationStart; address += kPageSize) {
        auto& page = memory_[address];
        for (size_t i = 0; i < kPageSize; ++i)
            page[i] = static_cast<uint8_t>(i * 7 + address / kPageSize * 13);
    }
}

std::vector<Reply> BootDevice::receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults)
{
    std::lock_guard lock(mutex_);
    std::vector<Reply> replies;
    if (programBaud != config_.baud) {
        pending_.clear();  // at another speed the boot loader sees only garbage
        return replies;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    for (;;) {
        // Bytes before the next start byte belong to no frame and are dropped.
        const auto start = std::find(pending_.begin(), pending_.end(), boot::kStx);
        pending_.erase(pending_.begin(), start);
        const auto end = std::find(pending_.begin(), pending_.end(), boot::kEtx);
        if (end == pending_.end()) {
            // With no end byte yet, a buffer longer than any request frame can never complete one,
            // so it is dropped instead of growing.
            if (pending_.size() > boot::maxFrameLength(kLargestRequest))
                pending_.clear();
            break;
        }
        // The frame runs from the start byte to the end byte; whatever follows stays buffered for
        // the next pass.
        const std::vector<uint8_t> frame(pending_.begin(), end + 1);
        pending_.erase(pending_.begin(), end + 1);
        std::vector<uint8_t> request;
        // A garbled request, or a stray 0x02 inside one, is dropped: the loader tries again.
        if (!decodeAnyway(frame, request) || request.size() < 3)
            continue;
        // A request is answered only for this device's address or 255.
        if (request[1] != config_.address && request[1] != 255)
            continue;
        for (Reply& r : handle(request, faults))
            replies.push_back(std::move(r));
    }
    return replies;
}

void BootDevice::lineQuiet()
{
    std::lock_guard lock(mutex_);
    pending_.clear();
}

std::vector<Reply> BootDevice::handle(const std::vector<uint8_t>& request, FaultPlan& faults)
{
    const uint8_t code = request[2];
    uint8_t status = kNak;
    std::vector<uint8_t> data;
    // A refused request changes nothing in the device.
    if (const auto refusal = faults.takeKind(FaultKind::Refuse, code)) {
        data = {static_cast<uint8_t>(refusal->param)};
    } else {
        status = kAck;
        data = answer(request, status);
    }
    // The reply payload holds the request's sequence, address and command, then the status and the
    // data.
    std::vector<uint8_t> payload = {request[0], request[1], code, status};
    payload.insert(payload.end(), data.begin(), data.end());

    std::vector<Reply> replies;
    if (takeBootFault(BootFaultKind::StaleSequence, code)) {
        // The reply to an earlier request; a repeated request has none, so one is made up.
        std::vector<uint8_t> stale = lastReply_;
        // With no earlier reply, or one carrying this same sequence (a repeated request), a copy
        // of the current payload one sequence lower is used instead; for example, sequence 5 gives
        // a stale reply numbered 4.
        if (stale.empty() || stale[0] == payload[0]) {
            stale = payload;
            stale[0] = static_cast<uint8_t>(stale[0] - 1);
        }
        // The tag keeps faults matched by command off this extra frame. The Late fault queued for
        // this command carries kStaleGapMs.
        replies.push_back({frame(stale), code | kExtraReplyCode});
        faults.add({FaultKind::Late, code, 1, kStaleGapMs, 0});
    }
    Reply reply {frame(payload), code};
    if (takeBootFault(BootFaultKind::BadEscape, code)) {
        const uint8_t notEscaped[] = {boot::kEscape, 0x07};
        // The two bytes go straight after the start byte, and the checksum is left as it was.
        reply.bytes.insert(reply.bytes.begin() + 1, std::begin(notEscaped), std::end(notEscaped));
    }
    replies.push_back(std::move(reply));
    // Only the true payload is remembered, so a later stale reply repeats it rather than a made-up
    // one.
    lastReply_ = std::move(payload);
    return replies;
}

std::vector<uint8_t> BootDevice::answer(const std::vector<uint8_t>& request, uint8_t& status)
{
    // Turns the caller's ACK into NAK and returns the error as the only data byte.
    const auto refuse = [&status](uint8_t error) {
        status = kNak;
        return std::vector<uint8_t> {error};
    };
    const std::span<const uint8_t> data = std::span(request).subspan(3);
    switch (request[2]) {
    case kPresence:
        return {};
    case kReadInfo:
        return info();
    case kWriteRecord: {
        if (data.size() != kRecordSize)
            return refuse(kErrorBadBlock);
        if (const uint8_t error = writeRecord(data))
            return refuse(error);
        return {};
    }
    case kStartApplication:
        if (!applicationValid())
            return refuse(kErrorModuleDamaged);
        // Memory is not touched. Any later successful write clears the flag again.
        started_ = true;
        return {};
    case kReadBlock: {
        if (data.size() != 4)
            return refuse(kErrorBadBlock);
        const uint32_t address = platform::getU32(data.data());
        // Only aligned pages from calibration up to kMemoryEnd can be read; the boot loader's own
        // pages cannot.
        if (address % kPageSize != 0 || address < kCalibrationPage || address >= kMemoryEnd)
            return refuse(kErrorBadBlock);
        return recordLocked(address);
    }
    default:
        return refuse(kErrorBadCommand);
    }
}

uint8_t BootDevice::writeRecord(std::span<const uint8_t> record)
{
    const uint32_t address = platform::getU32(record.data());
    const auto page = record.subspan(6);
    // The sum is checked first, so a corrupted record is a bad block whatever its address.
    if (platform::getU16(record.data() + 4) != pageSum(page))
        return kErrorBadBlock;
    if (address < kCalibrationPage)
        return kErrorNotForThisDevice;  // the boot loader does not overwrite itself
    if (address % kPageSize != 0 || address >= kMemoryEnd)
        return kErrorBadBlock;
    // Only the header page is matched against this device. std::equal with four iterators also
    // requires deviceType to be exactly four characters long.
    if (address == kApplicationStart) {
        if (!std::equal(page.begin(), page.begin() + 4, config_.deviceType.begin(), config_.deviceType.end()) ||
            platform::getU16(page.data() + 10) > config_.bootVersion)
            return kErrorNotForThisDevice;
        const uint32_t serial = platform::getU24(page.data() + 12);
        if (serial != kAnySerial && serial != config_.serialNumber)
            return kErrorOtherSerial;
    }
    // The page is created on its first write.
    std::copy(page.begin(), page.end(), memory_[address].begin());
    started_ = false;
    return 0;
}

bool BootDevice::applicationValid() const
{
    const auto it = memory_.find(kApplicationStart);
    if (it == memory_.end())
        return false;
    const auto& header = it->second;
    // An erased version field (0xFFFF) means no application, even when the type matches.
    return std::equal(header.begin(), header.begin() + 4, config_.deviceType.begin(), config_.deviceType.end()) &&
           platform::getU16(header.data() + 4) != 0xFFFF;
}

std::vector<uint8_t> BootDevice::info() const
{
    // Type in bytes 0–3, boot version at 4, boot date at 6, application fields in 14–21, serial in
    // 22–24; the bytes not set stay 0.
    std::vector<uint8_t> d(32, 0);
    std::copy_n(config_.deviceType.begin(), std::min<size_t>(4, config_.deviceType.size()), d.begin());
    platform::putU16(d.data() + 4, config_.bootVersion);
    platform::putU32(d.data() + 6, config_.bootDate);
    platform::putU16(d.data() + 14, 0xFFFF);
    platform::putU32(d.data() + 16, 0xFFFFFFFF);
    platform::putU16(d.data() + 20, 0xFFFF);
    if (applicationValid()) {
        const auto& header = memory_.at(kApplicationStart);
        // Header bytes 4–11 (version, date and required boot version) replace the erased bytes.
        std::copy(header.begin() + 4, header.begin() + 12, d.begin() + 14);
    }
    platform::putU24(d.data() + 22, config_.serialNumber);
    return d;
}

std::vector<uint8_t> BootDevice::frame(std::span<const uint8_t> payload) const
{
    std::vector<uint8_t> out(boot::maxFrameLength(payload.size()));
    out.resize(boot::encodeFrame(payload, out));
    return out;
}

void BootDevice::corruptChecksum(std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> payload;
    // A frame that does not decode is damaged in its middle byte instead.
    if (!decodeAnyway(bytes, payload)) {
        bytes[bytes.size() / 2] ^= 0x5A;
        return;
    }
    std::vector<uint8_t> out(boot::maxFrameLength(payload.size()));
    // Re-encoded with the sum XORed, so only the checksum is wrong while the payload and the
    // escaping stay valid.
    out.resize(boot::encodeFrame(payload, static_cast<uint8_t>(boot::frameChecksum(payload) ^ 0x5A), out));
    bytes = std::move(out);
}

// The server bumps byte 1 for a reply from another address; here that byte is the (escaped)
// sequence, so undo it and change the address instead. A changed start byte needs nothing: the
// checksum covers the payload only.
void BootDevice::reseal(std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 2 || bytes[0] != boot::kStx)
        return;
    bytes[1] = static_cast<uint8_t>(bytes[1] - 1);
    std::vector<uint8_t> payload;
    if (!decodeAnyway(bytes, payload) || payload.size() < 2)
        return;
    // The reply moves to the next address and is encoded anew, with its checksum and escaping.
    payload[1] = static_cast<uint8_t>(payload[1] + 1);
    bytes = frame(payload);
}

void BootDevice::addBootFault(const BootFault& fault)
{
    std::lock_guard lock(mutex_);
    bootFaults_.push_back(fault);
}

bool BootDevice::takeBootFault(BootFaultKind kind, int code)
{
    for (auto it = bootFaults_.begin(); it != bootFaults_.end(); ++it) {
        // A fault with a negative code matches every command.
        if (it->kind != kind || (it->code >= 0 && it->code != code))
            continue;
        // Skips count down first: that many matching replies pass untouched.
        if (it->skip > 0) {
            --it->skip;
            return false;
        }
        // times counts uses, and the fault is removed when it reaches 0; a fault with times of 0
        // or less stays forever.
        if (it->times > 0 && --it->times == 0)
            bootFaults_.erase(it);
        return true;
    }
    return false;
}

std::vector<uint8_t> BootDevice::page(uint32_t address) const
{
    std::lock_guard lock(mutex_);
    const auto it = memory_.find(address);
    if (it == memory_.end())
        return std::vector<uint8_t>(kPageSize, 0xFF);
    return {it->second.begin(), it->second.end()};
}

void BootDevice::setPage(uint32_t address, std::span<const uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    auto& page = memory_[address];
    // The page is erased first, so input shorter than a page leaves 0xFF after it.
    page.fill(0xFF);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kPageSize), page.begin());
}

std::vector<uint8_t> BootDevice::record(uint32_t address) const
{
    std::lock_guard lock(mutex_);
    return recordLocked(address);
}

// Takes no lock, because every caller already holds mutex_.
std::vector<uint8_t> BootDevice::recordLocked(uint32_t address) const
{
    const auto it = memory_.find(address);
    if (it == memory_.end()) {
        const std::array<uint8_t, kPageSize> erased = [] {
            std::array<uint8_t, kPageSize> a {};
            a.fill(0xFF);
            return a;
        }();
        return bootRecord(address, erased);
    }
    return bootRecord(address, it->second);
}

bool BootDevice::applicationStarted() const
{
    std::lock_guard lock(mutex_);
    return started_;
}

namespace {

// CODE[:TIMES[:SKIP]]
BootDevice::BootFault parseBootFault(BootDevice::BootFaultKind kind, const std::string& text)
{
    BootDevice::BootFault fault;
    fault.kind = kind;
    int* fields[] = {&fault.code, &fault.times, &fault.skip};
    std::stringstream in(text);
    size_t i = 0;
    // i < 3 is tested after a part is read, so a fourth field is read but ignored.
    for (std::string part; std::getline(in, part, ':') && i < 3; ++i) {
        char* end = nullptr;
        // Base 0 accepts hex; for example, 0x13:2:1 means command 0x13, two uses, after one skip.
        const long v = std::strtol(part.c_str(), &end, 0);
        if (part.empty() || *end != '\0') {
            std::cerr << "devsim boot: cannot read the fault " << text << "\n";
            std::exit(2);
        }
        *fields[i] = static_cast<int>(v);
    }
    return fault;
}

}  // namespace

int runBoot(Arguments& args)
{
    if (const auto path = args.value("--make-module")) {
        BootModuleOptions options;
        // Only the record count comes from the command line, 8 by default.
        options.records = static_cast<size_t>(args.number("--records").value_or(8));
        args.expectEmpty("boot");
        const auto module = makeBootModule(options);
        std::ofstream out(*path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));
        return out ? 0 : 1;
    }
    BootDevice::Config config;
    config.address = static_cast<uint8_t>(args.number("--address").value_or(1));
    // Masked to 24 bits, the width the serial takes in info and in headers.
    config.serialNumber = static_cast<uint32_t>(args.number("--serial").value_or(123456)) & 0xFFFFFF;
    config.deviceType = args.value("--type").value_or("LQ25");
    config.bootVersion = static_cast<uint16_t>(args.number("--boot-version").value_or(0x0103));
    std::vector<BootDevice::BootFault> bootFaults;
    // Each --stale given adds one fault.
    while (const auto text = args.value("--stale"))
        bootFaults.push_back(parseBootFault(BootDevice::BootFaultKind::StaleSequence, *text));
    while (const auto text = args.value("--bad-escape"))
        bootFaults.push_back(parseBootFault(BootDevice::BootFaultKind::BadEscape, *text));
    const CommonOptions common = args.common();
    args.expectEmpty("boot");
    BootDevice device(config);
    for (const auto& f : bootFaults)
        device.addBootFault(f);
    return serveUntilSignal(device, common);
}

}  // namespace sim
