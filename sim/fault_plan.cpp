/*
 * Parses text rules into faults and keeps the faults still to inject, under one mutex shared by
 * the serving thread and a test. take hands the server every rule due for a reply, and leaves
 * Refuse and Unheard, the kinds a device meets on a request, to takeKind. Both count a rule's skip
 * down before applying it and its times down after, and drop the rule once times reaches zero.
 */
#include "sim/fault_plan.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace sim {

namespace {

// One name for each of the twelve kinds; parseFault matches the first field against these exactly.
constexpr std::array<std::pair<const char*, FaultKind>, 12> kNames = {{
    {"silence", FaultKind::Silence},
    {"late", FaultKind::Late},
    {"crc", FaultKind::CorruptChecksum},
    {"noise", FaultKind::NoiseBefore},
    {"fragments", FaultKind::Fragments},
    {"double", FaultKind::DoubleFrame},
    {"refuse", FaultKind::Refuse},
    {"drop", FaultKind::DropBytes},
    {"start", FaultKind::WrongStart},
    {"address", FaultKind::WrongAddress},
    {"held", FaultKind::Held},
    {"unheard", FaultKind::Unheard},
}};

bool matches(const Fault& f, int code) { return f.code < 0 || f.code == code; }

// The faults the device meets on a request rather than the server on a reply.
bool onRequest(FaultKind kind) { return kind == FaultKind::Refuse || kind == FaultKind::Unheard; }

}  // namespace

std::optional<Fault> parseFault(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');)
        parts.push_back(part);
    if (parts.empty())
        return std::nullopt;
    Fault fault;
    const auto kind = std::find_if(kNames.begin(), kNames.end(), [&](const auto& n) { return parts[0] == n.first; });
    if (kind == kNames.end())
        return std::nullopt;
    fault.kind = kind->second;
    // Fields fill in this order, so "refuse:0x6e:1:226:5" gives code 110, times 1, param 226 and
    // skip 5.
    int* fields[] = {&fault.code, &fault.times, &fault.param, &fault.skip};
    // strtol with base 0 takes decimal, 0x hex or leading-zero octal; fields past the fifth are
    // ignored, and an empty field, as in "silence::2", fails the whole rule.
    for (size_t i = 1; i < parts.size() && i <= 4; ++i) {
        char* end = nullptr;
        const long v = std::strtol(parts[i].c_str(), &end, 0);
        if (parts[i].empty() || *end != '\0')
            return std::nullopt;
        *fields[i - 1] = static_cast<int>(v);
    }
    return fault;
}

void FaultPlan::add(const Fault& fault)
{
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void FaultPlan::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// A rule with times -1 is never counted down, so it is never erased.
std::vector<Fault> FaultPlan::take(int code)
{
    std::lock_guard lock(mutex_);
    std::vector<Fault> due;
    for (auto& f : faults_) {
        if (!matches(f, code) || onRequest(f.kind))
            continue;
        if (f.skip > 0) {
            --f.skip;
            continue;
        }
        due.push_back(f);
        if (f.times > 0)
            --f.times;
    }
    std::erase_if(faults_, [](const Fault& f) { return f.times == 0; });
    return due;
}

std::optional<Fault> FaultPlan::takeKind(FaultKind kind, int code)
{
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->kind != kind || !matches(*it, code))
            continue;
        // The first matching rule decides: while it still skips, this request counts as one passed
        // and nothing is returned.
        if (it->skip > 0) {
            --it->skip;
            return std::nullopt;
        }
        Fault f = *it;
        if (it->times > 0 && --it->times == 0)
            faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

}  // namespace sim
