// The framing of every connection: a byte stream cut into frames however it arrives. The first byte picks the
// size of the pieces the rest is fed in; pieces or whole, the frames and the verdict must be the same, and each
// frame must encode back to the bytes it came from.
#include "engine/net/NetFrame.h"
#include "fuzz/FuzzSupport.h"

namespace {
struct Result {
    std::vector<Engine::Net::Frame> frames;
    bool failed = false;
};
Result Run(std::span<const std::uint8_t> bytes, std::size_t piece) {
    Engine::Net::FrameDecoder d;
    Result out;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        d.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)));
        Engine::Net::Frame f;
        while (d.Next(f)) out.frames.push_back(std::move(f));
    }
    out.failed = d.failed();
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Fuzz::QuietLog();
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const Result whole = Run(bytes, bytes.empty() ? 1 : bytes.size());
    const Result pieces = Run(bytes, 1 + data[0] % 17);
    if (whole.failed != pieces.failed || whole.frames.size() != pieces.frames.size())
        Fuzz::Fail("frames depend on how the bytes arrive");
    std::size_t at = 0;
    for (std::size_t i = 0; i < whole.frames.size(); ++i) {
        const auto& a = whole.frames[i];
        const auto& b = pieces.frames[i];
        if (a.type != b.type || a.body != b.body) Fuzz::Fail("a frame differs when fed in pieces");
        if (a.body.size() + 2 > Engine::Net::kMaxFrameBytes) Fuzz::Fail("a frame over the cap was let through");
        const auto again = Engine::Net::EncodeFrame(a.type, a.body);
        if (again.size() > bytes.size() - at || !std::equal(again.begin(), again.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at)))
            Fuzz::Fail("a frame does not encode back to its bytes");
        at += again.size();
    }
    return 0;
}
