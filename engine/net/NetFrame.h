// Framing of the one reliable, ordered channel: a 4-byte little-endian length of what follows, a 2-byte
// message type, then the body. A frame whose type and body exceed the cap closes its connection.
#pragma once

#include "engine/net/NetMessage.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace Engine::Net {

inline constexpr std::size_t kMaxFrameBytes = 64 * 1024;  // type and body of one frame
inline constexpr std::size_t kFrameHeaderBytes = 4;

struct Frame {
    MessageType type = 0;
    std::vector<std::uint8_t> body;
};

// The bytes of one frame; empty when the body is over the cap (nothing is sent).
std::vector<std::uint8_t> EncodeFrame(MessageType type, std::span<const std::uint8_t> body);

// Cuts a byte stream into frames. After the first bad frame it stays failed and takes no more bytes.
class FrameDecoder {
public:
    // Appends bytes; complete frames queue up for Next.
    void Feed(std::span<const std::uint8_t> bytes);
    bool Next(Frame& out);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Bytes held towards an unfinished frame.
    std::size_t pending() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::deque<Frame> frames_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace Engine::Net
