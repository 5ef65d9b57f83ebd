/*
 * Turns typed messages into length-prefixed frames and cuts a received byte stream back into them.
 * Feed appends whatever arrived, moves each complete frame into a queue and keeps the unfinished
 * rest for the next call; Next hands the queue out in arrival order. A bad length ends the
 * decoding for good, as the stream no longer shows where the next frame starts.
 */
#include "engine/net/NetFrame.h"

namespace Engine::Net {

// The length counts the type but not itself: a 3-byte body gives 5, 0, 0, 0, two type bytes and
// the body, 9 bytes in all.
std::vector<std::uint8_t> EncodeFrame(MessageType type, std::span<const std::uint8_t> body) {
    const std::size_t len = 2 + body.size();
    if (len > kMaxFrameBytes) return {};
    std::vector<std::uint8_t> out;
    out.reserve(kFrameHeaderBytes + len);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(len >> (8 * i)));
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(static_cast<std::uint8_t>(type >> 8));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void FrameDecoder::Feed(std::span<const std::uint8_t> bytes) {
    if (failed_) return;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    while (buffer_.size() - start_ >= kFrameHeaderBytes) {
        const std::uint8_t* p = buffer_.data() + start_;
        const std::uint32_t len = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                  (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        // Checked before waiting for the body, so an oversized length fails at once instead of
        // buffering towards it.
        if (len > kMaxFrameBytes) {
            failed_ = true;
            error_ = "frame of " + std::to_string(len) + " bytes over the " + std::to_string(kMaxFrameBytes) + " cap";
            break;
        }
        if (len < 2) {
            failed_ = true;
            error_ = "frame of " + std::to_string(len) + " bytes has no message type";
            break;
        }
        if (buffer_.size() - start_ < kFrameHeaderBytes + len) break;
        Frame f;
        f.type = static_cast<MessageType>(p[4] | (p[5] << 8));
        f.body.assign(p + 6, p + kFrameHeaderBytes + len);
        frames_.push_back(std::move(f));
        start_ += kFrameHeaderBytes + len;
    }
    // Frames queued before the bad one stay available to Next.
    if (failed_) {
        buffer_.clear();
        start_ = 0;
        return;
    }
    // Keep the unfinished tail only.
    if (start_ > 0 && (start_ == buffer_.size() || start_ > 4096)) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}

bool FrameDecoder::Next(Frame& out) {
    if (frames_.empty()) return false;
    out = std::move(frames_.front());
    frames_.pop_front();
    return true;
}

}  // namespace Engine::Net
